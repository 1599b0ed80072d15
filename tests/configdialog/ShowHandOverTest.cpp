// Starting the show from the dialog ("Preview Slideshow" and "/s") and the
// hand-over after its orderly stop.
#include <QPushButton>
#include <algorithm>

#include "DialogFixture.h"
#include "configdialog/ConfigWidgets.h"
#include "platform/Timer.h"
#include "services/Common.h"
#include "services/DebugLog.h"
#include "startup/ProcessState.h"

namespace glim::test {
namespace {

class ShowHandOverTest : public DialogTest {
 protected:
  // True only when the run, OK and Cancel buttons are all enabled.
  bool ButtonsEnabled() const {
    return dlg->cmdRunShow->isEnabled() && dlg->cmdOk->isEnabled() && dlg->cmdCancel->isEnabled();
  }
};

TEST_F(ShowHandOverTest, ApplyIsAsItWasWhenTheShowReturns) {
  // The test runs once with Apply enabled by an unsaved change and once with it disabled. The show
  // must hand back exactly the state it found.
  for (const bool marked : {true, false}) {
    SCOPED_TRACE(marked);
    Open();
    // Clicking this box changes a setting, which is what enables Apply, as the next assertion
    // checks.
    if (marked) dlg->chkVetCache->click();
    ASSERT_EQ(ApplyEnabled(), marked);

    dlg->cmdRunShow_Click();
    EXPECT_EQ(showLog.started, 1);
    EXPECT_TRUE(dlg->ShowRunning());
    EXPECT_FALSE(Quitting);
    EXPECT_FALSE(dlg->cmdRunShow->isEnabled() || dlg->cmdOk->isEnabled() || dlg->cmdCancel->isEnabled());
    EXPECT_FALSE(ApplyEnabled());
    // While the show runs, Apply is disabled and its earlier state is kept here for the return.
    EXPECT_EQ(dlg->ApplyWasEnabled, marked);
    // The show reads the dialog's record as it stands, saved or not.
    EXPECT_EQ(&currentShow->Owner().ConfigPrefs(), &dlg->Prefs());

    currentShow->Stop();
    ASSERT_TRUE(WaitUntil([this] { return showLog.unloaded == 1; }));
    EXPECT_TRUE(Quitting);
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(ApplyEnabled(), marked);
    EXPECT_EQ(endCalls, 0);
    EXPECT_TRUE(dlg->isVisible());
    // The dialog and the show log are cleared so the second pass starts fresh.
    dlg.reset();
    showLog = {};
  }
}

TEST_F(ShowHandOverTest, TheScreenSaverEndsTheProgramWhenItsShowEnds) {
  // In screen-saver mode the dialog never shows, and stopping the show ends the program exactly
  // once.
  OpenSaver();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_FALSE(ShowStartedFromConfig);
  EXPECT_EQ(showLog.started, 1);
  EXPECT_EQ(endCalls, 0);
  currentShow->Stop();
  ASSERT_TRUE(WaitUntil([this] { return endCalls == 1; }));
  EXPECT_EQ(showLog.unloaded, 1);
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(ShowHandOverTest, AStopDuringTheStartUpUnloadsTheShowOnlyAfterItReturns) {
  // The show stops itself inside its own start. The unload must still wait until the start has
  // returned.
  onShowStart = [this](FakeShow& show) {
    show.Stop();
    // The start-up yields on until the hand-over's tick has come meanwhile.
    EXPECT_TRUE(WaitUntil([this] { return !dlg->StopShowTimer->Enabled(); }));
    EXPECT_TRUE(Quitting);
  };
  Open();
  dlg->cmdRunShow_Click();
  EXPECT_FALSE(showLog.unloadedDuringStart);
  EXPECT_EQ(showLog.unloaded, 1);
  EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(ShowHandOverTest, ClosingTheDialogDuringAShowStopsTheShowInOrderFirst) {
  Open();
  dlg->cmdRunShow_Click();
  // While a show runs, each close is refused, but only the first one asks the show to stop. After
  // the show unloads, the program ends once.
  EXPECT_FALSE(dlg->close());
  EXPECT_FALSE(dlg->close());
  EXPECT_EQ(showLog.stopRequests, 1);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(endCalls, 0);
  ASSERT_TRUE(WaitUntil([this] { return endCalls == 1; }));
  EXPECT_EQ(showLog.unloaded, 1);
}

TEST_F(ShowHandOverTest, WithoutAShowTheDialogGetsControlBackAtOnce) {
  // With no show available, the run button must still give back the buttons and Apply.
  withShow = false;
  Open();
  dlg->chkVetCache->click();
  dlg->cmdRunShow_Click();
  ASSERT_TRUE(WaitUntil([this] { return !dlg->ShowRunning(); }));
  EXPECT_TRUE(ButtonsEnabled());
  EXPECT_TRUE(ApplyEnabled());
}

TEST_F(ShowHandOverTest, TheShowRegisteredWithTheProgramIsStarted) {
  withShow = false;
  // The registered factory's show stops itself as soon as it starts. The factory is cleared right
  // after the click so the registration does not outlive this test.
  SetSlideShowFactory([this](ShowOwner& owner) {
    auto show = std::make_unique<FakeShow>(owner, showLog, [](FakeShow& s) { s.Stop(); });
    return show;
  });
  Open();
  dlg->cmdRunShow_Click();
  SetSlideShowFactory(nullptr);
  EXPECT_EQ(showLog.started, 1);
  ASSERT_TRUE(WaitUntil([this] { return showLog.unloaded == 1; }));
  EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(ShowHandOverTest, TheReturnBringsBackTheDemonstrationAndTheResetButton) {
  // During the show a leftover list file appears. After the return, the reset button must show for
  // it and the paused demonstration must run again.
  onShowStart = [this](FakeShow&) { install.Write("remain.lst", "x"); };
  Open();
  dlg->imgSetPageOpen[3]->clicked();
  while (dlg->Pages().PageState(3) == PageStack::State::Opening) dlg->openPageTimer_Timer(3);
  ASSERT_TRUE(dlg->ScrollDemoTimer->Enabled());
  EXPECT_FALSE(dlg->cmdNukeRemlist->isVisible());
  dlg->cmdRunShow_Click();
  EXPECT_FALSE(dlg->ScrollDemoTimer->Enabled());
  currentShow->Stop();
  ASSERT_TRUE(WaitUntil([this] { return showLog.unloaded == 1; }));
  EXPECT_TRUE(dlg->ScrollDemoTimer->Enabled());
  EXPECT_TRUE(dlg->cmdNukeRemlist->isVisible());
  // Clicking reset deletes the list file and hides the button again.
  dlg->cmdNukeRemlist->click();
  EXPECT_FALSE(dlg->cmdNukeRemlist->isVisible());
  EXPECT_FALSE(FileExists(install.path() + "/remain.lst"));
}

// Collects each debug line in order so a test can search them; write errors are ignored.
struct RecordingSink : DebugLogSink {
  std::vector<std::string> lines;
  void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
  void ReportDebugLogError(const std::string&) override {}
};

TEST_F(ShowHandOverTest, ADamagedListIsShownInSettingsModeAndLoggedForTheScreenSaver) {
  // An empty list file stands for a damaged one.
  const std::string damaged = install.Write("Imagelists/damaged.yil", "");
  RecordingSink sink;
  TheDebugLog().SetSink(&sink);
  OpenSaver();
  // The screen saver shows no message box; the error goes only to the debug log.
  EXPECT_TRUE(messages.empty());
  EXPECT_NE(std::find(sink.lines.begin(), sink.lines.end(), "Error loading image list:\n" + damaged), sink.lines.end());
  currentShow->Stop();
  WaitUntil([this] { return endCalls == 1; });
  // The sink is a local object, so it is detached before the test leaves scope.
  TheDebugLog().SetSink(nullptr);
  dlg.reset();

  Open();
  // In settings mode, the same damaged list is reported to the user instead.
  EXPECT_EQ(messages, std::vector<std::string>{"Error loading image list:\n" + damaged});
}

}  // namespace
}  // namespace glim::test
