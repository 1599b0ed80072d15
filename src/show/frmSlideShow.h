#pragma once
// The show window: a frameless, topmost window over the show area that takes
// the keyboard and the pointer while the show runs. It draws what the engine
// gives it: Backdrop, thePhoto, the crossfade picture FadeFrom and the
// earlier screens in one surface, and the overlays (status panel, signs,
// caption boxes, download bar, key help, debug window) as child controls.
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "composition/Stamps.h"
#include "imagelists/WebCache.h"
#include "platform/Timer.h"
#include "scanning/ScanWindowParts.h"
#include "services/DebugLog.h"
#include "show/Captions.h"
#include "show/Overlays.h"
#include "show/ShowEngine.h"

namespace glim {

class ShowSurface;

// A timer of the window as the show's decisions see it.
class TimerPort : public ShowTimer {
 public:
  explicit TimerPort(Timer& t) : t_(t) {}
  void SetEnabled(bool on) override { t_.SetEnabled(on); }
  bool Enabled() const override { return t_.Enabled(); }
  void SetInterval(int ms) override { t_.SetInterval(ms); }
  int Interval() const override { return t_.Interval(); }

 private:
  Timer& t_;
};

class frmSlideShow : public QWidget,
                     public ShowView,
                     public CaptionBoxView,
                     public DebugLogSink,
                     public DownloadProgressView,
                     public ScanWindowCaller {
  Q_OBJECT
 public:
  // The parts of the show that live in other modules, made for this window
  // and its state.
  struct Modules {
    std::unique_ptr<FrameComposer> composer;
    std::unique_ptr<ShowPool> pool;
    std::unique_ptr<SettingsIntake> intake;
    std::unique_ptr<CaptionWriter> captions;  // optional
    std::unique_ptr<ShowSound> sound;         // optional
    AudioEngine* audio = nullptr;             // optional
    std::unique_ptr<ShowClock> clock;         // optional: the machine's clocks
  };
  using ModuleFactory = std::function<Modules(ShowState&, frmSlideShow&)>;

  frmSlideShow(ShowHost& host, const ModuleFactory& makeModules, QWidget* parent = nullptr);
  ~frmSlideShow() override;

  void StartShow() { engine_->StartShow(); }
  ShowEngine& Engine() { return *engine_; }
  ShowState& State() { return state_; }

  // ---- DownloadProgressView: the download bar of the image download
  void ShowDLPicture(DLPicture which, bool visible) override;
  void SetDLProgressWidth(float fraction) override;

  // ---- ShowView
  void SetBootStatus(const std::string& text) override;
  void SetBootStatus2(const std::string& text) override;
  void MakeTopmost() override;
  void PrepScreen(const MonitorInfo& mon, const OverlayPlacement& placement) override;
  void ShowWindow() override;
  void HideWindow() override;
  void HidePointer() override;
  CursorPoint CursorPos() override;
  bool IsKeyDown(int keyCode) override { return keysDown_.count(keyCode) > 0; }
  void CriticalMessage(const std::string& text) override;
  void ShowStatusPanel(bool visible) override;
  void ClearFadeFrom() override;
  void SetFadeFromVisible(bool visible) override;
  void StampOnFadeFrom(StampPicture picture, int location) override;
  Dib FadeFromToDib() override;
  Dib StampedBlackDib(const std::vector<std::pair<StampPicture, int>>& stamps) override;
  bool GrabDesktopIntoFadeFrom() override;
  ScreenPicturePtr CaptureShowArea() override;
  void StartFadeFromScreen() override;
  void HideEarlierScreens() override;
  void ClearPhoto() override;
  bool LoadFadeTo(FIBITMAP* dib, int x, int y, int w, int h) override;
  void ClearFadeTo() override;
  void BlendStep(int alpha, int left, int top) override;
  void FinishCrossfade(FIBITMAP* dib, int photoX, int photoY) override;
  void ShowEarlierScreen(const ScreenPicture& picture) override;
  void SetPhotoVisible(bool visible) override;
  CursorPoint PhotoPos() override;
  void MovePhoto(int x, int y) override;
  void SetSignVisible(SignKind kind, int monitor, bool visible) override;
  bool CommandsBoxVisible() override { return picCommands->isVisible(); }
  void SetCommandsBoxVisible(bool visible) override;
  bool DebugWindowVisible() override { return picDeBug->isVisible(); }
  void SetDebugWindowVisible(bool visible) override;
  void HideCaptions() override;
  bool MonitorPowerOff() override;
  void MonitorPowerOn() override;

  // ---- CaptionBoxView: the two caption boxes
  CaptionLabelSizes WriteCaptionBox(int box, const CaptionTexts& texts, const CaptionStyle& style) override;
  int WrappedDescriptionHeight(int box, int width) override;
  void PlaceCaptionBox(int box, const CaptionBoxLayout& layout) override;
  void HideCaptionBox(int box) override;
  // ---- ScanWindowCaller: the show stays enabled under a scan window, so
  // that its exits reach it; the engine holds the other commands back.
  void ScanWindowOpen(const QWidget* scanWindow, bool open) override;

  // ---- DebugLogSink
  void AppendDebugLine(const std::string& line) override;
  void ReportDebugLogError(const std::string& message) override;

  // The pictures the window holds (on screen, for a crossfade, or kept for
  // the next one), each counted once however many hold it, and how many it
  // has made since it opened: for tests.
  struct ScreenPictures {
    int pictures = 0;
    qsizetype bytes = 0;
    int made = 0;
  };
  ScreenPictures HeldPictures() const;

  // The widget area of a rectangle of the show window in device pixels, as
  // the monitor table measures them: controls placed from the table use it.
  QRect WidgetRect(const ScreenRect& r) const;
  // Device pixels per widget pixel over the show area: the screen's scale.
  static qreal ShowAreaScale(const MonitorInfo& mon);

  // The keyboard's virtual key code of a Qt key event (0 for keys without one).
  static int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

  // ---- controls
  QFrame* picBootStatus = nullptr;
  QLabel* lblBootStatus = nullptr;
  QLabel* lblBootStatus2 = nullptr;
  std::array<QLabel*, 5> picPaused{};
  std::array<QLabel*, 5> picJumpingForward{};
  std::array<QLabel*, 5> picJumpingBack{};
  std::array<QFrame*, 2> CaptionBox{};
  std::array<QLabel*, 2> lblTopCaption{};
  std::array<QLabel*, 2> lblCaption{};
  std::array<QLabel*, 2> lblDescription{};
  QLabel* picDLProgressBar = nullptr;
  QLabel* picDLStart = nullptr;
  QLabel* picDLProgress = nullptr;
  QFrame* picCommands = nullptr;
  QLabel* Label1 = nullptr;
  // The key-help rows: the key (lblCommands1) and what it does
  // (lblCommands2) of each row stand on one line of one grid.
  std::array<QLabel*, std::size(kKeyHelpRows)> lblCommands1{};
  std::array<QLabel*, std::size(kKeyHelpRows)> lblCommands2{};
  QFrame* picDeBug = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblCloseDebugWindow = nullptr;
  QListWidget* lstDebug = nullptr;
  Timer MainTimer;
  Timer LongProcessTimer;
  Timer ScrollTimer;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // Sizes the key-help box to its rows (never below its designed size) and
  // keeps it inside the window.
  void LayoutCommandsBox();
  void GrabInput();
  QRect ShowRect() const;
  QImage RenderShowArea();
  QImage Picture(StampPicture picture) const;
  StampScreens StampScreensOfShow() const;
  // Full-screen pictures are reused, not made afresh: a new one costs its
  // whole size in page faults, at every frame. TakePicture gives a w x h
  // RGB32 picture of its own (contents left as they were), KeepPicture takes
  // one back, Recycle puts `next` in `slot` and keeps what was there.
  QImage TakePicture(int w, int h);
  void KeepPicture(QImage&& picture);
  void Recycle(QImage& slot, QImage&& next);
  // Where a control of `size` goes so that its centre stays where the
  // placement in device pixels puts it.
  QPoint WidgetPosKeepingCentre(const OverlayPoint& p, const QSize& size) const;

  ShowHost& host_;
  ShowState state_;
  Modules modules_;
  SystemClock systemClock_;
  TimerPort mainPort_{MainTimer}, longPort_{LongProcessTimer}, scrollPort_{ScrollTimer};
  std::vector<QImage> spares_;  // outlives the engine's saved screens, which return here
  int picturesMade_ = 0;
  std::unique_ptr<ShowEngine> engine_;

  ShowSurface* surface_ = nullptr;
  QLabel* commandsBackground_ = nullptr;
  qreal dpr_ = 1;
  QImage fadeTo_;
  FIBITMAP* fadeToSource_ = nullptr;  // the bitmap FadeTo was copied from
  bool fadeToWhole_ = false;          // ... and it holds the whole of it
  std::set<int> keysDown_;
  std::set<const QWidget*> scanWindowsOpen_;
  bool pointerHidden_ = false;
  bool inputGrabbed_ = false;
};

}  // namespace glim
