// Keyboard and mouse commands.
#include <cmath>

#include "services/Common.h"
#include "services/Conventions.h"
#include "show/MarkedImages.h"
#include "show/ShowEngine.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// The keys that command the show rather than end it.
bool IsCommandKey(int KeyCode) {
  switch (KeyCode) {
    case vk::C:
    case vk::Left:
    case vk::Numpad4:
    case vk::PageUp:
    case vk::Right:
    case vk::Numpad6:
    case vk::PageDown:
    case vk::Space:
    case vk::F1:
    case vk::M:
    case vk::N:
      return true;
    case vk::D:
      return Logging();
    default:
      return false;
  }
}

}  // namespace

void ShowEngine::Form_KeyDown(int keyCode) {
  if (stopDone_) return;
  HandlerScope scope(*this);
  KeyTrap(keyCode);
}

void ShowEngine::KeyTrap(int KeyCode) {
  ShowLog("************************** USER KEYBOARD INPUT ************************");
  ShowTrappedAsyncKeys();
  if (KeyCode == vk::Resolve) {
    if (view_.IsKeyDown(vk::Right)) KeyCode = vk::Right;
    if (view_.IsKeyDown(vk::Left)) KeyCode = vk::Left;
    ShowLog(" Keycode 255 - converting using GetKeyState to keycode " + std::to_string(KeyCode));
  }
  ShowLog(" Key Trap: code is " + std::to_string(KeyCode));
  // A scan window over the show holds its commands back, never its exits.
  if (s_.ScanWindowOpen && IsCommandKey(KeyCode)) return;

  switch (KeyCode) {
    case vk::C:
      ToggleCaptions();
      return;
    case vk::D:
      if (!Logging()) break;  // an other key
      view_.SetDebugWindowVisible(!view_.DebugWindowVisible());
      return;
    case vk::Left:
    case vk::Numpad4:
    case vk::PageUp:
      // The earlier screens hold photos: none comes onto the night screen.
      if (s_.CrossfadeRunning || s_.NightModeOn) return;
      ShowSigns(SignKind::JumpingBack);
      ++s_.BackIndex;
      view_.HideCaptions();
      ShowPrevCanvas(s_.BackIndex);
      p_.ScrollTimer->SetEnabled(false);
      // A scroll stopped here had switched the main timer off: the show goes
      // on (a jump under way switches it on itself).
      if (!s_.Jumping) p_.MainTimer->SetEnabled(true);
      HideSigns(SignKind::JumpingBack);
      return;
    case vk::Right:
    case vk::Numpad6:
    case vk::PageDown:
      // At night, and while falling asleep or waking, only N wakes the show.
      if (s_.Jumping || s_.NightModeOn || s_.NightModeChanging) return;
      ShowSigns(SignKind::JumpingForward);
      JumpToNextPhoto();
      return;
    case vk::Space:
      HoldPhoto();
      return;
    case vk::F1:
      view_.SetCommandsBoxVisible(!view_.CommandsBoxVisible());
      return;
    case vk::M:
      MarkThisImage();
      return;
    case vk::N:
      ToggleNightScreen();
      return;
    case vk::Escape:
      Quitting = true;
      view_.ShowStatusPanel(true);
      if (!s_.CrossfadeRunning) StoptheShow();
      return;
    default:
      break;
  }
  if (!s_.settings.ExitOnKey) return;
  Quitting = true;
  ShowBusyLoadingStatus();
  if (!s_.CrossfadeRunning) StoptheShow();
}

void ShowEngine::ShowTrappedAsyncKeys() {
  if (!Logging()) return;
  for (int k = 0; k <= 255; ++k) {
    if (!view_.IsKeyDown(k)) continue;
    ShowLog("    GetAsyncKey " + std::to_string(k) + " state 128");
  }
}

void ShowEngine::ShowSigns(SignKind kind) {
  for (int k = 1; k <= 4; ++k)
    if (s_.mon.Enabled(k)) view_.SetSignVisible(kind, k, true);
}

void ShowEngine::HideSigns(SignKind kind) {
  for (int k = 1; k <= 4; ++k) view_.SetSignVisible(kind, k, false);
}

void ShowEngine::ToggleCaptions() {
  s_.settings.ShowCaptions = !s_.settings.ShowCaptions;
  ShowLog(s_.settings.ShowCaptions ? " - Captions On" : " - Captions Off");
  UpdateCaption();
}

void ShowEngine::UpdateCaption() {
  if (p_.captions) {
    p_.captions->UpdateCaption();
    return;
  }
  view_.SetBootStatus("Updating Caption");
  view_.HideCaptions();
}

void ShowEngine::JumpToNextPhoto() {
  ShowLog(" - JumpToNextPhoto");
  p_.MainTimer->SetEnabled(false);
  p_.ScrollTimer->SetEnabled(false);
  s_.Jumping = true;
  // The change itself runs once the handlers on the stack have returned:
  // never inside a composition or a running crossfade.
  if (s_.NextFrameReady) {
    RunWhenUnwound([this] { FinishJump(); });
  } else {
    s_.JumpPending = true;
    // No composition runs while a pass waits after a failed one: the next
    // main tick starts it at once.
    if (passWaiting_) {
      nextPassTime_ = clock_.NowMs();
      p_.MainTimer->SetEnabled(true);
    }
  }
}

void ShowEngine::FinishJump() {
  if (Quitting || stopDone_) return;
  // Falling asleep dropped the jump that queued this.
  if (!s_.Jumping || s_.NightModeOn) return;
  if (!s_.NextFrameReady || !s_.CanvasDIB) {
    s_.JumpPending = true;  // PrepNextFrame finishes it when the frame is ready
    return;
  }
  p_.ScrollTimer->SetEnabled(false);
  s_.NightModeChanging = false;
  s_.JumpPending = false;
  s_.NextFrameReady = false;
  ChangePhotos();
  if (!Quitting) p_.MainTimer->SetEnabled(true);
}

void ShowEngine::HoldPhoto() {
  if (s_.Paused) {
    ShowLog(" - UnPausing");
    s_.Paused = false;
    HideSigns(SignKind::Paused);
  } else {
    ShowLog(" - Pausing");
    s_.Paused = true;
    ShowSigns(SignKind::Paused);
  }
  if (s_.NightModeOn) {
    s_.Paused = false;
    HideSigns(SignKind::Paused);
  }
}

void ShowEngine::MarkThisImage() {
  const std::string path = JoinPath(InstallPath, "MarkedImages.txt");
  switch (AddMarkedImage(path, s_.CurrentImagePath)) {
    case MarkOutcome::CannotRead:
      ShowLog("Image Mark error ---------- cannot read " + path);
      return;
    case MarkOutcome::CannotWrite:
      ReportWriteFailure(WriteFailureText("Image Mark error ---------- cannot write ", path));
      return;
    case MarkOutcome::Added:
      break;
  }
  ShowLog(" ");
  ShowLog(" ** added the following image to the Marked Images list ** ");
  ShowLog(s_.CurrentImagePath);
  ShowLog(" ");
}

void ShowEngine::Form_MouseMove() {
  if (stopDone_ || !s_.settings.ExitOnMouse) return;
  HandlerScope scope(*this);
  CheckMouseMove();
}

void ShowEngine::CheckMouseMove() {
  const CursorPoint pos = view_.CursorPos();
  if (std::fabs(static_cast<float>(pos.x) - s_.MouseStartX) <= 4 &&
      std::fabs(static_cast<float>(pos.y) - s_.MouseStartY) <= 4)
    return;
  Quitting = true;
  view_.ShowStatusPanel(true);
  if (!s_.CrossfadeRunning) StoptheShow();
}

void ShowEngine::ExitShow(bool clickExit, const char* waitLine, const char* leaveLine) {
  if (clickExit && !s_.settings.ExitOnClick) return;
  Quitting = true;
  ShowBusyLoadingStatus();
  view_.ShowStatusPanel(true);
  // A running crossfade returns after its current step and the photo change
  // then stops the show; stopping underneath it would pull its window away.
  if (s_.CrossfadeRunning) {
    ShowLog(std::string("\r") + waitLine);
    return;
  }
  ShowLog(std::string("\r") + leaveLine);
  StoptheShow();
}

void ShowEngine::thePhoto_Click() {
  if (stopDone_) return;
  HandlerScope scope(*this);
  ExitShow(true, "EXIT via PHOTO CLICK - wait for crossfade to finish", "EXIT via PHOTO CLICK - leaving immediately");
}

void ShowEngine::FadeFrom_Click() {
  if (stopDone_) return;
  HandlerScope scope(*this);
  ExitShow(true, "EXIT via fadeFrom CLICK - wait for crossfade to finish",
           "EXIT via fadeFrom CLICK - leaving immediately");
}

void ShowEngine::Backdrop_Click() { thePhoto_Click(); }

void ShowEngine::Form_Click() {
  if (stopDone_) return;
  HandlerScope scope(*this);
  ShowLog("Form_Click - uh, how did this happen ? Unloading ");
  // Whatever the exit settings: but like every exit it waits for a running
  // crossfade, which needs the stop flag to return early.
  Quitting = true;
  if (!s_.CrossfadeRunning) StoptheShow();
}

void ShowEngine::lblCloseDebugWindow_Click() { view_.SetDebugWindowVisible(false); }

}  // namespace glim
