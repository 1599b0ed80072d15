// Which user actions enable "Apply Changes": one row per control and action,
// each on a freshly opened dialog.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "DialogFixture.h"
#include "configdialog/ConfigWidgets.h"
#include "listmanager/ImageListTable.h"

namespace glim::test {
namespace {

// Holds references, so answers that an action queues land in the fixture's own pickedFiles and
// pickedColours queues, which the row loop clears after each row; dir is the install path that
// picked files are placed under.
struct Env {
  std::deque<std::string>& files;
  std::deque<std::optional<QColor>>& colours;
  std::string dir;
};
using Action = std::function<void(frmConfig&, Env&)>;

// Looks a control up by its object name. A missing control records a non-fatal failure and returns
// null, so the action that asked for it does nothing and the remaining rows still run.
template <class T>
T* Named(frmConfig& d, const std::string& name) {
  T* w = d.findChild<T*>(QString::fromStdString(name));
  if (!w) ADD_FAILURE() << "no control " << name;
  return w;
}

// What a person does: click a box or an option (nothing happens when it is
// disabled), edit a text, choose an entry, press and release a picture.
Action Click(const std::string& name) {
  return [name](frmConfig& d, Env&) {
    if (auto* b = Named<QAbstractButton>(d, name)) b->click();
  };
}
// Appends to the current text rather than replacing it, so the text always changes; setting the
// same text raises no change (see the second test), which would leave Apply untouched and hide the
// reaction.
Action Type(const std::string& name, const char* text = "7") {
  return [name, text](frmConfig& d, Env&) {
    if (auto* e = Named<QLineEdit>(d, name)) e->setText(e->text() + text);
  };
}
Action Choose(const std::string& name, int index) {
  return [name, index](frmConfig& d, Env&) {
    if (auto* c = Named<QComboBox>(d, name)) c->setCurrentIndex(index);
  };
}
// Press and release are sent at local point (3, 3), with its global position mapped from the
// widget. The release carries no held buttons because none remain down after it. With `release`
// false only the press is sent, which the table expects not to mark.
Action PressRelease(const std::string& name, bool release = true) {
  return [name, release](frmConfig& d, Env&) {
    auto* w = Named<ImageButton>(d, name);
    if (!w) return;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(w->mapToGlobal(QPoint(3, 3))), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    if (!release) return;
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(w->mapToGlobal(QPoint(3, 3))), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
  };
}
// Clicks the page's open icon, then drives its animation by calling the timer handler directly for
// up to 40 ticks while the page is still Opening, so the test never waits on a real timer; the
// guard ends the loop if the page never finishes.
Action OpenPage(int page) {
  return [page](frmConfig& d, Env&) {
    d.imgSetPageOpen[static_cast<std::size_t>(page)]->clicked();
    for (int guard = 0; guard < 40 && d.Pages().PageState(page) == PageStack::State::Opening; ++guard)
      d.openPageTimer_Timer(page);
    EXPECT_EQ(d.Pages().PageState(page), PageStack::State::Open);
  };
}
// Presses a button whose file picker answers with a file, or is cancelled.
Action PickFile(const std::string& button, bool chosen) {
  return [button, chosen](frmConfig& d, Env& env) {
    // The answer is queued before the click so it is already waiting when the button's handler
    // asks for a file.
    env.files.push_back(chosen ? env.dir + "/picked.file" : "");
    Click(button)(d, env);
  };
}
Action PickColour(const std::string& button, bool chosen) {
  return [button, chosen](frmConfig& d, Env& env) {
    // Unlike the file pickers, a cancelled colour picker is still expected to mark Apply (the
    // cancelled colour rows below expect true).
    env.colours.push_back(chosen ? std::optional<QColor>(QColor(0x56, 0x34, 0x12)) : std::nullopt);
    Click(button)(d, env);
  };
}
// Runs `a` and then `b` against the same dialog and queues, for prepare steps that need two
// clicks.
Action Both(Action a, Action b) {
  return [a, b](frmConfig& d, Env& env) {
    a(d, env);
    b(d, env);
  };
}
// Default prepare step, for rows whose action needs no earlier state.
const Action kNothing = [](frmConfig&, Env&) {};

// `marks` is the expected enabled state of Apply after `act`; `what` labels the row in failure
// traces.
struct Row {
  const char* what;
  Action prepare;  // Apply is cleared after it
  Action act;
  bool marks;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const auto add = [&rows](const char* what, Action act, bool marks, Action prepare = kNothing) {
    rows.push_back({what, std::move(prepare), std::move(act), marks});
  };
  // Controls whose only reaction is the mark.
  for (const char* t : {"txtImageInterval", "txtCrossfadeTime", "txtRandomBackgroundChangeInterval",
                        "txtMaxStackedImages", "txtRandomMaskChangeInterval", "txtShadowSize", "txtShadowDistance"})
    add(t, Type(t), true);
  add("cmbImageOrder", Choose("cmbImageOrder", 2), true);
  add("cmbDSCFilter", Choose("cmbDSCFilter", 1), true);
  add("cmbBorderPercent", Choose("cmbBorderPercent", 3), true);
  for (const char* c : {"chkUseLocalBackground",
                        "chkShowCaptions",
                        "chkCapFileName(0)",
                        "chkCapFileName(1)",
                        "chkCapFileNameFullPath(1)",
                        "chkCapFolderName(0)",
                        "chkCapFolderNameFullPath(0)",
                        "chkCapEXIFDate(1)",
                        "chkCapDimensions(0)",
                        "chkCapEXIFDescription(1)",
                        "chkFloatingCaptions",
                        "chkUseDSCFilter",
                        "chkEnableMultiMon",
                        "chkNightMode",
                        "chkStopStackIfPano",
                        "chkPlayMusic",
                        "chkShowStatus",
                        "chkVetCache",
                        "chkExitOnESC",
                        "chkExitOnKey",
                        "chkExitOnMouse"})
    add(c, Click(c), true);
  add("Position1(1)", Click("Position1(1)"), true);
  add("Position2(3)", Click("Position2(3)"), true);
  add("optNightModeBlankScreen", Click("optNightModeBlankScreen"), true);
  // The prepare click moves the radio selection away first, so the act is a real switch; Apply is
  // disabled between the two steps, so only the act's effect is measured.
  add("optTurnMonitorOFF", Click("optTurnMonitorOFF"), true, Click("optNightModeBlankScreen"));
  add("optRandomSound", Click("optRandomSound"), true, Click("optSpecificSound"));
  add("optRandomMusicFromFolder", Click("optRandomMusicFromFolder"), true, Click("optSpecificPlayList"));

  // Changes of saved settings that the user could otherwise lose on Cancel.
  add("chkExitOnClick", Click("chkExitOnClick"), true);
  add("chkUseKeyWord", Click("chkUseKeyWord"), true);
  add("txtKeyword", Type("txtKeyword", "s"), true);
  add("optSpecificPlayList", Click("optSpecificPlayList"), true);
  add("txtMusicPlaylist", Type("txtMusicPlaylist", "/a.m3u"), true);
  add("txtBackgroundImage", Type("txtBackgroundImage", "/a.jpg"), true);
  add("txtSoundFile", Type("txtSoundFile", "/a.wav"), true);

  // Marking as one step of a larger handler.
  add("chkLayout(1) on", Click("chkLayout(1)"), true);
  add("chkLayout(0) off", Click("chkLayout(0)"), true);
  for (const char* knob : {"imgLayoutSlider(0)", "imgLayoutSlider(2)", "imgLayoutSlider(10)", "imgLayoutSlider(11)",
                           "imgLayoutSlider(12)", "imgSkyTab(0)", "imgSkyTab(1)"}) {
    add(knob, PressRelease(knob), true);
  }
  // Only the press is sent; the table expects no mark until the release.
  add("imgLayoutSlider(1) pressed, not released", PressRelease("imgLayoutSlider(1)", false), false);
  add("chkScrollPanos", Click("chkScrollPanos"), true);
  add("chkScrollAllVerticalImages", Click("chkScrollAllVerticalImages"), true);
  // Opening page 3 marks Apply, while opening pages 0 and 8 is listed below as never marking.
  add("opening the panorama page", OpenPage(3), true);
  add(
      "opening all pages",
      [](frmConfig& d, Env&) {
        // Clicks one open icon, then ticks every page's timer for 20 rounds without checking page
        // states.
        d.imgSetPageOpen[20]->clicked();
        for (int guard = 0; guard < 20; ++guard)
          for (int i = 0; i < PageStack::kPages; ++i) d.openPageTimer_Timer(i);
      },
      true);
  add("cmbFontList", Choose("cmbFontList", 2), true);
  add("cmbFontSize", Choose("cmbFontSize", 0), true);
  add("chkShowExtension", Click("chkShowExtension"), true);
  add("cmdBold", Click("cmdBold"), true);
  add("cmdItalic", Click("cmdItalic"), true);
  add("cmdCapColour cancelled", PickColour("cmdCapColour", false), true);
  add("cmdCapBack", PickColour("cmdCapBack", true), true);
  // The prepare step sets up the state the act depends on; any mark it causes is wiped before the
  // act runs.
  add("chkAddContrastToBW", Click("chkAddContrastToBW"), true, Click("chkBlackAndWhite"));
  for (const char* c : {"chkAddShadows", "chkAddWhiteBorder", "chkBlackAndWhite", "chkMultiMonUseMinHeight",
                        "chkWidescreen", "chkUseBackgroundImages", "chkUseImageMasks", "chkPlaySound"})
    add(c, Click(c), true);
  add("cmbMultiMonOption", Choose("cmbMultiMonOption", 1), true);
  add("cmdBorderColour cancelled", PickColour("cmdBorderColour", false), true);
  add("cmdChangeBackgroundColour", PickColour("cmdChangeBackgroundColour", true), true);
  add("optSpecificbackgroundImage", Click("optSpecificbackgroundImage"), true, Click("chkUseBackgroundImages"));
  add("optRandomBackgroundImage", Click("optRandomBackgroundImage"), true,
      Both(Click("chkUseBackgroundImages"), Click("optSpecificbackgroundImage")));
  add("optUseSpecificMask", Click("optUseSpecificMask"), true);
  add("optRandomImageMasks", Click("optRandomImageMasks"), true, Click("optUseSpecificMask"));
  add("txtImageMask", Type("txtImageMask", "/m.png"), true);
  add("cmdBrowseBackground chosen", PickFile("cmdBrowseBackground", true), true);
  add("cmdBrowseBackground cancelled", PickFile("cmdBrowseBackground", false), false);
  add("cmdBrowseForImageMask chosen", PickFile("cmdBrowseForImageMask", true), true);
  add("cmdBrowseForImageMask cancelled", PickFile("cmdBrowseForImageMask", false), false);
  add("optSpecificSound", Click("optSpecificSound"), true);
  add("cmdBrowseForSound chosen", PickFile("cmdBrowseForSound", true), true);
  add("cmdBrowseForSound cancelled", PickFile("cmdBrowseForSound", false), false);
  add("cmdBrowseForMusicPlaylist chosen", PickFile("cmdBrowseForMusicPlaylist", true), true);
  add("cmdBrowseForMusicPlaylist cancelled", PickFile("cmdBrowseForMusicPlaylist", false), false);

  // Never marking.
  add("chkDebug (shown only)", Click("chkDebug"), false);
  add("cmbTileBackground (held, never shown)", Choose("cmbTileBackground", 1), false);
  add("opening another page", OpenPage(0), false);
  add("opening the Miscellaneous page", OpenPage(8), false);
  add("secretShowShadowParms", PressRelease("secretShowShadowParms"), false);
  add("cmdNukeRemlist", Click("cmdNukeRemlist"), false);
  add(
      "Preview Slideshow", [](frmConfig& d, Env&) { d.cmdRunShow_Click(); }, false);
  add("Help", Click("cmdHelp"), false);
  add(
      "adding a folder list",
      [](frmConfig& d, Env& env) {
        // Adding an entry to the folder list through code must not mark Apply; its list file lies
        // in the Imagelists directory that the test creates first.
        d.FolderList()->AddNewImageFile("Holiday", "Local", env.dir + "/Holiday/", "0",
                                        env.dir + "/Imagelists/Holiday_1.yil", "2024-01-01", 4000, {}, StringList());
      },
      false);
  return rows;
}

class ChangeMarkingTest : public DialogTest {};

TEST_F(ChangeMarkingTest, ActionsAndTheApplyButton) {
  // The folder-list row names a file under this directory.
  install.MakeDir("Imagelists");
  // Each row runs on a newly opened dialog, so no row inherits another's state.
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.what);
    // Any show a row starts is stopped as soon as it begins.
    onShowStart = [](FakeShow& show) { show.Stop(); };
    Open();
    // A freshly opened dialog must start with Apply disabled, or no row's result would mean
    // anything.
    ASSERT_FALSE(ApplyEnabled());
    Env env{pickedFiles, pickedColours, install.path()};
    row.prepare(*dlg, env);
    // Disables Apply directly after the prepare step, so any mark the preparation made does not
    // count toward the act.
    dlg->cmdApply->setEnabled(false);
    row.act(*dlg, env);
    // Waits until no show is running before reading Apply, since the Preview row starts one.
    WaitUntil([this] { return !dlg->ShowRunning(); });
    EXPECT_EQ(ApplyEnabled(), row.marks);
    // The dialog is destroyed and leftover picker answers are dropped, so unused answers do not
    // leak into the next row.
    dlg.reset();
    pickedFiles.clear();
    pickedColours.clear();
  }
}

TEST_F(ChangeMarkingTest, MarkingIsIdempotentAndAnApplyClearsIt) {
  Open();
  // The second click restores the old value, yet the mark stays: marking reacts to the change
  // events and does not compare against the saved settings.
  dlg->chkNightMode->click();
  dlg->chkNightMode->click();  // back to the old value: still marked
  EXPECT_TRUE(ApplyEnabled());
  // Applying must succeed and clear the mark.
  ASSERT_TRUE(dlg->cmdApply_Click());
  EXPECT_FALSE(ApplyEnabled());
  dlg->txtShadowSize->setText(dlg->txtShadowSize->text());  // no change of text: no event
  EXPECT_FALSE(ApplyEnabled());
  // The text need not be a valid number: any real change of text marks Apply.
  dlg->txtShadowSize->setText("3x");
  EXPECT_TRUE(ApplyEnabled());
}

}  // namespace
}  // namespace glim::test
