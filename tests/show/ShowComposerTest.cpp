// The show's composer over the show state: the hand-over values come back
// into the show, a pile goes on over the canvas that went on screen, and a
// stop in the middle leaves the show's state alone.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include "imagelists/ImagePool.h"
#include "services/Events.h"
#include "show/ShowComposer.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

class Status : public StatusPanel {
 public:
  void SetBootStatus(const std::string&) override {}
  void SetBootStatus2(const std::string& text) override { second = text; }
  std::string second;
};

// A PNG of w x h in one colour (0xRRGGBB).
std::string Picture(const test::TempDir& dir, const std::string& name, int w, int h, std::uint32_t colour) {
  EnsureFreeImage();
  Dib dib(FreeImage_Allocate(w, h, 24));
  RGBQUAD c{static_cast<BYTE>(colour), static_cast<BYTE>(colour >> 8), static_cast<BYTE>(colour >> 16), 0};
  FreeImage_FillBackground(dib.get(), &c);
  const std::string path = dir / name;
  FreeImage_Save(FIF_PNG, dib.get(), path.c_str(), 0);
  return path;
}

std::uint32_t PixelAt(FIBITMAP* dib, int x, int yTop) {
  RGBQUAD c{};
  FreeImage_GetPixelColor(dib, x, FreeImage_GetHeight(dib) - 1 - yTop, &c);
  return (c.rgbRed << 16) | (c.rgbGreen << 8) | c.rgbBlue;
}

class ShowComposerTest : public ::testing::Test {
 protected:
  ShowComposerTest() {
    Quitting = false;
    MonitorTable& t = show.mon.table;
    t.MonWidth[0] = t.MonWidth[1] = 400;
    t.MonHeight[0] = t.MonHeight[1] = 300;
    t.MonitorEnabled[1] = true;
    t.CommonHeight = 300;
    show.settings.AddShadows = false;
    show.settings.MaxStackedImages = 2;
    composer.ResetForShow();
  }
  ~ShowComposerTest() override {
    Quitting = false;
    SetDoEventsHandler(nullptr);
  }
  void Queue(const std::string& path, std::int32_t id) {
    pool.ShowList.AddItem(path, id);
    pool.CaptionsList.push_back({path, "folder"});
  }
  // The crossfade: the frame goes on screen and its entry leaves the queue.
  Dib ShowFrame() {
    show.CurrentMonitor = show.NextMonitor;
    std::swap(show.FrameSlot, show.NextFrameSlot);
    pool.DropQueueHead();
    return std::move(show.CanvasDIB);
  }

  test::TempDir dir;
  ShowState show;
  ImagePool pool;
  Status status;
  ShowComposer composer{show, pool, status};
};

TEST_F(ShowComposerTest, HandsTheFrameOverAndGoesOnWithThePile) {
  Queue(Picture(dir, "red.png", 800, 600, 0xFF0000), 7);
  Queue(Picture(dir, "blue.png", 80, 60, 0x0000FF), 8);
  show.NextFrameReady = false;
  composer.AssembleCanvas(1);
  ASSERT_TRUE(show.NextFrameReady);
  ASSERT_TRUE(show.CanvasDIB);
  EXPECT_EQ(show.CanvasW, 400);
  EXPECT_EQ(show.CanvasH, 300);
  EXPECT_EQ(show.NextScreen, 0);
  EXPECT_TRUE(show.StackInProgress);
  EXPECT_FALSE(show.FourUpInProgress);
  EXPECT_EQ(show.DimensionsText[1], "800 x 600");
  EXPECT_EQ(status.second.rfind(dir / "red.png", 0), 0u);
  EXPECT_FALSE(show.LoadingImage);
  const Dib first = ShowFrame();

  show.NextFrameReady = false;
  composer.AssembleCanvas(1);
  ASSERT_TRUE(show.NextFrameReady);
  EXPECT_FALSE(show.StackInProgress);
  EXPECT_EQ(show.DimensionsText[0], "80 x 60");
  // The second image lies on the first frame's canvas: where the first
  // image was, the second frame shows it still.
  int red = 0;
  for (int y = 0; y < 300; y += 10)
    for (int x = 0; x < 400; x += 10)
      if (PixelAt(first.get(), x, y) == 0xFF0000) {
        ++red;
        const std::uint32_t now = PixelAt(show.CanvasDIB.get(), x, y);
        EXPECT_TRUE(now == 0xFF0000 || now == 0x0000FF) << x << "," << y;
      }
  EXPECT_GT(red, 100);
}

TEST_F(ShowComposerTest, AStopWhileLoadingLeavesTheShowAlone) {
  Queue(Picture(dir, "red.png", 800, 600, 0xFF0000), 7);
  bool sawLoading = false;
  SetDoEventsHandler([&] {
    sawLoading = sawLoading || show.LoadingImage;
    Quitting = true;
  });
  show.NextFrameReady = false;
  show.NextScreen = 3;
  composer.AssembleCanvas(0);
  EXPECT_TRUE(sawLoading);
  EXPECT_FALSE(show.LoadingImage);
  EXPECT_FALSE(show.NextFrameReady);
  EXPECT_FALSE(show.CanvasDIB);
  EXPECT_EQ(show.NextScreen, 3);
}

}  // namespace
}  // namespace glim
