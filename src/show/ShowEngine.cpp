// Start-up, the handler bookkeeping that keeps nested work safe, and the
// orderly stop.
#include "show/ShowEngine.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "services/Common.h"
#include "services/DebugLog.h"
#include "services/Registry.h"
#include "settings/ShowIntake.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

// ---- the machine's clocks ----------------------------------------------------

std::int64_t SystemClock::NowMs() {
  using namespace std::chrono;
  // A steady clock cannot jump when the wall clock is set, so only differences between two
  // readings carry meaning.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Local time of day in seconds with the sub-second part kept. For example, 14:05:30.25 gives
// 14·3600 + 5·60 + 30 + 0.25 = 50730.25.
double SystemClock::SecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // to_time_t keeps whole seconds only; the gap between now and that second is added back as the
  // fraction.
  const double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

void SystemClock::Sleep(std::int32_t ms) {
  // A zero or negative wait returns at once without sleeping.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::uint32_t SystemClock::Seed() {
  // Only the low 32 bits of the wall-clock tick count are kept, which is enough for the random
  // seed.
  return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// ---- handlers and queued work ---------------------------------------------------

ShowEngine::ShowEngine(const ShowParts& parts, ShowState& state)
    : p_(parts), view_(*parts.view), clock_(*parts.clock), s_(state) {}

ShowEngine::HandlerScope::~HandlerScope() {
  // Only the outermost scope runs the queue, and not while RunQueued is already draining it; that
  // running loop picks up anything added.
  if (--e_.depth_ == 0 && !e_.unwinding_) e_.RunQueued();
}

void ShowEngine::RunWhenUnwound(std::function<void()> action) {
  // Once a stop is asked for or done, new work is dropped. With no handler on the stack the work
  // runs at once.
  if (stopRequested_ || stopDone_) return;
  queued_.push_back(std::move(action));
  if (depth_ == 0 && !unwinding_) RunQueued();
}

void ShowEngine::RunQueued() {
  // unwinding_ stops nested StoptheShow, RunWhenUnwound and scope exits from entering this loop
  // again; whatever they queue is taken by the loop itself.
  unwinding_ = true;
  while (!stopDone_) {
    // A stop asked for before or during any action beats the rest of the queue. The queue is
    // discarded and RunStop sets stopDone_, which ends the loop.
    if (stopRequested_) {
      queued_.clear();
      RunStop();
      break;
    }
    if (queued_.empty()) break;
    auto action = std::move(queued_.front());
    queued_.pop_front();
    // Each action counts as a handler, so a stop or jump it triggers is queued behind it rather
    // than run beneath it.
    ++depth_;
    action();
    --depth_;
  }
  unwinding_ = false;
}

bool ShowEngine::StopIfQuitting() {
  if (!Quitting) return false;
  StoptheShow();
  return true;
}

void ShowEngine::SetPhotoOnScreen(const PhotoOnScreen& photo) {
  s_.CurrentImagePath = photo.CurrentImagePath;
  s_.ShownImageIndex = photo.ShownImageIndex;
  s_.CaptionPathPart = photo.CaptionPathPart;
  s_.CaptionFolderPart = photo.CaptionFolderPart;
}

void ShowEngine::StoptheShow() {
  // Inside a handler, the flag alone is enough: RunQueued sees it when the outermost scope closes.
  stopRequested_ = true;
  if (depth_ == 0 && !unwinding_) RunQueued();
}

// ---- start-up ---------------------------------------------------------------------

void ShowEngine::StartShow() {
  // This makes start-up a handler, so a stop asked for during its yields waits until StartShow
  // returns.
  HandlerScope scope(*this);
  // Nothing has been shown and nothing loaded: the stop only hands over.
  if (StopIfQuitting()) return;
  // StartingUp stays set on any early return below; only a completed start-up clears it.
  s_.StartingUp = true;
  Initialize();
  if (StopIfQuitting()) return;

  view_.MakeTopmost();
  view_.PrepScreen(s_.mon, PlaceOverlays(s_.mon, s_.settings.MultiMonitors, s_.settings.CaptionPosition));
  if (StopIfQuitting()) return;

  FadePanelToBlack();
  if (StopIfQuitting()) return;

  view_.SetBootStatus("Loading Image Lists ... ");
  view_.ShowStatusPanel(true);
  p_.pool->LoadImageLists();
  if (StopIfQuitting()) return;
  // Set only once the lists loaded without a quit. RunStop saves the remaining list only then.
  poolLoaded_ = true;
  SetPhotoOnScreen(p_.pool->PhotoRecord());

  // A show started at night fades to the night screen before the first frame is prepared.
  if (NightModeShouldBeOn()) FadeToNight();
  view_.SetBootStatus("Loading first image ... ");
  if (StopIfQuitting()) return;

  PrepNextFrame();
  if (StopIfQuitting()) return;

  s_.StartingUp = false;
  ShowLog("Starting MainTimer (screensaver) timer ... ");
  // The main timer runs only after a full start-up; Initialize switched it off.
  p_.MainTimer->SetEnabled(true);
  // Until a first frame is ready the panel stays, as while it is composed.
  if (!s_.settings.ShowStatus && s_.NextFrameReady) view_.ShowStatusPanel(false);
  StopIfQuitting();
}

void ShowEngine::Initialize() {
  TheDebugLog().CloseDebugLog();
  TheDebugLog().Logging = false;

  // The install path is read from the registry only while it is still empty, with the program
  // folder as fallback.
  if (InstallPath.empty()) InstallPath = GetRegString("installDir", p_.programFolder);
  // A missing install folder is reported, but start-up goes on.
  if (!FileExists(InstallPath)) view_.CriticalMessage("Cannot find the install path: \n" + InstallPath);

  // The frame slots alternate between 0 and 1. A BackIndex of -1 means no earlier screen has been
  // stepped back to.
  s_.FrameSlot = 0;
  s_.NextFrameSlot = 1;
  s_.BackIndex = -1;
  s_.LoadingImage = false;
  s_.PrevCanvasMax = 3;
  s_.PrevCanvasTop = 0;
  prevCanvas_ = {};
  savedScreens_ = 0;

  view_.HidePointer();

  s_.CurrentMonitor = 1;
  s_.NextScreen = 0;
  s_.NextMonitor = 1;
  p_.pool->ResetForShow();

  // The show's own defaults, before the settings are taken.
  ShowDefaultPrefs(s_.settings);
  s_.StackInProgress = false;
  s_.FourUpInProgress = false;
  s_.SoundLoaded = {};
  s_.CurrentMusicPlayer = 1;
  s_.OtherMusicPlayer = 2;
  s_.NightModeOn = false;
  s_.NightModeOverride = false;
  s_.NightModeChanging = false;
  s_.MonitorIsOn = true;
  s_.xFadeStepSleep = 25;

  // The first change is due at once; FadePanelToBlack later moves it 2000 ms ahead.
  s_.NextChangeTime = clock_.NowMs();
  ReadPerfSettings();
  // Form values are read after the defaults above, so they override them. The watchdog interval
  // below depends on the image interval read here.
  p_.intake->ReadPrefsFromConfigForm(s_);
  p_.LongProcessTimer->SetInterval(WatchdogInterval(s_.settings.ImageInterval));

  ShowLog("Initialization ... ");
  p_.composer->ResetForShow();

  // With no device source the list is empty, and with no primary-screen source 640×480 is assumed.
  const std::vector<DisplayDevice> devices = p_.displayDevices ? p_.displayDevices() : std::vector<DisplayDevice>{};
  const ScreenRect primary = p_.primaryScreen ? p_.primaryScreen() : ScreenRect{0, 0, 640, 480};
  s_.mon = GetScreenSize(devices, s_.settings.MultiMonitors, s_.settings.UseMinHeight, primary);

  s_.NextFrameReady = true;
  // The two folders differ, so the first music choice sees a folder change and picks a track.
  s_.LastPhotoFolder = "yy";
  s_.PhotoFolder = "xx";
  s_.JumpPending = false;
  s_.Jumping = false;
  s_.ScrollStep = 2;
  s_.ScrollInterval = 50;
  s_.CrossfadeRunning = false;
  s_.Paused = false;
  failedCompositions_ = 0;
  composedThisPass_ = false;
  passWaiting_ = false;

  p_.MainTimer->SetEnabled(false);
  p_.ScrollTimer->SetEnabled(false);

  for (int slot = 0; slot < 2; ++slot) {
    s_.SlotIsAPano[slot] = false;
    s_.SlotHPano[slot] = false;
    s_.SlotScrStep[slot] = 1;
    s_.SlotNumSteps[slot] = 0;
  }

  s_.rng.Seed(clock_.Seed());

  const CursorPoint pos = view_.CursorPos();
  // CheckMouseMove quits once the pointer is more than 4 pixels from this point on either axis.
  s_.MouseStartX = static_cast<float>(pos.x);
  s_.MouseStartY = static_cast<float>(pos.y);

  if (Logging()) TheDebugLog().OpenMemlog();
  // RunStop writes the performance settings only after this point has been reached.
  initialized_ = true;
}

void ShowEngine::FadePanelToBlack() {
  view_.HideCaptions();
  view_.SetBootStatus("Fade Panel To Black");
  ShowLog("FadePanelToBlack ...");

  // The desktop with the splash goes on screen first; the start panel is
  // made while it shows.
  view_.SetFadeFromVisible(false);
  // The desktop with the splash stamped on it becomes the picture the opening crossfade starts
  // from.
  view_.GrabDesktopIntoFadeFrom();
  view_.StampOnFadeFrom(StampPicture::Splash, 0);
  view_.SetFadeFromVisible(true);
  view_.ShowWindow();
  // A black panel with the splash and the F1 hint stamped on it. An empty Dib means it could not
  // be made, and the fade is skipped.
  Dib startPanel = view_.StampedBlackDib({{StampPicture::Splash, 0}, {StampPicture::PressF1, 2}});

  if (startPanel) {
    NewCrossfade(startPanel, 0, 0, s_.mon.ShowWidth, s_.mon.ShowHeight, 0, 0, 0, 1.0f, CrossfadeKind::StartPanel);
  } else {
    ShowLog("error making toDIB in Fade Panel To Black");
  }
  // The first photo change is held for at least 2000 ms after the opening fade.
  if (!Quitting) s_.NextChangeTime = clock_.NowMs() + 2000;
}

// ---- the orderly stop ---------------------------------------------------------------

void ShowEngine::RunStop() {
  // Set first, so the RunQueued loop ends and later handlers and requests are ignored; the stop
  // runs only once.
  stopDone_ = true;
  TheDebugLog().CloseMemLog();
  view_.HideWindow();
  view_.ClearPhoto();
  s_.CanvasDIB.reset();
  p_.ScrollTimer->SetEnabled(false);
  p_.MainTimer->SetEnabled(false);
  p_.LongProcessTimer->SetEnabled(false);
  if (initialized_) WritePerfSettings();
  // Lists that were never loaded (a stop during the opening fade or the list
  // loading) must not replace the pass the last show saved.
  if (poolLoaded_) p_.pool->SaveRemainingList();
  TheDebugLog().CloseDebugLog();
  p_.pool->StopDownload();
  if (p_.sound) p_.sound->StopSound();
  if (p_.audio) {
    // Only channels 0 to 2 that were marked loaded are stopped.
    for (std::int16_t k = 0; k < 3; ++k)
      if (s_.SoundLoaded[static_cast<std::size_t>(k)]) StopSoundChannel(*p_.audio, k);
  }
  // The monitor is turned back on if night mode turned it off.
  if (!s_.MonitorIsOn || monitorSwitchedOff_) TurnMonitorOn();
  p_.host->EnableStopShowTimer();
}

}  // namespace glim
