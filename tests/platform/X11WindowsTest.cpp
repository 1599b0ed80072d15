/*
 * Checks the x11 helpers against a private Xvfb server: finding and counting windows by title,
 * reading a window's size, grabbing part of the root window into a QImage, and switching the
 * monitor off and on through MonitorPower. The title tests create hidden windows, query them and
 * destroy them again, so each test leaves the server as it found it. MonitorPower is driven
 * through FakeDpms, whose Port lambdas answer the DPMS calls and record what the switch leaves
 * enabled and powered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/X11Windows.h"
#include "startup/modMain.h"
#include "support/Xvfb.h"
// Xlib last: its macros (None, Bool, Status) clash with gtest and Qt names.
#include <X11/Xlib.h>

namespace glim {
namespace {

// One X server for the whole test program: the X11 layer keeps its
// connection for the life of the process.
test::Xvfb& Server() {
  // A function-local static starts the server once, on first use, and keeps it until the program
  // exits.
  static test::Xvfb server;
  return server;
}

TEST(X11Windows, CountsHiddenWindowsByTitlePrefixLetterCaseAndAll) {
  ASSERT_TRUE(Server().ok()) << "Xvfb did not start";
  ASSERT_TRUE(x11::HaveDisplay());
  EXPECT_EQ(x11::CountWindowsWithTitlePrefix("SCRNSAVE:Glimmerly"), 0);

  // Matching is on the start of the title and its letter case: the exact title counts, the
  // lower-case variant does not, and a longer title with the same start does.
  const auto own = x11::CreateHiddenTitleWindow("SCRNSAVE:Glimmerly");
  ASSERT_NE(own, 0u);
  EXPECT_EQ(x11::CountWindowsWithTitlePrefix("SCRNSAVE:Glimmerly"), 1);
  // OtherInstanceRunning is true only when a second window carries the prefix: a count of 1 is the
  // caller's own window, and 2 means another.
  EXPECT_FALSE(OtherInstanceRunning("SCRNSAVE:Glimmerly"));

  const auto otherCase = x11::CreateHiddenTitleWindow("scrnsave:glimmerly");
  EXPECT_FALSE(OtherInstanceRunning("SCRNSAVE:Glimmerly"));

  const auto longer = x11::CreateHiddenTitleWindow("SCRNSAVE:Glimmerly - second");
  EXPECT_EQ(x11::CountWindowsWithTitlePrefix("SCRNSAVE:Glimmerly"), 2);
  EXPECT_TRUE(OtherInstanceRunning("SCRNSAVE:Glimmerly"));

  x11::DestroyWindow(longer);
  EXPECT_FALSE(OtherInstanceRunning("SCRNSAVE:Glimmerly"));
  x11::DestroyWindow(otherCase);
  x11::DestroyWindow(own);
}

TEST(X11Windows, FindsAWindowByItsWholeTitle) {
  ASSERT_TRUE(Server().ok());
  EXPECT_FALSE(x11::WindowWithTitleExists("Display Properties"));
  const auto w = x11::CreateHiddenTitleWindow("Display Properties");
  EXPECT_TRUE(x11::WindowWithTitleExists("Display Properties"));
  // WindowWithTitleExists compares the whole title, so a leading part of it finds nothing.
  EXPECT_FALSE(x11::WindowWithTitleExists("Display"));
  x11::DestroyWindow(w);
}

TEST(X11Windows, SizeOfAForeignWindow) {
  ASSERT_TRUE(Server().ok());
  const auto w = x11::CreateHiddenTitleWindow("host");
  int width = 0, height = 0;
  EXPECT_TRUE(x11::GetWindowSize(w, width, height));
  // A window made by CreateHiddenTitleWindow reports a width of 1; once destroyed, and for 0 or an
  // id beyond 32 bits, the size query returns false.
  EXPECT_EQ(width, 1);
  x11::DestroyWindow(w);
  EXPECT_FALSE(x11::GetWindowSize(w, width, height));
  EXPECT_FALSE(x11::GetWindowSize(0, width, height));
  EXPECT_FALSE(x11::GetWindowSize(0x1FFFFFFFFull, width, height));
}

TEST(X11Windows, GrabsAnAreaOfTheScreen) {
  ASSERT_TRUE(Server().ok());
  Display* d = XOpenDisplay(Server().display().c_str());
  ASSERT_NE(d, nullptr);
  const Window root = DefaultRootWindow(d);
  GC gc = XCreateGC(d, root, 0, nullptr);
  // The root gets one colour over 64 x 64 and a second colour in a 5 x 7 rectangle at (20, 10);
  // XSync waits until the server has drawn both, before the grab reads them.
  XSetForeground(d, gc, 0x102030);
  XFillRectangle(d, root, gc, 0, 0, 64, 64);
  XSetForeground(d, gc, 0xC0A080);
  XFillRectangle(d, root, gc, 20, 10, 5, 7);
  XFreeGC(d, gc);
  XSync(d, False);

  // A 30 x 20 area from (10, 5).
  const QImage area = x11::GrabScreenImage(10, 5, 30, 20);
  ASSERT_EQ(area.size(), QSize(30, 20));
  ASSERT_EQ(area.format(), QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      // Grab pixel (x, y) is screen point (x + 10, y + 5), inside the small rectangle when that
      // point lies in 20..24 by 10..16; grab (10, 5) is screen (20, 10), its corner.
      const bool inner = x + 10 >= 20 && x + 10 < 25 && y + 5 >= 10 && y + 5 < 17;
      ASSERT_EQ(area.pixel(x, y), inner ? 0xFFC0A080u : 0xFF102030u) << x << "," << y;
      // The raw scan line is checked as well, so the top byte of every RGB32 word must really be
      // 0xFF, not only what pixel() reports.
      ASSERT_EQ(reinterpret_cast<const std::uint32_t*>(area.constScanLine(y))[x] >> 24, 0xFFu);
    }

  // A negative origin or a width beyond the screen gives a null image.
  EXPECT_TRUE(x11::GrabScreenImage(-1, 0, 10, 10).isNull());
  EXPECT_TRUE(x11::GrabScreenImage(0, 0, 100000, 10).isNull());
  XCloseDisplay(d);
}

// A DPMS extension as a server keeps it.
struct FakeDpms {
  // available and forceWorks choose how the extension answers; enabled and on record the state
  // MonitorPower leaves behind.
  bool available = true;
  bool enabled = false;
  bool on = true;
  bool forceWorks = true;
  x11::MonitorPower::Dpms Port() {
    return {[this] { return available; }, [this] { return enabled; },
            [this](bool e) {
              enabled = e;
              return true;
            },
            [this](bool o) {
              // Forcing a power level fails while DPMS is disabled, so MonitorPower has to enable
              // it before switching the monitor off.
              if (!enabled || !forceWorks) return false;
              on = o;
              return true;
            }};
  }
};

TEST(MonitorPower, LeavesDpmsEnabledOrDisabledAsItWasFound) {
  for (const bool foundEnabled : {false, true}) {
    SCOPED_TRACE(foundEnabled ? "found enabled" : "found disabled");
    FakeDpms dpms;
    dpms.enabled = foundEnabled;
    x11::MonitorPower power(dpms.Port());
    // Two rounds show the switch works more than once and each On puts back the enabled state
    // found at construction.
    for (int night = 0; night < 2; ++night) {
      ASSERT_TRUE(power.Off());
      EXPECT_FALSE(dpms.on);
      EXPECT_TRUE(dpms.enabled);
      power.On();
      EXPECT_TRUE(dpms.on);
      EXPECT_EQ(dpms.enabled, foundEnabled);
    }
  }
}

TEST(MonitorPower, AFailedSwitchOffRestoresAtOnceAndNothingWithoutDpms) {
  FakeDpms dpms;
  dpms.forceWorks = false;
  x11::MonitorPower power(dpms.Port());
  // When forcing fails, Off returns false and DPMS is disabled again at once, without waiting for
  // On.
  EXPECT_FALSE(power.Off());
  EXPECT_FALSE(dpms.enabled);

  FakeDpms none;
  none.available = false;
  x11::MonitorPower absent(none.Port());
  // Without the extension Off fails, and On leaves the state untouched.
  EXPECT_FALSE(absent.Off());
  absent.On();
  EXPECT_FALSE(none.enabled);
  EXPECT_TRUE(none.on);
}

}  // namespace
}  // namespace glim
