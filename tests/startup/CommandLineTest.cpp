/*
 * Checks that ParseCommandLine maps each switch string to a start mode and a preview handle, and
 * that PlaceLogo centres a logo of fixed aspect in a preview window or hides it when the window
 * has no area. The switch table holds one row per input, and each row is checked on its own.
 */
#include "startup/CommandLine.h"

#include <gtest/gtest.h>

namespace glim {
namespace {

TEST(CommandLine, SwitchTable) {
  // One row: the raw line, and the mode and handle the parser must give for it. A handle of 0 is
  // expected for every mode except Preview with a number.
  struct Case {
    const char* line;
    StartMode mode;
    std::uint64_t handle;
  } cases[] = {
      {"/S", StartMode::Saver, 0},
      {"  /s x", StartMode::Saver, 0},
      {"/s", StartMode::Saver, 0},
      {"/c:4567", StartMode::Config, 0},
      {"/c", StartMode::Config, 0},
      {"", StartMode::Config, 0},
      {"   ", StartMode::Config, 0},
      {"/a", StartMode::None, 0},
      {"/x", StartMode::None, 0},
      {"s", StartMode::None, 0},
      {"/p 1234", StartMode::Preview, 1234},
      {"/P 1234", StartMode::Preview, 1234},
      {"/p:1234", StartMode::Preview, 1234},
      {"/p1234", StartMode::Preview, 1234},
      {"/p 0x1a00005", StartMode::Preview, 0x1a00005},
      {"/p 0X1A00005", StartMode::Preview, 0x1a00005},
      {"/p", StartMode::Preview, 0},
      {"/p 12.5", StartMode::Preview, 12},  // halves to even
      {"/p 99999999999999999999999", StartMode::Preview, 0},  // does not fit in 64 bits
  };
  for (const auto& c : cases) {
    // The result carries both fields, and both are checked for every row, so a wrong handle on a
    // Saver line also fails.
    const CommandLine cl = ParseCommandLine(c.line);
    // The quoted input is streamed after each expectation, so the failure message names the row
    // that broke.
    EXPECT_EQ(cl.mode, c.mode) << '"' << c.line << '"';
    EXPECT_EQ(cl.previewHandle, c.handle) << '"' << c.line << '"';
  }
}

// With a width of 152 the logo is 0.9 × 152 = 136.8 wide and 136.8 × 676 / 695 ≈ 133.06 high. That
// is taller than the 112 window, so top comes out at about -10.5 while left is 7.6.
TEST(PreviewLogo, FillsNineTenthsOfTheWidthKeepingItsAspect) {
  const LogoPlacement p = PlaceLogo(152, 112);
  ASSERT_TRUE(p.visible);
  EXPECT_FLOAT_EQ(p.width, 136.8f);
  EXPECT_FLOAT_EQ(p.height, 136.8f * 676 / 695);
  EXPECT_FLOAT_EQ(p.left, (152 - p.width) / 2);
  EXPECT_FLOAT_EQ(p.top, (112 - p.height) / 2);
  // Repeated placement never drifts from the logo's own aspect.
  EXPECT_FLOAT_EQ(PlaceLogo(300, 50).height, 270.0f * 676 / 695);
}

// A zero or negative side on either axis gives visible == false, whatever the other side is.
TEST(PreviewLogo, NothingForAWindowWithoutArea) {
  EXPECT_FALSE(PlaceLogo(0, 112).visible);
  EXPECT_FALSE(PlaceLogo(152, 0).visible);
  EXPECT_FALSE(PlaceLogo(-5, 10).visible);
}

}  // namespace
}  // namespace glim
