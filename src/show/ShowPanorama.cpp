// Panorama scrolling: a canvas larger than its screen slides across it after
// its crossfade, and the next photo waits for the end of the scroll.
#include <cmath>

#include "services/Conventions.h"
#include "show/ShowEngine.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

// Starts every output as a plain photo at the screen's top-left, then checks width before height,
// so a canvas too big both ways scrolls only horizontally; ChangePhotos stores the results in the
// next frame slot's arrays.
void ShowEngine::NewCheckAndSetupPanoScrolling(std::int32_t canW, std::int32_t canH, std::int16_t screen, bool& IsAPano,
                                               bool& HPano, std::int32_t& startOffsetX, std::int32_t& startOffsetY,
                                               std::int32_t& chopX, std::int32_t& chopY, std::int16_t& scrStep,
                                               std::int32_t& numSteps) {
  const ScreenRect m = s_.mon.Screen(screen);
  IsAPano = false;
  HPano = false;
  startOffsetX = m.left;
  startOffsetY = m.top;
  chopX = 0;
  chopY = 0;
  // A ScrollStep of zero or below falls back to 2 pixels, so the division below never divides by
  // zero.
  const std::int16_t step = s_.ScrollStep > 0 ? s_.ScrollStep : 2;
  auto steps = [step](std::int32_t overflow) {
    // Steps are the overflow over the step, rounded half to even: a 2500-wide canvas on a 1920
    // screen with step 2 gives 580 / 2 = 290 steps.
    return static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(overflow) / step));
  };
  if (canW > m.width) {
    IsAPano = true;
    HPano = true;
    ShowLog("    Horizontal Scrolling Panoramic Image");
    // Either direction is picked with even odds.
    const int r = static_cast<int>(std::floor(s_.rng.Rnd() * 100.0f));
    if (r < 50) {
      ShowLog("    Moving to left edge");
      scrStep = step;
    } else {
      ShowLog("    Moving to right edge");
      // The canvas starts with its right edge on the screen's right edge, and chopX marks that
      // visible part for the crossfade: left 0, width 1920, canW 2500 gives offset -580 and chop
      // 580; the negative step then moves the photo rightwards, since the tick subtracts it from
      // x.
      startOffsetX = m.left + m.width - canW;
      chopX = canW - m.width;
      scrStep = static_cast<std::int16_t>(-step);
    }
    numSteps = steps(canW - m.width);
    ShowLog("   " + std::to_string(numSteps) + " scroll steps of " + std::to_string(scrStep));
  } else if (canH > m.height) {
    IsAPano = true;
    ShowLog("    Vertical Scrolling Panoramic Image");
    const int r = static_cast<int>(std::floor(s_.rng.Rnd() * 100.0f));
    if (r < 50) {
      ShowLog("    Moving to top edge");
      scrStep = step;
    } else {
      ShowLog("    Moving to bottom edge");
      startOffsetY = m.top + m.height - canH;
      chopY = canH - m.height;
      scrStep = static_cast<std::int16_t>(-step);
    }
    numSteps = steps(canH - m.height);
    ShowLog("    " + std::to_string(numSteps) + " scroll steps of " + std::to_string(scrStep));
  } else {
    ShowLog("    Normal (not a Scrolling Panoramic Image)");
  }
  ShowLog("    xfade area: " + std::to_string(chopX) + "," + std::to_string(chopY) + "  " + std::to_string(m.width) +
          "x" + std::to_string(m.height));
}

void ShowEngine::ScrollPano() {
  const auto s = static_cast<std::size_t>(s_.FrameSlot);
  if (!s_.SlotIsAPano[s]) return;
  ShowLog("Start Scrolling Pano ...");
  p_.MainTimer->SetEnabled(false);
  // Panos under 80 steps get twice the interval so they do not slide past too quickly.
  if (s_.SlotNumSteps[s] >= 80) {
    p_.ScrollTimer->SetInterval(s_.ScrollInterval);
    ShowLog(" - scrolltimer interval is " + std::to_string(s_.ScrollInterval) + " (normal pano)");
  } else {
    p_.ScrollTimer->SetInterval(s_.ScrollInterval * 2);
    ShowLog(" - scrolltimer interval is " + std::to_string(s_.ScrollInterval * 2) + " (small pano - 2x slower)");
  }
  s_.ScrollStartTime = static_cast<std::int32_t>(RoundHalfEven(clock_.SecondsSinceMidnight()));
  // The tick increments before comparing, so starting at 1 gives exactly SlotNumSteps moves: with
  // 290 steps, scrolling stops when the count reaches 291.
  s_.ScrollCount = 1;
  ShowLog(" - scroll prep done.  Turning on ScrollTimer ...");
  p_.ScrollTimer->SetEnabled(true);
}

void ShowEngine::ScrollTimer_Timer() {
  if (stopDone_) return;
  HandlerScope scope(*this);
  // The main timer stays off through every tick, so no photo change can start mid-scroll; only the
  // last step turns it back on.
  p_.MainTimer->SetEnabled(false);
  if (Quitting) {
    p_.ScrollTimer->SetEnabled(false);
    return;
  }
  // A paused tick moves nothing and leaves the count alone, so the scroll resumes where it
  // stopped.
  if (s_.Paused) return;
  const auto s = static_cast<std::size_t>(s_.FrameSlot);
  const CursorPoint pos = view_.PhotoPos();
  if (s_.SlotHPano[s])
    view_.MovePhoto(pos.x - s_.SlotScrStep[s], pos.y);
  else
    view_.MovePhoto(pos.x, pos.y - s_.SlotScrStep[s]);
  ++s_.ScrollCount;
  if (s_.ScrollCount > s_.SlotNumSteps[s]) {
    p_.ScrollTimer->SetEnabled(false);
    p_.MainTimer->SetEnabled(true);
    ShowLog(" ... end of scrolling. Scrolltimer going off.");
    const auto now = static_cast<std::int32_t>(RoundHalfEven(clock_.SecondsSinceMidnight()));
    ShowLog("    (scrolling time was " + std::to_string(now - s_.ScrollStartTime) + " s )");
  }
}

}  // namespace glim
