/*
 * Works out where a stamp goes on each enabled monitor and copies its pixels into a QImage,
 * skipping magenta and anything off the target. StampOnPicture narrows the stamp by the widescreen
 * factor and makes it ARGB32. It then calls Place for each monitor and hands that corner to Copy.
 * DimPixel is a separate per-colour helper that scales each channel.
 */
#include "composition/Stamps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "services/Conventions.h"

namespace glim {

namespace {

struct Corner {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

std::int64_t Whole(double v) { return static_cast<std::int64_t>(RoundHalfEven(v)); }

// The stamp's top-left corner on monitor m for a stamp of w x h.
Corner Place(const StampScreens& screens, int m, std::int64_t w, std::int64_t h, std::int16_t Location) {
  const MonitorTable& t = screens.Monitors;
  const double mw = t.MonWidth[static_cast<std::size_t>(m)], mh = t.MonHeight[static_cast<std::size_t>(m)];
  // With multiple monitors off the show area is that one monitor.
  const bool offset = screens.MultiMonitors;
  const double left = offset ? t.MonLeft[static_cast<std::size_t>(m)] : 0.0;
  const double top = offset ? t.MonTop[static_cast<std::size_t>(m)] : 0.0;
  const double freeH = mh - static_cast<double>(h);
  Corner c;
  c.x = Whole((mw - static_cast<double>(w)) / 2.0 + left);
  switch (Location) {
    case 1:
      c.y = Whole(freeH / 6.0 + top);
      break;
    case 2:
      c.y = Whole(freeH + top);
      break;
    default:
      c.y = Whole(2.0 * freeH / 3.0 + top);
      break;
  }
  return c;
}

// Alpha is not compared, so a magenta pixel is dropped whatever its alpha.
bool IsTransparent(QRgb px) { return RGB(qRed(px), qGreen(px), qBlue(px)) == kStampTransparent; }

// Each pixel is clipped against the target on its own, in 64-bit, so a corner that is negative or
// past the edge only drops the pixels outside. The stamp must be 32-bit, because its rows are read
// as QRgb.
void Copy(const QImage& stamp, QImage& target, Corner at) {
  const std::int64_t w = stamp.width(), h = stamp.height();
  const std::int64_t tw = target.width(), th = target.height();
  const QImage::Format f = target.format();
  // For these three formats the row is written as raw 32-bit words; any other format goes through
  // setPixelColor, one converted pixel at a time.
  const bool direct =
      f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
  for (std::int64_t y = 0; y < h; ++y) {
    const std::int64_t ty = at.y + y;
    if (ty < 0 || ty >= th) continue;
    const auto* src = reinterpret_cast<const QRgb*>(stamp.constScanLine(static_cast<int>(y)));
    QRgb* dst = direct ? reinterpret_cast<QRgb*>(target.scanLine(static_cast<int>(ty))) : nullptr;
    for (std::int64_t x = 0; x < w; ++x) {
      const std::int64_t tx = at.x + x;
      if (tx < 0 || tx >= tw) continue;
      const QRgb px = src[x];
      if (IsTransparent(px)) continue;
      if (!direct)
        target.setPixelColor(static_cast<int>(tx), static_cast<int>(ty), QColor::fromRgba(px));
      else if (f == QImage::Format_RGB32)
        dst[tx] = px | 0xFF000000u;
      else if (f == QImage::Format_ARGB32)
        dst[tx] = px;
      else
        dst[tx] = qPremultiply(px);
    }
  }
}

}  // namespace

void StampOnPicture(const QImage& picInStamp, QImage& picTarget, std::int16_t Location, const StampScreens& screens) {
  if (picInStamp.isNull() || picTarget.isNull()) return;
  // A zero or negative factor is treated as 1, which leaves the stamp unnarrowed.
  const double factor = screens.xAR > 0 ? screens.xAR : 1.0;
  // For example, an 800-wide stamp with factor 1.334375 gives 599.5, which is rounded to a width
  // of 600; the height is unchanged.
  const std::int64_t w = Whole(picInStamp.width() / factor);
  const std::int64_t h = picInStamp.height();
  // QImage sizes are int, so a width that does not fit, or one narrowed to nothing, stops here.
  if (w < 1 || h < 1 || w > 0x7FFFFFFF) return;
  // Nearest-neighbour narrowing: every pixel keeps a colour of the stamp, so
  // no blend of magenta and its neighbours is copied as a fringe.
  QImage stamp = w == picInStamp.width() ? picInStamp
                                         : picInStamp.scaled(static_cast<int>(w), static_cast<int>(h),
                                                             Qt::IgnoreAspectRatio, Qt::FastTransformation);
  stamp = stamp.convertToFormat(QImage::Format_ARGB32);
  if (stamp.isNull()) return;

  std::vector<int> monitors;
  if (screens.MultiMonitors) {
    // Monitor slots are numbered 1 to 4 here; index 0 is never read.
    for (int m = 1; m <= 4; ++m)
      if (screens.Monitors.MonitorEnabled[static_cast<std::size_t>(m)]) monitors.push_back(m);
  } else if (screens.Monitors.MonitorEnabled[1]) {
    monitors.push_back(1);
  }
  for (const int m : monitors) Copy(stamp, picTarget, Place(screens, m, stamp.width(), stamp.height(), Location));
}

std::int32_t DimPixel(std::int32_t inColour, std::int16_t Level) {
  // Each part stays a byte, whatever the level.
  auto dim = [&](int part) {
    // For example, part 200 at Level 128 gives 25600 / 255 = 100.39, so 100. A negative Level
    // clamps to 0, and a Level above 255 is capped at 255.
    const double v = std::floor(static_cast<double>(part) * static_cast<double>(Level) / 255.0);
    return static_cast<std::int32_t>(std::clamp(v, 0.0, 255.0));
  };
  const std::int32_t r = dim(RedOf(inColour)), g = dim(GreenOf(inColour)), b = dim(BlueOf(inColour));
  return RGB(r, g, b);
}

}  // namespace glim
