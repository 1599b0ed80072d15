/*
 * Copies FreeImage bitmaps into RGB32 QImages and back. DibRectToImage does the work for both
 * readers: it reads standard 24- or 32-bit bitmaps directly and others through a 24-bit copy,
 * clips the rectangle, blacks what the bitmap misses and fills rows in parallel. ImageToDib writes
 * 24-bit rows bottom-up.
 */
#include "platform/DibImage.h"

#include <algorithm>
#include <cstdint>

#include "composition/PixelWork.h"

namespace glim {

namespace {

// 24- or 32-bit bitmaps are read directly; anything else is converted first.
Dib AsTrueColour(FIBITMAP* dib, FIBITMAP*& use) {
  const unsigned bpp = FreeImage_GetBPP(dib);
  // An empty Dib means no copy was made and `use` is the caller's bitmap; a failed conversion
  // leaves `use` null, so DibRectToImage returns false.
  if (FreeImage_GetImageType(dib) == FIT_BITMAP && (bpp == 24 || bpp == 32)) {
    use = dib;
    return Dib();
  }
  Dib converted(FreeImage_ConvertTo24Bits(dib));
  use = converted.get();
  return converted;
}

}  // namespace

bool DibRectToImage(FIBITMAP* dib, int x, int y, int w, int h, QImage& into) {
  if (!dib || w <= 0 || h <= 0) return false;
  FIBITMAP* src = nullptr;
  Dib holder = AsTrueColour(dib, src);
  if (!src) return false;
  // A shared or differently shaped picture is replaced, so writing through bits() never touches
  // another QImage's data.
  if (into.size() != QSize(w, h) || into.format() != QImage::Format_RGB32 || !into.isDetached())
    into = QImage(w, h, QImage::Format_RGB32);
  // A failed allocation leaves a null picture yet still returns true.
  if (into.isNull()) return true;
  const int dw = static_cast<int>(FreeImage_GetWidth(src));
  const int dh = static_cast<int>(FreeImage_GetHeight(src));
  const int bytes = static_cast<int>(FreeImage_GetBPP(src) / 8);
  // For example, a bitmap 100 wide with x = -10 and w = 50 gives x0 = 0 and x1 = 40, so picture
  // columns 0 to 9 stay black.
  const int x0 = std::max(x, 0), x1 = std::min(x + w, dw);
  const int y0 = std::max(y, 0), y1 = std::min(y + h, dh);
  // Black only where the bitmap does not reach.
  if (x0 >= x1 || y0 >= y1 || x0 > x || y0 > y || x1 < x + w || y1 < y + h) into.fill(Qt::black);
  if (x0 >= x1 || y0 >= y1) return true;
  // A screen's worth of rows is shared out among the pixel helpers.
  uchar* const bits = into.bits();
  const qsizetype pitch = into.bytesPerLine();
  ParallelFor(y1 - y0, 128, [&](std::int64_t first, std::int64_t last) {
    for (int row = y0 + static_cast<int>(first); row < y0 + static_cast<int>(last); ++row) {
      // FreeImage keeps its rows bottom-up.
      const BYTE* s = FreeImage_GetScanLine(src, dh - 1 - row) + x0 * bytes;
      // Bitmap column x0 lands at picture column x0 - x.
      auto* d = reinterpret_cast<std::uint32_t*>(bits + (row - y) * pitch) + (x0 - x);
      for (int col = x0; col < x1; ++col, s += bytes, ++d) {
        *d = 0xFF000000u | (static_cast<std::uint32_t>(s[FI_RGBA_RED]) << 16) |
             (static_cast<std::uint32_t>(s[FI_RGBA_GREEN]) << 8) | s[FI_RGBA_BLUE];
      }
    }
  });
  return true;
}

QImage DibRectToImage(FIBITMAP* dib, int x, int y, int w, int h) {
  QImage image;
  DibRectToImage(dib, x, y, w, h, image);
  return image;
}

QImage DibToImage(FIBITMAP* dib) {
  if (!dib) return QImage();
  return DibRectToImage(dib, 0, 0, static_cast<int>(FreeImage_GetWidth(dib)),
                        static_cast<int>(FreeImage_GetHeight(dib)));
}

Dib ImageToDib(const QImage& image) {
  if (image.isNull()) return Dib();
  // ARGB32 is taken as it is; its alpha byte is dropped because only the low 24 bits are copied.
  const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                         ? image
                         : image.convertToFormat(QImage::Format_RGB32);
  const int w = rgb.width(), h = rgb.height();
  Dib dib(FreeImage_Allocate(w, h, 24));
  if (!dib) return dib;
  for (int row = 0; row < h; ++row) {
    const auto* s = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(row));
    BYTE* d = FreeImage_GetScanLine(dib.get(), h - 1 - row);
    for (int col = 0; col < w; ++col, d += 3) {
      const std::uint32_t p = s[col];
      d[FI_RGBA_RED] = static_cast<BYTE>(p >> 16);
      d[FI_RGBA_GREEN] = static_cast<BYTE>(p >> 8);
      d[FI_RGBA_BLUE] = static_cast<BYTE>(p);
    }
  }
  return dib;
}

}  // namespace glim
