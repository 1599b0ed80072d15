/*
 * Checks where StampOnPicture lays a stamp on a target picture: centred horizontally on each
 * monitor in use, at a height chosen by a location code. Exact magenta is left out, a widescreen
 * factor narrows the stamp, and the stamp is cut at the target's edges. The tests also check that
 * DimPixel scales each colour part. TwoMonitors builds the screen layout, Solid makes
 * single-colour pictures, and Corners finds where red areas start.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "composition/Stamps.h"

namespace glim {
namespace {

QImage Solid(int w, int h, QRgb c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

// Two 1280 x 1024 monitors side by side on a 2560 x 1024 target.
StampScreens TwoMonitors() {
  // The monitor arrays are indexed from 1 in these tests, and index 0 is left as it is.
  StampScreens s;
  s.MultiMonitors = true;
  for (int m : {1, 2}) {
    s.Monitors.MonLeft[m] = (m - 1) * 1280;
    s.Monitors.MonWidth[m] = 1280;
    s.Monitors.MonHeight[m] = 1024;
    s.Monitors.MonitorEnabled[m] = true;
  }
  return s;
}

// The top-left corners of the red areas the stamp left on the target.
std::vector<QPoint> Corners(const QImage& target) {
  // A corner is a red pixel whose left and upper neighbours are not red; points off the picture
  // count as not red. Only the low 24 bits are compared, so alpha is ignored. The scan is row by
  // row, so corners at the same height come left to right.
  std::vector<QPoint> found;
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x) {
      auto red = [&](int px, int py) { return px >= 0 && py >= 0 && (target.pixel(px, py) & 0xFFFFFF) == 0xFF0000; };
      if (red(x, y) && !red(x - 1, y) && !red(x, y - 1)) found.emplace_back(x, y);
    }
  return found;
}

// x is (1280 - 378) / 2 = 451, or 1731 on the second monitor. With 879 = 1024 - 145: code 0 gives
// 2 × 879 / 3 = 586, code 1 gives 879 / 6 = 146.5, taken as 146, code 2 gives 879, and any other
// code acts as 0.
TEST(StampOnPicture, LandsCentredOnEveryMonitorInUse) {
  const QImage stamp = Solid(378, 145, qRgb(255, 0, 0));
  struct Case {
    const char* what;
    bool multi;
    std::array<bool, 5> enabled;
    std::int16_t location;
    std::vector<QPoint> corners;
  } cases[] = {
      {"two thirds down", true, {false, true, true}, 0, {{451, 586}, {1731, 586}}},
      {"a sixth down, 146.5 to even", true, {false, true, true}, 1, {{451, 146}, {1731, 146}}},
      {"on the bottom edge", true, {false, true, true}, 2, {{451, 879}, {1731, 879}}},
      {"any other code", true, {false, true, true}, 7, {{451, 586}, {1731, 586}}},
      {"monitor 1 disabled", true, {false, false, true}, 0, {{1731, 586}}},
      {"one monitor only", false, {false, true, true}, 0, {{451, 586}}},
      {"one monitor, disabled", false, {false, false, true}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StampScreens screens = TwoMonitors();
    screens.MultiMonitors = c.multi;
    // The enabled array starts at index 0, which these layouts do not use.
    screens.Monitors.MonitorEnabled = c.enabled;
    QImage target = Solid(2560, 1024, qRgb(0, 0, 0));
    StampOnPicture(stamp, target, c.location, screens);
    EXPECT_EQ(Corners(target), c.corners);
    for (const QPoint& p : c.corners) {
      // The far corner is red and the pixel one column past it is not, so the stamp is exactly 378
      // wide.
      EXPECT_EQ(target.pixel(p.x() + 377, p.y() + 144) & 0xFFFFFF, 0xFF0000u);
      EXPECT_EQ(target.pixel(p.x() + 378, p.y() + 144) & 0xFFFFFF, 0u);
    }
  }
}

TEST(StampOnPicture, OnlyExactMagentaIsTransparent) {
  StampScreens screens = TwoMonitors();
  QImage target = Solid(2560, 1024, qRgb(1, 2, 3));
  const QImage before = target;
  // All-magenta leaves the target unchanged, and one step off magenta is drawn.
  StampOnPicture(Solid(200, 100, qRgb(255, 0, 255)), target, 0, screens);
  EXPECT_EQ(target, before);

  StampOnPicture(Solid(200, 100, qRgb(254, 0, 255)), target, 0, screens);
  EXPECT_EQ(target.pixel(540, 616) & 0xFFFFFF, 0xFE00FFu);  // (1280 - 200) / 2, 2 x 924 / 3
  EXPECT_EQ(target.pixel(539, 616) & 0xFFFFFF, 0x010203u);
}

TEST(StampOnPicture, TheWidescreenFactorNarrowsWithoutBlending) {
  StampScreens screens = TwoMonitors();
  screens.MultiMonitors = false;
  screens.xAR = 1.334375f;
  // Magenta and red stripes between red edges: narrowed, every pixel is one
  // of the two colours.
  QImage stamp(504, 145, QImage::Format_RGB32);
  for (int x = 0; x < 504; ++x)
    for (int y = 0; y < 145; ++y)
      stamp.setPixel(x, y, x > 4 && x < 499 && (x / 3) % 2 ? qRgb(255, 0, 255) : qRgb(255, 0, 0));
  QImage target = Solid(1280, 1024, qRgb(0, 0, 0));
  StampOnPicture(stamp, target, 0, screens);
  int left = 1280, right = -1, top = 1024, bottom = -1;
  for (int x = 0; x < 1280; ++x)
    for (int y = 0; y < 1024; ++y) {
      const QRgb p = target.pixel(x, y) & 0xFFFFFF;
      // Narrowing picks whole pixels: magenta stays see-through and red stays red, with no mixed
      // shades.
      ASSERT_TRUE(p == 0 || p == 0xFF0000) << x << "," << y;
      if (p) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  // 504 / 1.334375 is 377.7: 378 wide, centred at (1280 - 378) / 2; the
  // height stays.
  EXPECT_EQ(left, 451);
  EXPECT_EQ(right - left + 1, 378);
  EXPECT_EQ(bottom - top + 1, 145);
}

TEST(StampOnPicture, AStampWiderThanTheMonitorIsCutAtTheEdges) {
  StampScreens screens;
  screens.Monitors.MonWidth[1] = 100;
  screens.Monitors.MonHeight[1] = 50;
  screens.Monitors.MonitorEnabled[1] = true;
  QImage target = Solid(100, 50, qRgb(0, 0, 0));
  // X = (100 - 300) / 2 = -100, Y = 2 x 20 / 3 = 13.3.
  StampOnPicture(Solid(300, 30, qRgb(255, 0, 0)), target, 0, screens);
  // The stamp is cut to columns 0 to 99 and rows 13 to 42, which is 30 rows.
  EXPECT_EQ(Corners(target), std::vector<QPoint>{QPoint(0, 13)});
  EXPECT_EQ(target.pixel(99, 42) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(target.pixel(99, 43) & 0xFFFFFF, 0u);
}

TEST(DimPixel, ScalesEachPartDown) {
  // The expected values fit value × level / 255 rounded down: 0xFF × 128 / 255 = 0x80, 0x80 × 128
  // / 255 = 64.25, giving 0x40, and 1 × 128 / 255 = 0.
  EXPECT_EQ(DimPixel(0x00FF8001, 128), 0x00804000);
  EXPECT_EQ(DimPixel(0x00FFFFFF, 255), 0x00FFFFFF);
  EXPECT_EQ(DimPixel(0x00FFFFFF, 0), 0);
}

}  // namespace
}  // namespace glim
