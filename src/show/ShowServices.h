#pragma once
// What the show engine needs from the world around it: the show window that
// draws (ShowView), a clock, timers, the frame composer, the image pool, the
// settings intake and the host that takes over after the stop. The window
// and the real modules implement them; the tests use fakes.
#include <FreeImage.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/FreeImageSupport.h"
#include "services/Events.h"
#include "show/MonitorInfo.h"
#include "show/Overlays.h"

namespace glim {

struct ShowState;

// A saved copy of the show area as it looked (an earlier screen).
class ScreenPicture {
 public:
  virtual ~ScreenPicture() = default;
};
using ScreenPicturePtr = std::shared_ptr<const ScreenPicture>;

enum class StampPicture { Splash, PressF1, Zzzz };
enum class SignKind { Paused, JumpingForward, JumpingBack };

struct CursorPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The show window as the engine drives it. Pictures: Backdrop (under
// everything, the last blended screen), thePhoto (the frame on screen),
// FadeFrom (the crossfade's picture of the screen), FadeTo (the new frame's
// visible part), the earlier screens, and the overlays.
class ShowView : public StatusPanel {
 public:
  // ---- the window
  virtual void MakeTopmost() = 0;
  // Places the window over the show area and lays out the overlays; the
  // status panel, signs, crossfade pictures and download bar end hidden.
  virtual void PrepScreen(const MonitorInfo& mon, const OverlayPlacement& placement) = 0;
  virtual void ShowWindow() = 0;  // visible, taking keyboard and pointer
  virtual void HideWindow() = 0;
  virtual void HidePointer() = 0;
  virtual CursorPoint CursorPos() = 0;
  virtual bool IsKeyDown(int keyCode) = 0;
  virtual void CriticalMessage(const std::string& text) = 0;

  // ---- status panel (texts through StatusPanel)
  virtual void ShowStatusPanel(bool visible) = 0;

  // ---- FadeFrom as a drawing surface (start panel, night picture)
  virtual void ClearFadeFrom() = 0;  // black
  virtual void SetFadeFromVisible(bool visible) = 0;
  virtual void StampOnFadeFrom(StampPicture picture, int location) = 0;
  // FadeFrom's picture as a new bitmap; null when it cannot be made.
  virtual Dib FadeFromToDib() = 0;
  // A black picture of the show area with the pictures stamped on it, in
  // order, as a new bitmap (FadeFrom is left alone); null when it cannot be
  // made.
  virtual Dib StampedBlackDib(const std::vector<std::pair<StampPicture, int>>& stamps) = 0;
  // Copies the show area of the desktop into FadeFrom (GrabMonitorArea 0).
  virtual bool GrabDesktopIntoFadeFrom() = 0;

  // ---- crossfade
  // A copy of the show area as it looks now (GetScreenCapture).
  virtual ScreenPicturePtr CaptureShowArea() = 0;
  // FadeFrom := a copy of the show area, shown; thePhoto hidden.
  virtual void StartFadeFromScreen() = 0;
  virtual void HideEarlierScreens() = 0;
  virtual void ClearPhoto() = 0;
  // FadeTo := the part (x, y, w, h) of `dib`; false when it cannot be copied
  // (FadeTo is then black).
  virtual bool LoadFadeTo(FIBITMAP* dib, int x, int y, int w, int h) = 0;
  virtual void ClearFadeTo() = 0;
  // One step: FadeTo blended with `alpha` over FadeFrom at (left, top), shown.
  virtual void BlendStep(int alpha, int left, int top) = 0;
  // Backdrop := FadeFrom's blended picture; FadeFrom hidden and cleared;
  // thePhoto := the whole of `dib` at (photoX, photoY), shown.
  virtual void FinishCrossfade(FIBITMAP* dib, int photoX, int photoY) = 0;

  // ---- earlier screens and the photo
  virtual void ShowEarlierScreen(const ScreenPicture& picture) = 0;
  virtual void SetPhotoVisible(bool visible) = 0;
  virtual CursorPoint PhotoPos() = 0;
  virtual void MovePhoto(int x, int y) = 0;

  // ---- overlays
  virtual void SetSignVisible(SignKind kind, int monitor, bool visible) = 0;
  virtual bool CommandsBoxVisible() = 0;
  virtual void SetCommandsBoxVisible(bool visible) = 0;
  virtual bool DebugWindowVisible() = 0;
  virtual void SetDebugWindowVisible(bool visible) = 0;
  virtual void HideCaptions() = 0;

  // ---- monitor power; Off is true when it switched the monitors off
  virtual bool MonitorPowerOff() = 0;
  virtual void MonitorPowerOn() = 0;
};

// Time. Photo changes count on the monotonic clock; only the night range
// reads the wall clock.
class ShowClock {
 public:
  virtual ~ShowClock() = default;
  virtual std::int64_t NowMs() = 0;           // monotonic milliseconds
  virtual double SecondsSinceMidnight() = 0;  // local wall clock
  virtual void Sleep(std::int32_t ms) = 0;
  virtual std::uint32_t Seed() = 0;  // for the random generator
};

// The machine's clocks.
class SystemClock : public ShowClock {
 public:
  std::int64_t NowMs() override;
  double SecondsSinceMidnight() override;
  void Sleep(std::int32_t ms) override;
  std::uint32_t Seed() override;
};

// A timer of the show window (interval 0: no ticks).
class ShowTimer {
 public:
  virtual ~ShowTimer() = default;
  virtual void SetEnabled(bool on) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetInterval(int ms) = 0;
  virtual int Interval() const = 0;
};

// The frame composition. AssembleCanvas composes the next frame into the
// show state's hand-over fields (CanvasDIB, CanvasW, CanvasH, NextFrameReady,
// NextMonitor, NextScreen, DimensionsText of NextFrameSlot, StackInProgress,
// FourUpInProgress, LoadingImage); on failure it leaves NextFrameReady false
// and the failed entry at the head of the show queue. It may yield.
class FrameComposer {
 public:
  virtual ~FrameComposer() = default;
  // The composition's start values of a show (orientation, mask counter, ...).
  virtual void ResetForShow() = 0;
  virtual void AssembleCanvas(std::int16_t Layout) = 0;
};

// The photo on screen: its queue entry, its image id and the two halves of
// its caption entry.
struct PhotoOnScreen {
  std::string CurrentImagePath;
  std::int32_t ShownImageIndex = 0;
  std::string CaptionPathPart;
  std::string CaptionFolderPart;
};

// The image pool and the show queue.
class ShowPool {
 public:
  virtual ~ShowPool() = default;
  // Empty lists, rescan skips, the resumed flag and the remaining-list paths
  // of a new show.
  virtual void ResetForShow() = 0;
  // Builds the pool or resumes it from the remaining-list files; may yield.
  virtual void LoadImageLists() = 0;
  // The photo on screen as the pool knows it (a resumed pass restores it).
  virtual PhotoOnScreen PhotoRecord() = 0;
  // Writes remain.lst, remain-t.lst and remain-d.lst from the show's lists.
  virtual void SaveRemainingList() = 0;
  // The queue's first photo goes on screen and leaves the queue with its
  // caption; false (and nothing changes) when the queue is empty.
  virtual bool TakeQueueHeadOnScreen(PhotoOnScreen& photo) = 0;
  // A failed composition: the queue's first entry and its caption go.
  virtual void DropQueueHead() = 0;
  // Nothing is left of the current pass: the pool and the queue are empty,
  // and the next choice begins a new pass.
  virtual bool PassUsedUp() = 0;
  // The built-in logo goes to the head of the queue.
  virtual void QueueLogoFirst() = 0;
  // Closes and deletes the file of a download in progress; clears the flag.
  virtual void StopDownload() = 0;
};

// Takes the settings of the dialog into the show's working values (and opens
// the debug log when debug logging is on).
class SettingsIntake {
 public:
  virtual ~SettingsIntake() = default;
  virtual void ReadPrefsFromConfigForm(ShowState& show) = 0;
};

// Who started the show: its StopShowTimer takes over after the stop (shows
// the pointer, unloads the show window, returns to the dialog or ends).
class ShowHost {
 public:
  virtual ~ShowHost() = default;
  virtual void EnableStopShowTimer() = 0;
};

}  // namespace glim
