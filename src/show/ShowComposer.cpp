/*
 * Connects the composition to the show's state. The constructor wires the settings, monitor table,
 * status panel, random generator, pool and lists into cs_. Each AssembleCanvas copies the frame
 * slots and current monitor in, runs glim::AssembleCanvas, and copies the hand-over values back,
 * unless the program is quitting.
 */
#include "show/ShowComposer.h"

#include <utility>

#include "composition/FrameAssembly.h"
#include "startup/ProcessState.h"

namespace glim {

ShowComposer::ShowComposer(ShowState& show, ImagePool& pool, StatusPanel& status)
    : show_(show), choice_(pool), cs_(show.settings, show.mon.table, &status, &show.rng, &pool.ShowList) {
  cs_.Choice = &choice_;
  // The composer serves as the composition's picture-on-screen source through CopyPictureOnScreen.
  cs_.OnScreen = this;
  cs_.lstBackgroundImages = &show.lstBackgroundImages;
  cs_.lstMasks = &show.lstMasks;
  cs_.AlsoLoadingImage = &show.LoadingImage;
}

void ShowComposer::ResetForShow() {
  cs_.ResetForShow();
  // Drops any set picture left over from an earlier show.
  setPicture_.reset();
}

void ShowComposer::AssembleCanvas(std::int16_t Layout) {
  // These are copied in every frame because the crossfade swaps the slots between frames.
  cs_.FrameSlot = show_.FrameSlot;
  cs_.NextFrameSlot = show_.NextFrameSlot;
  cs_.CurrentMonitor = show_.CurrentMonitor;
  glim::AssembleCanvas(cs_, Layout);
  // A stop during the composition leaves the show's state alone.
  if (Quitting) return;

  show_.NextMonitor = cs_.NextMonitor;
  show_.NextScreen = cs_.NextScreen;
  show_.StackInProgress = cs_.StackInProgress;
  show_.FourUpInProgress = cs_.FourUpInProgress;
  show_.CanvasW = cs_.CanvasW;
  show_.CanvasH = cs_.CanvasH;
  const auto slot = static_cast<std::size_t>(cs_.NextFrameSlot);
  // The text is copied only when the slot index fits both arrays.
  if (slot < show_.DimensionsText.size() && slot < cs_.DimensionsText.size())
    show_.DimensionsText[slot] = cs_.DimensionsText[slot];
  if (cs_.NextFrameReady) {
    const bool goesOn = cs_.StackInProgress || cs_.FourUpInProgress;
    // The clone is taken before the move below empties cs_.CanvasDIB. When no set goes on, the
    // saved picture is released.
    setPicture_.reset(goesOn ? FreeImage_Clone(cs_.CanvasDIB.get()) : nullptr);
    show_.CanvasDIB = std::move(cs_.CanvasDIB);
  }
  show_.NextFrameReady = cs_.NextFrameReady;
}

// A copy: a frame that fails after taking it leaves the picture for the
// retry.
Dib ShowComposer::CopyPictureOnScreen() { return setPicture_ ? Dib(FreeImage_Clone(setPicture_.get())) : nullptr; }

}  // namespace glim
