#pragma once
// The show engine: start-up, the photo cycle, crossfades, earlier screens,
// keyboard and mouse commands, night mode and the orderly stop, as a state
// machine over ShowState. It runs on the user-interface thread and yields to
// the event loop (DoEvents) inside crossfades, list loading and composition,
// so its entry points (the handlers below) can run nested inside one
// another. Two rules keep that safe:
//  - every caller of a yield tests Quitting afterwards and leaves;
//  - work that must not run nested (the orderly stop, a jump's photo change,
//    the night switch) is queued and runs once the outermost handler has
//    returned, never underneath a running crossfade or composition.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "services/AudioEngine.h"
#include "services/Events.h"
#include "show/ShowServices.h"
#include "show/ShowState.h"

namespace glim {

// Key codes of the show's commands (the keyboard's virtual key codes).
namespace vk {
inline constexpr int Back = 8;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int C = 67;
inline constexpr int D = 68;
inline constexpr int M = 77;
inline constexpr int N = 78;
inline constexpr int Numpad4 = 100;
inline constexpr int Numpad6 = 102;
inline constexpr int F1 = 112;
inline constexpr int Resolve = 255;  // resolved from the arrow keys' states
}  // namespace vk

// Optional parts of the show that live elsewhere: captions, sound and music.
class CaptionWriter {
 public:
  virtual ~CaptionWriter() = default;
  virtual void UpdateCaption() = 0;
};
class ShowSound {
 public:
  virtual ~ShowSound() = default;
  virtual void PlayAudio(std::int16_t channel) = 0;
  virtual void PlayBackgroundMusic() = 0;
  // The orderly stop, before it releases the channels: the sound's own
  // work ends (or is waited for) and its fades stop.
  virtual void StopSound() {}
};

struct ShowParts {
  ShowView* view = nullptr;
  ShowClock* clock = nullptr;
  ShowTimer* MainTimer = nullptr;
  ShowTimer* LongProcessTimer = nullptr;
  ShowTimer* ScrollTimer = nullptr;
  FrameComposer* composer = nullptr;
  ShowPool* pool = nullptr;
  SettingsIntake* intake = nullptr;
  ShowHost* host = nullptr;
  AudioEngine* audio = nullptr;       // optional
  CaptionWriter* captions = nullptr;  // optional
  ShowSound* sound = nullptr;         // optional
  // The program's own folder: the install folder when the registry names none.
  std::string programFolder;
  // The devices of the desktop and the platform's primary screen, measured
  // at every show start.
  std::function<std::vector<DisplayDevice>()> displayDevices;
  std::function<ScreenRect()> primaryScreen;
};

// Consecutive failed compositions after which the built-in logo is queued.
inline constexpr int kMaxFailedCompositions = 20;

// What a crossfade brings onto the screen.
enum class CrossfadeKind {
  StartPanel,  // the opening fade
  Photo,       // a photo change
  Night,       // the night picture, then black
};

class ShowEngine {
 public:
  ShowEngine(const ShowParts& parts, ShowState& state);
  ShowEngine(const ShowEngine&) = delete;
  ShowEngine& operator=(const ShowEngine&) = delete;

  ShowState& State() { return s_; }
  const ShowState& State() const { return s_; }

  // ---- entry points (handlers of the show window and its timers)
  void StartShow();
  void MainTimer_Timer();
  void LongProcessTimer_Timer();
  void ScrollTimer_Timer();
  void Form_KeyDown(int keyCode);
  void Form_MouseMove();  // any pointer move over the show window
  void thePhoto_Click();
  void FadeFrom_Click();
  void Backdrop_Click();
  void Form_Click();
  void lblCloseDebugWindow_Click();

  // ---- the orderly stop: queued until the outermost handler has returned,
  // then run once.
  void StoptheShow();
  bool StopDone() const { return stopDone_; }

  // ---- earlier screens (for tests)
  int SavedScreens() const { return savedScreens_; }

  // Handlers currently on the stack (0 when idle), and whether a frame is
  // being composed.
  int HandlerDepth() const { return depth_; }
  bool Composing() const { return composing_; }

  // The procedures below are public so that the tests can drive them one by
  // one; the window calls only the entry points above.
  void Initialize();
  void FadePanelToBlack();
  void ChangePhotos();
  void PrepNextFrame();
  // Crossfades the screen to the part (nextX, nextY, nextW, nextH) of
  // nextDIB on screen WhatMonitor, then shows the whole of it at (photoX,
  // photoY) and frees it. Only a photo change takes the head of the show
  // queue, swaps the frame slots and clears the next slot's size text; the
  // night fades leave the music alone. False when the stop flag ended it
  // early.
  bool NewCrossfade(Dib& nextDIB, std::int32_t nextX, std::int32_t nextY, std::int32_t nextW, std::int32_t nextH,
                    std::int32_t photoX, std::int32_t photoY, std::int16_t WhatMonitor, float xFadeTime,
                    CrossfadeKind kind);
  void ReadPerfSettings();
  void WritePerfSettings();
  void SaveCurrentDesktopInPreviousStack();
  void ShowPrevCanvas(std::int16_t CanvasNumber);
  bool NightModeShouldBeOn();
  std::int16_t CurrentDayZone();
  void KeyTrap(int KeyCode);
  void ToggleCaptions();
  void JumpToNextPhoto();
  void FinishJump();
  void HoldPhoto();
  void MarkThisImage();
  void CheckMouseMove();
  void FadeToNight();
  void FadeFromNight();
  void ToggleNightScreen();
  void TurnMonitorOff();
  void TurnMonitorOn();
  void NewCheckAndSetupPanoScrolling(std::int32_t canW, std::int32_t canH, std::int16_t screen, bool& IsAPano,
                                     bool& HPano, std::int32_t& startOffsetX, std::int32_t& startOffsetY,
                                     std::int32_t& chopX, std::int32_t& chopY, std::int16_t& scrStep,
                                     std::int32_t& numSteps);
  void ScrollPano();
  void UpdateCaption();

 private:
  class HandlerScope {
   public:
    explicit HandlerScope(ShowEngine& e) : e_(e) { ++e_.depth_; }
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    ShowEngine& e_;
  };

  // After a yield: true (and the stop asked for) when the show is quitting.
  bool StopIfQuitting();
  // The photo on screen as the pool reports it.
  void SetPhotoOnScreen(const PhotoOnScreen& photo);
  void RunWhenUnwound(std::function<void()> action);
  void RunQueued();
  void RunStop();
  void ExitShow(bool clickExit, const char* waitLine, const char* leaveLine);
  void ShowBusyLoadingStatus();
  void HideSigns(SignKind kind);
  void ShowSigns(SignKind kind);
  void PlayAudio(std::int16_t channel);
  void PlayBackgroundMusic();
  void ShowTrappedAsyncKeys();

  ShowParts p_;
  ShowView& view_;
  ShowClock& clock_;
  ShowState& s_;

  std::array<ScreenPicturePtr, 4> prevCanvas_{};
  int savedScreens_ = 0;

  int depth_ = 0;
  bool unwinding_ = false;
  bool stopRequested_ = false;
  bool stopDone_ = false;
  bool initialized_ = false;
  bool poolLoaded_ = false;
  bool monitorSwitchedOff_ = false;
  bool composing_ = false;
  // Failed compositions since the last frame was composed.
  int failedCompositions_ = 0;
  // A frame was composed in the pool's current pass.
  bool composedThisPass_ = false;
  // Every picture of a pass failed: the next pass waits until nextPassTime_
  // (monotonic milliseconds), and a main tick then starts it.
  bool passWaiting_ = false;
  std::int64_t nextPassTime_ = 0;
  std::deque<std::function<void()>> queued_;
};

}  // namespace glim
