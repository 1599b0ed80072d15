#pragma once
// The frame composer of the show until the full composition (piles, four-up
// sets, borders, masks, shadows, backgrounds) is part of the program: every
// frame is the single-image layout on screen 0, the next queued image
// turned upright, sized to the show area and centred on a canvas in the
// background colour. Loading and sizing are the composition's own, so the
// pixel work runs on workers while the show keeps answering keys.
#include <memory>

#include "composition/CompositionState.h"
#include "imagelists/ImagePool.h"
#include "show/ShowServices.h"
#include "show/ShowState.h"

namespace glim {

class InterimComposer : public FrameComposer {
 public:
  InterimComposer(ShowState& show, ImagePool& pool, StatusPanel& status);
  void ResetForShow() override;
  void AssembleCanvas(std::int16_t Layout) override;

 private:
  ShowState& show_;
  ImagePool& pool_;
  CompositionState cs_;
};

}  // namespace glim
