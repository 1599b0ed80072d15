#pragma once
// The show's frame composer: frame assembly in its three layouts over the
// show's state. The show's settings, monitor table, random generator, status
// panel, image pool and background and mask lists go in; after each frame
// the hand-over values come back into the show state (CanvasDIB, CanvasW,
// CanvasH, NextFrameReady, NextMonitor, NextScreen, StackInProgress,
// FourUpInProgress, DimensionsText of the slot being prepared), and
// LoadingImage follows the load as it happens.
//
// A pile or four-up set goes on over the picture now on screen: the
// composer keeps a copy of the canvas it hands over while its set goes on,
// which is what the crossfade puts on screen before the next frame is
// composed.
#include <cstdint>

#include "composition/CompositionServices.h"
#include "composition/CompositionState.h"
#include "imagelists/ImagePool.h"
#include "show/ShowServices.h"
#include "show/ShowState.h"

namespace glim {

class ShowComposer : public FrameComposer, private PictureOnScreen {
 public:
  ShowComposer(ShowState& show, ImagePool& pool, StatusPanel& status);
  void ResetForShow() override;
  void AssembleCanvas(std::int16_t Layout) override;

  // The composition's own state (TargetWidth, ImageFillsScreen, ...).
  const CompositionState& Composition() const { return cs_; }

 private:
  Dib CopyPictureOnScreen() override;

  ShowState& show_;
  PoolImageChoice choice_;
  CompositionState cs_;
  Dib setPicture_;  // the last canvas handed over while its set goes on
};

}  // namespace glim
