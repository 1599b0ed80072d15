/*
 * Restores a show's start values and wraps the optional status panel and random generator, so a
 * missing one is tolerated: texts are then only kept and draws give 0.
 */
#include "composition/CompositionState.h"

namespace glim {

void CompositionState::ResetForShow() {
  CurrentMonitor = 1;
  NextMonitor = 1;
  NextScreen = 0;
  FrameSlot = 0;
  NextFrameSlot = 1;
  DimensionsText = {};
  ImageW = 0;
  ImageH = 0;
  EXIFOrientation = 1;
  NoMaskThisImage = false;
  ImageFillsScreen = false;
  LoadingImage = false;
  // Dropping the reader means the next use builds a new one, which reads exif.ini again.
  EXIFReader.reset();
  BootStatus2Text.clear();
  Pending = {};
  Refused.Clear();
  CurrentLayout = ShowLayout::Normal;
  StackImageNumber = 0;
  StackInProgress = false;
  BorderThisStack = false;
  FourUpImageNumber = 0;
  FourUpInProgress = false;
  FourUpCellW = FourUpCellH = 0;
  FourUpPointsX.clear();
  FourUpPointsY.clear();
  TargetLeft = TargetTop = TargetWidth = TargetHeight = 0;
  CanvasDIB.reset();
  CanvasW = CanvasH = 0;
  NextFrameReady = false;
  MaskUses = 0;
  MaskLoaded = false;
  // Clearing refused pictures and decoded files makes a new show read those files afresh.
  Decoded.Clear();
}

void SetBootStatus(CompositionState& cs, const std::string& text) {
  if (cs.Status) cs.Status->SetBootStatus(text);
}

void SetBootStatus2(CompositionState& cs, const std::string& text) {
  // The text is stored even without a panel, so AppendBootStatus2 can still build on it.
  cs.BootStatus2Text = text;
  if (cs.Status) cs.Status->SetBootStatus2(text);
}

void AppendBootStatus2(CompositionState& cs, const std::string& text) { SetBootStatus2(cs, cs.BootStatus2Text + text); }

float Rnd(CompositionState& cs) { return cs.Random ? cs.Random->Rnd() : 0.0f; }

std::size_t RandomEntry(CompositionState& cs, std::size_t count) {
  return cs.Random ? static_cast<std::size_t>(RandomIndex(*cs.Random, static_cast<std::int64_t>(count))) : 0;
}

}  // namespace glim
