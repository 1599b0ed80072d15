// The main timer, the photo change and the composition of the next frame.
#include <cmath>

#include "services/Conventions.h"
#include "services/DebugLog.h"
#include "show/PhotoCycle.h"
#include "show/ShowEngine.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

std::int16_t LayoutForDraw(int r, const std::array<float, 3>& T) {
  const auto v = static_cast<float>(r);
  if (v <= T[0]) return kLayoutNormal;
  if (v <= T[1]) return kLayoutImageStack;
  if (v <= T[2]) return kLayoutFourUp;
  return kLayoutNormal;
}

bool PhotoChangeDue(const ShowState& s, bool scrolling, std::int64_t nowMs) {
  return !scrolling && !s.Paused && !s.CrossfadeRunning && !s.Jumping && s.NextFrameReady && !s.NightModeOn &&
         nowMs > s.NextChangeTime;
}

void ShowEngine::MainTimer_Timer() {
  // A tick inside another handler's yield (a crossfade, a composition, the
  // start-up) waits for the next one: neither a photo change nor a night
  // fade may run underneath them.
  if (depth_ > 0 || stopDone_) return;
  HandlerScope scope(*this);
  if (Quitting) {
    p_.MainTimer->SetEnabled(false);
    return;
  }
  const bool due = NightModeShouldBeOn();
  ShowLog(std::string("Night Mode Override = ") + BoolText(s_.NightModeOverride));
  if (due && !s_.NightModeOn && !s_.NightModeOverride) {
    p_.MainTimer->SetEnabled(false);
    FadeToNight();
    if (Quitting) return;
    p_.MainTimer->SetEnabled(true);
  } else if (!due && s_.NightModeOn && !s_.NightModeOverride) {
    p_.MainTimer->SetEnabled(false);
    FadeFromNight();
    if (Quitting) return;
    p_.MainTimer->SetEnabled(true);
  }
  if (passWaiting_ && clock_.NowMs() >= nextPassTime_) {
    PrepNextFrame();
    if (Quitting) return;
  }
  if (PhotoChangeDue(s_, p_.ScrollTimer->Enabled(), clock_.NowMs())) {
    s_.NextFrameReady = false;
    ChangePhotos();
  }
}

void ShowEngine::ChangePhotos() {
  ShowLog(" ");
  ShowLog("CHANGE PHOTOS /\\/\\/\\/\\/\\/\\/\\ ");
  ShowLog(" ");
  const int n = s_.NextFrameSlot;
  std::int32_t photoX = 0, photoY = 0, nextX = 0, nextY = 0;
  NewCheckAndSetupPanoScrolling(s_.CanvasW, s_.CanvasH, s_.NextScreen, s_.SlotIsAPano[n], s_.SlotHPano[n], photoX,
                                photoY, nextX, nextY, s_.SlotScrStep[n], s_.SlotNumSteps[n]);
  view_.HideCaptions();
  HideSigns(SignKind::JumpingForward);
  HideSigns(SignKind::JumpingBack);

  const ScreenRect screen = s_.mon.Screen(s_.NextScreen);
  const float t = s_.Jumping ? 1.0f : std::max(s_.settings.CrossfadeTime, 1.0f);
  NewCrossfade(s_.CanvasDIB, nextX, nextY, screen.width, screen.height, photoX, photoY, s_.NextScreen, t,
               CrossfadeKind::Photo);
  // A jump asked for during this crossfade keeps its one-second fade and
  // keeps further forward keys out until its own change.
  s_.Jumping = s_.JumpPending;

  if (Quitting) {
    ShowBusyLoadingStatus();
    StoptheShow();
    return;
  }
  ShowLog(" ");
  // The photo now on screen is on NextScreen: the captions go there, and so
  // does every later caption of this photo.
  s_.CurrentMonitor = s_.NextMonitor;
  s_.CurrentScreen = s_.NextScreen;
  UpdateCaption();
  if (Quitting) return;

  ScrollPano();
  ShowLog(" ");
  ShowLog("ChangePhoto Complete ... ");
  ShowLog(" ");
  view_.SetBootStatus2("");
  const std::int64_t m = MemoryPageSize();
  ShowLog("Memory Page Size before PrepNextFrame : " + FormatThousands(m));
  TheDebugLog().MemLog(std::to_string(m));
  PrepNextFrame();
  if (Quitting) return;
  p_.MainTimer->SetEnabled(true);
}

void ShowEngine::PrepNextFrame() {
  struct Composing {
    bool& flag;
    explicit Composing(bool& f) : flag(f) { flag = true; }
    ~Composing() { flag = false; }
  } composing(composing_);
  passWaiting_ = false;
  bool logoQueued = false;
  // Attempts follow one another in this loop, never nested: each failed
  // frame drops its queue entry, and the loop yields before the next try so
  // that keys (Esc above all) are handled.
  for (;;) {
    p_.LongProcessTimer->SetEnabled(true);
    ShowLog("Preparing next frame =====================================================================");
    s_.NextFrameReady = false;
    if (Quitting) return;
    // The choice refills a used-up pool: this frame is the first of a pass.
    if (p_.pool->PassUsedUp()) composedThisPass_ = false;

    std::int16_t layout = kLayoutNormal;
    if (s_.StackInProgress) {
      layout = kLayoutImageStack;
    } else if (s_.FourUpInProgress) {
      layout = kLayoutFourUp;
    } else {
      const int r = static_cast<int>(std::floor(s_.rng.Rnd() * 100.0f));
      ShowLog("Choosing Layout ... " + std::to_string(r));
      layout = LayoutForDraw(r, s_.settings.LayoutThreshold);
    }
    p_.composer->AssembleCanvas(layout);
    if (Quitting) return;

    if (s_.NextFrameReady) {
      failedCompositions_ = 0;
      composedThisPass_ = true;
      ShowLog(" Next Image is ready.");
      ShowLog(" ");
      view_.SetBootStatus(s_.NightModeOn ? "" : "Next image ready");
      p_.LongProcessTimer->SetEnabled(false);
      if (!s_.settings.ShowStatus) view_.ShowStatusPanel(false);
      if (s_.JumpPending) RunWhenUnwound([this] { FinishJump(); });
      return;
    }

    ShowLog("STARTING PREPNEXTFRAME OVER AGAIN ... :-( ");
    p_.pool->DropQueueHead();
    if (++failedCompositions_ >= kMaxFailedCompositions) {
      // Nothing composes: show the built-in logo rather than try forever.
      ShowLog("Too many images failed in a row - showing the logo");
      p_.pool->QueueLogoFirst();
      failedCompositions_ = 0;
      if (logoQueued) clock_.Sleep(200);  // even the logo fails: do not burn the processor
      logoQueued = true;
    }
    if (!composedThisPass_ && p_.pool->PassUsedUp()) {
      // Not one picture of the whole pass composed: reading them all again at
      // once would only keep a core busy. The next pass comes a photo
      // interval later, from the main tick; the watchdog runs on meanwhile
      // and shows the status panel as during a long composition.
      ShowLog("No image of this pass could be shown - waiting before the next pass");
      passWaiting_ = true;
      nextPassTime_ = clock_.NowMs() + static_cast<std::int64_t>(s_.settings.ImageInterval) * 1000;
      return;
    }
    DoEvents();
    if (Quitting) return;
  }
}

void ShowEngine::LongProcessTimer_Timer() {
  if (stopDone_) return;
  HandlerScope scope(*this);
  p_.LongProcessTimer->SetEnabled(false);
  if (!s_.NightModeOn) view_.ShowStatusPanel(true);
}

void ShowEngine::ShowBusyLoadingStatus() {
  if (!s_.LoadingImage) return;
  view_.SetBootStatus("In the middle of loading an image - trying to get control back from Windows ... ");
  view_.ShowStatusPanel(true);
}

}  // namespace glim
