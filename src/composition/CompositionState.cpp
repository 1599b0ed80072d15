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
  EXIFReader.reset();
  BootStatus2Text.clear();
  Pending = {};
}

void SetBootStatus(CompositionState& cs, const std::string& text) {
  if (cs.Status) cs.Status->SetBootStatus(text);
}

void SetBootStatus2(CompositionState& cs, const std::string& text) {
  cs.BootStatus2Text = text;
  if (cs.Status) cs.Status->SetBootStatus2(text);
}

void AppendBootStatus2(CompositionState& cs, const std::string& text) { SetBootStatus2(cs, cs.BootStatus2Text + text); }

}  // namespace glim
