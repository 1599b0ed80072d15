/*
 * Checks how GetScreenSize turns a list of display devices into a MonitorInfo: the show window's
 * rectangle on the desktop, the main area, the band every monitor shares, and the per-monitor
 * screens numbered from 1. Dev builds each device, and each test passes a list to GetScreenSize
 * with the multi-monitor and common-band flags. Check then compares the result field by field with
 * an Expect, and also requires screen 0 to be the whole window with a nonzero size. kFallback is
 * the rectangle the result must fall back to when no device is usable.
 */
#include <gtest/gtest.h>

#include "show/MonitorInfo.h"

namespace glim {
namespace {

// Unless told otherwise, a device is attached, not primary and not mirroring, so most tests only
// give its rectangle.
DisplayDevice Dev(int x, int y, int w, int h, bool primary = false, bool attached = true, bool mirror = false) {
  DisplayDevice d;
  d.x = x;
  d.y = y;
  d.width = w;
  d.height = h;
  d.primary = primary;
  d.attached = attached;
  d.mirroring = mirror;
  return d;
}

// Window values are in desktop coordinates; the main area's left and top are relative to the
// window's left edge.
struct Expect {
  std::array<std::int32_t, 4> show;  // ShowLeft, ShowTop, ShowWidth, ShowHeight
  std::array<std::int32_t, 3> main;  // MainLeft, MainTop, MainWidth
  std::int32_t commonTop, commonHeight;
};

void Check(const MonitorInfo& m, const Expect& e) {
  EXPECT_EQ(m.ShowLeft, e.show[0]);
  EXPECT_EQ(m.ShowTop, e.show[1]);
  EXPECT_EQ(m.ShowWidth, e.show[2]);
  EXPECT_EQ(m.ShowHeight, e.show[3]);
  EXPECT_EQ(m.MainLeft, e.main[0]);
  EXPECT_EQ(m.MainTop, e.main[1]);
  EXPECT_EQ(m.MainWidth, e.main[2]);
  EXPECT_EQ(m.table.CommonTop, e.commonTop);
  EXPECT_EQ(m.table.CommonHeight, e.commonHeight);
  // Screen 0 is the whole window; no usable table has an empty screen.
  EXPECT_EQ(m.Screen(0).left, 0);
  EXPECT_EQ(m.Screen(0).top, 0);
  EXPECT_EQ(m.Screen(0).width, m.ShowWidth);
  EXPECT_EQ(m.Screen(0).height, m.ShowHeight);
  EXPECT_GT(m.ShowWidth, 0);
  EXPECT_GT(m.ShowHeight, 0);
}

// When no device is usable, the whole result must reduce to this 800 x 600 rectangle.
const ScreenRect kFallback{0, 0, 800, 600};

TEST(MonitorTable, OneMonitor) {
  const std::vector<DisplayDevice> devs{Dev(0, 0, 1920, 1080, true)};
  for (bool multi : {true, false}) {
    const MonitorInfo m = GetScreenSize(devs, multi, true, kFallback);
    Check(m, {{0, 0, 1920, 1080}, {0, 0, 1920}, 0, 1080});
    EXPECT_EQ(m.PrimaryMonitor, 1);
    EXPECT_TRUE(m.Enabled(1));
    EXPECT_FALSE(m.Enabled(2));
    EXPECT_EQ(m.MaxTop, 0);
    EXPECT_EQ(m.MinBottom, 1080);
    EXPECT_EQ(m.minLeft, 0);
    EXPECT_EQ(m.maxRight, 1920);
  }
}

TEST(MonitorTable, SecondMonitorLowerRight) {
  const std::vector<DisplayDevice> devs{Dev(0, 0, 1920, 1080, true), Dev(1920, 200, 1280, 1024)};
  const MonitorInfo m = GetScreenSize(devs, true, true, kFallback);
  // Worked numbers: the window spans 0 to 1920 + 1280 = 3200 wide and 200 + 1024 = 1224 tall. The
  // common band runs from the lowest top (200) to the highest bottom (1080), so it is 880 tall.
  Check(m, {{0, 0, 3200, 1224}, {0, 0, 1920}, 200, 880});
  EXPECT_EQ(m.Screen(2).left, 1920);
  EXPECT_EQ(m.Screen(2).top, 200);
  EXPECT_EQ(m.Screen(2).width, 1280);
  EXPECT_EQ(m.Screen(2).height, 1024);
  EXPECT_EQ(m.MaxTop, 200);
  EXPECT_EQ(m.MinBottom, 1080);
  // Without the common band the whole height serves.
  Check(GetScreenSize(devs, true, false, kFallback), {{0, 0, 3200, 1224}, {0, 0, 1920}, 0, 1224});
}

TEST(MonitorTable, MonitorLeftOfThePrimary) {
  const std::vector<DisplayDevice> devs{Dev(0, 0, 1920, 1080, true), Dev(-1280, 0, 1280, 1024)};
  const MonitorInfo multi = GetScreenSize(devs, true, false, kFallback);
  // The window starts at the leftmost monitor, -1280. Screens are measured from the window's left,
  // so the primary sits at 1280 and the left monitor at 0.
  Check(multi, {{-1280, 0, 3200, 1080}, {1280, 0, 1920}, 0, 1080});
  EXPECT_EQ(multi.minLeft, -1280);
  EXPECT_EQ(multi.Screen(1).left, 1280);
  EXPECT_EQ(multi.Screen(2).left, 0);
  // The primary only: the window sits on the primary, the monitor screens
  // keep their places relative to the whole desktop.
  const MonitorInfo single = GetScreenSize(devs, false, false, kFallback);
  Check(single, {{0, 0, 1920, 1080}, {0, 0, 1920}, 0, 1080});
  EXPECT_EQ(single.Screen(1).left, 1280);
}

TEST(MonitorTable, PrimaryNotAtTheDesktopOrigin) {
  // X11 puts the root origin at the top-left monitor, whichever is primary.
  const std::vector<DisplayDevice> devs{Dev(1280, 0, 1920, 1080, true), Dev(0, 0, 1280, 1024)};
  const MonitorInfo single = GetScreenSize(devs, false, false, kFallback);
  // The window takes the primary's desktop position, 1280, but the main area is counted from the
  // window, so its left is 0.
  Check(single, {{1280, 0, 1920, 1080}, {0, 0, 1920}, 0, 1080});
}

TEST(MonitorTable, MonitorsStackedVertically) {
  const std::vector<DisplayDevice> devs{Dev(0, 0, 1920, 1080, true), Dev(0, 1080, 1920, 1080)};
  const MonitorInfo m = GetScreenSize(devs, true, true, kFallback);
  // The monitors do not overlap vertically (MaxTop 1080 equals MinBottom 1080), so the common band
  // has zero height.
  Check(m, {{0, 0, 1920, 2160}, {0, 0, 1920}, 1080, 0});
  EXPECT_EQ(m.MaxTop, 1080);
  EXPECT_EQ(m.MinBottom, 1080);
  EXPECT_EQ(m.Screen(2).top, 1080);
}

TEST(MonitorTable, MirrorTakesNoNumber) {
  const std::vector<DisplayDevice> devs{Dev(0, 0, 1920, 1080, true), Dev(0, 0, 1920, 1080, false, true, true),
                                        Dev(1920, 0, 1280, 1024)};
  const MonitorInfo m = GetScreenSize(devs, true, false, kFallback);
  // Because the mirror gets no number, the third device becomes monitor 2, with its left at 1920,
  // and there is no monitor 3.
  EXPECT_EQ(m.MonRect[2][0], 1920);
  EXPECT_TRUE(m.Enabled(2));
  EXPECT_FALSE(m.Enabled(3));
  Check(m, {{0, 0, 3200, 1080}, {0, 0, 1920}, 0, 1080});
}

TEST(MonitorTable, SixDevicesKeepFour) {
  std::vector<DisplayDevice> devs;
  // Only the sixth device (i == 5) is flagged primary, and it lies beyond the four kept monitors.
  for (int i = 0; i < 6; ++i) devs.push_back(Dev(i * 1000, 0, 1000, 800, i == 5));
  const MonitorInfo m = GetScreenSize(devs, true, false, kFallback);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(m.Enabled(i));
  // Devices 5 and 6 leave no trace: not in the bounds, and the primary among
  // them gives way to the first monitor.
  EXPECT_EQ(m.maxRight, 4000);
  EXPECT_EQ(m.PrimaryMonitor, 1);
  Check(m, {{0, 0, 4000, 800}, {0, 0, 1000}, 0, 800});
}

TEST(MonitorTable, NoUsableMonitorFallsBackToThePrimaryScreen) {
  // Three lists that must fall back: no devices, a primary that is not attached, and a primary of
  // zero size.
  for (const std::vector<DisplayDevice>& devs :
       {std::vector<DisplayDevice>{}, {Dev(0, 0, 1920, 1080, true, false)}, {Dev(0, 0, 0, 0, true)}}) {
    for (bool multi : {true, false}) {
      const MonitorInfo m = GetScreenSize(devs, multi, true, kFallback);
      Check(m, {{0, 0, 800, 600}, {0, 0, 800}, 0, 600});
      EXPECT_EQ(m.PrimaryMonitor, 1);
      EXPECT_TRUE(m.Enabled(1));
    }
  }
}

TEST(MonitorTable, NoPrimaryTakesTheFirstAttachedMonitor) {
  const std::vector<DisplayDevice> devs{Dev(0, 0, 1024, 768, false, false), Dev(100, 50, 1280, 1024)};
  const MonitorInfo m = GetScreenSize(devs, false, false, kFallback);
  // The unattached first device still holds number 1, so the first attached device becomes primary
  // as number 2.
  EXPECT_EQ(m.PrimaryMonitor, 2);
  EXPECT_FALSE(m.Enabled(1));
  // The unattached device is recorded with its mode but takes no part.
  EXPECT_EQ(m.MonRect[1][2], 1024);
  // The window is taken from the second device's position and size, 100, 50, 1280 x 1024.
  Check(m, {{100, 50, 1280, 1024}, {0, 0, 1280}, 0, 1024});
}

}  // namespace
}  // namespace glim
