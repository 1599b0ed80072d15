#include "composition/PixelWork.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numeric>
#include <thread>

namespace glim {

namespace {

int WorkerCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(n, 1u, 8u));
}

// Bitmaps below this many destination pixels are rescaled in one piece: the
// threads would cost more than they save.
constexpr std::int64_t kMinBandedPixels = 512 * 1024;

}  // namespace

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

Dib RescaleBicubic(FIBITMAP* src, int width, int height, bool want32Bits) {
  if (!src || width <= 0 || height <= 0) return nullptr;
  const int srcW = static_cast<int>(FreeImage_GetWidth(src));
  const int srcH = static_cast<int>(FreeImage_GetHeight(src));
  const unsigned bpp = FreeImage_GetBPP(src);
  const bool bandable = FreeImage_GetImageType(src) == FIT_BITMAP && (bpp == 24 || bpp == 32) && srcW > 0 && srcH > 0 &&
                        static_cast<std::int64_t>(width) * height >= kMinBandedPixels;
  auto onePiece = [&] { return Dib(FreeImage_Rescale(src, width, height, FILTER_BICUBIC)); };
  if (!bandable || WorkerCount() < 2) return onePiece();

  // A band starts at a destination row whose source position is a whole row:
  // p destination rows span exactly q source rows.
  const std::int64_t g = std::gcd<std::int64_t>(height, srcH);
  const std::int64_t p = height / g, q = srcH / g;
  const std::int64_t units = g;
  const double scale = static_cast<double>(height) / srcH;
  // Bicubic support is two source rows, widened by the shrink factor.
  const std::int64_t marginRows = static_cast<std::int64_t>(std::ceil(2.0 / std::min(scale, 1.0))) + 3;
  const std::int64_t marginUnits = (marginRows + q - 1) / q;
  const std::int64_t bands = std::min<std::int64_t>(WorkerCount(), units / std::max<std::int64_t>(4 * marginUnits, 1));
  if (bands < 2) return onePiece();

  const bool expand = want32Bits && bpp == 24;
  Dib dst(FreeImage_Allocate(width, height, expand ? 32 : static_cast<int>(bpp), FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                             FI_RGBA_BLUE_MASK));
  if (!dst) return onePiece();
  std::atomic<bool> failed{false};
  const unsigned pitch = FreeImage_GetLine(dst.get());
  const unsigned partPitch = expand ? static_cast<unsigned>(width) * 3 : pitch;
  ParallelFor(bands, 1, [&](std::int64_t first, std::int64_t last) {
    for (std::int64_t b = first; b < last && !failed; ++b) {
      const std::int64_t u0 = units * b / bands, u1 = units * (b + 1) / bands;
      const std::int64_t e0 = std::max<std::int64_t>(0, u0 - marginUnits);
      const std::int64_t e1 = std::min<std::int64_t>(units, u1 + marginUnits);
      Dib part(FreeImage_RescaleRect(src, width, static_cast<int>((e1 - e0) * p), 0, static_cast<int>(e0 * q), srcW,
                                     static_cast<int>(e1 * q), FILTER_BICUBIC, FI_RESCALE_DEFAULT));
      if (!part || FreeImage_GetBPP(part.get()) != bpp ||
          FreeImage_GetWidth(part.get()) != static_cast<unsigned>(width)) {
        failed = true;
        return;
      }
      const std::int64_t partH = FreeImage_GetHeight(part.get());
      // Rows counted from the top; FreeImage's scan lines from the bottom.
      for (std::int64_t row = u0 * p; row < u1 * p; ++row) {
        const std::int64_t partRow = row - e0 * p;
        BYTE* to = FreeImage_GetScanLine(dst.get(), static_cast<int>(height - 1 - row));
        const BYTE* from = FreeImage_GetScanLine(part.get(), static_cast<int>(partH - 1 - partRow));
        if (expand)
          Expand24To32(from, to, static_cast<unsigned>(width));
        else
          std::memcpy(to, from, partPitch);
      }
    }
  });
  if (failed) return onePiece();
  FreeImage_SetDotsPerMeterX(dst.get(), FreeImage_GetDotsPerMeterX(src));
  FreeImage_SetDotsPerMeterY(dst.get(), FreeImage_GetDotsPerMeterY(src));
  return dst;
}

Dib ConvertTo32Bits(FIBITMAP* src) {
  if (!src) return nullptr;
  if (FreeImage_GetImageType(src) != FIT_BITMAP || FreeImage_GetBPP(src) != 24 || !FreeImage_HasPixels(src))
    return Dib(FreeImage_ConvertTo32Bits(src));
  const unsigned w = FreeImage_GetWidth(src), h = FreeImage_GetHeight(src);
  Dib dst(FreeImage_Allocate(static_cast<int>(w), static_cast<int>(h), 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                             FI_RGBA_BLUE_MASK));
  if (!dst) return nullptr;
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
