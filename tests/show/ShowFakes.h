/*
 * ShowRig hands every fake to a ShowEngine through ShowParts, together with one ShowState that
 * outlives each rebuilt engine. FakeComposer and FakeIntake write straight back into that state,
 * so the composer needs its state pointer before it is first asked to assemble. The engine's calls
 * only change the fakes' public fields (events, alphas, layouts, timer flags, queue), which a test
 * then reads. Time moves only through FakeClock::Sleep or direct writes to now, and the hooks
 * onBlend, onAssemble and onLoad let a test step in partway through an engine step.
 */
#pragma once
// Stand-ins for the show window, the clock, the timers, the composer, the
// pool, the settings intake and the host, so that the engine runs without a
// display. Every fake records what the engine asked of it.
#include <FreeImage.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/DebugLog.h"
#include "show/ShowEngine.h"

namespace glim::test {

// Allocates a 24-bit FreeImage bitmap of w by h and hands it to Dib; with no arguments it is 8 by
// 8.
inline Dib SmallDib(int w = 8, int h = 8) { return Dib(FreeImage_Allocate(w, h, 24)); }

// The id lets ShowEarlierScreen report which capture came back; CaptureShowArea numbers them 1, 2,
// 3 and on.
struct FakePicture : ScreenPicture {
  explicit FakePicture(int n) : id(n) {}
  int id;
};

class FakeView : public ShowView {
 public:
  // ---- what happened
  std::vector<std::string> events;
  std::vector<int> alphas;  // every blend step
  int captures = 0;
  int shownEarlierScreen = -1;  // id of the picture last shown
  bool windowVisible = false, statusVisible = false, fadeFromVisible = false, photoVisible = false;
  bool commandsVisible = false, debugVisible = false, monitorOn = true, pointerHidden = false;
  // The key is the SignKind cast to int paired with the monitor; SignShown treats a pair never set
  // as hidden.
  std::map<std::pair<int, int>, bool> signs;  // (kind, monitor) -> visible
  std::string status, status2;
  std::vector<std::string> messages;
  CursorPoint cursor{100, 100};
  CursorPoint photoPos{0, 0};
  std::set<int> keysDown;
  // When set, FadeFromToDib returns an empty Dib, and so does StampedBlackDib, since it ends by
  // calling FadeFromToDib.
  bool failFadeFromDib = false;
  // Called after every blend step with the step's number (0 to 64).
  std::function<void(int)> onBlend;

  bool SignShown(SignKind kind, int monitor) {
    auto it = signs.find({static_cast<int>(kind), monitor});
    return it != signs.end() && it->second;
  }
  // Counts exact matches only, e.g. events ShowWindow, HideWindow, ShowWindow give 2 for
  // "ShowWindow".
  int Count(const std::string& e) const {
    int n = 0;
    for (const auto& x : events) n += x == e;
    return n;
  }

  void SetBootStatus(const std::string& text) override { status = text; }
  void SetBootStatus2(const std::string& text) override { status2 = text; }
  void MakeTopmost() override {}
  void PrepScreen(const MonitorInfo&, const OverlayPlacement&) override { events.push_back("PrepScreen"); }
  void ShowWindow() override {
    windowVisible = true;
    events.push_back("ShowWindow");
  }
  void HideWindow() override {
    windowVisible = false;
    events.push_back("HideWindow");
  }
  void HidePointer() override { pointerHidden = true; }
  CursorPoint CursorPos() override { return cursor; }
  bool IsKeyDown(int keyCode) override { return keysDown.count(keyCode) > 0; }
  void CriticalMessage(const std::string& text) override { messages.push_back(text); }
  void ShowStatusPanel(bool visible) override { statusVisible = visible; }
  void ClearFadeFrom() override {}
  void SetFadeFromVisible(bool visible) override { fadeFromVisible = visible; }
  // Records the picture as its enum number, e.g. picture 2 at location 3 becomes "Stamp2@3".
  void StampOnFadeFrom(StampPicture p, int location) override {
    events.push_back("Stamp" + std::to_string(static_cast<int>(p)) + "@" + std::to_string(location));
  }
  Dib FadeFromToDib() override { return failFadeFromDib ? Dib() : SmallDib(); }
  // Logs "BlackPicture" first, then one Stamp event per pair in the given order, so both show up
  // in events in that order.
  Dib StampedBlackDib(const std::vector<std::pair<StampPicture, int>>& stamps) override {
    events.push_back("BlackPicture");
    for (const auto& [p, location] : stamps) StampOnFadeFrom(p, location);
    return FadeFromToDib();
  }
  bool GrabDesktopIntoFadeFrom() override {
    events.push_back("GrabDesktop");
    return true;
  }
  // The first capture gets id 1, the next 2; captures keeps the running count.
  ScreenPicturePtr CaptureShowArea() override { return std::make_shared<FakePicture>(++captures); }
  void StartFadeFromScreen() override {
    fadeFromVisible = true;
    photoVisible = false;
    events.push_back("StartFade");
  }
  // -1 is also the starting value, so after this the view reads as never having shown an earlier
  // screen.
  void HideEarlierScreens() override { shownEarlierScreen = -1; }
  void ClearPhoto() override {}
  bool LoadFadeTo(FIBITMAP*, int, int, int, int) override { return true; }
  void ClearFadeTo() override {}
  // The number passed to onBlend is this alpha's index in alphas, so it keeps counting until a
  // test clears alphas.
  void BlendStep(int alpha, int, int) override {
    alphas.push_back(alpha);
    if (onBlend) onBlend(static_cast<int>(alphas.size()) - 1);
  }
  void FinishCrossfade(FIBITMAP* dib, int x, int y) override {
    fadeFromVisible = false;
    // The photo counts as visible only for a non-null bitmap; its position is kept for PhotoPos
    // either way.
    photoVisible = dib != nullptr;
    photoPos = {x, y};
    events.push_back("FinishFade");
  }
  void ShowEarlierScreen(const ScreenPicture& picture) override {
    shownEarlierScreen = static_cast<const FakePicture&>(picture).id;
  }
  void SetPhotoVisible(bool visible) override { photoVisible = visible; }
  CursorPoint PhotoPos() override { return photoPos; }
  void MovePhoto(int x, int y) override { photoPos = {x, y}; }
  void SetSignVisible(SignKind kind, int monitor, bool visible) override {
    signs[{static_cast<int>(kind), monitor}] = visible;
  }
  bool CommandsBoxVisible() override { return commandsVisible; }
  void SetCommandsBoxVisible(bool visible) override { commandsVisible = visible; }
  bool DebugWindowVisible() override { return debugVisible; }
  void SetDebugWindowVisible(bool visible) override { debugVisible = visible; }
  void HideCaptions() override {}
  // Always succeeds here, so the engine's power-off path is always the one taken.
  bool MonitorPowerOff() override {
    monitorOn = false;
    return true;
  }
  void MonitorPowerOn() override { monitorOn = true; }
};

// Sleeping moves the clock on; nothing else does unless a test says so.
class FakeClock : public ShowClock {
 public:
  // Starts at 1,000,000 ms; secondsSinceMidnight starts at noon, 43200.
  std::int64_t now = 1'000'000;
  double secondsSinceMidnight = 12 * 3600;
  std::int64_t drawCostMs = 0;  // added with every sleep: the time a step draws
  std::int64_t NowMs() override { return now; }
  double SecondsSinceMidnight() override { return secondsSinceMidnight; }
  // E.g. with drawCostMs 5, Sleep(20) moves now from 1,000,000 to 1,000,025.
  void Sleep(std::int32_t ms) override { now += ms + drawCostMs; }
  // A fixed seed, so random draws repeat from run to run.
  std::uint32_t Seed() override { return 7; }
};

class FakeTimer : public ShowTimer {
 public:
  // Only holds the engine's settings; nothing ever fires it, so tests call the engine's timer
  // handlers themselves.
  bool enabled = false;
  int interval = 0;
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  void SetInterval(int ms) override { interval = ms; }
  int Interval() const override { return interval; }
};

class FakeComposer : public FrameComposer {
 public:
  // Dereferenced in AssembleCanvas without a check; Rebuild sets it after building the engine.
  ShowState* state = nullptr;
  std::vector<int> layouts;
  // Taken with the GCC/Clang frame-address builtin, so the stack depth of different calls can be
  // compared.
  std::vector<const void*> frames;     // stack address of every call
  int failuresLeft = 0;                // the next so many calls fail
  std::vector<std::uint32_t> colours;  // 0xRRGGBB of the frames, in turn
  std::function<void(int call)> onAssemble;

  void ResetForShow() override {}
  // onAssemble runs before the failure check and so sees failing calls too; a failing call leaves
  // CanvasDIB, the sizes and NextFrameReady as they were.
  void AssembleCanvas(std::int16_t Layout) override {
    layouts.push_back(Layout);
    frames.push_back(__builtin_frame_address(0));
    if (onAssemble) onAssemble(static_cast<int>(layouts.size()) - 1);
    if (failuresLeft > 0) {
      --failuresLeft;
      return;
    }
    ShowState& s = *state;
    const ScreenRect screen = s.mon.Screen(s.NextScreen);
    s.CanvasDIB = SmallDib(screen.width, screen.height);
    if (!colours.empty()) {
      // Colours cycle by call: with two colours, calls 0, 1, 2 get colours 0, 1, 0.
      const std::uint32_t c = colours[(layouts.size() - 1) % colours.size()];
      // RGBQUAD's order is blue, green, red, so the low byte of 0xRRGGBB goes first.
      RGBQUAD q{static_cast<BYTE>(c & 255), static_cast<BYTE>((c >> 8) & 255), static_cast<BYTE>((c >> 16) & 255), 0};
      FreeImage_FillBackground(s.CanvasDIB.get(), &q);
    }
    s.CanvasW = screen.width;
    s.CanvasH = screen.height;
    // Always "640 x 480", whatever the canvas size.
    s.DimensionsText[static_cast<std::size_t>(s.NextFrameSlot)] = "640 x 480";
    s.NextFrameReady = true;
  }
};

class FakePool : public ShowPool {
 public:
  // Every add, insert and remove touches both lists, so index i of one matches index i of the
  // other.
  StringList queue, captions;  // captions as "path|folder"
  PhotoOnScreen restored;      // what a resumed pass restores
  int loads = 0, saves = 0, downloadStops = 0;
  std::function<void()> onLoad;
  // Entries put into the queue by every load.
  int entriesPerLoad = 50;

  void ResetForShow() override {}
  void LoadImageLists() override {
    ++loads;
    // Each load appends p0 to p49 with item data 0 to 49 after anything already queued; onLoad
    // runs afterwards, so it can overwrite these entries.
    for (int i = 0; i < entriesPerLoad; ++i) {
      queue.AddItem("/photos/p" + std::to_string(i) + ".jpg", i);
      captions.AddItem("/photos/p" + std::to_string(i) + ".jpg|photos", i);
    }
    if (onLoad) onLoad();
  }
  PhotoOnScreen PhotoRecord() override { return restored; }
  void SaveRemainingList() override { ++saves; }
  // On an empty queue it returns false and leaves photo untouched. The caption splits at the first
  // '|', e.g. "/photos/p3.jpg|photos" gives path "/photos/p3.jpg" and folder "photos".
  bool TakeQueueHeadOnScreen(PhotoOnScreen& photo) override {
    if (queue.empty()) return false;
    photo.CurrentImagePath = queue.List(0);
    photo.ShownImageIndex = queue.ItemData(0);
    const std::string caption = captions.List(0);
    photo.CaptionPathPart = caption.substr(0, caption.find('|'));
    photo.CaptionFolderPart = caption.substr(caption.find('|') + 1);
    DropQueueHead();
    return true;
  }
  void DropQueueHead() override {
    if (!queue.empty()) queue.RemoveItem(0);
    if (!captions.empty()) captions.RemoveItem(0);
  }
  // The queue stands for the pool as well.
  bool PassUsedUp() override { return queue.empty(); }
  void QueueLogoFirst() override {
    // Goes in at index 0 of both lists; its caption " | " splits into a one-space path and a
    // one-space folder.
    queue.InsertItem(0, "INTERNAL:0", 0);
    captions.InsertItem(0, " | ", 0);
  }
  void StopDownload() override { ++downloadStops; }
};

class FakeIntake : public SettingsIntake {
 public:
  ShowSettings settings;  // what the dialog holds
  bool logging = false;
  void ReadPrefsFromConfigForm(ShowState& show) override {
    // The step time already in the show's settings is kept through the copy, so the dialog's
    // settings can't change it.
    const float stepTime = show.settings.xFadeStepTime;
    show.settings = settings;
    show.settings.xFadeStepTime = stepTime;
    if (logging) TheDebugLog().OpenDebugLog();
  }
};

class FakeHost : public ShowHost {
 public:
  int handOvers = 0;
  // Only counts the hand-overs; no timer is started.
  void EnableStopShowTimer() override { ++handOvers; }
};

// The engine with every part faked, on a desktop of one 1920 x 1080 monitor.
struct ShowRig {
  FakeView view;
  FakeClock clock;
  FakeTimer mainTimer, longTimer, scrollTimer;
  FakeComposer composer;
  FakePool pool;
  FakeIntake intake;
  FakeHost host;
  std::vector<DisplayDevice> devices{{0, 0, 1920, 1080, true, true}};
  ShowState state;
  std::unique_ptr<ShowEngine> engine;

  ShowRig() { Rebuild(); }
  // A new engine over the same fakes; `extra` adds optional parts (audio,
  // captions, sound).
  void Rebuild(const std::function<void(ShowParts&)>& extra = {}) {
    ShowParts parts;
    parts.view = &view;
    parts.clock = &clock;
    parts.MainTimer = &mainTimer;
    parts.LongProcessTimer = &longTimer;
    parts.ScrollTimer = &scrollTimer;
    parts.composer = &composer;
    parts.pool = &pool;
    parts.intake = &intake;
    parts.host = &host;
    // Captures this and reads devices when called, so changes made to devices after a rebuild are
    // still seen.
    parts.displayDevices = [this] { return devices; };
    parts.primaryScreen = [] { return ScreenRect{0, 0, 1920, 1080}; };
    if (extra) extra(parts);
    engine = std::make_unique<ShowEngine>(parts, state);
    composer.state = &state;
    // Put back to 100 on every rebuild, overwriting any threshold a test set before.
    intake.settings.LayoutThreshold = {100, 100, 100};
  }
  ShowEngine& e() { return *engine; }
  ShowState& s() { return engine->State(); }
};

}  // namespace glim::test
