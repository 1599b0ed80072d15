#pragma once
// Decoders for the two formats most photos come in, JPEG and PNG, straight
// over libjpeg-turbo and libpng: rows go, top first, into memory the caller
// owns and keeps from frame to frame, as 32-bit pixels (blue, green, red,
// alpha; alpha 255 where the file has none), and whoever waits for them
// hears of each batch. They give exactly the pixels FreeImage's loaders
// give (and its conversion to 32 bits after them); a file they cannot
// decode that way (CMYK, 16 bits a channel, palettes, ...) is left to
// FreeImage: opening it gives no decoder.
#include <cstddef>
#include <cstdint>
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
};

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
};

// A target of whole pictures: row t at top + t * pitch.
class PlainRowTarget : public RowTarget {
 public:
  PlainRowTarget(std::uint8_t* top, std::ptrdiff_t pitch, std::function<bool(int rows)> delivered = {})
      : top_(top), pitch_(pitch), delivered_(std::move(delivered)) {}
  std::uint8_t* RowAt(int t) override { return top_ + pitch_ * t; }
  bool Delivered(int rows) override { return !delivered_ || delivered_(rows); }

 private:
  std::uint8_t* top_;
  std::ptrdiff_t pitch_;
  std::function<bool(int rows)> delivered_;
};

// A JPEG decoded at 1 / `reduction` of its size (1, 2, 4 or 8), as
// FreeImage decodes it when asked for that size. Null when the file cannot
// be opened, is no JPEG, or is one FreeImage decodes otherwise (CMYK).
std::unique_ptr<RowDecoder> OpenJpegRows(const std::string& path, int reduction);

// A PNG of 8 bits a channel in grey, RGB or RGB with alpha, without a
// transparent colour. Null otherwise.
std::unique_ptr<RowDecoder> OpenPngRows(const std::string& path);
// The same, read by libpng even when the file is a plain one.
std::unique_ptr<RowDecoder> OpenPngRowsWithLibpng(const std::string& path);

}  // namespace glim
