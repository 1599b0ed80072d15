#include "composition/BitmapHelpers.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "composition/FixedPointRows.h"
#include "composition/PixelWork.h"
#include "platform/BitmapPool.h"
#include "services/Conventions.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

constexpr std::int64_t kMaxSide = std::numeric_limits<int>::max();

int Width(FIBITMAP* dib) { return static_cast<int>(FreeImage_GetWidth(dib)); }
int Height(FIBITMAP* dib) { return static_cast<int>(FreeImage_GetHeight(dib)); }

// Top-based row `y` of the bitmap (FreeImage counts scan lines from the bottom).
BYTE* TopRow(FIBITMAP* dib, int y) { return FreeImage_GetScanLine(dib, Height(dib) - 1 - y); }

// Repeats the first `filled` bytes of the row until `total` bytes are
// filled, doubling what is filled at each step; `filled` holds whole pixels,
// so every copy does too.
void RepeatFirstBytes(BYTE* row, std::size_t filled, std::size_t total) {
  while (filled < total) {
    const std::size_t n = std::min(filled, total - filled);
    std::memcpy(row + filled, row, n);
    filled += n;
  }
}

// round(g^3 / 255^2) for every byte value; no value lies exactly halfway.
const std::array<std::uint32_t, 256>& CubeWeights() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t g = 0; g < 256; ++g) t[g] = (2 * g * g * g + 65025) / (2 * 65025);
    return t;
  }();
  return table;
}

// The blur of BlurShadowMask over the mask's pixels. Windows are summed with
// running column sums and a prefix sum per row, so the cost does not depend
// on the radius; bands of rows are blurred on several threads, each band
// starting its own sums. Returns false when cancelled (the mask stays as far
// as it got). `rowsDone` counts finished rows for the progress text.
bool BlurPixels(FIBITMAP* mask, std::int64_t r, std::int64_t s, float factor, bool noMask, const CancelFlag& cancel,
                std::atomic<std::int64_t>& rowsDone) {
  const std::int64_t W = Width(mask), H = Height(mask);
  if (W <= 0 || H <= 0) return true;
  r = std::max<std::int64_t>(r, 0);
  const auto& cube = CubeWeights();

  // G: the mask as it came; the mask itself is rebuilt from zero. Filled on
  // the threads, so that its pages are first touched in parallel.
  PooledMemory grid(static_cast<std::size_t>(W * H));
  if (!grid) throw std::bad_alloc();
  ParallelFor(H, 64, [&](std::int64_t first, std::int64_t last) {
    for (std::int64_t y = first; y < last; ++y) {
      BYTE* line = FreeImage_GetScanLine(mask, static_cast<int>(y));
      std::memcpy(grid.data() + y * W, line, static_cast<std::size_t>(W));
      std::memset(line, 0, static_cast<std::size_t>(W));
    }
  });

  // With a mask only every other row and column is worked out, each value
  // filling its block of four; bands therefore start on even rows.
  const std::int64_t step = noMask ? 1 : 2;
  std::atomic<bool> cancelled{false};
  ParallelFor((H + 1) / 2, 32, [&](std::int64_t firstPair, std::int64_t lastPair) {
    const std::int64_t y0 = 2 * firstPair, y1 = std::min(2 * lastPair, H);
    std::vector<std::uint32_t> colSum(static_cast<std::size_t>(W), 0);
    std::vector<std::uint64_t> prefix(static_cast<std::size_t>(W + 1), 0);
    auto addRow = [&](std::int64_t y, bool add) {
      const BYTE* g = grid.data() + y * W;
      if (add)
        for (std::int64_t x = 0; x < W; ++x) colSum[x] += cube[g[x]];
      else
        for (std::int64_t x = 0; x < W; ++x) colSum[x] -= cube[g[x]];
    };
    // The window rows of row y are [y - r, y + r] within the mask.
    for (std::int64_t y = std::max<std::int64_t>(y0 - r, 0); y <= std::min(y0 + r, H - 1); ++y) addRow(y, true);

    for (std::int64_t y = y0; y < y1; ++y) {
      if (cancel || cancelled) {
        cancelled = true;
        return;
      }
      if (y > y0) {
        if (y + r < H) addRow(y + r, true);
        if (y - r - 1 >= 0) addRow(y - r - 1, false);
      }
      rowsDone.fetch_add(1);
      if (y % step != 0) continue;
      // A point is hidden when its neighbour s right and s down (on the
      // screen) is opaque: shade[x] is that neighbour. Hidden points stay 0,
      // as the mask was cleared (so are the other pixels of their blocks).
      const BYTE* shade = y >= s && s < W ? grid.data() + (y - s) * W + s : nullptr;
      const std::int64_t shadeEnd = shade ? W - s : 0;
      auto hidden = [&](std::int64_t x) { return x < shadeEnd && shade[x] >= 254; };
      std::int64_t visible = 0;
      for (std::int64_t x = 0; x < W; x += step) visible += hidden(x) ? 0 : 1;
      if (visible == 0) continue;
      // A few points (the sides of an opaque picture) sum their windows from
      // the column sums; many, from their running total.
      const bool direct = visible * (2 * r + 1) < W;
      if (!direct)
        for (std::int64_t x = 0; x < W; ++x) prefix[x + 1] = prefix[x] + colSum[x];
      const std::int64_t rows = std::min(y + r, H - 1) - std::max<std::int64_t>(y - r, 0) + 1;
      BYTE* out = FreeImage_GetScanLine(mask, static_cast<int>(y));
      BYTE* outAbove = y + 1 < H ? FreeImage_GetScanLine(mask, static_cast<int>(y + 1)) : nullptr;
      for (std::int64_t x = 0; x < W; x += step) {
        if (hidden(x)) continue;
        const std::int64_t x0 = std::max<std::int64_t>(x - r, 0), x1 = std::min(x + r, W - 1);
        std::uint64_t sum = 0;
        if (direct)
          for (std::int64_t i = x0; i <= x1; ++i) sum += colSum[static_cast<std::size_t>(i)];
        else
          sum = prefix[x1 + 1] - prefix[x0];
        const std::uint64_t n = static_cast<std::uint64_t>((x1 - x0 + 1) * rows);
        const std::uint64_t mean = std::min<std::uint64_t>(sum / n, 255);
        if (noMask) {
          out[x] = static_cast<BYTE>(mean * 9 / 10);  // floor(mean x 0.9)
        } else {
          const BYTE v = static_cast<BYTE>(std::clamp(std::floor(static_cast<double>(factor) * mean), 0.0, 255.0));
          out[x] = v;
          if (x + 1 < W) out[x + 1] = v;
          if (outAbove) {
            outAbove[x] = v;
            if (x + 1 < W) outAbove[x + 1] = v;
          }
        }
      }
    }
  });
  if (cancelled) return false;
  rowsDone = H;
  return true;
}

void SetStatus(StatusPanel* status, const std::string& text) {
  if (status) status->SetBootStatus(text);
}

// Whether every pixel of a 32-bit image is opaque.
bool AllOpaque(FIBITMAP* image) {
  const std::int64_t W = Width(image);
  std::atomic<bool> opaque{true};
  ParallelFor(Height(image), 64, [&](std::int64_t first, std::int64_t last) {
    for (std::int64_t y = first; y < last && opaque; ++y) {
      const BYTE* line = FreeImage_GetScanLine(image, static_cast<int>(y));
      BYTE all = 255;
      for (std::int64_t x = 0; x < W; ++x) all &= line[4 * x + FI_RGBA_ALPHA];
      if (all != 255) opaque = false;
    }
  });
  return opaque;
}

// What BlurPixels makes, without a mask and with radius and shift d, of a
// cleared (w + 2d) x (h + 2d) mask holding nothing but an opaque w x h
// rectangle d - 1 from its left and top: a window's sum is 255 for each of
// its points in the rectangle, so each value follows from how much of the
// rectangle the window holds. `put(x, value)` gets the values of mask row y
// (FreeImage's order) from x = from to x < to, for the points near the
// rectangle and not hidden by it; the others are 0.
template <typename Put>
void OpaqueRectangleBlurRow(std::int64_t w, std::int64_t h, std::int64_t d, std::int64_t y, std::int64_t from,
                            std::int64_t to, const Put& put) {
  const std::int64_t MW = w + 2 * d, MH = h + 2 * d;
  // The rectangle in the mask's own rows (row 0 at the bottom).
  const std::int64_t left = d - 1, right = w + d - 2, bottom = d + 1, top = h + d;
  auto overlap = [](std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0) + 1);
  };
  const std::int64_t y0 = std::max<std::int64_t>(y - d, 0), y1 = std::min(y + d, MH - 1);
  const std::int64_t inRows = overlap(y0, y1, bottom, top);
  if (inRows == 0) return;
  // Hidden: the point d right and d lower on the screen is in the
  // rectangle.
  const bool hiddenRow = y - d >= bottom && y - d <= top;
  const std::int64_t hidden0 = left - d, hidden1 = right - d;
  const std::int64_t last = std::min({right + d, MW - 1, to - 1});
  for (std::int64_t x = std::max({left - d, std::int64_t{0}, from}); x <= last; ++x) {
    if (hiddenRow && x >= hidden0 && x <= hidden1) {
      x = hidden1;  // on past the hidden stretch
      continue;
    }
    const std::int64_t x0 = std::max<std::int64_t>(x - d, 0), x1 = std::min(x + d, MW - 1);
    const std::uint64_t sum = 255u * static_cast<std::uint64_t>(overlap(x0, x1, left, right) * inRows);
    const std::uint64_t n = static_cast<std::uint64_t>((x1 - x0 + 1) * (y1 - y0 + 1));
    put(x, static_cast<BYTE>(std::min<std::uint64_t>(sum / n, 255) * 9 / 10));
  }
}

// The blur of OpaqueRectangleBlurRow into the whole (cleared) mask.
void BlurOpaqueRectangle(FIBITMAP* mask, std::int64_t w, std::int64_t h, std::int64_t d) {
  const std::int64_t MW = Width(mask);
  ParallelFor(Height(mask), 64, [&](std::int64_t first, std::int64_t last) {
    for (std::int64_t y = first; y < last; ++y) {
      BYTE* out = FreeImage_GetScanLine(mask, static_cast<int>(y));
      OpaqueRectangleBlurRow(w, h, d, y, 0, MW, [&](std::int64_t x, BYTE v) { out[x] = v; });
    }
  });
}

// Whether the tile's pixels can be copied into the canvas as they are.
bool SameLayout(FIBITMAP* tile, FIBITMAP* canvas) {
  const unsigned bpp = FreeImage_GetBPP(canvas);
  return FreeImage_GetImageType(tile) == FIT_BITMAP && FreeImage_GetBPP(tile) == bpp &&
         (bpp != 8 || FreeImage_GetColorType(tile) == FreeImage_GetColorType(canvas));
}

// A tile of another layout converted to the canvas's depth, or empty.
Dib TileAtCanvasDepth(FIBITMAP* tile, FIBITMAP* canvas) {
  switch (FreeImage_GetBPP(canvas)) {
    case 32:
      return Dib(FreeImage_ConvertTo32Bits(tile));
    case 24:
      return Dib(FreeImage_ConvertTo24Bits(tile));
    case 8:
      return Dib(FreeImage_ConvertTo8Bits(tile));
    default:
      return nullptr;
  }
}

}  // namespace

FREE_IMAGE_FORMAT CheckedLoadFormat(const std::string& filePath, std::string& failure, std::int32_t& format,
                                    bool* ofTheFile) {
  if (ofTheFile) *ofTheFile = false;
  if (filePath.empty() || Quitting) return FIF_UNKNOWN;
  // The content decides, whatever the name says: the picture check applies
  // the same rule, so a file that passed it can be shown.
  bool readFailed = false;
  const FREE_IMAGE_FORMAT fif = FormatFromContent(filePath, &readFailed);
  format = fif;
  if (Quitting) return FIF_UNKNOWN;
  if (fif == FIF_UNKNOWN) {
    // A file that could not be opened or read (a network folder that
    // dropped for a moment) could not be got, and says nothing of its
    // content; one whose content reads as nothing known, up to its
    // signatures or to its end, is of an unknown type.
    failure = readFailed ? "LoadIntoDIB Error - could not get DIB" : "LoadIntoDIB Error - don't know the file type ?";
    if (ofTheFile) *ofTheFile = !readFailed;
    return FIF_UNKNOWN;
  }
  // Outside files are decoded only in the formats the show displays.
  if (!FreeImage_FIFSupportsReading(fif) || !IsDisplayableFormat(fif)) {
    failure = "LoadIntoDIB Error - unsupported filetype";
    if (ofTheFile) *ofTheFile = !readFailed;
    return FIF_UNKNOWN;
  }
  return fif;
}

bool LoadIntoDIB(const std::string& filePath, Dib& dib, std::string& failure, std::int32_t& format) {
  const FREE_IMAGE_FORMAT fif = CheckedLoadFormat(filePath, failure, format);
  if (fif == FIF_UNKNOWN) return false;
  // Decoded on the worker while events go on, and told of a stop: a
  // background or a mask is read in the middle of a frame, and some files
  // take seconds to decode (a progressive JPEG reads every scan first).
  const bool finished = RunYielding([&](const CancelFlag& cancel) { dib = LoadPicture(fif, filePath, 0, &cancel); });
  if (!finished || Quitting) {
    dib.reset();
    return false;
  }
  if (!dib) {
    failure = "LoadIntoDIB Error - could not get DIB";
    return false;
  }
  return true;
}

Dib RotateDIB(Dib& dib, double angle) {
  if (Quitting || !dib) return nullptr;
  Dib rotated(FreeImage_Rotate(dib.get(), angle, nullptr));
  if (rotated && !Quitting) dib.reset();
  return rotated;
}

namespace {

// (a x fg + (255 - a) x bg) / 255, rounded: an opaque pixel keeps its colour
// and a transparent one leaves the canvas as it was.
inline BYTE Blend(unsigned fg, unsigned bg, unsigned a) {
  const unsigned v = a * fg + (255 - a) * bg + 128;
  return static_cast<BYTE>((v + (v >> 8)) >> 8);  // the nearest whole of x / 255, halves up
}

// Copies four opaque 32-bit pixels into four 24-bit ones.
__attribute__((target("avx2"))) inline void CopyFourOpaque(const BYTE* src, BYTE* dst) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m128i rgb = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), order);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), rgb);
  const std::int32_t last = _mm_extract_epi32(rgb, 2);
  std::memcpy(dst + 8, &last, 4);
}

// Lays one 32-bit pixel over a 24-bit one by its alpha.
inline void BlendPixel(const BYTE* p, BYTE* dst) {
  const unsigned a = p[FI_RGBA_ALPHA];
  if (a == 255) {
    dst[FI_RGBA_BLUE] = p[FI_RGBA_BLUE];
    dst[FI_RGBA_GREEN] = p[FI_RGBA_GREEN];
    dst[FI_RGBA_RED] = p[FI_RGBA_RED];
  } else if (a != 0) {
    dst[FI_RGBA_BLUE] = Blend(p[FI_RGBA_BLUE], dst[FI_RGBA_BLUE], a);
    dst[FI_RGBA_GREEN] = Blend(p[FI_RGBA_GREEN], dst[FI_RGBA_GREEN], a);
    dst[FI_RGBA_RED] = Blend(p[FI_RGBA_RED], dst[FI_RGBA_RED], a);
  }
}

// Lays the clipW x clipH top-left part of a 32-bit image over the 24-bit
// canvas at Px, Py (top-based), row by row on several threads. `alphaOnly`:
// the image is an 8-bit alpha of black (a shadow). Opaque pixels are
// copied four at a time and the shadow's empty stretches skipped.
void BlendOnto(FIBITMAP* image, bool alphaOnly, FIBITMAP* canvas, std::int64_t Px, std::int64_t Py, std::int64_t clipW,
               std::int64_t clipH) {
  const bool fourAtATime = HasAvx2();
  ParallelFor(clipH, 64, [&](std::int64_t first, std::int64_t last) {
    for (std::int64_t y = first; y < last; ++y) {
      const BYTE* src = TopRow(image, static_cast<int>(y));
      BYTE* dst = TopRow(canvas, static_cast<int>(Py + y)) + Px * 3;
      std::int64_t x = 0;
      if (alphaOnly) {
        while (x < clipW) {
          std::uint64_t eight = 1;
          if (x + 8 <= clipW) std::memcpy(&eight, src + x, 8);
          if (eight == 0) {
            x += 8;
            continue;
          }
          const unsigned a = src[x];
          if (a != 0) {
            BYTE* d = dst + 3 * x;
            d[0] = Blend(0, d[0], a);
            d[1] = Blend(0, d[1], a);
            d[2] = Blend(0, d[2], a);
          }
          ++x;
        }
        continue;
      }
      if (fourAtATime)
        for (; x + 4 <= clipW; x += 4) {
          const BYTE* p = src + 4 * x;
          if ((p[3] & p[7] & p[11] & p[15]) == 255)
            CopyFourOpaque(p, dst + 3 * x);
          else
            for (int k = 0; k < 4; ++k) BlendPixel(p + 4 * k, dst + 3 * (x + k));
        }
      for (; x < clipW; ++x) BlendPixel(src + 4 * x, dst + 3 * x);
    }
  });
}

bool IsPlain(FIBITMAP* dib, unsigned bpp) {
  return FreeImage_GetImageType(dib) == FIT_BITMAP && FreeImage_GetBPP(dib) == bpp;
}

}  // namespace

bool AlphaPasteDIB(const Dib& image, Dib& canvas, std::int32_t Px, std::int32_t Py, std::string& failure) {
  failure = "(not set)";
  if (Quitting) return false;
  if (!image || !canvas) return false;
  if (FreeImage_GetBPP(canvas.get()) < 24) {
    Dib converted(FreeImage_ConvertTo24Bits(canvas.get()));
    if (converted) canvas = std::move(converted);
  }
  if (Quitting) return false;

  const std::int64_t subW = FreeImage_GetWidth(image.get()), subH = FreeImage_GetHeight(image.get());
  const std::int64_t backW = FreeImage_GetWidth(canvas.get()), backH = FreeImage_GetHeight(canvas.get());
  if (Px < 0 || Py < 0) {
    failure = "One of the pasting offsets is negative.  Px / Py = " + std::to_string(Px) + " / " + std::to_string(Py);
    return false;
  }
  const std::int64_t clipW = Px + subW > backW ? backW - Px : subW;
  const std::int64_t clipH = Py + subH > backH ? backH - Py : subH;

  // A 32-bit image onto the 24-bit canvas, the frame's own case, is blended
  // in place; anything else goes through FreeImage's composite.
  if (IsPlain(image.get(), 32) && IsPlain(canvas.get(), 24)) {
    if (clipW <= 0 || clipH <= 0) {
      failure = "Copy from canvas error";
      return false;
    }
    BlendOnto(image.get(), false, canvas.get(), Px, Py, clipW, clipH);
    failure = "(alpha paste ok)";
    return true;
  }

  Dib region;
  if (clipW > 0 && clipH > 0)
    region.reset(FreeImage_Copy(canvas.get(), Px, Py, static_cast<int>(Px + clipW), static_cast<int>(Py + clipH)));
  if (region && FreeImage_GetBPP(region.get()) != 24) region.reset(FreeImage_ConvertTo24Bits(region.get()));
  if (!region) {
    failure = "Copy from canvas error";
    return false;
  }

  Dib partCopy;
  FIBITMAP* foreground = image.get();
  if (clipW != subW || clipH != subH) {
    partCopy.reset(FreeImage_Copy(image.get(), 0, 0, static_cast<int>(clipW), static_cast<int>(clipH)));
    foreground = partCopy.get();
  }
  Dib composite;
  if (foreground) composite.reset(FreeImage_Composite(foreground, FALSE, nullptr, region.get()));
  region.reset();
  if (!composite) {
    failure = "Composite error. subDIB was " + std::to_string(subW) + "x" + std::to_string(subH) + " at " +
              std::to_string(Px) + "," + std::to_string(Py) + ".  backDIB was " + std::to_string(backW) + "x" +
              std::to_string(backH);
    return false;
  }
  if (!FreeImage_Paste(canvas.get(), composite.get(), Px, Py, 255)) {
    failure = "Final pasting error";
    return false;
  }
  failure = "(alpha paste ok)";
  return true;
}

Dib MakeShadowMask(const Dib& image, std::int32_t& distance, bool noMask, std::string& failure, StatusPanel* status) {
  if (Quitting || !image) return nullptr;
  const std::int64_t W = FreeImage_GetWidth(image.get()), H = FreeImage_GetHeight(image.get());
  // Beyond 100 pixels the shadow only costs memory and time.
  std::int32_t d = std::clamp(distance, 1, 100);
  distance = d;
  const std::int64_t maskW = W + 2 * std::int64_t{d}, maskH = H + 2 * std::int64_t{d};

  Dib mask;
  if (maskW <= kMaxSide && maskH <= kMaxSide) mask = PooledBitmap(static_cast<int>(maskW), static_cast<int>(maskH), 8);
  if (!mask) {
    failure = "MakeShadowDIB Error: creating temp shadow DIB";
    return nullptr;
  }
  // Pool memory comes as it was left: the mask starts from nothing.
  ClearPixels(mask.get());
  if (noMask && IsPlain(image.get(), 32) && AllOpaque(image.get())) {
    // Most pictures: the mask is a plain rectangle, and its blur follows
    // from how much of the rectangle each window holds.
    if (!RunYielding([&](const CancelFlag&) { BlurOpaqueRectangle(mask.get(), W, H, d); }) || Quitting) return nullptr;
    SetStatus(status, "Creating Shadow ... 100 %");
    return mask;
  }
  if (IsPlain(image.get(), 32)) {
    // The alpha bytes go straight into the mask, d - 1 from its left and top.
    const int maskH32 = static_cast<int>(maskH);
    ParallelFor(H, 64, [&](std::int64_t first, std::int64_t last) {
      for (std::int64_t y = first; y < last; ++y) {
        const BYTE* src = TopRow(image.get(), static_cast<int>(y));
        BYTE* dst = FreeImage_GetScanLine(mask.get(), maskH32 - 1 - static_cast<int>(y + d - 1)) + (d - 1);
        for (std::int64_t x = 0; x < W; ++x) dst[x] = src[4 * x + FI_RGBA_ALPHA];
      }
    });
  } else {
    Dib alpha(FreeImage_GetChannel(image.get(), FICC_ALPHA));
    if (!alpha || !FreeImage_Paste(mask.get(), alpha.get(), d - 1, d - 1, 255)) {
      failure = "MakeShadowDIB Error: pasting old alpha channel onto new";
      return nullptr;
    }
  }
  if (Quitting) return nullptr;
  BlurShadowMask(mask, static_cast<std::int16_t>(d), d, 100, noMask, status);
  if (Quitting) return nullptr;
  return mask;
}

Dib MakeShadowDIB(const Dib& image, std::int32_t& distance, bool noMask, std::string& failure, StatusPanel* status) {
  Dib mask = MakeShadowMask(image, distance, noMask, failure, status);
  if (!mask) return nullptr;
  const int maskW = static_cast<int>(FreeImage_GetWidth(mask.get())),
            maskH = static_cast<int>(FreeImage_GetHeight(mask.get()));
  Dib shadow(FreeImage_Allocate(maskW, maskH, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
  if (!shadow) {
    failure = "MakeShadowDIB Error: creating new 32b shadow";
    return nullptr;
  }
  if (!FreeImage_SetChannel(shadow.get(), mask.get(), FICC_ALPHA)) {
    failure = "MakeShadowDIB Error: setting new alpha channel into new 32b shadow image";
    return nullptr;
  }
  return shadow;
}

bool ShadowPasteDIB(const Dib& mask, Dib& canvas, std::int32_t Px, std::int32_t Py, std::string& failure) {
  failure = "(not set)";
  if (Quitting || !mask || !canvas) return false;
  if (!IsPlain(mask.get(), 8) || !IsPlain(canvas.get(), 24)) {
    // The general way: the shadow as a black picture with that alpha.
    const int w = static_cast<int>(FreeImage_GetWidth(mask.get())),
              h = static_cast<int>(FreeImage_GetHeight(mask.get()));
    Dib shadow(FreeImage_Allocate(w, h, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!shadow || !FreeImage_SetChannel(shadow.get(), mask.get(), FICC_ALPHA)) {
      failure = "MakeShadowDIB Error: creating new 32b shadow";
      return false;
    }
    return AlphaPasteDIB(shadow, canvas, Px, Py, failure);
  }
  const std::int64_t subW = FreeImage_GetWidth(mask.get()), subH = FreeImage_GetHeight(mask.get());
  const std::int64_t backW = FreeImage_GetWidth(canvas.get()), backH = FreeImage_GetHeight(canvas.get());
  if (Px < 0 || Py < 0) {
    failure = "One of the pasting offsets is negative.  Px / Py = " + std::to_string(Px) + " / " + std::to_string(Py);
    return false;
  }
  const std::int64_t clipW = std::min(subW, backW - Px), clipH = std::min(subH, backH - Py);
  if (clipW <= 0 || clipH <= 0) {
    failure = "Copy from canvas error";
    return false;
  }
  BlendOnto(mask.get(), true, canvas.get(), Px, Py, clipW, clipH);
  failure = "(alpha paste ok)";
  return true;
}

void PaintOpaqueShadowAround(FIBITMAP* canvas, std::int64_t X, std::int64_t Y, std::int64_t w, std::int64_t h,
                             std::int32_t distance) {
  if (!canvas || !IsPlain(canvas, 24) || X < 0 || Y < 0 || w <= 0 || h <= 0) return;
  const std::int64_t d = std::clamp(distance, 1, 100);
  const std::int64_t MW = w + 2 * d, MH = h + 2 * d;
  const std::int64_t clipW = std::min<std::int64_t>(MW, Width(canvas) - X),
                     clipH = std::min<std::int64_t>(MH, Height(canvas) - Y);
  // The mask's rows from the top, as ShadowPasteDIB lays them; beside the
  // picture only the points right of it show.
  for (std::int64_t t = 0; t < clipH; ++t) {
    BYTE* row = TopRow(canvas, static_cast<int>(Y + t)) + 3 * X;
    OpaqueRectangleBlurRow(w, h, d, MH - 1 - t, t < h ? w : 0, clipW, [&](std::int64_t x, BYTE a) {
      if (a == 0) return;
      BYTE* p = row + 3 * x;
      p[0] = Blend(0, p[0], a);
      p[1] = Blend(0, p[1], a);
      p[2] = Blend(0, p[2], a);
    });
  }
}

Dib OpaqueImageOnCanvas(FIBITMAP* canvas, std::int64_t X, std::int64_t Y, std::int64_t w, std::int64_t h) {
  if (!canvas || !IsPlain(canvas, 24) || X < 0 || Y < 0 || w <= 0 || h <= 0 || X + w > Width(canvas) ||
      Y + h > Height(canvas))
    return nullptr;
  Dib image = PooledBitmap(static_cast<int>(w), static_cast<int>(h), 32);
  if (!image) return nullptr;
  ParallelFor(h, 64, [&](std::int64_t first, std::int64_t last) {
    for (std::int64_t y = first; y < last; ++y) {
      const BYTE* from = TopRow(canvas, static_cast<int>(Y + y)) + 3 * X;
      BYTE* to = TopRow(image.get(), static_cast<int>(y));
      for (std::int64_t x = 0; x < w; ++x) {
        std::memcpy(to + 4 * x, from + 3 * x, 3);
        to[4 * x + 3] = 255;
      }
    }
  });
  return image;
}

void BlurShadowMask(Dib& mask, std::int16_t radius, std::int32_t shift, std::int16_t percent, bool noMask,
                    StatusPanel* status) {
  if (!mask || Quitting) return;
  if (FreeImage_GetBPP(mask.get()) != 8 || FreeImage_GetImageType(mask.get()) != FIT_BITMAP) return;
  const float factor = static_cast<float>(percent) / 100.0f;
  const std::int64_t H = Height(mask.get());
  std::atomic<std::int64_t> rowsDone{0};
  std::int64_t shownPercent = -1;

  auto showProgress = [&] {
    if (noMask || H <= 0) return;
    const auto pct = static_cast<std::int64_t>(std::floor(static_cast<float>(rowsDone) / (H / 100.0f)));
    if (pct == shownPercent) return;
    shownPercent = pct;
    SetStatus(status, "Creating Shadow ... " + std::to_string(pct) + " %");
  };
  showProgress();
  FIBITMAP* pixels = mask.get();
  const bool stillRunning = RunYielding(
      [&](const CancelFlag& cancel) {
        try {
          BlurPixels(pixels, radius, shift, factor, noMask, cancel, rowsDone);
        } catch (const std::bad_alloc&) {
          // Without memory for the grid the mask stays as it was.
        }
      },
      showProgress);
  if (!stillRunning || Quitting) return;
  SetStatus(status, "Creating Shadow ... 100 %");
}

bool TileBackground(const std::string& tilePath, Dib& canvas, std::string& failure) {
  if (Quitting || !canvas) return false;
  Dib tile;
  try {
    std::int32_t format = 0;
    if (!LoadIntoDIB(tilePath, tile, failure, format)) return false;
  } catch (...) {
    failure = "Big Time Tiling error";
    return false;
  }
  return TileBackgroundWith(tile.get(), canvas, failure);
}

bool TileBackgroundWith(FIBITMAP* tile, Dib& canvas, std::string& failure) {
  if (Quitting || !canvas || !tile) return false;
  try {
    const std::int64_t tw = FreeImage_GetWidth(tile), th = FreeImage_GetHeight(tile);
    const std::int64_t cw = FreeImage_GetWidth(canvas.get()), ch = FreeImage_GetHeight(canvas.get());
    failure.clear();

    // The tile at the canvas's depth (converted once), then whole rows are
    // copied.
    const unsigned bpp = FreeImage_GetBPP(canvas.get());
    const bool usable = bpp % 8 == 0 && FreeImage_GetImageType(canvas.get()) == FIT_BITMAP;
    Dib converted;
    FIBITMAP* piece = nullptr;
    if (usable && SameLayout(tile, canvas.get())) {
      piece = tile;
    } else if (usable) {
      converted = TileAtCanvasDepth(tile, canvas.get());
      piece = converted.get();
    }
    if (!piece || tw <= 0 || th <= 0 || cw <= 0 || ch <= 0) {
      failure = "Tilebackground : Pasting error onto 0,0";
      return false;
    }
    const std::size_t bytesPerPixel = bpp / 8;
    const std::int64_t firstW = std::min(tw, cw);
    for (std::int64_t y = 0; y < ch; ++y) {
      if (Quitting) return false;
      BYTE* row = TopRow(canvas.get(), static_cast<int>(y));
      if (y < th) {
        // The tiles across the row are copies of the first.
        std::memcpy(row, TopRow(piece, static_cast<int>(y)), static_cast<std::size_t>(firstW) * bytesPerPixel);
        RepeatFirstBytes(row, static_cast<std::size_t>(firstW) * bytesPerPixel,
                         static_cast<std::size_t>(cw) * bytesPerPixel);
      } else {
        std::memcpy(row, TopRow(canvas.get(), static_cast<int>(y - th)), static_cast<std::size_t>(cw) * bytesPerPixel);
      }
    }
    return true;
  } catch (...) {
    failure = "Big Time Tiling error";
    return false;
  }
}

bool ClearPixels(FIBITMAP* dib, const std::atomic<bool>* stop) {
  if (!dib || !FreeImage_HasPixels(dib)) return true;
  const std::size_t pitch = FreeImage_GetPitch(dib);
  auto stopped = [&] { return stop && *stop; };
  ParallelFor(FreeImage_GetHeight(dib), 256, [&](std::int64_t first, std::int64_t last) {
    constexpr std::int64_t kBand = 64;
    for (std::int64_t y = first; y < last && !stopped(); y += kBand)
      std::memset(FreeImage_GetBits(dib) + pitch * static_cast<std::size_t>(y), 0,
                  pitch * static_cast<std::size_t>(std::min(kBand, last - y)));
  });
  return !stopped();
}

bool FillDIB(Dib& dib, std::int32_t colour) { return FillDIBAround(dib, colour, 0, 0, 0, 0); }

bool FillDIBAround(Dib& dib, std::int32_t colour, std::int64_t holeX, std::int64_t holeY, std::int64_t holeW,
                   std::int64_t holeH) {
  if (!dib) return false;
  const int W = Width(dib.get()), H = Height(dib.get());
  if (W == 0) return true;
  const unsigned bpp = FreeImage_GetBPP(dib.get());
  RGBQUAD c{};
  c.rgbRed = static_cast<BYTE>(RedOf(colour));
  c.rgbGreen = static_cast<BYTE>(GreenOf(colour));
  c.rgbBlue = static_cast<BYTE>(BlueOf(colour));
  c.rgbReserved = 255;
  if (FreeImage_GetImageType(dib.get()) != FIT_BITMAP || (bpp != 24 && bpp != 32)) {
    for (int x = 0; x < W; ++x) {
      for (int y = 0; y < H; ++y) FreeImage_SetPixelColor(dib.get(), x, y, &c);
      if (Quitting) return false;
    }
    return true;
  }
  // One row of the colour, made by doubling, then copied to every row on
  // several threads (a canvas is large, and its memory may be touched for
  // the first time here); rows through the hole get their two sides.
  const std::size_t bytesPerPixel = bpp / 8;
  std::vector<BYTE> row(static_cast<std::size_t>(W) * bytesPerPixel);
  row[FI_RGBA_RED] = c.rgbRed;
  row[FI_RGBA_GREEN] = c.rgbGreen;
  row[FI_RGBA_BLUE] = c.rgbBlue;
  if (bytesPerPixel == 4) row[FI_RGBA_ALPHA] = 255;
  RepeatFirstBytes(row.data(), bytesPerPixel, row.size());
  const std::int64_t left = std::clamp<std::int64_t>(holeX, 0, W),
                     right = std::clamp<std::int64_t>(holeX + holeW, 0, W);
  ParallelFor(H, 256, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t y = begin; y < end && !Quitting; ++y) {
      BYTE* line = TopRow(dib.get(), static_cast<int>(y));
      if (y < holeY || y >= holeY + holeH || left >= right) {
        std::memcpy(line, row.data(), row.size());
        continue;
      }
      std::memcpy(line, row.data(), static_cast<std::size_t>(left) * bytesPerPixel);
      std::memcpy(line + right * static_cast<std::int64_t>(bytesPerPixel), row.data(),
                  static_cast<std::size_t>(W - right) * bytesPerPixel);
    }
  });
  return !Quitting;
}

bool IsOpaque(FIBITMAP* image) {
  if (!image) return false;
  const unsigned bpp = FreeImage_GetBPP(image);
  if (FreeImage_GetImageType(image) == FIT_BITMAP && bpp == 24) return true;
  return IsPlain(image, 32) && AllOpaque(image);
}

bool AddBorderDIB(Dib& dib, std::int32_t colour) {
  if (!dib) return false;
  const std::int64_t W = FreeImage_GetWidth(dib.get()), H = FreeImage_GetHeight(dib.get());
  if (Quitting) return false;
  if (W + 40 > kMaxSide || H + 40 > kMaxSide) return false;
  Dib border = PooledBitmap(static_cast<int>(W + 40), static_cast<int>(H + 40), 32);
  if (!border || Quitting) return false;
  if (!FillDIB(border, colour) || Quitting) return false;
  if (!FreeImage_Paste(border.get(), dib.get(), 20, 20, 255)) return false;
  dib = std::move(border);
  return true;
}

void UnloadDIB(Dib& dib) { dib.reset(); }

bool MakeBlackAndWhite(Dib& dib, double brightness, double contrast) {
  if (Quitting || !dib) return false;
  Dib grey(FreeImage_ConvertToGreyscale(dib.get()));
  Dib result = grey ? Dib(FreeImage_ConvertTo32Bits(grey.get())) : nullptr;
  if (!result) return false;
  dib = std::move(result);
  if (Quitting) return false;
  if (!FreeImage_AdjustBrightness(dib.get(), brightness) || Quitting) return false;
  return FreeImage_AdjustContrast(dib.get(), contrast) != FALSE;
}

}  // namespace glim
