#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ShowFakes.h"
#include "services/Conventions.h"
#include "services/Registry.h"
#include "settings/ShowIntake.h"
#include "show/Crossfade.h"
#include "show/PhotoCycle.h"
#include "show/ShowEngine.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

using test::ShowRig;

class ShowEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Quitting = false;
    InstallPath = dir.path();
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    SetDoEventsHandler({});
  }
  void TearDown() override {
    SetDoEventsHandler({});
    Quitting = false;
    TheDebugLog().CloseDebugLog();
    TheDebugLog().Logging = false;
    InstallPath.clear();
  }
  // A started show: start panel shown, first frame composed, main timer on.
  void Start() {
    rig.e().StartShow();
    ASSERT_FALSE(rig.e().StopDone());
    ASSERT_TRUE(rig.s().NextFrameReady);
  }
  // The next main tick after the change time has passed.
  void NextPhoto() {
    rig.clock.now = rig.s().NextChangeTime + 1;
    rig.e().MainTimer_Timer();
  }
  // Presses `key` at the yield after blend step `step` (counted over the
  // whole show).
  void PressDuringBlend(int step, int key) {
    SetDoEventsHandler([this, step, key] {
      if (static_cast<int>(rig.view.alphas.size()) == step + 1) rig.e().Form_KeyDown(key);
    });
  }

  test::TempDir dir;
  ShowRig rig;
};

// ---- start-up ---------------------------------------------------------------

TEST_F(ShowEngineTest, StartShowsThePanelThenTheFirstFrame) {
  Start();
  const ShowState& s = rig.s();
  EXPECT_TRUE(rig.view.windowVisible);
  EXPECT_TRUE(rig.view.pointerHidden);
  // The panel bears the splash and the F1 hint; the desktop snapshot the splash.
  EXPECT_EQ(rig.view.events[0], "PrepScreen");
  EXPECT_EQ(rig.view.Count("Stamp0@0"), 2);
  EXPECT_EQ(rig.view.Count("Stamp1@2"), 1);
  EXPECT_EQ(rig.view.alphas.size(), 65u);  // the one-second opening fade
  EXPECT_EQ(rig.pool.loads, 1);
  EXPECT_EQ(rig.composer.layouts.size(), 1u);
  EXPECT_TRUE(rig.mainTimer.enabled);
  EXPECT_EQ(rig.longTimer.interval, 20000);  // ImageInterval 10 s + 10 s
  EXPECT_FALSE(rig.longTimer.enabled);
  EXPECT_FALSE(rig.view.statusVisible);
  EXPECT_FALSE(s.StartingUp);
  // The opening fade took no photo off the queue and swapped no slots.
  EXPECT_EQ(rig.pool.queue.ListCount(), 50u);
  EXPECT_EQ(s.FrameSlot, 0);
  EXPECT_EQ(s.CurrentImagePath, "");
  // The first-run step time asks for 10 ms pauses; the fade lasts its one
  // second all the same, and the panel stays two seconds after it.
  EXPECT_EQ(s.xFadeStepSleep, 10);
  EXPECT_EQ(s.NextChangeTime, 1'000'000 + 1000 + 2000);
  EXPECT_EQ(rig.host.handOvers, 0);
}

TEST_F(ShowEngineTest, StopFlagOnEntryShowsNothingAndHandsOver) {
  dir.Write("remain.lst", "old pass\r\n");
  Quitting = true;
  rig.e().StartShow();
  EXPECT_EQ(rig.view.Count("PrepScreen"), 0);
  EXPECT_EQ(rig.view.Count("ShowWindow"), 0);
  EXPECT_TRUE(rig.view.alphas.empty());
  EXPECT_EQ(rig.pool.loads, 0);
  EXPECT_EQ(rig.pool.saves, 0);
  EXPECT_TRUE(rig.composer.layouts.empty());
  EXPECT_EQ(rig.host.handOvers, 1);  // the dialog gets its buttons and pointer back
  EXPECT_EQ(test::ReadFile(dir / "remain.lst"), "old pass\r\n");
}

TEST_F(ShowEngineTest, EscDuringTheOpeningFadeNeverLoadsTheLists) {
  PressDuringBlend(20, vk::Escape);
  rig.e().StartShow();
  EXPECT_EQ(rig.view.alphas.size(), 22u);  // the step after the key, then out
  EXPECT_EQ(rig.pool.loads, 0);
  EXPECT_EQ(rig.pool.saves, 0);
  EXPECT_TRUE(rig.composer.layouts.empty());
  EXPECT_TRUE(rig.e().StopDone());
  EXPECT_EQ(rig.host.handOvers, 1);
  EXPECT_FALSE(rig.view.windowVisible);
  EXPECT_FALSE(rig.mainTimer.enabled);
}

TEST_F(ShowEngineTest, ExitWhileTheListsLoadKeepsTheSavedPass) {
  rig.pool.onLoad = [this] { rig.e().Form_KeyDown('Q'); };
  rig.e().StartShow();
  EXPECT_EQ(rig.pool.loads, 1);
  EXPECT_EQ(rig.pool.saves, 0);  // partly loaded lists must not replace remain.lst
  EXPECT_TRUE(rig.composer.layouts.empty());
  EXPECT_EQ(rig.host.handOvers, 1);
}

TEST_F(ShowEngineTest, NightAlreadyBegunEntersNightModeBeforeTheFirstFrame) {
  rig.intake.settings.NightMode = true;
  rig.intake.settings.NightZone.fill(false);
  for (int z = 40; z < 60; ++z) rig.intake.settings.NightZone[z] = true;
  rig.clock.secondsSinceMidnight = 12 * 3600 + 5;  // zone 48
  bool nightAtFirstFrame = false;
  rig.composer.onAssemble = [&](int call) {
    if (call == 0) nightAtFirstFrame = rig.s().NightModeOn && rig.mainTimer.interval == 60000;
  };
  Start();
  EXPECT_TRUE(nightAtFirstFrame);
  // Opening fade, night picture in one second, black in ten: 3 crossfades.
  EXPECT_EQ(rig.view.alphas.size(), 3u * 65);
  EXPECT_EQ(rig.view.Count("Stamp2@0"), 1);
  EXPECT_TRUE(rig.mainTimer.enabled);
  EXPECT_EQ(rig.mainTimer.interval, 60000);
  EXPECT_FALSE(rig.view.monitorOn);
  EXPECT_EQ(rig.view.status, "");  // no "Next image ready" at night
  // The night fades are no photo changes: the queue keeps its head for the
  // first photo after waking, and the slots and size texts stay.
  EXPECT_EQ(rig.pool.queue.ListCount(), 50u);
  EXPECT_EQ(rig.s().FrameSlot, 0);
  EXPECT_EQ(rig.s().DimensionsText[1], "640 x 480");
  // No photo changes at night, however late.
  rig.clock.now += 3'600'000;
  rig.e().MainTimer_Timer();
  EXPECT_EQ(rig.view.Count("FinishFade"), 3);
  // Whatever the show switched off comes back on at the stop.
  rig.e().Form_KeyDown(vk::Escape);
  EXPECT_TRUE(rig.view.monitorOn);
  EXPECT_EQ(rig.host.handOvers, 1);
}

TEST_F(ShowEngineTest, TheShowWakesWhenTheNightEndsAndTheNightKeyOverrides) {
  rig.intake.settings.NightMode = true;
  rig.intake.settings.NightZone.fill(false);
  for (int z = 40; z < 60; ++z) rig.intake.settings.NightZone[z] = true;
  rig.clock.secondsSinceMidnight = 12 * 3600;
  Start();
  ASSERT_TRUE(rig.s().NightModeOn);
  rig.clock.secondsSinceMidnight = 15 * 3600;  // zone 60: the night is over
  rig.e().MainTimer_Timer();
  EXPECT_FALSE(rig.s().NightModeOn);
  EXPECT_TRUE(rig.view.monitorOn);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p0.jpg");  // the first photo came at once
  EXPECT_EQ(rig.mainTimer.interval, 1000);
  EXPECT_FALSE(rig.s().NightModeChanging);

  // N by day: asleep, and the override keeps it so outside the night range.
  rig.e().Form_KeyDown(vk::N);
  EXPECT_TRUE(rig.s().NightModeOn);
  EXPECT_TRUE(rig.s().NightModeOverride);
  rig.clock.now += 120000;
  rig.e().MainTimer_Timer();
  EXPECT_TRUE(rig.s().NightModeOn);
  rig.e().Form_KeyDown(vk::N);  // and N again wakes it
  EXPECT_FALSE(rig.s().NightModeOn);
  EXPECT_FALSE(rig.s().NightModeOverride);
}

TEST_F(ShowEngineTest, MissingInstallFolderIsReportedOnceAndTheShowGoesOn) {
  InstallPath = dir / "gone";
  Start();
  ASSERT_EQ(rig.view.messages.size(), 1u);
  EXPECT_EQ(rig.view.messages[0], "Cannot find the install path: \n" + dir / "gone");
  EXPECT_TRUE(rig.mainTimer.enabled);
}

// ---- the stop -------------------------------------------------------------------

TEST_F(ShowEngineTest, DoubleStopSavesAndHandsOverOnce) {
  Start();
  ASSERT_TRUE(rig.s().CanvasDIB);  // a composed frame waits
  rig.s().settings.xFadeStepTime = 0.08f;
  rig.e().StoptheShow();
  rig.e().StoptheShow();
  rig.e().Form_KeyDown(vk::Escape);
  EXPECT_EQ(rig.pool.saves, 1);
  EXPECT_EQ(rig.host.handOvers, 1);
  EXPECT_EQ(rig.pool.downloadStops, 1);  // a download's partial file goes
  EXPECT_FALSE(rig.s().CanvasDIB);       // the waiting canvas is freed
  EXPECT_FALSE(rig.view.windowVisible);
  EXPECT_FALSE(rig.mainTimer.enabled);
  EXPECT_EQ(GetRegString("xFadeStepTime", ""), "0.08");
}

TEST_F(ShowEngineTest, StopRequestedInsideAYieldWaitsForTheStackToUnwind) {
  Start();
  int depthAtStop = -1;
  rig.composer.onAssemble = [&](int) {
    rig.e().Form_KeyDown(vk::Escape);  // inside the composition of the next frame
    EXPECT_FALSE(rig.e().StopDone());
  };
  rig.pool.onLoad = nullptr;
  NextPhoto();
  depthAtStop = rig.e().HandlerDepth();
  EXPECT_TRUE(rig.e().StopDone());
  EXPECT_EQ(depthAtStop, 0);
  EXPECT_EQ(rig.host.handOvers, 1);
  EXPECT_EQ(rig.pool.saves, 1);
}

// ---- photo cycle ------------------------------------------------------------------

TEST(PhotoCycle, LayoutDraws) {
  struct Case {
    std::array<float, 3> shares;
    int r;
    std::int16_t layout;
  };
  auto cumulative = [](float a, float b, float c) { return std::array<float, 3>{a, a + b, a + b + c}; };
  const Case cases[] = {
      {cumulative(100, 0, 0), 0, kLayoutNormal},      {cumulative(100, 0, 0), 99, kLayoutNormal},
      {cumulative(0, 100, 0), 0, kLayoutNormal},      {cumulative(0, 100, 0), 1, kLayoutImageStack},
      {cumulative(0, 100, 0), 99, kLayoutImageStack}, {cumulative(50, 50, 0), 50, kLayoutNormal},
      {cumulative(50, 50, 0), 51, kLayoutImageStack}, {cumulative(50, 25, 25), 76, kLayoutFourUp},
      {cumulative(33, 33, 32), 99, kLayoutNormal},  // shares summing to 98: the rest is single
      {cumulative(33, 33, 33), 99, kLayoutFourUp},
  };
  for (const Case& c : cases) EXPECT_EQ(LayoutForDraw(c.r, c.shares), c.layout) << c.r;
}

TEST(PhotoCycle, TickConditions) {
  ShowState ready;
  ready.NextFrameReady = true;
  ready.NextChangeTime = 5000;
  EXPECT_TRUE(PhotoChangeDue(ready, false, 5001));
  EXPECT_FALSE(PhotoChangeDue(ready, false, 5000));  // the time must have passed
  EXPECT_FALSE(PhotoChangeDue(ready, true, 9999));   // a panorama scrolls
  struct Case {
    bool ShowState::*flag;
    bool value;
  };
  const Case blockers[] = {{&ShowState::Paused, true},
                           {&ShowState::CrossfadeRunning, true},
                           {&ShowState::Jumping, true},
                           {&ShowState::NextFrameReady, false},
                           {&ShowState::NightModeOn, true}};
  for (const Case& c : blockers) {
    ShowState s;
    s.NextFrameReady = true;
    s.NextChangeTime = 5000;
    s.*c.flag = c.value;
    EXPECT_FALSE(PhotoChangeDue(s, false, 99999));
  }
}

TEST_F(ShowEngineTest, MainTickChangesThePhotoAndComposesTheNext) {
  Start();
  const std::int64_t before = rig.s().NextChangeTime;
  const float stepTimeBefore = rig.s().settings.xFadeStepTime;
  rig.clock.now = before;  // not yet: the present time must be later
  rig.e().MainTimer_Timer();
  EXPECT_EQ(rig.view.alphas.size(), 65u);
  NextPhoto();
  const ShowState& s = rig.s();
  EXPECT_EQ(rig.view.alphas.size(), 130u);
  EXPECT_EQ(s.CurrentImagePath, "/photos/p0.jpg");
  EXPECT_EQ(s.ShownImageIndex, 0);
  EXPECT_EQ(s.CaptionPathPart, "/photos/p0.jpg");
  EXPECT_EQ(s.CaptionFolderPart, "photos");
  EXPECT_EQ(s.PhotoFolder, "/photos/");
  EXPECT_EQ(rig.pool.queue.ListCount(), 49u);
  EXPECT_EQ(s.FrameSlot, 1);
  EXPECT_EQ(s.NextFrameSlot, 0);
  EXPECT_EQ(s.DimensionsText[1], "640 x 480");         // the frame on screen keeps its size text
  EXPECT_EQ(s.NextChangeTime, rig.clock.now + 10000);  // counted from the crossfade's end
  EXPECT_EQ(rig.composer.layouts.size(), 2u);
  EXPECT_TRUE(s.NextFrameReady);
  EXPECT_TRUE(rig.mainTimer.enabled);
  EXPECT_EQ(s.xFadeStepSleep, StepSleep(3.0f, stepTimeBefore));  // the 3-second default crossfade
}

TEST_F(ShowEngineTest, FailedCompositionsNeitherNestNorIgnoreEsc) {
  rig.composer.failuresLeft = 19;
  Start();
  ASSERT_EQ(rig.composer.layouts.size(), 20u);
  for (const void* frame : rig.composer.frames) EXPECT_EQ(frame, rig.composer.frames[0]);
  EXPECT_EQ(rig.pool.queue.ListCount(), 31u);  // each failure dropped its entry
  EXPECT_EQ(rig.pool.captions.ListCount(), 31u);

  // Twenty more failures with Esc pressed during the tenth: it stops there.
  rig.composer.failuresLeft = 20;
  int yields = 0;
  SetDoEventsHandler([&] {
    if (rig.e().Composing() && ++yields == 10) rig.e().Form_KeyDown(vk::Escape);
  });
  NextPhoto();
  EXPECT_EQ(rig.composer.layouts.size(), 30u);
  EXPECT_TRUE(rig.e().StopDone());
  EXPECT_EQ(rig.host.handOvers, 1);
}

TEST_F(ShowEngineTest, ManyFailuresInARowQueueTheLogo) {
  rig.composer.failuresLeft = kMaxFailedCompositions;
  std::string headAfterBound;
  rig.composer.onAssemble = [&](int call) {
    if (call == kMaxFailedCompositions) headAfterBound = rig.pool.queue.List(0);
  };
  Start();
  EXPECT_EQ(headAfterBound, "INTERNAL:0");
}

// Passes of three pictures, those whose ids are in `unreadable` failing to
// compose (the logo composes): the choice begins a new pass when the last one
// has gone.
class PassTest : public ShowEngineTest {
 protected:
  void SetUp() override {
    ShowEngineTest::SetUp();
    rig.pool.entriesPerLoad = 3;
    rig.composer.onAssemble = [this](int) {
      if (rig.pool.queue.empty()) rig.pool.LoadImageLists();
      const bool logo = rig.pool.queue.List(0) == "INTERNAL:0";
      rig.composer.failuresLeft = !logo && unreadable.count(rig.pool.queue.ItemData(0)) ? 1 : 0;
    };
  }
  std::set<int> unreadable;
};

// Not one picture of a pass composes: the next pass waits for the photo
// interval, with nothing running meanwhile; the status panel stays and the
// watchdog runs on, Esc ends the show at once.
TEST_F(PassTest, AWholePassThatFailsWaitsThePhotoIntervalBeforeTheNext) {
  unreadable = {0, 1, 2};
  rig.e().StartShow();
  ASSERT_FALSE(rig.e().StopDone());
  EXPECT_EQ(rig.composer.layouts.size(), 3u);  // one pass, then the wait
  EXPECT_FALSE(rig.s().NextFrameReady);
  EXPECT_FALSE(rig.e().Composing());
  EXPECT_TRUE(rig.mainTimer.enabled);
  EXPECT_TRUE(rig.longTimer.enabled);
  EXPECT_TRUE(rig.view.statusVisible);
  const std::int64_t failedAt = rig.clock.now;
  for (std::int64_t t : {failedAt, failedAt + 5000, failedAt + 9999}) {
    rig.clock.now = t;
    rig.e().MainTimer_Timer();
  }
  EXPECT_EQ(rig.composer.layouts.size(), 3u);
  rig.clock.now = failedAt + 10000;  // ImageInterval 10 s
  rig.e().MainTimer_Timer();
  EXPECT_EQ(rig.composer.layouts.size(), 6u);  // the second pass, then the wait again
  EXPECT_EQ(rig.pool.loads, 2);
  rig.e().MainTimer_Timer();
  EXPECT_EQ(rig.composer.layouts.size(), 6u);

  // Forward does not wait for the interval: the next tick tries the next
  // pass, and its first readable picture comes on screen.
  unreadable = {0};
  rig.e().Form_KeyDown(vk::Right);
  EXPECT_EQ(rig.s().CurrentImagePath, "");
  rig.e().MainTimer_Timer();
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
  EXPECT_FALSE(rig.s().Jumping);
  EXPECT_TRUE(rig.mainTimer.enabled);

  // And Esc during a wait.
  unreadable = {0, 1, 2};
  NextPhoto();
  ASSERT_FALSE(rig.s().NextFrameReady);
  rig.e().Form_KeyDown(vk::Escape);
  EXPECT_TRUE(rig.e().StopDone());
  EXPECT_EQ(rig.host.handOvers, 1);
}

// A readable picture among unreadable ones: the failures are skipped at
// once, also where a pass ends in them after its readable picture.
TEST_F(PassTest, AReadablePictureAmongUnreadableOnesIsShownWithoutWaiting) {
  unreadable = {0, 2};
  Start();
  EXPECT_EQ(rig.composer.layouts.size(), 2u);
  for (int photo = 0; photo < 3; ++photo) {
    NextPhoto();
    EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
    EXPECT_TRUE(rig.s().NextFrameReady) << photo;  // p2 and p0 failed, p1 composed
  }
  EXPECT_EQ(rig.composer.layouts.size(), 2u + 3 * 3);
}

TEST_F(ShowEngineTest, JumpWaitsForTheFrameAndRunsAfterTheComposition) {
  Start();
  rig.composer.onAssemble = [&](int call) {
    if (call == 1) rig.e().Form_KeyDown(vk::Right);  // during the next composition
  };
  bool composingDuringJumpFade = false;
  std::int32_t jumpSleep = -1, oneSecondSleep = -2;
  rig.view.onBlend = [&](int step) {
    if (step < 130) return;
    composingDuringJumpFade |= rig.e().Composing();
    jumpSleep = rig.s().xFadeStepSleep;
    oneSecondSleep = StepSleep(1.0f, rig.s().settings.xFadeStepTime);
  };
  NextPhoto();
  EXPECT_EQ(rig.view.alphas.size(), 195u);  // the jump's own photo change followed
  EXPECT_FALSE(composingDuringJumpFade);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
  EXPECT_EQ(jumpSleep, oneSecondSleep);  // a jump fades in one second
  EXPECT_FALSE(rig.s().Jumping);
  EXPECT_FALSE(rig.s().JumpPending);
  EXPECT_EQ(rig.composer.layouts.size(), 3u);
  EXPECT_TRUE(rig.mainTimer.enabled);
}

TEST_F(ShowEngineTest, ForwardDuringACrossfadeFollowsWithAOneSecondFade) {
  Start();
  // Forward during the photo's crossfade, and again during the jump's own.
  SetDoEventsHandler([this] {
    const std::size_t n = rig.view.alphas.size();
    if (n == 65 + 10 || n == 130 + 10) rig.e().Form_KeyDown(vk::Right);
  });
  std::int32_t jumpSleep = -1, oneSecondSleep = -2;
  rig.view.onBlend = [&](int step) {
    if (step != 130) return;
    jumpSleep = rig.s().xFadeStepSleep;
    oneSecondSleep = StepSleep(1.0f, rig.s().settings.xFadeStepTime);
  };
  NextPhoto();
  EXPECT_EQ(rig.view.alphas.size(), 195u);  // one jump; the second key was ignored
  EXPECT_EQ(jumpSleep, oneSecondSleep);
  EXPECT_FALSE(rig.s().Jumping);
  EXPECT_FALSE(rig.s().JumpPending);
}

// ---- crossfade and earlier screens -------------------------------------------------

TEST_F(ShowEngineTest, EscMidFadeReturnsAfterOneStepAndStopsOnce) {
  Start();
  PressDuringBlend(65 + 30, vk::Escape);
  NextPhoto();
  EXPECT_EQ(rig.view.alphas.size(), 65u + 32);
  EXPECT_EQ(rig.view.Count("FinishFade"), 1);             // the new photo was never placed
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p0.jpg");  // its entry was taken
  EXPECT_EQ(rig.composer.layouts.size(), 1u);
  EXPECT_EQ(rig.pool.saves, 1);
  EXPECT_EQ(rig.host.handOvers, 1);
}

TEST_F(ShowEngineTest, ClickExitsDuringACrossfadeWaitForIt) {
  for (int which = 0; which < 3; ++which) {
    ShowRig r;
    Quitting = false;
    r.e().StartShow();
    SetDoEventsHandler([&] {
      if (r.view.alphas.size() != 65 + 40) return;
      if (which == 0) r.e().thePhoto_Click();
      if (which == 1) r.e().FadeFrom_Click();
      if (which == 2) r.e().Form_Click();
      EXPECT_FALSE(r.e().StopDone());  // not underneath the running blend
    });
    r.clock.now = r.s().NextChangeTime + 1;
    r.e().MainTimer_Timer();
    EXPECT_EQ(r.view.alphas.size(), 65u + 41) << which;
    EXPECT_EQ(r.host.handOvers, 1) << which;
    EXPECT_EQ(r.pool.saves, 1) << which;
  }
}

TEST_F(ShowEngineTest, StepTimeIsTunedAndStored) {
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  SaveRegString("xFadeStepTime", "0,05");  // a decimal comma reads as 0: the fallback 0.1
  rig.clock.drawCostMs = 5;                // each step costs 5 ms of drawing
  Start();
  // The one-second opening fade lasts one second, measured to the millisecond;
  // its pauses filled what the drawing left of it, and the step time
  // moves halfway towards the second per millisecond of pause that measures.
  EXPECT_EQ(rig.s().xFadeStepSleep, 10);
  EXPECT_NEAR(rig.s().xFadeDuration, 1.0f, 0.002f);
  const float pause = (1000.0f - 65 * 5) / 65;
  EXPECT_NEAR(rig.s().settings.xFadeStepTime, (1.0f / pause + 0.1f) / 2, 0.002f);
  rig.e().Form_KeyDown(vk::Escape);
  EXPECT_EQ(GetRegString("xFadeStepTime", ""), FormatSingle(rig.s().settings.xFadeStepTime));
}

TEST_F(ShowEngineTest, EarlierScreensRing) {
  Start();      // the opening fade saved the desktop with the splash (1)
  NextPhoto();  // saved the start panel (2)
  rig.e().Form_KeyDown(vk::Left);
  EXPECT_EQ(rig.view.shownEarlierScreen, 2);
  rig.e().Form_KeyDown(vk::PageUp);
  EXPECT_EQ(rig.view.shownEarlierScreen, 1);
  rig.e().Form_KeyDown(vk::Numpad4);  // only two saved: nothing new
  EXPECT_EQ(rig.view.shownEarlierScreen, 1);
  EXPECT_FALSE(rig.view.photoVisible);

  for (int i = 0; i < 4; ++i) NextPhoto();  // five crossfades after the opening one
  EXPECT_EQ(rig.s().BackIndex, -1);
  EXPECT_EQ(rig.view.shownEarlierScreen, -1);
  EXPECT_EQ(rig.e().SavedScreens(), 4);
  for (int expected : {6, 5, 4, 3, 3}) {
    rig.e().Form_KeyDown(vk::Left);
    EXPECT_EQ(rig.view.shownEarlierScreen, expected);
  }
}

TEST_F(ShowEngineTest, BackDuringACrossfadeIsIgnored) {
  Start();
  PressDuringBlend(65 + 20, vk::Left);
  NextPhoto();
  EXPECT_EQ(rig.view.alphas.size(), 130u);
  EXPECT_EQ(rig.s().BackIndex, -1);
  EXPECT_EQ(rig.view.shownEarlierScreen, -1);
}

// ---- keyboard and mouse ------------------------------------------------------------

struct KeyCase {
  const char* name;
  int key;
  bool logging;
  bool exitOnKey;
  std::set<int> down;  // arrow keys held (for the code 255)
  std::string effect;
};

TEST_F(ShowEngineTest, KeyDispatch) {
  const KeyCase cases[] = {
      {"C", vk::C, false, true, {}, "captions"},
      {"D logging", vk::D, true, true, {}, "debug"},
      {"D no logging", vk::D, false, true, {}, "exit"},
      {"D no logging no exit", vk::D, false, false, {}, "nothing"},
      {"left", vk::Left, false, true, {}, "back"},
      {"numpad 4", vk::Numpad4, false, true, {}, "back"},
      {"page up", vk::PageUp, false, true, {}, "back"},
      {"right", vk::Right, false, true, {}, "forward"},
      {"numpad 6", vk::Numpad6, false, true, {}, "forward"},
      {"page down", vk::PageDown, false, true, {}, "forward"},
      {"space", vk::Space, false, true, {}, "pause"},
      {"F1", vk::F1, false, true, {}, "help"},
      {"M", vk::M, false, true, {}, "mark"},
      {"N", vk::N, false, true, {}, "night"},
      {"Esc", vk::Escape, false, true, {}, "exit"},
      {"Esc without key exits", vk::Escape, false, false, {}, "exit"},
      {"other", 'X', false, true, {}, "exit"},
      {"other no exit", 'X', false, false, {}, "nothing"},
      {"shift", vk::Shift, false, true, {}, "exit"},
      {"255 both arrows", vk::Resolve, false, true, {vk::Left, vk::Right}, "back"},
      {"255 right arrow", vk::Resolve, false, true, {vk::Right}, "forward"},
      {"255 no arrow", vk::Resolve, false, true, {}, "exit"},
  };
  // Every case twice: the second time a scan window is open over the show,
  // and only the exits act.
  for (std::size_t run = 0; run < 2 * std::size(cases); ++run) {
    const KeyCase& c = cases[run % std::size(cases)];
    const bool scanning = run >= std::size(cases);
    SCOPED_TRACE(std::string(c.name) + (scanning ? " (scan window open)" : ""));
    Quitting = false;
    std::filesystem::remove(dir / "MarkedImages.txt");
    ShowRig r;
    r.intake.settings.ExitOnKey = c.exitOnKey;
    r.intake.logging = c.logging;
    r.e().StartShow();
    r.clock.now = r.s().NextChangeTime + 1;
    r.e().MainTimer_Timer();  // a photo and one earlier screen to go back to
    r.s().ScanWindowOpen = scanning;
    const bool captions = r.s().settings.ShowCaptions;
    r.view.keysDown = c.down;
    const std::size_t blends = r.view.alphas.size();
    r.e().Form_KeyDown(c.key);

    std::set<std::string> seen;
    if (r.s().settings.ShowCaptions != captions) seen.insert("captions");
    if (r.view.debugVisible) seen.insert("debug");
    if (r.s().BackIndex == 0) seen.insert("back");
    if (r.view.alphas.size() == blends + 65 && !r.s().NightModeOn) seen.insert("forward");
    if (r.s().Paused) seen.insert("pause");
    if (r.view.commandsVisible) seen.insert("help");
    if (std::filesystem::exists(dir / "MarkedImages.txt")) seen.insert("mark");
    if (r.s().NightModeOn) seen.insert("night");
    if (Quitting && r.e().StopDone()) seen.insert("exit");
    if (seen.empty()) seen.insert("nothing");
    const std::string effect = c.effect;
    EXPECT_EQ(seen, std::set<std::string>{scanning && effect != "exit" ? "nothing" : effect});
    TheDebugLog().CloseDebugLog();
    TheDebugLog().Logging = false;
  }
}

TEST_F(ShowEngineTest, PauseHoldsTheChangeAndNotInNightMode) {
  Start();
  rig.e().Form_KeyDown(vk::Space);
  EXPECT_TRUE(rig.view.SignShown(SignKind::Paused, 1));
  NextPhoto();
  EXPECT_EQ(rig.view.alphas.size(), 65u);
  rig.e().Form_KeyDown(vk::Space);
  EXPECT_FALSE(rig.view.SignShown(SignKind::Paused, 1));
  rig.e().MainTimer_Timer();  // the interval passed during the pause: at once
  EXPECT_EQ(rig.view.alphas.size(), 130u);
  rig.s().NightModeOn = true;
  rig.e().Form_KeyDown(vk::Space);
  EXPECT_FALSE(rig.s().Paused);
}

TEST_F(ShowEngineTest, MouseMovesBeyondFourPixelsExit) {
  struct Case {
    int dx, dy;
    bool exitOnMouse, exits;
  };
  const Case cases[] = {{4, 4, true, false}, {-4, 0, true, false}, {5, 0, true, true},
                        {-5, 0, true, true}, {0, 7, true, true},   {5, 0, false, false}};
  for (const Case& c : cases) {
    Quitting = false;
    ShowRig r;
    r.intake.settings.ExitOnMouse = c.exitOnMouse;
    r.e().StartShow();
    r.view.cursor = {100 + c.dx, 100 + c.dy};
    r.e().Form_MouseMove();
    EXPECT_EQ(r.e().StopDone(), c.exits) << c.dx << "," << c.dy;
    EXPECT_EQ(r.host.handOvers, c.exits ? 1 : 0);
  }
}

TEST_F(ShowEngineTest, MarksAreAppended) {
  dir.Write("MarkedImages.txt", "  /old/a.jpg \r\n\r\n/old/b.jpg");
  Start();
  rig.e().Form_KeyDown(vk::M);  // before the first photo: an empty line
  NextPhoto();
  rig.e().Form_KeyDown(vk::M);
  rig.e().Form_KeyDown(vk::M);  // twice: listed twice
  EXPECT_EQ(test::ReadFile(dir / "MarkedImages.txt"),
            "/old/a.jpg\r\n\r\n/old/b.jpg\r\n\r\n/photos/p0.jpg\r\n/photos/p0.jpg\r\n");
  EXPECT_FALSE(rig.e().StopDone());
}

TEST_F(ShowEngineTest, MarkBeforeTheFirstPhotoOfAResumedPass) {
  rig.pool.restored.CurrentImagePath = "/photos/resumed.jpg";
  Start();
  rig.e().Form_KeyDown(vk::M);
  EXPECT_EQ(test::ReadFile(dir / "MarkedImages.txt"), "/photos/resumed.jpg\r\n");
}

TEST_F(ShowEngineTest, MarkThatCannotReadTheOldMarksLeavesThemAlone) {
  std::filesystem::create_directory(dir / "MarkedImages.txt");
  Start();
  NextPhoto();
  rig.e().Form_KeyDown(vk::M);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "MarkedImages.txt"));
  EXPECT_FALSE(rig.e().StopDone());
}

// ---- panorama scrolling and night mode, reviewed ---------------------------------------

class PanoramaTest : public ShowEngineTest {
 protected:
  // A started show whose next frame is a 3000 x 1080 panorama on the
  // 1920 x 1080 screen, then the photo change that starts its scroll and
  // the scroll's first tick.
  void StartScrolling() {
    Start();
    rig.s().CanvasW = 3000;
    NextPhoto();
    ASSERT_TRUE(rig.s().SlotIsAPano[static_cast<std::size_t>(rig.s().FrameSlot)]);
    ASSERT_TRUE(rig.scrollTimer.enabled);
    rig.e().ScrollTimer_Timer();
    ASSERT_FALSE(rig.mainTimer.enabled);  // every scroll tick holds the photo
  }
};

TEST_F(PanoramaTest, SetUpTable) {
  Start();
  struct Case {
    int canW, canH;
    bool pano, horizontal;
    int steps;
  };
  const Case cases[] = {
      {3000, 1080, true, true, 540},  {2070, 1080, true, true, 75},   {2021, 1080, true, true, 50},
      {2023, 1080, true, true, 52},   {1921, 1080, true, true, 0},    {3000, 3000, true, true, 540},
      {1920, 1500, true, false, 210}, {1920, 1080, false, false, -1},
  };
  for (const Case& c : cases) {
    bool pano = false, horizontal = false;
    std::int32_t x = 0, y = 0, chopX = 0, chopY = 0, steps = -1;
    std::int16_t step = 0;
    rig.e().NewCheckAndSetupPanoScrolling(c.canW, c.canH, 0, pano, horizontal, x, y, chopX, chopY, step, steps);
    EXPECT_EQ(pano, c.pano) << c.canW << "x" << c.canH;
    EXPECT_EQ(horizontal, c.horizontal) << c.canW << "x" << c.canH;
    if (c.steps >= 0) {
      EXPECT_EQ(steps, c.steps) << c.canW << "x" << c.canH;
      EXPECT_EQ(std::abs(step), 2);
      // Left or top start: at the screen's edge; right or bottom: the far edge in view.
      if (step > 0) {
        EXPECT_EQ(x, 0);
        EXPECT_EQ(chopX, 0);
      } else if (horizontal) {
        EXPECT_EQ(x, 1920 - c.canW);
        EXPECT_EQ(chopX, c.canW - 1920);
      } else {
        EXPECT_EQ(y, 1080 - c.canH);
        EXPECT_EQ(chopY, c.canH - 1080);
      }
    }
  }
}

TEST_F(PanoramaTest, ScrollRunsItsStepsHoldsThePhotoAndLetsTheShowGoOn) {
  StartScrolling();
  const auto slot = static_cast<std::size_t>(rig.s().FrameSlot);
  const int steps = rig.s().SlotNumSteps[slot];
  EXPECT_EQ(steps, 540);
  EXPECT_EQ(rig.scrollTimer.interval, 50);
  const int startX = rig.view.photoPos.x;
  rig.e().Form_KeyDown(vk::Space);  // a pause holds the scroll
  for (int i = 0; i < 5; ++i) rig.e().ScrollTimer_Timer();
  EXPECT_EQ(rig.view.photoPos.x, startX);
  rig.e().Form_KeyDown(vk::Space);
  for (int i = 1; i < steps && rig.scrollTimer.enabled; ++i) {
    rig.clock.now += 50;
    rig.e().MainTimer_Timer();  // no change while it scrolls, however late
    rig.e().ScrollTimer_Timer();
  }
  EXPECT_FALSE(rig.scrollTimer.enabled);
  EXPECT_TRUE(rig.mainTimer.enabled);
  // 540 moves of 2 pixels, the first one made before startX was taken.
  EXPECT_EQ(std::abs(rig.view.photoPos.x - startX), 1080 - 2);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p0.jpg");
  NextPhoto();
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
}

// Issue 17: Back during a scroll left both timers off for good.
TEST_F(PanoramaTest, BackDuringAScrollLetsTheShowGoOn) {
  StartScrolling();
  rig.e().Form_KeyDown(vk::Left);
  EXPECT_GE(rig.view.shownEarlierScreen, 1);
  EXPECT_FALSE(rig.scrollTimer.enabled);  // the scroll stops where it is
  EXPECT_TRUE(rig.mainTimer.enabled);     // ... and the show goes on
  NextPhoto();
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
  EXPECT_EQ(rig.s().BackIndex, -1);
}

TEST_F(PanoramaTest, BackWithNoEarlierScreenLeftDuringAScrollLetsTheShowGoOn) {
  StartScrolling();
  for (int i = 0; i < 6; ++i) rig.e().Form_KeyDown(vk::PageUp);  // past the saved screens
  EXPECT_FALSE(rig.scrollTimer.enabled);
  EXPECT_TRUE(rig.mainTimer.enabled);
  NextPhoto();
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
}

TEST_F(PanoramaTest, ForwardDuringAScrollBringsTheNextPhotoAndTheShowGoesOn) {
  StartScrolling();
  rig.e().Form_KeyDown(vk::Right);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
  EXPECT_FALSE(rig.scrollTimer.enabled);
  EXPECT_TRUE(rig.mainTimer.enabled);
  EXPECT_FALSE(rig.s().Jumping);
  NextPhoto();
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p2.jpg");
}

TEST_F(PanoramaTest, NightDuringAScrollStopsItAndTheNextPhotoAfterWakingStartsAfresh) {
  StartScrolling();
  rig.e().Form_KeyDown(vk::N);
  EXPECT_TRUE(rig.s().NightModeOn);
  EXPECT_FALSE(rig.scrollTimer.enabled);
  rig.e().Form_KeyDown(vk::N);
  EXPECT_FALSE(rig.s().NightModeOn);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
  EXPECT_TRUE(rig.mainTimer.enabled);
}

class NightTest : public ShowEngineTest {};

// Issue 17: Forward during or after the fade into the night showed a photo
// while night mode stayed on.
TEST_F(NightTest, ForwardIsIgnoredWhileFallingAsleepAndAtNight) {
  Start();
  NextPhoto();
  const std::size_t before = rig.view.alphas.size();
  // Forward in the middle of the ten-second fade to black.
  PressDuringBlend(static_cast<int>(before) + 65 + 30, vk::Right);
  rig.e().Form_KeyDown(vk::N);
  SetDoEventsHandler({});
  EXPECT_TRUE(rig.s().NightModeOn);
  EXPECT_FALSE(rig.s().NightModeChanging);
  EXPECT_EQ(rig.view.alphas.size(), before + 2 * 65);  // the two night fades, nothing else
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p0.jpg");
  EXPECT_FALSE(rig.s().Jumping);
  // And at night.
  for (int key : {vk::Right, vk::PageDown, vk::Numpad6}) rig.e().Form_KeyDown(key);
  EXPECT_EQ(rig.view.alphas.size(), before + 2 * 65);
  EXPECT_EQ(rig.mainTimer.interval, 60000);
  EXPECT_TRUE(rig.mainTimer.enabled);
  // N wakes the show.
  rig.e().Form_KeyDown(vk::N);
  EXPECT_FALSE(rig.s().NightModeOn);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
  EXPECT_EQ(rig.mainTimer.interval, 1000);
}

TEST_F(NightTest, ForwardWhileWakingIsIgnored) {
  Start();
  rig.e().Form_KeyDown(vk::N);
  ASSERT_TRUE(rig.s().NightModeOn);
  const std::size_t before = rig.view.alphas.size();
  PressDuringBlend(static_cast<int>(before) + 20, vk::Right);  // inside the waking photo change
  rig.e().Form_KeyDown(vk::N);
  EXPECT_EQ(rig.view.alphas.size(), before + 65);  // one photo change, no second jump
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p0.jpg");
}

// A night switch asked for during a photo crossfade waits until that
// crossfade has ended, then is made.
TEST_F(NightTest, NightKeyDuringAPhotoCrossfadeWaitsForItsEnd) {
  Start();
  PressDuringBlend(65 + 20, vk::N);
  NextPhoto();
  SetDoEventsHandler({});
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p0.jpg");  // the photo change ran whole
  EXPECT_TRUE(rig.s().NightModeOn);                       // then the night came
  EXPECT_TRUE(rig.s().NightModeOverride);
  EXPECT_FALSE(rig.s().NightModeChanging);
  EXPECT_EQ(rig.view.alphas.size(), 65u * 4);
  // No crossfade ran inside another: starts and ends alternate.
  std::string order;
  for (const std::string& e : rig.view.events)
    if (e == "StartFade" || e == "FinishFade") order += e == "StartFade" ? "S" : "F";
  EXPECT_EQ(order, "SFSFSFSF");
  EXPECT_TRUE(rig.mainTimer.enabled);
  EXPECT_EQ(rig.mainTimer.interval, 60000);
}

// Forward, then the night key, both during a photo crossfade: the jump was
// still waiting for its frame when the show fell asleep, and falling asleep
// drops it. Only the night key brings a photo back.
TEST_F(NightTest, FallingAsleepDropsAJumpThatWasWaiting) {
  Start();
  SetDoEventsHandler([this] {
    const std::size_t n = rig.view.alphas.size();
    if (n == 65 + 10) rig.e().Form_KeyDown(vk::Right);
    if (n == 65 + 20) rig.e().Form_KeyDown(vk::N);
  });
  NextPhoto();
  SetDoEventsHandler({});
  EXPECT_TRUE(rig.s().NightModeOn);
  EXPECT_FALSE(rig.s().NightModeChanging);
  EXPECT_FALSE(rig.s().Jumping);
  EXPECT_FALSE(rig.s().JumpPending);
  EXPECT_FALSE(rig.view.SignShown(SignKind::JumpingForward, 1));
  EXPECT_FALSE(rig.view.monitorOn);
  // The photo change and the two night fades, nothing after them.
  EXPECT_EQ(rig.view.alphas.size(), 65u * 4);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p0.jpg");
  // Main ticks at night, however late, change nothing.
  for (int tick = 0; tick < 3; ++tick) {
    rig.clock.now += 3'600'000;
    rig.e().MainTimer_Timer();
  }
  EXPECT_EQ(rig.view.alphas.size(), 65u * 4);
  EXPECT_TRUE(rig.mainTimer.enabled);
  // N wakes the show with the frame the dropped jump had waited for, and
  // forward works again afterwards.
  rig.e().Form_KeyDown(vk::N);
  EXPECT_FALSE(rig.s().NightModeOn);
  EXPECT_TRUE(rig.view.monitorOn);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
  EXPECT_EQ(rig.view.alphas.size(), 65u * 5);
  rig.e().Form_KeyDown(vk::Right);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p2.jpg");
}

// Space, then the night, by the night key or by the clock: the pause ends
// with the day, its sign is not on the night screen, and the show wakes
// unpaused.
TEST_F(NightTest, FallingAsleepEndsAPauseAndHidesItsSign) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "night key" : "night range");
    Quitting = false;
    ShowRig r;
    r.intake.settings.NightMode = !byKey;
    r.intake.settings.NightZone.fill(false);
    for (int z = 40; z < 60; ++z) r.intake.settings.NightZone[z] = true;
    r.clock.secondsSinceMidnight = 8 * 3600;
    r.e().StartShow();
    r.e().Form_KeyDown(vk::Space);
    ASSERT_TRUE(r.view.SignShown(SignKind::Paused, 1));
    if (byKey) {
      r.e().Form_KeyDown(vk::N);
    } else {
      r.clock.secondsSinceMidnight = 12 * 3600;
      r.e().MainTimer_Timer();
    }
    ASSERT_TRUE(r.s().NightModeOn);
    EXPECT_FALSE(r.view.SignShown(SignKind::Paused, 1));
    EXPECT_FALSE(r.s().Paused);
    if (byKey) {
      r.e().Form_KeyDown(vk::N);
    } else {
      r.clock.secondsSinceMidnight = 16 * 3600;
      r.e().MainTimer_Timer();
    }
    EXPECT_FALSE(r.s().NightModeOn);
    EXPECT_EQ(r.s().CurrentImagePath, "/photos/p0.jpg");
    EXPECT_FALSE(r.view.SignShown(SignKind::Paused, 1));
    r.clock.now = r.s().NextChangeTime + 1;
    r.e().MainTimer_Timer();
    EXPECT_EQ(r.s().CurrentImagePath, "/photos/p1.jpg");  // not paused
  }
}

// The back key while asleep or falling asleep: the earlier screens hold
// photos, and none of them may come onto the night screen.
TEST_F(NightTest, BackShowsNoEarlierScreenAtNight) {
  Start();
  NextPhoto();
  NextPhoto();
  PressDuringBlend(65 * 3 + 65 + 30, vk::Left);  // inside the fade to black
  rig.e().Form_KeyDown(vk::N);
  SetDoEventsHandler({});
  ASSERT_TRUE(rig.s().NightModeOn);
  for (int key : {vk::Left, vk::PageUp, vk::Numpad4, vk::Left, vk::Left}) rig.e().Form_KeyDown(key);
  EXPECT_EQ(rig.view.shownEarlierScreen, -1);
  EXPECT_EQ(rig.s().BackIndex, -1);
  EXPECT_EQ(rig.mainTimer.interval, 60000);
  rig.e().Form_KeyDown(vk::N);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p2.jpg");
  rig.e().Form_KeyDown(vk::Left);  // by day it goes back again
  EXPECT_GE(rig.view.shownEarlierScreen, 1);
}

TEST_F(NightTest, AMainTickInsideACrossfadeLeavesTheNightToTheNextTick) {
  rig.intake.settings.NightMode = true;
  rig.intake.settings.NightZone.fill(false);
  for (int z = 40; z < 60; ++z) rig.intake.settings.NightZone[z] = true;
  rig.clock.secondsSinceMidnight = 8 * 3600;  // day
  Start();
  SetDoEventsHandler([this] {
    if (rig.view.alphas.size() != 65 + 30) return;
    rig.clock.secondsSinceMidnight = 12 * 3600;  // the night begins mid-fade
    rig.e().MainTimer_Timer();
    EXPECT_FALSE(rig.s().NightModeOn);
  });
  NextPhoto();
  SetDoEventsHandler({});
  EXPECT_FALSE(rig.s().NightModeOn);
  EXPECT_EQ(rig.view.alphas.size(), 130u);
  rig.e().MainTimer_Timer();
  EXPECT_TRUE(rig.s().NightModeOn);
  EXPECT_FALSE(rig.s().NightModeOverride);
}

// The main tick that finds the night over wakes the show: the waking jump
// brings the next photo in one change, and afterwards the keys work again.
TEST_F(NightTest, TheEndOfTheNightWakesTheShowWithOneChangeAndTheKeysWorkAgain) {
  rig.intake.settings.NightMode = true;
  rig.intake.settings.NightZone.fill(false);
  for (int z = 40; z < 60; ++z) rig.intake.settings.NightZone[z] = true;
  rig.clock.secondsSinceMidnight = 12 * 3600;  // night at the start
  Start();
  ASSERT_TRUE(rig.s().NightModeOn);
  const std::size_t asleep = rig.view.alphas.size();
  rig.clock.secondsSinceMidnight = 16 * 3600;
  rig.clock.now += 3'600'000;
  rig.e().MainTimer_Timer();
  EXPECT_FALSE(rig.s().NightModeOn);
  EXPECT_FALSE(rig.s().NightModeChanging);
  EXPECT_FALSE(rig.s().Jumping);
  EXPECT_EQ(rig.view.alphas.size(), asleep + 65);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p0.jpg");
  EXPECT_EQ(rig.mainTimer.interval, 1000);
  EXPECT_TRUE(rig.mainTimer.enabled);
  rig.e().Form_KeyDown(vk::Right);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
  rig.e().Form_KeyDown(vk::N);
  EXPECT_TRUE(rig.s().NightModeOn);
  EXPECT_TRUE(rig.s().NightModeOverride);
}

TEST_F(NightTest, NightKeyPressedTwiceQuicklyIgnoresTheSecond) {
  Start();
  PressDuringBlend(65 + 10, vk::N);  // inside the fade to the night picture
  rig.e().Form_KeyDown(vk::N);
  SetDoEventsHandler({});
  EXPECT_TRUE(rig.s().NightModeOn);
  EXPECT_TRUE(rig.s().NightModeOverride);
  EXPECT_EQ(rig.view.alphas.size(), 65u * 3);
}

TEST_F(NightTest, NightZones) {
  struct Case {
    int start, end;
    double hour;
    bool night;
  };
  const Case cases[] = {
      {88, 28, 22.0, true},  {88, 28, 6.99, true},  {88, 28, 7.0, false},  {88, 28, 21.99, false}, {40, 44, 10.0, true},
      {40, 44, 10.99, true}, {40, 44, 11.0, false}, {50, 50, 12.5, false}, {0, 96, 0.0, true},     {0, 96, 23.99, true},
  };
  for (const Case& c : cases) {
    ShowRig r;
    r.intake.settings.NightMode = true;
    r.intake.settings.NightZone = BuildNightZone(static_cast<std::int16_t>(c.start), static_cast<std::int16_t>(c.end));
    r.e().Initialize();
    r.clock.secondsSinceMidnight = c.hour * 3600;
    EXPECT_EQ(r.e().NightModeShouldBeOn(), c.night) << c.start << "-" << c.end << " at " << c.hour;
  }
}

TEST_F(ShowEngineTest, AMarkThatCannotBeWrittenIsReported) {
  const std::string marks = dir.Write("MarkedImages.txt", "/old/a.jpg\r\n");
  std::filesystem::permissions(marks, std::filesystem::perms::owner_read);
  rig.intake.logging = true;
  Start();
  NextPhoto();
  testing::internal::CaptureStderr();
  rig.e().Form_KeyDown(vk::M);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("glimmerly: Image Mark error ---------- cannot write " + marks + ": "), std::string::npos);
  TheDebugLog().CloseDebugLog();
  EXPECT_NE(test::ReadFile(dir / "Glimmerly_debug_log.txt").find("Image Mark error ---------- cannot write " + marks),
            std::string::npos);
  EXPECT_EQ(test::ReadFile(marks), "/old/a.jpg\r\n");
  EXPECT_FALSE(rig.e().StopDone());
}

}  // namespace
}  // namespace glim
