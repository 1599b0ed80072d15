/*
 * Checks the pure geometry behind the configuration form. FormatConfigFormSizes turns a screen
 * height into form, portal and lines-list sizes. PageStack animates a column of pages (25 pixels
 * when closed) that open and close in shrinking steps while the pages below move with them.
 * UpdatePortalScroll turns the stack height and viewport height into a scroll bar that clamps its
 * value. ExpandConfigTick grows and shrinks the form in 30-pixel ticks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "configdialog/ConfigGeometry.h"

namespace glim {
namespace {

// S is the screen height, B the base height and E the expanded height. From 601 to 1023, B = S −
// 250 and E = S − 100 (768 gives 518 and 668). From 1024 up, both are 100 pixels smaller. Screens
// of 300 and 480 both give 480 and 520.
TEST(FormatConfigForm, SizesForScreenHeights) {
  struct Case {
    int S, B, E;
  };
  for (const Case c : {Case{480, 480, 520}, Case{600, 509, 600}, Case{601, 351, 501}, Case{768, 518, 668},
                       Case{1023, 773, 923}, Case{1024, 674, 824}, Case{300, 480, 520}, Case{1440, 1090, 1240}}) {
    SCOPED_TRACE(c.S);
    const ConfigFormSizes z = FormatConfigFormSizes(c.S);
    EXPECT_EQ(z.BaseHeight, c.B);
    EXPECT_EQ(z.ExpandedHeight, c.E);
    EXPECT_EQ(z.FormHeight, c.B - 20);
    EXPECT_EQ(z.LinesTop + z.LinesHeight, c.E);
  }
}

TEST(FormatConfigForm, RegionsOnA768PixelScreen) {
  // At 768, FormHeight 498 = B − 20, PortalHeight 448 = 498 − 50, LinesTop is B (518), LinesHeight
  // is E − B (150), and ScrollLargeChange is half the portal (224).
  const ConfigFormSizes z = FormatConfigFormSizes(768);
  EXPECT_EQ(z.FormHeight, 498);
  EXPECT_EQ(z.PortalHeight, 448);
  EXPECT_EQ(z.FolderListHeight, 239);
  EXPECT_EQ(z.DetailsTop, 357);
  EXPECT_EQ(z.LinesTop, 518);
  EXPECT_EQ(z.LinesHeight, 150);
  EXPECT_EQ(z.LinesWidth, 780);
  EXPECT_EQ(z.ScrollLargeChange, 224);
  // Half of an odd viewport rounds to the even neighbour: 481 / 2 = 240.5.
  EXPECT_EQ(FormatConfigFormSizes(801).ScrollLargeChange, 240);
}

// The designed open heights of the 11 pages, indexed by page.
std::array<int, PageStack::kPages> DesignedHeights() { return {120, 219, 455, 206, 307, 307, 177, 160, 316, 230, 110}; }

// Records each tick's step until the tick reports finished; the guard of 50 ends the loop if it
// never finishes.
std::vector<int> RunOpen(PageStack& s, int page) {
  std::vector<int> steps;
  EXPECT_TRUE(s.StartOpening(page));
  for (int guard = 0; guard < 50; ++guard) {
    const auto t = s.OpenTick(page);
    steps.push_back(t.step);
    if (t.finished) break;
  }
  return steps;
}

std::vector<int> RunClose(PageStack& s, int page) {
  std::vector<int> steps;
  EXPECT_TRUE(s.StartClosing(page));
  for (int guard = 0; guard < 50; ++guard) {
    const auto t = s.CloseTick(page);
    steps.push_back(t.step);
    if (t.finished) break;
  }
  return steps;
}

TEST(PageStack, OpeningAndClosingStepSequences) {
  PageStack s;
  s.Format(DesignedHeights());
  // The steps sum to 291, which is 316 − 25, so the page moves exactly from closed to open;
  // closing the page retraces the same steps.
  const std::vector<int> expected{145, 73, 36, 18, 9, 5, 4, 1};
  EXPECT_EQ(RunOpen(s, 8), expected);
  EXPECT_EQ(s.Height(8), 316);
  EXPECT_EQ(s.PageState(8), PageStack::State::Open);
  EXPECT_EQ(RunClose(s, 8), expected);
  EXPECT_EQ(s.Height(8), 25);
  EXPECT_TRUE(s.OpenIconVisible(8));
  // The smallest page still lands exactly: 25 to 110.
  const std::vector<int> small{42, 21, 11, 5, 4, 2};
  EXPECT_EQ(RunOpen(s, 10), small);
  EXPECT_EQ(s.Height(10), 110);
}

// All pages closed: 11 × 25 = 275, and page 10 begins at 10 × 25 = 250.
TEST(PageStack, AnimationsKeepTheStackWithoutGapsAndRefuseHiddenIcons) {
  PageStack s;
  s.Format(DesignedHeights());
  EXPECT_EQ(s.HolderHeight(), 275);
  EXPECT_EQ(s.Top(10), 250);

  ASSERT_TRUE(s.StartOpening(2));
  ASSERT_TRUE(s.StartOpening(5));
  EXPECT_FALSE(s.StartOpening(2));  // opening: neither icon shows
  EXPECT_FALSE(s.StartClosing(2));
  EXPECT_FALSE(s.OpenIconVisible(2));
  EXPECT_FALSE(s.CloseIconVisible(2));
  // Both animations tick in turn; a page below both moves by both steps.
  const int top6 = s.Top(6);
  const int a = s.OpenTick(2).step;
  const int b = s.OpenTick(5).step;
  EXPECT_EQ(s.Top(6), top6 + a + b);
  // Pages 0 and 1 are still closed at 25 each, so page 3 begins 50 plus page 2's current height
  // down.
  EXPECT_EQ(s.Top(3), 50 + s.Height(2));
  EXPECT_EQ(s.OpenTick(7).step, 0);  // not animating: nothing moves
  EXPECT_FALSE(s.StartClosing(7));   // closed: no close icon
}

TEST(PageStack, ScrollRangeFollowsTheStack) {
  PageStack s;
  s.Format(DesignedHeights());
  // All closed: the stack fits a viewport of at least 275 pixels.
  EXPECT_FALSE(UpdatePortalScroll(s.HolderHeight(), 448, 0).Visible);
  EXPECT_FALSE(UpdatePortalScroll(s.HolderHeight(), 275, 0).Visible);
  EXPECT_TRUE(UpdatePortalScroll(s.HolderHeight(), 274, 0).Visible);

  RunOpen(s, 2);
  // Opening page 2 gives 275 − 25 + 455 = 705, and the scroll maximum is 705 − 448 = 257.
  EXPECT_EQ(s.HolderHeight(), 705);
  PortalScroll scroll = UpdatePortalScroll(s.HolderHeight(), 448, 0);
  EXPECT_TRUE(scroll.Visible);
  EXPECT_EQ(scroll.Maximum, 257);

  // Scrolled to the bottom while the page closes: the value follows the
  // shrinking maximum down until the bar disappears.
  int value = scroll.Maximum;
  ASSERT_TRUE(s.StartClosing(2));
  for (bool done = false; !done;) {
    done = s.CloseTick(2).finished;
    scroll = UpdatePortalScroll(s.HolderHeight(), 448, value);
    EXPECT_LE(scroll.Value, scroll.Maximum);
    EXPECT_EQ(scroll.Value, std::min(value, scroll.Maximum));
    value = scroll.Value;
  }
  EXPECT_FALSE(scroll.Visible);
  EXPECT_EQ(scroll.Value, 0);
}

TEST(ExpandConfig, GrowsPastTheLinesListAndShrinksBackExactly) {
  // Growing from 498 in 30-pixel ticks finishes on the first tick at or past 668 (678). Shrinking
  // from there steps back down to 498, then spends one more tick at 498 before reporting finished.
  std::vector<int> grow;
  int h = 498;
  for (bool done = false; !done;) {
    const ExpandTick t = ExpandConfigTick(h, true, 668, 498);
    h = t.Height;
    grow.push_back(h);
    done = t.Finished;
  }
  EXPECT_EQ(grow, (std::vector<int>{528, 558, 588, 618, 648, 678}));
  std::vector<int> shrink;
  for (bool done = false; !done;) {
    const ExpandTick t = ExpandConfigTick(h, false, 668, 498);
    h = t.Height;
    shrink.push_back(h);
    done = t.Finished;
  }
  EXPECT_EQ(shrink, (std::vector<int>{648, 618, 588, 558, 528, 498, 498}));
}

}  // namespace
}  // namespace glim
