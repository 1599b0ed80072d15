#pragma once
// Decoders for the two formats most photos come in, JPEG and PNG, straight
// over libjpeg-turbo and libpng: rows go, top first, into memory the caller
// owns and keeps from frame to frame, as 32-bit pixels (blue, green, red,
// alpha; alpha 255 where the file has none), and whoever waits for them
// hears of each batch. They give exactly the pixels FreeImage's loaders
// give (and its conversion to 32 bits after them). Every JPEG is theirs,
// and every PNG but a gamma-corrected 16-bit or palette one, which
// FreeImage corrects its own way: opening such a file gives no decoder.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace glim {

// Where a decoder puts its rows.
class RowTarget {
 public:
  virtual ~RowTarget() = default;
  // The memory for row t (counted from the top), 4 x width bytes, asked for
  // just before the decoder writes it; it may wait until that memory is
  // free. Null stops the decode.
  virtual std::uint8_t* RowAt(int t) = 0;
  // The first `rows` rows are written; false stops the decode.
  virtual bool Delivered(int rows) = 0;
  // Asked often while the decoder works, also where it reads a whole file
  // before its first row (every scan of a progressive JPEG): true stops it.
  virtual bool Stopping() { return false; }
};

// Why a file has no decoder, or why a decode ended early.
enum class DecodeFailure {
  None,
  Unreadable,    // missing, damaged, or a target that took no more rows
  Stopped,       // the target asked the decoder to stop
  TooManyScans,  // a JPEG with more scans than any encoder writes
  TooLarge,      // its decode would need more than the picture budget
  NoRows,        // the file's data ends before its first row
};

// More scans than this and a JPEG is refused. Encoders write about ten
// (libjpeg's standard progression: 10 for colour, 6 for grey; tuned scripts
// a few dozen), while a few bytes of file can repeat a scan for ever, each
// repetition a pass over every coefficient of the picture; the limit leaves
// room for any script a person might write and bounds what one file costs.
inline constexpr int kMostJpegScans = 1000;

class RowDecoder {
 public:
  virtual ~RowDecoder() = default;
  // The size of the rows the decoder delivers.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Whether every row must stay where it was written until the end (an
  // interlaced file fills its rows in several passes).
  bool NeedsWholePicture() const { return whole_; }
  // Whether every pixel it delivers has alpha 255 (the file has no alpha).
  bool Opaque() const { return opaque_; }
  // The memory the decoder itself keeps while it decodes (all the
  // coefficients of a JPEG of several scans); the target's is not counted.
  std::uint64_t WorkingBytes() const { return working_; }
  // Why the last Decode returned false.
  DecodeFailure Failure() const { return failure_; }

  // Decodes every row, top first, into the target. False when the file
  // turned out broken or the target stopped the decode.
  virtual bool Decode(RowTarget& target) = 0;

  // Another reader of the same file, to decode it with when this one
  // failed: the PNG reader of plain files hands over to libpng, as
  // FreeImage reads the file. Null for the others.
  virtual std::unique_ptr<RowDecoder> OtherReader() const { return nullptr; }

 protected:
  int width_ = 0;
  int height_ = 0;
  bool whole_ = false;
  bool opaque_ = true;
  std::uint64_t working_ = 0;
  DecodeFailure failure_ = DecodeFailure::None;
};

// A target of whole pictures: row t at top + t * pitch. The decode stops
// once `stop` (when given) is raised.
class PlainRowTarget : public RowTarget {
 public:
  PlainRowTarget(std::uint8_t* top, std::ptrdiff_t pitch, std::function<bool(int rows)> delivered = {},
                 const std::atomic<bool>* stop = nullptr)
      : top_(top), pitch_(pitch), delivered_(std::move(delivered)), stop_(stop) {}
  std::uint8_t* RowAt(int t) override { return Stopping() ? nullptr : top_ + pitch_ * t; }
  bool Delivered(int rows) override { return !Stopping() && (!delivered_ || delivered_(rows)); }
  bool Stopping() override { return stop_ && *stop_; }

 private:
  std::uint8_t* top_;
  std::ptrdiff_t pitch_;
  std::function<bool(int rows)> delivered_;
  const std::atomic<bool>* stop_;
};

// A JPEG decoded at 1 / `reduction` of its size (1, 2, 4 or 8), as
// FreeImage decodes it when asked for that size (CMYK made RGB as FreeImage
// makes it). Null when the file cannot be opened, is no JPEG FreeImage
// could decode either, or would need more memory than the picture budget;
// `failure`, when given, tells which.
std::unique_ptr<RowDecoder> OpenJpegRows(const std::string& path, int reduction, DecodeFailure* failure = nullptr);

// How the JPEG decoder opens the files it reads (for reading, in binary);
// null puts back std::fopen. Tests put in files whose reads fail part way,
// as a failing disk's or a dropped network folder's do.
using JpegFileOpener = std::FILE* (*)(const char* path);
void SetJpegFileOpener(JpegFileOpener open);

// A PNG of any kind, 16-bit samples reduced to their high byte, palettes
// and transparency as FreeImage gives them (but for a transparent grey,
// which is transparent as the PNG rules say). Null for a file that is no
// PNG or that FreeImage decodes otherwise.
std::unique_ptr<RowDecoder> OpenPngRows(const std::string& path);
// The same, read by libpng even when the file is a plain one.
std::unique_ptr<RowDecoder> OpenPngRowsWithLibpng(const std::string& path);

}  // namespace glim
