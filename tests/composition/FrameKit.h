#pragma once
// A show around frame assembly for the tests: a monitor table, scripted
// random draws, an image choice that queues prepared picture files, the
// picture on screen kept in memory, and the crossfade's hand-over (the
// queue head leaves, the canvas goes on screen, the monitor becomes the
// current one).
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "TestImages.h"
#include "composition/CompositionServices.h"
#include "composition/CompositionState.h"
#include "composition/FrameAssembly.h"
#include "support/TempDir.h"

namespace glim::test {

// Draws from a script, then `fallback`; counts every draw.
class ScriptedRandom : public RandomSource {
 public:
  float Rnd() override {
    ++draws;
    if (script.empty()) return fallback;
    const float v = script.front();
    script.pop_front();
    return v;
  }
  // The frames draw ahead from a copy; the copy's draws are not counted.
  std::unique_ptr<RandomSource> Clone() const override {
    ++copies;
    auto copy = std::make_unique<ScriptedRandom>();
    copy->script = script;
    copy->fallback = fallback;
    return copy;
  }
  std::deque<float> script;
  float fallback = 0.5f;
  int draws = 0;
  mutable int copies = 0;
};

// Queues the prepared entries, a batch at a time.
class QueueChoice : public ImageChoice {
 public:
  explicit QueueChoice(StringList& queue) : queue_(queue) {}
  void ChooseNextImage(int count, bool randImg, bool randFold, bool newFolderOnly) override {
    calls.push_back({count, randImg, randFold, newFolderOnly});
    for (int i = 0; i < count && !supply.empty(); ++i) {
      queue_.AddItem(supply.front(), nextId++);
      supply.pop_front();
    }
  }
  std::string TitleOrFilename(const std::string& entry, std::int32_t) override { return entry; }
  bool NoValidImages() override { return noValidImages; }

  struct Call {
    int count;
    bool randImg, randFold, newFolderOnly;
  };
  std::deque<std::string> supply;
  std::vector<Call> calls;
  bool noValidImages = false;
  std::int32_t nextId = 100;

 private:
  StringList& queue_;
};

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    // One 400 x 300 monitor; plain frames: no shadows, a grey background.
    SetMonitors({{0, 0, 400, 300}});
    settings.AddShadows = false;
    settings.BackgroundColour = RGB(40, 40, 40);
    cs.Choice = &choice;
    cs.OnScreen = &onScreen;
    cs.lstMasks = &masks;
    cs.lstBackgroundImages = &backgrounds;
    cs.ExifIniFolder = dir.path();
  }

  struct Mon {
    int left, top, width, height;
  };
  // Monitors 1, 2, ... side by side or wherever given; screen 0 is their
  // bounding box. An empty rectangle leaves that monitor disabled.
  void SetMonitors(const std::vector<Mon>& mons) {
    monitors = MonitorTable{};
    int right = 0, bottom = 0;
    for (std::size_t i = 0; i < mons.size(); ++i) {
      const Mon& m = mons[i];
      if (m.width == 0) continue;
      monitors.MonLeft[i + 1] = m.left;
      monitors.MonTop[i + 1] = m.top;
      monitors.MonWidth[i + 1] = m.width;
      monitors.MonHeight[i + 1] = m.height;
      monitors.MonitorEnabled[i + 1] = true;
      right = std::max(right, m.left + m.width);
      bottom = std::max(bottom, m.top + m.height);
    }
    monitors.MonWidth[0] = right;
    monitors.MonHeight[0] = bottom;
    monitors.CommonTop = 0;
    monitors.CommonHeight = bottom;
  }

  // A PNG of one colour.
  std::string Picture(const std::string& name, int w, int h, Rgba c) {
    Dib dib = MakeDib(w, h, 24);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(dib.get(), x, y, c);
    return dir.Write(name, Encode(dib.get(), FIF_PNG));
  }

  // Composes one frame.
  bool Compose(std::int16_t layout) {
    AssembleCanvas(cs, layout);
    return cs.NextFrameReady;
  }
  // The crossfade: the frame goes on screen and its entry leaves the queue.
  void ShowFrame() {
    ASSERT_TRUE(cs.NextFrameReady);
    onScreen.Show(std::move(cs.CanvasDIB));
    if (!queue.empty()) queue.RemoveItem(0);
    cs.CurrentMonitor = cs.NextMonitor;
    std::swap(cs.FrameSlot, cs.NextFrameSlot);
  }
  // The show's retry after a frame that was not ready.
  void DropHead() {
    if (!queue.empty()) queue.RemoveItem(0);
  }
  Rgba At(int x, int y) const { return GetPixel(onScreen.Picture().get(), x, y); }
  Rgba CanvasAt(int x, int y) const { return GetPixel(cs.CanvasDIB.get(), x, y); }

  QuitGuard guard;
  TempDir dir;
  ShowSettings settings;
  MonitorTable monitors;
  StringList queue;
  StringList masks;
  StringList backgrounds;
  StatusRecorder status;
  ScriptedRandom random;
  QueueChoice choice{queue};
  KeptCanvas onScreen;
  CompositionState cs{settings, monitors, &status, &random, &queue};
};

// Pasting loses up to a step of rounding: colours match within 2.
inline ::testing::AssertionResult Like(Rgba actual, Rgba expected) {
  if (Near(actual, expected, 2)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                       << ") is not (" << int(expected.r) << ", " << int(expected.g) << ", "
                                       << int(expected.b) << ")";
}

inline const Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kGrey{40, 40, 40};

}  // namespace glim::test
