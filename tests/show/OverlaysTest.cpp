/*
 * Checks PlaceOverlays, which derives the positions of the paused and jump signs, the status
 * panel, the download bar and the debug window from a MonitorInfo, and checks the key help text
 * from FillCommandsBox. TwoMonitors builds two 1920 x 1080 monitors side by side, with the primary
 * on the left, through GetScreenSize without the common band.
 */
#include <gtest/gtest.h>

#include "show/Overlays.h"

namespace glim {
namespace {

MonitorInfo TwoMonitors(bool multi) {
  DisplayDevice a, b;
  a.width = b.width = 1920;
  a.height = b.height = 1080;
  a.primary = true;
  b.x = 1920;
  return GetScreenSize({a, b}, multi, false, {0, 0, 1920, 1080});
}

TEST(Overlays, SignsCentredOnEachMonitorRoundedHalfToEven) {
  // The pair {4, 6} gives the caption corners; the download-bar cases mark 6 as bottom-right and 4
  // as bottom-left.
  const OverlayPlacement p = PlaceOverlays(TwoMonitors(true), true, {4, 6});
  ASSERT_TRUE(p.signsPlaced[1]);
  ASSERT_TRUE(p.signsPlaced[2]);
  EXPECT_FALSE(p.signsPlaced[3]);
  // (1080 - 26) * 9 / 10 = 948.6 and (1080 - 26) / 5 = 210.8.
  EXPECT_EQ(p.pausedSign[1], (OverlayPoint{872, 949}));
  // On monitor 2 the sign sits at the same offset as on monitor 1, shifted right by that monitor's
  // left of 1920 (872 + 1920 = 2792).
  EXPECT_EQ(p.pausedSign[2], (OverlayPoint{2792, 949}));
  EXPECT_EQ(p.jumpSign[1], (OverlayPoint{872, 211}));
  EXPECT_EQ(p.jumpSign[2], (OverlayPoint{2792, 211}));
  EXPECT_EQ(p.statusPanel.left, 0);
  EXPECT_EQ(p.statusPanel.width, 1920);
  // The first status panel covers only the primary's 1920 pixels, while the second spans both
  // monitors, 3840.
  EXPECT_EQ(p.statusPanel.height, 33);
  EXPECT_EQ(p.status2Width, 3840);
  EXPECT_EQ(p.debugWindow, (OverlayPoint{60, 60}));
}

TEST(Overlays, PrimaryOnlyGetsItsSignsInsideTheWindow) {
  // With the primary only, the window covers just monitor 1, so monitor 2 gets no signs.
  const OverlayPlacement p = PlaceOverlays(TwoMonitors(false), false, {4, 6});
  EXPECT_TRUE(p.signsPlaced[1]);
  EXPECT_FALSE(p.signsPlaced[2]);
  EXPECT_EQ(p.pausedSign[1], (OverlayPoint{872, 949}));
}

TEST(Overlays, DownloadBarKeepsClearOfTheCaptions) {
  const MonitorInfo m = TwoMonitors(true);
  struct Case {
    std::int16_t a, b;
    OverlayPoint bar;
  };
  const Case cases[] = {
      {6, 4, {3840 - 300, 0}},          // both bottom corners taken: top-right
      {4, 6, {3840 - 300, 0}},          //
      {6, 1, {0, 1080 - 14}},           // bottom-right taken: bottom-left
      {2, 6, {0, 1080 - 14}},           //
      {5, 4, {3840 - 300, 1080 - 14}},  // bottom-right free: stays there
      {1, 3, {3840 - 300, 1080 - 14}},  //
  };
  // The expected positions imply a bar 300 wide and 14 tall, placed against the window's right or
  // bottom edge.
  for (const Case& c : cases) EXPECT_EQ(PlaceOverlays(m, true, {c.a, c.b}).downloadBar, c.bar) << c.a << "," << c.b;
}

TEST(Overlays, KeyHelpText) {
  const CommandsText t = FillCommandsBox();
  // Keys and descriptions are parallel strings split by "\r\r", so the nth key lines up with the
  // nth description.
  EXPECT_EQ(t.keys, "(space bar)\r\rEsc\r\rleft arrow / PgUp\r\rright arrow / PgDwn\r\rC\r\rN\r\rM\r\rF1");
  EXPECT_EQ(t.descriptions,
            "Pause the slide show\r\rQuit the slide show\r\rGo back to a previous photo\r\rLoad next photo\r\r"
            "Show or hide captions\r\rTurn Night Mode on/off\r\rAdd photo to Marked Images.txt file\r\r"
            "Show / hide this info box.");
  EXPECT_STREQ(kCommandsHeading, "You can press these keys during the slide show:");
}

}  // namespace
}  // namespace glim
