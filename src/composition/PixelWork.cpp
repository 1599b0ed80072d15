/*
 * Turns a FreeImage bitmap into one of 32 bits per pixel. Any bitmap that is not a standard 24-bit
 * one with pixels goes to FreeImage_ConvertTo32Bits. A 24-bit one is copied row by row into a
 * pooled bitmap over ParallelFor slices and then given the source's resolution.
 */
#include "composition/PixelWork.h"

#include "platform/BitmapPool.h"

namespace glim {

namespace {

// Copies a row of 24-bit pixels into a 32-bit row, alpha 255.
void Expand24To32(const BYTE* s, BYTE* d, unsigned width) {
  for (unsigned x = 0; x < width; ++x, s += 3, d += 4) {
    d[FI_RGBA_BLUE] = s[FI_RGBA_BLUE];
    d[FI_RGBA_GREEN] = s[FI_RGBA_GREEN];
    d[FI_RGBA_RED] = s[FI_RGBA_RED];
    d[FI_RGBA_ALPHA] = 0xFF;
  }
}

}  // namespace

Dib ConvertTo32Bits(FIBITMAP* src) {
  if (!src) return nullptr;
  if (FreeImage_GetImageType(src) != FIT_BITMAP || FreeImage_GetBPP(src) != 24 || !FreeImage_HasPixels(src))
    return Dib(FreeImage_ConvertTo32Bits(src));
  const unsigned w = FreeImage_GetWidth(src), h = FreeImage_GetHeight(src);
  Dib dst = PooledBitmap(static_cast<int>(w), static_cast<int>(h), 32);
  if (!dst) return nullptr;
  // At least 256 rows a slice, so a picture under 512 rows runs as one slice on the calling
  // thread.
  ParallelFor(h, 256, [&](std::int64_t first, std::int64_t last) {
    for (std::int64_t y = first; y < last; ++y)
      Expand24To32(FreeImage_GetScanLine(src, static_cast<int>(y)),
                   FreeImage_GetScanLine(dst.get(), static_cast<int>(y)), w);
  });
  FreeImage_SetDotsPerMeterX(dst.get(), FreeImage_GetDotsPerMeterX(src));
  FreeImage_SetDotsPerMeterY(dst.get(), FreeImage_GetDotsPerMeterY(src));
  return dst;
}

}  // namespace glim
