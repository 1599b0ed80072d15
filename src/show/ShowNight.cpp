// Night mode: the day zone, the fades into and out of the night, the night
// key and monitor power.
#include <cmath>

#include "services/Conventions.h"
#include "show/ShowEngine.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

std::int16_t ShowEngine::CurrentDayZone() {
  const double seconds = clock_.SecondsSinceMidnight();
  int zone = static_cast<int>(std::floor(seconds / 900.0));
  if (zone < 0) zone = 0;
  if (zone > 95) zone = 95;
  ShowLog("Current day zone is " + std::to_string(zone));
  return static_cast<std::int16_t>(zone);
}

bool ShowEngine::NightModeShouldBeOn() {
  if (!s_.settings.NightMode) return false;
  const bool due = s_.settings.NightZone[static_cast<std::size_t>(CurrentDayZone())];
  ShowLog(due ? "Night Mode Should be ON" : "Night Mode Should be OFF");
  return due;
}

void ShowEngine::FadeToNight() {
  p_.ScrollTimer->SetEnabled(false);
  // A jump still waiting for its frame is dropped with its sign: at night
  // only the night key or the end of the night brings a photo back.
  s_.Jumping = false;
  s_.JumpPending = false;
  HideSigns(SignKind::JumpingForward);
  // There is no pause at night: a pause goes with its sign, and the show
  // wakes unpaused.
  s_.Paused = false;
  HideSigns(SignKind::Paused);
  s_.NightModeChanging = true;
  s_.NightModeOn = true;
  p_.MainTimer->SetEnabled(false);
  p_.MainTimer->SetInterval(60000);
  view_.HideCaptions();
  ShowLog("FadePanelToNight ...");
  view_.SetBootStatus("Starting Night Mode");
  view_.SetBootStatus2("Zzzz...");

  ShowLog("Creating NightScreen screen");
  view_.SetFadeFromVisible(false);
  view_.ClearFadeFrom();
  if (StopIfQuitting()) return;
  view_.StampOnFadeFrom(StampPicture::Zzzz, 0);
  if (StopIfQuitting()) return;
  Dib nightPicture = view_.FadeFromToDib();
  if (StopIfQuitting()) return;
  if (!nightPicture) {
    ShowLog("Error making ZZZ dib in fade to night");
  } else {
    NewCrossfade(nightPicture, 0, 0, s_.mon.ShowWidth, s_.mon.ShowHeight, 0, 0, 0, 1.0f, CrossfadeKind::Night);
    if (StopIfQuitting()) return;
  }
  // FreeImage allocates black.
  Dib black(FreeImage_Allocate(std::max(s_.mon.ShowWidth, 1), std::max(s_.mon.ShowHeight, 1), 24));
  if (StopIfQuitting()) return;
  if (!black) {
    ShowLog("Error making black dib in fade to night");
  } else {
    view_.SetBootStatus("");
    view_.SetBootStatus2("");
    view_.ShowStatusPanel(false);
    NewCrossfade(black, 0, 0, s_.mon.ShowWidth, s_.mon.ShowHeight, 0, 0, 0, 10.0f, CrossfadeKind::Night);
    if (StopIfQuitting()) return;
  }
  view_.ShowStatusPanel(false);
  s_.NightModeChanging = false;
  if (s_.settings.TurnMonitorOffAtNight) TurnMonitorOff();
  p_.MainTimer->SetEnabled(true);
}

void ShowEngine::FadeFromNight() {
  s_.NightModeChanging = true;
  if (!s_.MonitorIsOn) TurnMonitorOn();
  if (s_.settings.ShowStatus) view_.ShowStatusPanel(true);
  view_.SetBootStatus("Waking Up !");
  ShowLog("FadePanelFromNight ...");
  p_.MainTimer->SetInterval(1000);
  s_.NightModeOn = false;
  JumpToNextPhoto();
}

void ShowEngine::ToggleNightScreen() {
  ShowLog("Toggle Night Screen ...");
  if (s_.NightModeChanging) return;
  // The night fades are crossfades of their own: one asked for while a photo
  // crossfade or a composition is under way waits until that has ended.
  if (depth_ > 1 || s_.CrossfadeRunning) {
    s_.NightModeChanging = true;  // further night keys are ignored meanwhile
    RunWhenUnwound([this] {
      s_.NightModeChanging = false;
      ToggleNightScreen();
    });
    return;
  }
  s_.NightModeOverride = !s_.NightModeOverride;
  if (s_.NightModeOn) {
    ShowLog(std::string(" ... turning night mode OFF.  Override is now = ") + BoolText(s_.NightModeOverride));
    FadeFromNight();
  } else {
    ShowLog(std::string(" ... turning night mode ON.  Override is now = ") + BoolText(s_.NightModeOverride));
    FadeToNight();
  }
}

void ShowEngine::TurnMonitorOff() {
  if (view_.MonitorPowerOff()) monitorSwitchedOff_ = true;
  s_.MonitorIsOn = false;
}

void ShowEngine::TurnMonitorOn() {
  view_.MonitorPowerOn();
  monitorSwitchedOff_ = false;
  s_.MonitorIsOn = true;
}

}  // namespace glim
