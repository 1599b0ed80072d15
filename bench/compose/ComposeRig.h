#pragma once
// A show around frame assembly for the compose tool and the benchmarks: one
// monitor of the given size, the show's default settings, a fixed random
// seed, an image choice that queues the given files in turn (again from the
// first when they run out), and the picture on screen kept in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "composition/CompositionServices.h"
#include "composition/CompositionState.h"
#include "composition/FrameAssembly.h"
#include "services/Events.h"
#include "settings/ShowSettings.h"
#include "show/MonitorTable.h"

namespace glim::bench {

class CyclingChoice : public ImageChoice {
 public:
  CyclingChoice(StringList& queue, std::vector<std::string> files) : queue_(queue), files_(std::move(files)) {}
  void ChooseNextImage(int count, bool, bool, bool) override {
    for (int i = 0; i < count && !files_.empty(); ++i) {
      queue_.AddItem(files_[next_ % files_.size()], static_cast<std::int32_t>(next_));
      ++next_;
    }
  }
  std::string TitleOrFilename(const std::string& entry, std::int32_t) override { return entry; }
  bool NoValidImages() override { return false; }

 private:
  StringList& queue_;
  std::vector<std::string> files_;
  std::size_t next_ = 0;
};

struct ComposeRig {
  ComposeRig(int screenW, int screenH, std::vector<std::string> files, std::uint32_t seed = 1)
      : random(seed), choice(queue, std::move(files)) {
    monitors.MonWidth[0] = monitors.MonWidth[1] = screenW;
    monitors.MonHeight[0] = monitors.MonHeight[1] = screenH;
    monitors.MonitorEnabled[1] = true;
    monitors.CommonHeight = screenH;
    cs.Choice = &choice;
    cs.OnScreen = &onScreen;
  }

  // Composes the next frame as the show does: a pile or set in progress
  // continues, otherwise `layout`. A ready frame goes on screen and its
  // image leaves the queue; a failed one loses its image. True when ready.
  bool Frame(std::int16_t layout) {
    const std::int16_t l = cs.StackInProgress    ? ShowLayout::ImageStack
                           : cs.FourUpInProgress ? ShowLayout::FourUp
                                                 : layout;
    AssembleCanvas(cs, l);
    const bool ready = cs.NextFrameReady;
    if (ready) {
      onScreen.Show(std::move(cs.CanvasDIB));
      cs.CurrentMonitor = cs.NextMonitor;
      std::swap(cs.FrameSlot, cs.NextFrameSlot);
    }
    if (!queue.empty()) queue.RemoveItem(0);
    return ready;
  }

  ShowSettings settings;
  MonitorTable monitors;
  StringList queue;
  StringList masks;
  StringList backgrounds;
  SeededRandomSource random;
  CyclingChoice choice;
  KeptCanvas onScreen;
  CompositionState cs{settings, monitors, nullptr, &random, &queue};
};

}  // namespace glim::bench
