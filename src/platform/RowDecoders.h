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

namespace glim {

class RowDecoder {
 public:
  virtual ~RowDecoder() = default;
  // The size of the rows the decoder delivers.
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Decodes every row: row t (from the top) goes to top + t * pitch, each
  // 4 x Width() bytes. `delivered(n)` hears that the first n rows are
  // there; when it returns false the decode stops. False when the file
  // turned out broken or the decode was stopped.
  virtual bool Decode(std::uint8_t* top, std::ptrdiff_t pitch, const std::function<bool(int rows)>& delivered) = 0;

 protected:
  int width_ = 0;
  int height_ = 0;
};

// A JPEG decoded at 1 / `reduction` of its size (1, 2, 4 or 8), as
// FreeImage decodes it when asked for that size. Null when the file cannot
// be opened, is no JPEG, or is one FreeImage decodes otherwise (CMYK).
std::unique_ptr<RowDecoder> OpenJpegRows(const std::string& path, int reduction);

// A PNG of 8 bits a channel in grey, RGB or RGB with alpha, without a
// transparent colour. Null otherwise.
std::unique_ptr<RowDecoder> OpenPngRows(const std::string& path);

}  // namespace glim
