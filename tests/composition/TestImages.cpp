#include "TestImages.h"

#include <cstdlib>

#include "startup/ProcessState.h"

namespace glim::test {

Dib MakeDib(int width, int height, int bpp) {
  EnsureFreeImage();
  if (bpp >= 24)
    return Dib(FreeImage_Allocate(width, height, bpp, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
  return Dib(FreeImage_Allocate(width, height, bpp));
}

void SetPixel(FIBITMAP* dib, int x, int yTop, Rgba c) {
  BYTE* p = FreeImage_GetScanLine(dib, static_cast<int>(FreeImage_GetHeight(dib)) - 1 - yTop) +
            x * (FreeImage_GetBPP(dib) / 8);
  p[FI_RGBA_RED] = c.r;
  p[FI_RGBA_GREEN] = c.g;
  p[FI_RGBA_BLUE] = c.b;
  if (FreeImage_GetBPP(dib) == 32) p[FI_RGBA_ALPHA] = c.a;
}

Rgba GetPixel(FIBITMAP* dib, int x, int yTop) {
  const BYTE* p = FreeImage_GetScanLine(dib, static_cast<int>(FreeImage_GetHeight(dib)) - 1 - yTop) +
                  x * (FreeImage_GetBPP(dib) / 8);
  return {p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE],
          static_cast<std::uint8_t>(FreeImage_GetBPP(dib) == 32 ? p[FI_RGBA_ALPHA] : 255)};
}

void SetIndex(FIBITMAP* dib, int x, int yTop, std::uint8_t v) {
  FreeImage_GetScanLine(dib, static_cast<int>(FreeImage_GetHeight(dib)) - 1 - yTop)[x] = v;
}

std::uint8_t GetIndex(FIBITMAP* dib, int x, int yTop) {
  return FreeImage_GetScanLine(dib, static_cast<int>(FreeImage_GetHeight(dib)) - 1 - yTop)[x];
}

Dib MakeQuarters(int width, int height, int bpp) {
  Dib dib = MakeDib(width, height, bpp);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      Rgba c =
          !bottom ? (!right ? Rgba{255, 0, 0} : Rgba{0, 255, 0}) : (!right ? Rgba{0, 0, 255} : Rgba{255, 255, 255});
      SetPixel(dib.get(), x, y, c);
    }
  return dib;
}

std::vector<Rgba> QuarterColours(FIBITMAP* dib) {
  const int w = static_cast<int>(FreeImage_GetWidth(dib)), h = static_cast<int>(FreeImage_GetHeight(dib));
  // A quarter of the way in from each corner: well inside each quarter.
  return {GetPixel(dib, w / 4, h / 4), GetPixel(dib, w - 1 - w / 4, h / 4), GetPixel(dib, w / 4, h - 1 - h / 4),
          GetPixel(dib, w - 1 - w / 4, h - 1 - h / 4)};
}

bool Near(Rgba a, Rgba b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Encode(FIBITMAP* dib, FREE_IMAGE_FORMAT format, int flags) {
  FIMEMORY* mem = FreeImage_OpenMemory();
  std::string out;
  if (FreeImage_SaveToMemory(format, dib, mem, flags)) {
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(mem, &data, &size);
    out.assign(reinterpret_cast<const char*>(data), size);
  }
  FreeImage_CloseMemory(mem);
  return out;
}

QuitGuard::QuitGuard() { Quitting = false; }
QuitGuard::~QuitGuard() {
  Quitting = false;
  SetDoEventsHandler(nullptr);
}

}  // namespace glim::test
