/*
 * Tests how frames are composed, each on the fixture's settings, composition state `cs`, queue,
 * scripted chooser and random source, monitors and kept on-screen canvas. Most tests set these up,
 * then call the fixture's Compose for a layout and ShowFrame before the next frame, so a set or
 * pile can carry on across calls. They cover four-up sets, growing piles, panoramas, the choice of
 * monitor and of offsets, failed or stopped loads, and reuse of bitmap memory. Later tests check
 * that a photo laid on its canvas while decoding matches a frame built the other way, and compare
 * whole frames with ones the test draws itself, to a channel difference of at most 2.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <string>

#include "FrameKit.h"
#include "composition/CompositionServices.h"
#include "composition/FrameAssembly.h"
#include "platform/BitmapPool.h"
#include "services/Events.h"
#include "startup/ProcessState.h"

namespace glim {
namespace {

using test::kBlue;
using test::kGreen;
using test::kGrey;
using test::kRed;
using test::kWhite;
using test::Rgba;

// The largest difference of any colour channel between two 24-bit frames
// of the same size; -1 when the sizes differ.
int MaxDifference(FIBITMAP* a, FIBITMAP* b) {
  const int w = static_cast<int>(FreeImage_GetWidth(a)), h = static_cast<int>(FreeImage_GetHeight(a));
  if (w != static_cast<int>(FreeImage_GetWidth(b)) || h != static_cast<int>(FreeImage_GetHeight(b))) return -1;
  int worst = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba p = test::GetPixel(a, x, y), q = test::GetPixel(b, x, y);
      // The alpha channel is not compared; the initializer-list max takes the running worst and
      // the three channel differences together.
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return worst;
}

// Writes every pixel of the rectangle [left, left + w) × [top, top + h) with no clipping, so the
// rectangle must lie inside the bitmap.
void FillRect(FIBITMAP* dib, int left, int top, int w, int h, Rgba c) {
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x) test::SetPixel(dib, x, y, c);
}

// Adds nothing: every member and helper the tests use comes from test::FrameTest.
class FrameAssemblyTest : public test::FrameTest {};

TEST_F(FrameAssemblyTest, FourUpPutsEachQueuedImageIntoAFreeCell) {
  // 800 x 500 photos become 196 x 122 in cells of 196 x 147 (196 x 300 for
  // two), centred below corners at 2 or 202 across and 1 or 151 down.
  settings.ScrollPanos = false;
  const Rgba colours[] = {kRed, kGreen, kBlue, kWhite};
  struct Cell {
    int x, y;
  };
  // Top-left corners of the 196 × 122 images: the 25 spare rows of a 147-high cell put the image
  // 13 below the cell corner, so rows 1 and 151 give 14 and 164.
  const Cell TL{2, 14}, TR{202, 14}, BL{2, 164}, BR{202, 164};
  struct Case {
    int n;
    std::vector<float> draws;  // one corner draw per frame
    std::vector<Cell> cells;   // where image k lands
    std::vector<Cell> empty;
  } cases[] = {
      {2, {0.7f, 0.0f}, {{202, 90}, {2, 90}}, {}},
      {3, {0.9f, 0.0f, 0.5f}, {BR, TL, BL}, {TR}},
      {4, {0.9f, 0.0f, 0.5f, 0.3f}, {BR, TL, BL, TR}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Each case starts a new show with an empty queue and a fresh chooser and script, so no set
    // carries over from the case before.
    cs.ResetForShow();
    queue.Clear();
    choice.calls.clear();
    for (int k = 0; k < c.n; ++k)
      choice.supply.push_back(Picture("p" + std::to_string(k) + ".png", 800, 500, colours[k]));
    random.script.assign(c.draws.begin(), c.draws.end());
    random.draws = 0;

    int frames = 0;
    // The limit of 8 frames makes a set that never ends fail the count check rather than loop.
    do {
      ASSERT_TRUE(Compose(ShowLayout::FourUp));
      ++frames;
      EXPECT_EQ(cs.CurrentLayout, ShowLayout::FourUp);
      EXPECT_EQ(cs.FourUpImageNumber, frames);
      EXPECT_EQ(cs.FourUpInProgress, frames < c.n);
      EXPECT_FALSE(cs.StackInProgress);
      EXPECT_EQ(cs.FourUpCellW, 196);
      EXPECT_EQ(cs.FourUpCellH, c.n == 2 ? 300 : 147);
      EXPECT_EQ(cs.CanvasW, 400);
      EXPECT_EQ(cs.CanvasH, 300);
      ShowFrame();
    } while (cs.FourUpInProgress && frames < 8);
    EXPECT_EQ(frames, c.n);
    // The whole set is chosen in one call for four images, even when the chooser supplies fewer.
    ASSERT_EQ(choice.calls.size(), 1u);
    EXPECT_EQ(choice.calls[0].count, 4);
    EXPECT_TRUE(choice.calls[0].randImg && choice.calls[0].randFold && choice.calls[0].newFolderOnly);
    EXPECT_EQ(random.draws, c.n);
    // Every corner taken leaves the lists, but the last one left stays.
    EXPECT_EQ(cs.FourUpPointsX.size(), 1u);

    for (int k = 0; k < c.n; ++k) {
      const Cell& at = c.cells[static_cast<std::size_t>(k)];
      EXPECT_TRUE(test::Like(At(at.x, at.y), colours[k])) << "corner of image " << k;
      // (195, 121) is the last pixel of a 196 × 122 image, so both its ends must show the colour.
      EXPECT_TRUE(test::Like(At(at.x + 195, at.y + 121), colours[k])) << "far corner of image " << k;
      EXPECT_TRUE(test::Like(At(at.x - 1, at.y + 60), kGrey)) << "left of image " << k;
      EXPECT_TRUE(test::Like(At(at.x + 98, at.y - 1), kGrey)) << "above image " << k;
    }
    // The centre of a cell left empty stays the background grey.
    for (const Cell& e : c.empty) EXPECT_TRUE(test::Like(At(e.x + 98, e.y + 61), kGrey));
  }
}

// One image alone falls back to a Normal frame: 800 × 500 fits the 400 × 300 screen as 400 × 250.
// The width leaves no room for an X draw, so the single draw of 0.5 over the 50 spare rows puts
// the top at 25.
TEST_F(FrameAssemblyTest, FourUpOfOneImageIsANormalFrame) {
  settings.ScrollPanos = false;
  choice.supply.push_back(Picture("only.png", 800, 500, kRed));
  random.script = {0.5f};  // Y
  ASSERT_TRUE(Compose(ShowLayout::FourUp));
  EXPECT_EQ(cs.CurrentLayout, ShowLayout::Normal);
  EXPECT_EQ(cs.ImageW, 400);  // sized for the whole screen, not a cell
  EXPECT_EQ(cs.ImageH, 250);
  EXPECT_FALSE(cs.FourUpInProgress);
  EXPECT_FALSE(cs.StackInProgress);
  EXPECT_TRUE(test::Like(CanvasAt(0, 25), kRed));
  EXPECT_TRUE(test::Like(CanvasAt(0, 24), kGrey));
}

// Each 800 × 600 picture shrinks to 320 × 240 on a 400 × 300 canvas, leaving 80 × 60 spare. The
// script puts the first at (0, 0); the 0.99 fallback gives 79 and 59 for every later one.
TEST_F(FrameAssemblyTest, APileGrowsUpToMaxStackedImages) {
  // Pile images fit 320 x 240. The first goes to the top-left corner, every
  // later one to the far corner (79, 59).
  const Rgba colours[] = {kRed, kGreen, kBlue, kWhite, kRed, kGreen};
  struct Case {
    std::int16_t max;
    std::vector<int> numbers;
    std::vector<bool> inProgress;
  } cases[] = {
      {4, {1, 2, 3, 4, 1}, {true, true, true, false, true}},
      {0, {1, 1, 1}, {false, false, false}},
      {-2, {1, 1}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    cs.ResetForShow();
    queue.Clear();
    settings.MaxStackedImages = c.max;
    for (std::size_t k = 0; k < c.numbers.size(); ++k)
      choice.supply.push_back(Picture("s" + std::to_string(k) + ".png", 800, 600, colours[k]));
    random.script = {0.0f, 0.0f};
    random.fallback = 0.99f;
    for (std::size_t k = 0; k < c.numbers.size(); ++k) {
      SCOPED_TRACE(k);
      ASSERT_TRUE(Compose(ShowLayout::ImageStack));
      EXPECT_EQ(cs.StackImageNumber, c.numbers[k]);
      EXPECT_EQ(cs.StackInProgress, c.inProgress[k]);
      EXPECT_EQ(cs.ImageW, 320);
      EXPECT_EQ(cs.ImageH, 240);
      const bool newCanvas = c.numbers[k] == 1;
      // The first image's corner shows through on a continued pile only.
      if (k > 0) {
        // A new pile's image lands at (79, 59), so (10, 10) stays grey; on a continued pile it
        // still shows the first image.
        EXPECT_TRUE(test::Like(CanvasAt(10, 10), newCanvas ? kGrey : colours[0]));
      }
      // (239, 179) is the centre of an image placed at (79, 59).
      EXPECT_TRUE(test::Like(CanvasAt(79 + 160, 59 + 120), colours[k]));
      ShowFrame();
    }
  }
}

// Two 400 × 300 monitors side by side. The first pile image goes to monitor 2; the 2000 × 300
// panorama then ends the pile and takes screen 0, the area both monitors show.
TEST_F(FrameAssemblyTest, APanoramaEndsAPileAndSpansTheShowArea) {
  SetMonitors({{0, 0, 400, 300}, {400, 0, 400, 300}});
  settings.ImagePerMonitor = true;
  settings.StopStackIfPano = true;
  choice.supply = {Picture("first.png", 800, 600, kRed), Picture("pano.png", 2000, 300, kGreen)};
  // With a fallback of 0 the first image's placement draws are fixed.
  random.fallback = 0.0f;

  ASSERT_TRUE(Compose(ShowLayout::ImageStack));
  EXPECT_EQ(cs.NextMonitor, 2);
  EXPECT_EQ(cs.NextScreen, 2);
  EXPECT_TRUE(cs.StackInProgress);
  ShowFrame();

  // Counting again from zero shows that the panorama frame makes no draws at all.
  random.draws = 0;
  ASSERT_TRUE(Compose(ShowLayout::ImageStack));
  EXPECT_EQ(cs.CurrentLayout, ShowLayout::Normal);
  EXPECT_EQ(cs.StackImageNumber, 0);
  EXPECT_FALSE(cs.StackInProgress);
  EXPECT_EQ(cs.NextMonitor, 1);  // the monitor count goes on
  EXPECT_EQ(cs.NextScreen, 0);
  // Kept at its size for scrolling; it covers the area, so nothing is drawn
  // behind it and no position is drawn.
  EXPECT_EQ(cs.CanvasW, 2000);
  EXPECT_EQ(cs.CanvasH, 300);
  EXPECT_TRUE(cs.ImageFillsScreen);
  EXPECT_EQ(random.draws, 0);
  EXPECT_TRUE(test::Like(CanvasAt(0, 0), kGreen));
  EXPECT_TRUE(test::Like(CanvasAt(1999, 299), kGreen));
}

TEST_F(FrameAssemblyTest, OneImagePerMonitorGoesRoundTheEnabledMonitors) {
  // Monitors 1 and 3; screen 0 is 1040 x 480.
  SetMonitors({{0, 0, 400, 300}, {0, 0, 0, 0}, {400, 0, 640, 480}});
  settings.ImagePerMonitor = true;
  settings.ScrollPanos = false;
  for (int k = 0; k < 7; ++k) choice.supply.push_back(Picture("m" + std::to_string(k) + ".png", 200, 100, kRed));

  const std::int16_t expected[] = {3, 1, 3};
  for (const std::int16_t m : expected) {
    ASSERT_TRUE(Compose(ShowLayout::Normal));
    EXPECT_EQ(cs.NextMonitor, m);
    EXPECT_EQ(cs.NextScreen, m);
    EXPECT_EQ(cs.CanvasW, m == 3 ? 640 : 400);
    EXPECT_EQ(cs.TargetLeft, m == 3 ? 400 : 0);
    ShowFrame();
  }
  // A pile stays on its monitor until it ends.
  settings.MaxStackedImages = 3;
  // After 3, 1, 3 the pile starts on monitor 1 and stays there for all three images, since
  // MaxStackedImages ends it at the third.
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(Compose(ShowLayout::ImageStack));
    EXPECT_EQ(cs.NextMonitor, 1);
    EXPECT_EQ(cs.NextScreen, 1);
    ShowFrame();
  }
  EXPECT_FALSE(cs.StackInProgress);
  ASSERT_TRUE(Compose(ShowLayout::Normal));
  EXPECT_EQ(cs.NextMonitor, 3);
}

TEST_F(FrameAssemblyTest, SetMonitorAndLimitsChoosesTheScreen) {
  // Monitor 2 is skipped again. Monitor 3 spans rows 100 to 580, so the whole show area is 580
  // high, while the band common to all monitors is rows 100 to 300.
  SetMonitors({{0, 0, 400, 300}, {0, 0, 0, 0}, {400, 100, 640, 480}});
  monitors.CommonTop = 100;
  monitors.CommonHeight = 200;
  struct Case {
    const char* what;
    bool perMonitor, stopStackIfPano, continuing, minHeight;
    std::int16_t layout, current;
    std::int32_t w, h;
    std::int16_t monitor, screen;
    std::int32_t top, height;
  } cases[] = {
      {"next enabled monitor", true, true, false, false, ShowLayout::Normal, 1, 200, 100, 3, 3, 100, 480},
      {"round to the first", true, true, false, false, ShowLayout::Normal, 3, 200, 100, 1, 1, 0, 300},
      {"a monitor below 1 becomes 1", true, true, false, false, ShowLayout::Normal, 0, 200, 100, 1, 1, 0, 300},
      {"a continued pile stays", true, true, true, false, ShowLayout::ImageStack, 3, 200, 100, 3, 7, 0, 0},
      {"panorama, single image", true, true, false, false, ShowLayout::Normal, 1, 3000, 300, 3, 0, 0, 580},
      {"panorama, band", true, true, false, true, ShowLayout::Normal, 1, 3000, 300, 3, 0, 100, 200},
      {"panorama, pile ending on it", true, true, false, false, ShowLayout::ImageStack, 1, 3000, 300, 3, 0, 0, 580},
      {"panorama, pile going on", true, false, false, false, ShowLayout::ImageStack, 1, 3000, 300, 3, 3, 100, 480},
      {"panorama, four up", true, true, false, false, ShowLayout::FourUp, 1, 3000, 300, 3, 3, 100, 480},
      {"all monitors one screen", false, true, false, false, ShowLayout::Normal, 1, 200, 100, 1, 0, 0, 580},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.ImagePerMonitor = c.perMonitor;
    settings.StopStackIfPano = c.stopStackIfPano;
    settings.UseMinHeight = c.minHeight;
    cs.CurrentLayout = c.layout;
    cs.StackInProgress = c.continuing;
    cs.CurrentMonitor = c.current;
    // 7 is no real screen: a case that leaves NextScreen alone keeps it, and then the limits are
    // not checked.
    cs.NextScreen = 7;  // what a continued set keeps
    SetMonitorAndLimits(cs, c.w, c.h);
    EXPECT_EQ(cs.NextMonitor, c.monitor);
    EXPECT_EQ(cs.NextScreen, c.screen);
    if (c.screen != 7) {
      EXPECT_EQ(cs.TargetTop, c.top);
      EXPECT_EQ(cs.TargetHeight, c.height);
    }
  }

  // Without an enabled monitor the search ends, and the frame takes the
  // whole show area.
  cs.StackInProgress = false;
  settings.ImagePerMonitor = true;
  monitors.MonitorEnabled = {};
  cs.CurrentMonitor = 2;
  SetMonitorAndLimits(cs, 200, 100);
  EXPECT_EQ(cs.NextMonitor, 2);
  EXPECT_EQ(cs.NextScreen, 0);

  // With monitor 1 alone, the first frame goes to monitor 1.
  SetMonitors({{0, 0, 400, 300}});
  cs.CurrentMonitor = 1;
  SetMonitorAndLimits(cs, 200, 100);
  EXPECT_EQ(cs.NextMonitor, 1);
  EXPECT_EQ(cs.NextScreen, 1);
}

TEST_F(FrameAssemblyTest, GetOffsetsIfSmallerDrawsOnlyWhereThereIsRoom) {
  monitors.CommonTop = 50;
  monitors.CommonHeight = 200;
  // The largest float below 1, used to reach the last place a draw can give.
  const float last = 0.99999994f;
  struct Case {
    const char* what;
    std::int32_t w, h, limitW, limitH;
    std::int16_t screen;
    bool minHeight;
    std::vector<float> script;
    std::int32_t a, b;
    int draws;
  } cases[] = {
      {"exactly as wide as the canvas: no draw for X", 400, 100, 400, 300, 1, false, {0.5f}, 0, 100, 1},
      {"covers the canvas: no draw", 500, 400, 500, 400, 1, false, {}, 0, 0, 0},
      {"room both ways", 100, 100, 400, 300, 1, false, {0.5f, 0.25f}, 150, 50, 2},
      {"the last places", 100, 100, 400, 300, 1, false, {last, last}, 299, 199, 2},
      {"band, lower image, top", 100, 100, 400, 300, 0, true, {0.0f, 0.0f}, 0, 50, 2},
      {"band, lower image, bottom", 100, 100, 400, 300, 0, true, {0.0f, last}, 0, 149, 2},
      {"band, taller image", 100, 250, 400, 300, 0, true, {0.0f}, 0, 50, 1},
      {"band only on screen 0", 100, 100, 400, 300, 1, true, {0.0f, last}, 0, 199, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.UseMinHeight = c.minHeight;
    cs.NextScreen = c.screen;
    random.script.assign(c.script.begin(), c.script.end());
    random.draws = 0;
    // -1 shows whether the call wrote both outputs.
    std::int32_t a = -1, b = -1;
    GetOffsetsIfSmaller(cs, c.w, c.h, c.limitW, c.limitH, a, b);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(random.draws, c.draws);
  }
}

// The broken middle file fails to compose but still counts as image 2 of the pile, which stays
// open. The third image goes on as image 3 on the same canvas.
TEST_F(FrameAssemblyTest, AFailedLoadUsesUpItsPlaceInThePile) {
  choice.supply = {Picture("one.png", 800, 600, kRed), dir.Write("broken.png", "not a picture"),
                   Picture("three.png", 800, 600, kBlue)};
  random.script = {0.0f, 0.0f};
  random.fallback = 0.99f;
  ASSERT_TRUE(Compose(ShowLayout::ImageStack));
  ShowFrame();

  EXPECT_FALSE(Compose(ShowLayout::ImageStack));
  EXPECT_EQ(cs.CanvasDIB, nullptr);
  EXPECT_EQ(cs.StackImageNumber, 2);
  EXPECT_TRUE(cs.StackInProgress);
  // Takes the failed entry off before the next compose.
  DropHead();

  ASSERT_TRUE(Compose(ShowLayout::ImageStack));
  EXPECT_EQ(cs.StackImageNumber, 3);
  EXPECT_TRUE(test::Like(CanvasAt(10, 10), kRed));  // the same canvas
  EXPECT_TRUE(test::Like(CanvasAt(79 + 160, 59 + 120), kBlue));
}

// The broken first file ends the four-up set at once. The next four-up compose starts a fresh set
// of three, with 147-high cells as for three images.
TEST_F(FrameAssemblyTest, ARetryAfterAFailedFirstImageStartsTheSetAfresh) {
  settings.ScrollPanos = false;
  choice.supply = {dir.Write("broken.png", "not a picture"), Picture("two.png", 800, 500, kRed),
                   Picture("three.png", 800, 500, kGreen), Picture("four.png", 800, 500, kBlue)};
  // A black earlier frame on screen, so a canvas reused from it would show black where the new
  // canvas is grey.
  onScreen.Show(test::MakeDib(400, 300, 24));  // an earlier frame, black
  EXPECT_FALSE(Compose(ShowLayout::FourUp));
  EXPECT_FALSE(cs.FourUpInProgress);
  DropHead();

  // Another four-up draw: a new set of the three left, in proper cells.
  random.script = {0.0f};
  ASSERT_TRUE(Compose(ShowLayout::FourUp));
  EXPECT_EQ(cs.FourUpImageNumber, 1);
  EXPECT_EQ(cs.FourUpCellW, 196);
  EXPECT_EQ(cs.FourUpCellH, 147);
  EXPECT_EQ(cs.ImageW, 196);
  EXPECT_EQ(cs.ImageH, 122);
  EXPECT_TRUE(cs.FourUpInProgress);
  // The draw of 0.0 takes the top-left cell; (100, 75) lies inside its image (2 to 197 across, 14
  // to 135 down), and (300, 225) lies in the empty bottom-right cell.
  EXPECT_TRUE(test::Like(CanvasAt(100, 75), kRed));
  EXPECT_TRUE(test::Like(CanvasAt(300, 225), kGrey));  // a new canvas, not the earlier frame
  ShowFrame();
  ASSERT_TRUE(Compose(ShowLayout::FourUp));
  EXPECT_EQ(cs.FourUpImageNumber, 2);
  EXPECT_EQ(cs.ImageW, 196);
}

TEST_F(FrameAssemblyTest, AStopDuringTheLoadLeavesEverythingAsItWas) {
  choice.supply = {Picture("one.png", 800, 600, kRed), Picture("two.png", 800, 600, kBlue)};
  ASSERT_TRUE(Compose(ShowLayout::ImageStack));
  ShowFrame();
  // The events handler sets Quitting during the load. The compose then gives up with no frame
  // ready and no canvas, leaves the pile in progress and the queue with one entry.
  SetDoEventsHandler([] { Quitting = true; });
  AssembleCanvas(cs, ShowLayout::ImageStack);
  EXPECT_FALSE(cs.NextFrameReady);
  EXPECT_EQ(cs.CanvasDIB, nullptr);
  EXPECT_TRUE(cs.StackInProgress);
  EXPECT_EQ(queue.ListCount(), 1u);
}

TEST_F(FrameAssemblyTest, AContinuedPileWithoutAPictureOnScreenStartsACanvas) {
  choice.supply = {Picture("one.png", 800, 600, kRed), Picture("two.png", 800, 600, kBlue)};
  random.script = {0.0f, 0.0f};
  random.fallback = 0.99f;
  ASSERT_TRUE(Compose(ShowLayout::ImageStack));
  ShowFrame();
  // With nothing on screen, a continued pile (image 2) is drawn on a new grey canvas rather than
  // on the one before.
  onScreen.Show(nullptr);
  ASSERT_TRUE(Compose(ShowLayout::ImageStack));
  EXPECT_EQ(cs.StackImageNumber, 2);
  EXPECT_TRUE(test::Like(CanvasAt(10, 10), kGrey));
  EXPECT_TRUE(test::Like(CanvasAt(79 + 160, 59 + 120), kBlue));
}

TEST_F(FrameAssemblyTest, FramesReuseTheMemoryOfTheFramesBefore) {
  // Frames of the same size, with a shadow: once the first frames have
  // gone, no frame asks the system for memory of its own.
  settings.AddShadows = true;
  for (int k = 0; k < 8; ++k) choice.supply.push_back(Picture("p" + std::to_string(k) + ".png", 800, 500, kRed));
  BitmapPoolState after;
  for (int k = 0; k < 8; ++k) {
    ASSERT_TRUE(Compose(ShowLayout::Normal));
    ShowFrame();
    // Pool figures after the third frame: from then on neither the mapped count nor the bytes may
    // grow.
    if (k == 2) after = BitmapPoolNow();
    EXPECT_GE(BitmapPoolNow().blocksInUse, 1u);  // the canvas on screen
  }
  EXPECT_EQ(BitmapPoolNow().mapped, after.mapped);
  EXPECT_EQ(BitmapPoolNow().bytes, after.bytes);
}

// ---- a photo laid on its canvas as it is decoded --------------------------------------

// Draws from a script, and cannot be copied: frames work the way they
// always did.
class UncopiedRandom : public RandomSource {
 public:
  float Rnd() override { return scripted.Rnd(); }
  test::ScriptedRandom scripted;
};

// Its copies draw from another script, as when something draws from the
// generator while the photo is decoded.
class ChangingRandom : public test::ScriptedRandom {
 public:
  // The copy draws from copyScript, not from the original's script, so draws made through a copy
  // differ from those the original gives.
  std::unique_ptr<RandomSource> Clone() const override {
    auto copy = std::make_unique<test::ScriptedRandom>();
    copy->script = copyScript;
    return copy;
  }
  std::deque<float> copyScript;
};

// The pixels of a bitmap, row by row.
std::string Bytes(FIBITMAP* dib) {
  std::string out;
  for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y)
    out.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(dib, static_cast<int>(y))),
               FreeImage_GetWidth(dib) * FreeImage_GetBPP(dib) / 8);
  return out;
}

// A picture of noise over a gradient (grey, RGB, or RGBA with a
// see-through corner), in a file of the format.
std::string NoisePicture(test::TempDir& dir, const std::string& name, int w, int h, int bpp, FREE_IMAGE_FORMAT fif) {
  Dib dib = test::MakeDib(w, h, bpp);
  // Seeded from the size, so the same size and depth always give the same picture. The braced
  // initializer below calls v left to right, which fixes the order of the rng() draws.
  std::mt19937 rng(static_cast<unsigned>(w * 31 + h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A gradient of x + 2y plus noise from 0 to 23, wrapped at 256, with bases 0, 80 and 160 for
      // the three channels.
      const auto v = [&](int base) { return static_cast<std::uint8_t>((base + x + 2 * y + rng() % 24) % 256); };
      if (bpp == 8)
        test::SetIndex(dib.get(), x, y, v(0));
      else
        test::SetPixel(dib.get(), x, y, {v(0), v(80), v(160), static_cast<std::uint8_t>(x < 5 && y < 5 ? 90 : 255)});
    }
  return dir.Write(name, test::Encode(dib.get(), fif));
}

struct OneFrame {
  Dib canvas;
  int draws = 0;
  std::int32_t shadowDistance = 0;
};

// One Normal frame of `file` from a fresh show with the monitor and
// settings of the test.
OneFrame ComposeOne(const std::string& file, const ShowSettings& settingsIn, const MonitorTable& monitors,
                    RandomSource& random, const std::string& exifFolder) {
  // A copy, so every run starts from the same settings; ShadowDistance is read back from it after
  // the run.
  ShowSettings settings = settingsIn;
  StringList queue;
  test::QueueChoice choice(queue);
  choice.supply = {file};
  KeptCanvas onScreen;
  CompositionState cs(settings, monitors, nullptr, &random, &queue);
  cs.Choice = &choice;
  cs.OnScreen = &onScreen;
  cs.ExifIniFolder = exifFolder;
  AssembleCanvas(cs, ShowLayout::Normal);
  OneFrame frame;
  // The canvas is taken only when a frame is ready; otherwise it stays empty, which
  // ExpectTheSameFrame's ASSERT_TRUE catches.
  if (cs.NextFrameReady) frame.canvas = std::move(cs.CanvasDIB);
  frame.shadowDistance = settings.ShadowDistance;
  return frame;
}

// The frame made with `random`, which the frame may copy, against the
// frame made with the same draws by a generator that cannot be copied.
void ExpectTheSameFrame(const std::string& file, const ShowSettings& s, const MonitorTable& m,
                        test::ScriptedRandom& random, const std::string& folder) {
  UncopiedRandom uncopied;
  uncopied.scripted.script = random.script;
  const OneFrame laid = ComposeOne(file, s, m, random, folder);
  const OneFrame kept = ComposeOne(file, s, m, uncopied, folder);
  ASSERT_TRUE(laid.canvas);
  ASSERT_TRUE(kept.canvas);
  EXPECT_EQ(random.draws, uncopied.scripted.draws);
  EXPECT_EQ(laid.shadowDistance, kept.shadowDistance);
  EXPECT_EQ(FreeImage_GetWidth(laid.canvas.get()), FreeImage_GetWidth(kept.canvas.get()));
  EXPECT_EQ(FreeImage_GetHeight(laid.canvas.get()), FreeImage_GetHeight(kept.canvas.get()));
  EXPECT_TRUE(Bytes(laid.canvas.get()) == Bytes(kept.canvas.get()));
}

// `straight` marks the cases expected to copy the generator. Only the 32-bit see-through PNG is
// not.
TEST_F(FrameAssemblyTest, APhotoLaidOnItsCanvasAsItIsDecodedMakesTheSameFrame) {
  // Frames whose photo goes straight onto the canvas against frames made
  // the way that keeps a sized image of its own: the same pixels, the same
  // draws, over the sizes, places, shadows and kinds of file there are.
  struct Case {
    const char* name;
    int w, h, bpp;
    FREE_IMAGE_FORMAT fif;
    bool shadows, minHeight, straight;
    float xAR = 1.0f;
    std::int32_t distance = 8;
  } cases[] = {
      {"fills the screen", 640, 480, 24, FIF_JPEG, true, false, true},
      {"shrunk, placed down", 500, 260, 24, FIF_JPEG, true, false, true},
      {"grey JPEG", 520, 300, 8, FIF_JPEG, true, false, true},
      {"smaller than the screen", 301, 199, 24, FIF_PNG, true, false, true},
      {"without shadow", 301, 199, 24, FIF_PNG, false, false, true},
      {"grey PNG panorama", 900, 200, 8, FIF_PNG, true, false, true},
      {"a far shadow", 200, 150, 24, FIF_PNG, true, false, true, 1.0f, 150},
      {"widescreen", 700, 500, 24, FIF_JPEG, true, false, true, 1.2f},
      {"band all monitors show", 1000, 600, 24, FIF_JPEG, true, true, true},
      {"see-through PNG", 301, 199, 32, FIF_PNG, true, false, false},
  };
  SetMonitors({{0, 0, 400, 300}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowSettings s = settings;
    s.AddShadows = c.shadows;
    s.xAR = c.xAR;
    s.ShadowDistance = c.distance;
    MonitorTable m = monitors;
    // The band case shows rows 50 to 250 on one screen of all monitors.
    if (c.minHeight) {
      s.UseMinHeight = true;
      s.MultiMonitors = false;
      m.CommonTop = 50;
      m.CommonHeight = 200;
    }
    std::string name = c.name;
    name += c.fif == FIF_JPEG ? ".jpg" : ".png";
    const std::string file = NoisePicture(dir, name, c.w, c.h, c.bpp, c.fif);
    test::ScriptedRandom copied;
    copied.script = {0.3f, 0.7f};
    ExpectTheSameFrame(file, s, m, copied, dir.path());
    // Whether the generator was copied at all must match `straight`.
    EXPECT_EQ(copied.copies > 0, c.straight);
  }
}

TEST_F(FrameAssemblyTest, APlaceDrawnOtherwiseThanPlannedStillMakesTheSameFrame) {
  // Something drew from the generator while the photo was decoded: the
  // place drawn after it is not the one planned, and the image moves there.
  settings.AddShadows = true;
  const std::string file = NoisePicture(dir, "moved.png", 301, 199, 24, FIF_PNG);
  ChangingRandom changing;
  // The original draws 0.9 and 0.1 while its copies draw 0.0 and 0.6. The frame must still equal
  // the uncopied run, which draws 0.9 and 0.1.
  changing.script = {0.9f, 0.1f};
  changing.copyScript = {0.0f, 0.6f};
  ExpectTheSameFrame(file, settings, monitors, changing, dir.path());
}

// ---- whole frames against frames drawn by the test ---------------------------------

TEST_F(FrameAssemblyTest, GoldenNormalFrameOnTheBackgroundColour) {
  Dib photo = test::MakeQuarters(100, 80, 24);
  choice.supply = {dir.Write("quarters.png", test::Encode(photo.get(), FIF_PNG))};
  // X = 0.5 × (400 − 100) = 150 and Y = 0.25 × (300 − 80) = 55.
  random.script = {0.5f, 0.25f};  // X = 150, Y = 55
  ASSERT_TRUE(Compose(ShowLayout::Normal));

  Dib expected = test::MakeDib(400, 300, 24);
  FillRect(expected.get(), 0, 0, 400, 300, kGrey);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) test::SetPixel(expected.get(), 150 + x, 55 + y, test::GetPixel(photo.get(), x, y));
  EXPECT_LE(MaxDifference(cs.CanvasDIB.get(), expected.get()), 2);
  EXPECT_EQ(FreeImage_GetBPP(cs.CanvasDIB.get()), 24u);
}

TEST_F(FrameAssemblyTest, TheBackgroundColourShowsWhereAShrunkPictureIsTransparent) {
  // Pictures whose left half is transparent, shrunk to half their size: the
  // background colour shows there, whatever way the file says so.
  const int w = 600, h = 400;
  // Builds raw rows of `channels` bytes per pixel: `left` for the left half, `right` for the rest.
  // The size check catches a list of the wrong length.
  auto halves = [&](int channels, std::initializer_list<std::uint8_t> left, std::initializer_list<std::uint8_t> right) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) rows.insert(rows.end(), x < w / 2 ? left : right);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(w * h * channels));
    return rows;
  };
  const std::string plte = test::PngChunk("PLTE", std::string("\0\0\0\xC8\x3C\x1E", 6));
  Dib gifGrey = test::MakeDib(w, h, 8);
  // A grey palette with index 0 made transparent below, and the right half at index 200.
  for (int i = 0; i < 256; ++i) FreeImage_GetPalette(gifGrey.get())[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) test::SetIndex(gifGrey.get(), x, y, x < w / 2 ? 0 : 200);
  FreeImage_SetTransparentIndex(gifGrey.get(), 0);
  struct Case {
    const char* name;
    std::string bytes;
    Rgba opaque;
  } cases[] = {
      {"grey-transparent-level.png",
       test::PngFile(test::PngOfRows(w, h, 8, 0, halves(1, {0}, {200})), 8192, test::PngChunk("tRNS", {"\0\0", 2})),
       {200, 200, 200}},
      {"palette-transparent-entry.png",
       test::PngFile(test::PngOfRows(w, h, 8, 3, halves(1, {0}, {1})), 8192, plte + test::PngChunk("tRNS", {"\0", 1})),
       {200, 60, 30}},
      {"grey-and-alpha.png",
       test::PngFile(test::PngOfRows(w, h, 8, 4, halves(2, {0, 0}, {200, 255})), 8192),
       {200, 200, 200}},
      {"grey-transparent-index.gif", test::Encode(gifGrey.get(), FIF_GIF), {200, 200, 200}},
  };
  settings.BackgroundColour = RGB(20, 120, 220);
  const Rgba background{20, 120, 220};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    choice.supply = {dir.Write(c.name, c.bytes)};
    random.script = {0.5f, 0.5f};
    ASSERT_TRUE(Compose(ShowLayout::Normal));
    // 600 × 400 fits the 400-wide canvas as 400 × 267. The left half covers canvas columns 0 to
    // 199, so columns 20 and 180 show the background and 220 and 380 show the picture; rows 130
    // and 170 lie inside it.
    EXPECT_EQ(cs.ImageH, 267);  // not filling the screen, which would leave the canvas black
    for (const int y : {130, 170}) {
      EXPECT_TRUE(test::Like(CanvasAt(20, y), background));
      EXPECT_TRUE(test::Like(CanvasAt(180, y), background));
      EXPECT_TRUE(test::Like(CanvasAt(220, y), c.opaque));
      EXPECT_TRUE(test::Like(CanvasAt(380, y), c.opaque));
    }
    DropHead();
  }
}

TEST_F(FrameAssemblyTest, GoldenFourUpSetOnATiledBackground) {
  settings.ScrollPanos = false;
  settings.UseBackgroundImages = true;
  settings.BackgroundPercent = 100;
  settings.UseLocalBackground = false;
  Dib tile = test::MakeDib(3, 2, 24);
  const Rgba tileColours[] = {{10, 20, 30}, {200, 100, 0}, {0, 90, 160}, {250, 250, 0}, {5, 5, 5}, {99, 0, 99}};
  for (int i = 0; i < 6; ++i) test::SetPixel(tile.get(), i % 3, i / 3, tileColours[i]);
  settings.BackgroundImage = dir.Write("tile.png", test::Encode(tile.get(), FIF_PNG));
  const Rgba colours[] = {kRed, kGreen, kBlue, kWhite};
  for (int k = 0; k < 4; ++k) choice.supply.push_back(Picture("p" + std::to_string(k) + ".png", 800, 500, colours[k]));
  // The corner draws 0.9, 0.0, 0.5, 0.3 take BR, TL, BL, TR, the order of `cells` below.
  random.script = {0.5f, 0.9f, 0.0f, 0.5f, 0.3f};  // background chance, then the corners
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(Compose(ShowLayout::FourUp));
    ShowFrame();
  }

  Dib expected = test::MakeDib(400, 300, 24);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) test::SetPixel(expected.get(), x, y, tileColours[(y % 2) * 3 + x % 3]);
  const int cells[4][2] = {{202, 164}, {2, 14}, {2, 164}, {202, 14}};
  for (int k = 0; k < 4; ++k) FillRect(expected.get(), cells[k][0], cells[k][1], 196, 122, colours[k]);
  // Compared after the fourth frame is shown, with all four images on the tiled canvas.
  EXPECT_LE(MaxDifference(onScreen.Picture().get(), expected.get()), 2);
}

TEST_F(FrameAssemblyTest, GoldenMaskedFrame) {
  settings.UseImageMasks = true;
  settings.MaskPercent = 100;
  // Only the right half (x from 50) is 255 in the mask.
  Dib mask = test::MakeDib(100, 80, 8);
  for (int y = 0; y < 80; ++y)
    for (int x = 50; x < 100; ++x) test::SetIndex(mask.get(), x, y, 255);
  settings.ImageMaskFile = dir.Write("half.png", test::Encode(mask.get(), FIF_PNG));
  choice.supply = {Picture("red.png", 100, 80, kRed)};
  random.script = {0.0f, 0.5f, 0.25f};  // mask chance, X = 150, Y = 55
  ASSERT_TRUE(Compose(ShowLayout::Normal));

  Dib expected = test::MakeDib(400, 300, 24);
  FillRect(expected.get(), 0, 0, 400, 300, kGrey);
  // The image at X = 150 shows only where the mask is 255, columns 200 to 249.
  FillRect(expected.get(), 200, 55, 50, 80, kRed);
  EXPECT_LE(MaxDifference(cs.CanvasDIB.get(), expected.get()), 2);
}

TEST_F(FrameAssemblyTest, TheShadowFallsRightAndDown) {
  settings.AddShadows = true;
  settings.ShadowDistance = 8;
  choice.supply = {Picture("red.png", 100, 80, kRed)};
  random.script = {0.5f, 0.25f};  // X = 150, Y = 55
  ASSERT_TRUE(Compose(ShowLayout::Normal));
  EXPECT_TRUE(test::Like(CanvasAt(150, 55), kRed));
  // (249, 134) is the last pixel of the 100 × 80 image at (150, 55).
  EXPECT_TRUE(test::Like(CanvasAt(249, 134), kRed));
  // Nothing left of or above the image.
  EXPECT_TRUE(test::Like(CanvasAt(149, 100), kGrey));
  EXPECT_TRUE(test::Like(CanvasAt(200, 54), kGrey));
  // Darker beside and below it, fading outwards.
  const Rgba near = CanvasAt(251, 100), far = CanvasAt(258, 100), below = CanvasAt(200, 137);
  EXPECT_LT(near.r, kGrey.r);
  EXPECT_LT(below.r, kGrey.r);
  EXPECT_LE(near.r, far.r);
  EXPECT_TRUE(test::Like(CanvasAt(270, 100), kGrey));
}

}  // namespace
}  // namespace glim
