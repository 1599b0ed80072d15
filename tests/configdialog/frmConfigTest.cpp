// The settings dialog's set-up, Apply, Ok and Cancel, and its frame.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <variant>

#include "DialogFixture.h"
#include "configdialog/ChangeMarking.h"
#include "configdialog/ConfigWidgets.h"
#include "configdialog/PanoramaDemo.h"
#include "listmanager/ImageListTable.h"
#include "platform/Timer.h"
#include "services/Conventions.h"
#include "settings/PrefsFile.h"
#include "startup/ProcessState.h"

namespace glim::test {
namespace {

using Shown = std::variant<const char*, int, bool>;  // text, check value, option selected

class SetUpTest : public DialogTest {
 protected:
  // What a control shows: its text, its check value, or whether it is the
  // selected option.
  void ExpectShown(const std::string& name, const Shown& expected) {
    SCOPED_TRACE(name);
    QObject* o = dlg->findChild<QObject*>(QString::fromStdString(name));
    ASSERT_NE(o, nullptr);
    // If the variant holds the wrong kind for the control, std::get throws
    // std::bad_variant_access, and gtest reports it as a failure of the test.
    if (auto* c = qobject_cast<CheckBox*>(o)) {
      EXPECT_EQ(c->Value(), std::get<int>(expected));
    } else if (auto* r = qobject_cast<QRadioButton*>(o)) {
      EXPECT_EQ(r->isChecked(), std::get<bool>(expected));
    } else if (auto* e = qobject_cast<QLineEdit*>(o)) {
      EXPECT_EQ(e->text().toStdString(), std::get<const char*>(expected));
    } else if (auto* b = qobject_cast<QComboBox*>(o)) {
      EXPECT_EQ(b->currentText().toStdString(), std::get<const char*>(expected));
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
      EXPECT_EQ(l->text().toStdString(), std::get<const char*>(expected));
    } else {
      ADD_FAILURE() << "no way to read " << name;
    }
  }
};

TEST_F(SetUpTest, WithoutAPreferencesFileEveryDefaultIsShownAndNothingToApply) {
  Open();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(ApplyEnabled());
  // The window is visible on open, Apply starts disabled and no message was raised.
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(InstallPath, install.path());
  EXPECT_TRUE(ShowStartedFromConfig);

  // The defaults are built from the same font list the dialog sees, so the chosen font name can
  // match.
  Preferences expected;
  DefaultPrefs(expected, ListedFonts());
  EXPECT_TRUE(dlg->Prefs() == expected);

  // Controls that belong to an array are found by their name with the index in parentheses. Each
  // row's value kind must fit the control: text for edits, combos and labels, an int for check
  // boxes, a bool for option buttons.
  const std::pair<const char*, Shown> shown[] = {
      {"txtImageInterval", "5"},
      {"txtCrossfadeTime", "4"},
      {"cmbImageOrder", "Sequentially"},
      {"chkUseKeyWord", 0},
      {"txtKeyword", "christmas"},
      {"chkUseBackgroundImages", 0},
      {"cmbTileBackground", "Tile Background Image"},
      {"txtBackgroundImage", ""},
      {"optRandomBackgroundImage", true},
      {"optSpecificbackgroundImage", false},
      {"txtRandomBackgroundChangeInterval", "1"},
      {"chkUseLocalBackground", 1},
      {"chkScrollPanos", 1},
      {"chkScrollAllVerticalImages", 1},
      {"chkShowCaptions", 1},
      {"cmbFontSize", "12"},
      {"cmbFontList", "Arial"},
      {"chkCapFileName(0)", 1},
      {"chkCapFileName(1)", 0},
      {"chkCapFileNameFullPath(0)", 0},
      {"chkCapFileNameFullPath(1)", 0},
      {"chkCapFolderName(0)", 0},
      {"chkCapFolderName(1)", 1},
      {"chkCapFolderNameFullPath(0)", 0},
      {"chkCapFolderNameFullPath(1)", 0},
      {"chkCapEXIFDate(0)", 1},
      {"chkCapEXIFDate(1)", 0},
      {"chkCapDimensions(0)", 0},
      {"chkCapDimensions(1)", 1},
      {"chkCapEXIFDescription(0)", 1},
      {"chkCapEXIFDescription(1)", 0},
      {"chkShowExtension", 0},
      {"Position1(4)", true},
      {"Position1(1)", false},
      {"Position2(6)", true},
      {"chkFloatingCaptions", 1},
      {"chkUseDSCFilter", 0},
      {"cmbDSCFilter", "Don't show the filename (leave it blank)"},
      {"chkEnableMultiMon", 1},
      {"cmbMultiMonOption", "Control each monitor seperately"},
      {"chkMultiMonUseMinHeight", 0},
      {"chkNightMode", 0},
      {"optTurnMonitorOFF", true},
      {"optNightModeBlankScreen", false},
      {"lblTime(0)", "10:00 pm"},
      {"lblTime(1)", "7:00 am"},
      {"chkLayout(0)", 1},
      {"chkLayout(1)", 0},
      {"chkLayout(2)", 0},
      {"lblLayoutSetting(0)", "100 %"},
      {"lblLayoutSetting(1)", "0 %"},
      {"lblLayoutSetting(2)", "0 %"},
      {"lblLayoutSetting(10)", "25 %"},
      {"lblLayoutSetting(11)", "100 %"},
      {"lblLayoutSetting(12)", "0 %"},
      {"txtMaxStackedImages", "4"},
      {"chkStopStackIfPano", 1},
      {"chkAddWhiteBorder", 0},
      {"cmbBorderPercent", "50%"},
      {"chkUseImageMasks", 1},
      {"txtImageMask", ""},
      {"optRandomImageMasks", true},
      {"txtRandomMaskChangeInterval", "10"},
      {"chkAddShadows", 0},
      {"txtShadowSize", "3"},
      {"txtShadowDistance", "5"},
      {"chkBlackAndWhite", 0},
      {"chkAddContrastToBW", 0},
      {"chkPlaySound", 0},
      {"txtSoundFile", ""},
      {"optRandomSound", true},
      {"chkPlayMusic", 0},
      {"txtMusicPlaylist", ""},
      {"optRandomMusicFromFolder", true},
      {"chkWidescreen", 0},
      {"chkShowStatus", 0},
      {"chkVetCache", 1},
      {"chkExitOnESC", 1},
      {"chkExitOnKey", 1},
      {"chkExitOnMouse", 1},
      {"chkExitOnClick", 1},
      {"chkDebug", 0},
      {"lblVersion", "6.0.1"},
  };
  // SCOPED_TRACE in ExpectShown adds the row's name to any failure from that row.
  for (const auto& [name, value] : shown) ExpectShown(name, value);

  EXPECT_FALSE(dlg->chkDebug->isEnabled());
  EXPECT_EQ(dlg->cmdChangeBackgroundColour->Colour(), 0);
  EXPECT_EQ(dlg->cmdBorderColour->Colour(), 4210752);
  const QFont sample = dlg->CaptionExample->font();
  EXPECT_EQ(sample.family().toStdString(), "Arial");
  EXPECT_EQ(sample.pointSize(), 12);
  EXPECT_TRUE(sample.bold());
  EXPECT_FALSE(sample.italic());
  EXPECT_EQ(dlg->CaptionExample->palette().color(QPalette::WindowText), QColor(255, 255, 128));
  EXPECT_EQ(dlg->CaptionExample->palette().color(QPalette::Window), QColor(0, 128, 128));
  ASSERT_EQ(dlg->lstDSCFilter->count(), 2);
  EXPECT_EQ(dlg->lstDSCFilter->item(0)->text(), "DSC");
  EXPECT_EQ(dlg->lstDSCFilter->item(1)->text(), "IMG");
  EXPECT_EQ(dlg->cmbFontList->count(), 3);  // the blank font name is left out
  // The label names the Backgrounds folder under the fixture's install path, which does not exist
  // in this test.
  EXPECT_EQ(dlg->lblBackgroundImagesFolder->text().toStdString(), "Cannot find " + install.path() + "/Backgrounds");
  EXPECT_TRUE(dlg->lblMultiMonDetail[0]->isVisible());
  EXPECT_FALSE(dlg->lblMultiMonDetail[1]->isVisible());
  EXPECT_FALSE(dlg->cmdNukeRemlist->isVisible());
  EXPECT_FALSE(dlg->lblLocation->isVisible());  // no list's details yet

  // The first change marks; Ok writes the defaults.
  dlg->chkShowStatus->click();
  // Clicking the box back to its first value leaves Apply enabled, so a change is marked once and
  // not unmarked.
  EXPECT_TRUE(ApplyEnabled());
  dlg->chkShowStatus->click();
  EXPECT_TRUE(ApplyEnabled());
  // Ok ends the dialog through the fixture's end hook, counted in endCalls.
  dlg->cmdOk_Click();
  EXPECT_EQ(endCalls, 1);
  const std::string written = ReadFile(PrefsPath());
  const std::string defaults = ReadFile(GLIMMERLY_SOURCE_DIR "/tests/settings/data/Glimr_Prefs.defaults.txt");
  // Only the text from the first line break on is compared, so the first line of the two files may
  // differ.
  EXPECT_EQ(written.substr(written.find("\r\n")), defaults.substr(defaults.find("\r\n")));
}

TEST_F(SetUpTest, APreferencesFileGoesThroughTheDialogByteForByte) {
  // Every field is set away from its default and saved with the fixed kTestWrittenAt, so the bytes
  // can be compared after the dialog writes them again.
  const Preferences stored = EveryFieldChanged(install.path());
  ASSERT_TRUE(SavePrefs(stored, PrefsPath(), NoPreferencesView(), kTestWrittenAt));
  const std::string before = ReadFile(PrefsPath());

  Open();
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_TRUE(dlg->Prefs() == stored);
  // A few of the controls, to see the file reached them.
  EXPECT_EQ(dlg->txtImageInterval->text(), "17");
  // The stored caption setting loads as a third, partial state of the check box.
  EXPECT_EQ(dlg->chkShowCaptions->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(dlg->Position2[5]->isChecked());
  EXPECT_EQ(dlg->cmbFontList->currentText(), "Zeta Serif");
  EXPECT_EQ(dlg->lblLayoutSetting[1]->text(), "30 %");
  EXPECT_EQ(dlg->lblTime[0]->text(), "1:00 am");
  EXPECT_EQ(dlg->chkDebug->Value(), 1);
  EXPECT_TRUE(dlg->lblMultiMonDetail[1]->isVisible());
  // The missing files are pointed out.
  EXPECT_TRUE(dlg->lblBackgroundWarning->isVisible());
  EXPECT_EQ(dlg->lblBackgroundWarning->text(), "The background image doesn't exist");
  EXPECT_TRUE(dlg->lblSoundFileWarning->isVisible());
  // When the sound file is missing, the length label reads "err".
  EXPECT_EQ(dlg->lblSoundLength->text(), "err");

  // Ok writes even without a marked change, and nothing was lost on the way.
  dlg->cmdOk_Click();
  EXPECT_EQ(endCalls, 1);
  EXPECT_EQ(ReadFile(PrefsPath()), before);
  // Turn the process-wide flag off again, since the loaded file's debug setting may have switched
  // it on, so later tests start without it.
  PrefsDebugLog = false;
}

TEST_F(SetUpTest, EveryControlsEditReachesTheFile) {
  // The sliders, the night-mode bar, the prefix list and the debug switch
  // are not edited here; everything else is, as a person would.
  Preferences target = EveryFieldChanged(install.path());
  Preferences defaults;
  DefaultPrefs(defaults, ListedFonts());
  target.DebugLog = false;
  target.ShowCaptions = 0;
  target.LayoutSetting = defaults.LayoutSetting;
  target.NightModeSetting = defaults.NightModeSetting;
  target.DSCFilterList = defaults.DSCFilterList;
  // Saved to a separate file with the same written-at value, so it can be compared byte for byte
  // with what Ok writes.
  ASSERT_TRUE(SavePrefs(target, install.path() + "/expected.txt", NoPreferencesView(), kTestWrittenAt));

  Open();
  const auto text = [this](const char* name, const std::string& value) {
    Find<QLineEdit>(name)->setText(QString::fromStdString(value));
  };
  // ASSERT inside the lambda only leaves the lambda. A disabled control still fails the test, but
  // the remaining edits go on.
  const auto click = [this](const std::string& name) {
    auto* b = Find<QAbstractButton>(name);
    ASSERT_TRUE(b->isEnabled()) << name;
    b->click();
  };
  const auto choose = [this](const char* name, int index) { Find<QComboBox>(name)->setCurrentIndex(index); };

  text("txtImageInterval", "17");
  text("txtCrossfadeTime", "2.5");
  choose("cmbImageOrder", 3);
  click("chkUseKeyWord");
  text("txtKeyword", "beach");
  // One colour for each colour button clicked below, in click order: background, caption text,
  // caption back, border.
  pickedColours = {QColor(1, 2, 3), QColor(10, 20, 30), QColor(200, 100, 50), QColor(255, 255, 255)};
  click("cmdChangeBackgroundColour");
  click("chkUseBackgroundImages");
  choose("cmbTileBackground", 1);
  // The file the fixture's file picker returns for the next browse button. Its name holds a comma
  // and a space.
  pickedFiles = {install.path() + "/sea, shore.jpg"};
  click("cmdBrowseBackground");
  text("txtRandomBackgroundChangeInterval", "3");
  click("chkUseLocalBackground");
  click("chkScrollAllVerticalImages");
  click("chkScrollPanos");
  click("chkShowCaptions");
  choose("cmbFontSize", 7);
  choose("cmbFontList", 2);
  click("cmdBold");
  click("cmdItalic");
  click("cmdCapColour");
  click("cmdCapBack");
  // Every caption check box in both rows, indices 0 and 1, is flipped once.
  for (int i = 0; i < 2; ++i)
    for (const char* name : {"chkCapFileName", "chkCapFileNameFullPath", "chkCapFolderName", "chkCapFolderNameFullPath",
                             "chkCapEXIFDate", "chkCapDimensions", "chkCapEXIFDescription"})
      click(ArrayControlName(name, i));
  click("chkShowExtension");
  click("Position1(2)");
  click("Position2(5)");
  click("chkFloatingCaptions");
  click("chkUseDSCFilter");
  choose("cmbDSCFilter", 1);
  click("chkEnableMultiMon");
  choose("cmbMultiMonOption", 1);
  click("chkMultiMonUseMinHeight");
  click("chkNightMode");
  click("optNightModeBlankScreen");
  click("chkLayout(1)");
  click("chkLayout(2)");
  text("txtMaxStackedImages", "6");
  click("chkStopStackIfPano");
  click("chkAddWhiteBorder");
  click("cmdBorderColour");
  choose("cmbBorderPercent", 3);
  // The specific-mask option and the mask fields are set while masks are still on, because click
  // asserts the control is enabled. Only then is the masks box turned off.
  click("optUseSpecificMask");
  text("txtImageMask", install.path() + "/mask.png");
  text("txtRandomMaskChangeInterval", "7");
  click("chkUseImageMasks");
  click("chkAddShadows");
  // The clicked signal is emitted directly rather than through click, so this control is not
  // checked for being enabled.
  emit dlg->secretShowShadowParms->clicked();
  text("txtShadowSize", "4");
  text("txtShadowDistance", "9");
  click("chkBlackAndWhite");
  click("chkAddContrastToBW");
  click("chkPlaySound");
  click("optSpecificSound");
  text("txtSoundFile", install.path() + "/bell.wav");
  click("chkPlayMusic");
  pickedFiles = {install.path() + "/list.m3u"};
  click("cmdBrowseForMusicPlaylist");
  click("chkWidescreen");
  click("chkShowStatus");
  click("chkVetCache");
  for (const char* name : {"chkExitOnESC", "chkExitOnKey", "chkExitOnMouse", "chkExitOnClick"}) click(name);

  // The edits are checked against the target in memory before Ok, and then as bytes in the written
  // file.
  EXPECT_TRUE(dlg->Prefs() == target);
  dlg->cmdOk_Click();
  const std::string expected = ReadFile(install.path() + "/expected.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadFile(PrefsPath()), expected);
}

TEST_F(SetUpTest, ApplyWritesAndClearsTheMarkCancelWritesNothing) {
  Open();
  dlg->txtImageInterval->setText("9");
  EXPECT_TRUE(ApplyEnabled());
  EXPECT_TRUE(dlg->cmdApply_Click());
  EXPECT_FALSE(ApplyEnabled());
  // The file holds one "KEY,value" entry per line, and its lines end in CR LF.
  EXPECT_NE(ReadFile(PrefsPath()).find("\r\nINTERVAL,9\r\n"), std::string::npos);

  dlg->txtImageInterval->setText("11");
  EXPECT_TRUE(ApplyEnabled());
  // Cancel ends the dialog without writing, so the applied 9 is still in the file.
  dlg->cmdCancel_Click();
  EXPECT_EQ(endCalls, 1);
  EXPECT_NE(ReadFile(PrefsPath()).find("\r\nINTERVAL,9\r\n"), std::string::npos);
}

TEST_F(SetUpTest, OkKeepsTheDialogOpenWhenThePreferencesCannotBeSaved) {
  install.MakeDir("Glimr_Prefs.txt");  // a folder where the file should go
  Open();
  EXPECT_TRUE(messages.empty());
  dlg->chkNightMode->click();
  dlg->cmdOk_Click();
  // A failed save raises one message naming the path. The dialog is not ended, stays visible and
  // keeps its mark.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error writing to prefs file: " + PrefsPath());
  EXPECT_EQ(endCalls, 0);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(ApplyEnabled());
}

TEST_F(SetUpTest, TextBoxesRefuseWhatWouldSplitAPreferencesLine) {
  Open();
  dlg->txtImageInterval->setText("");
  // The whole insertion is refused, not just its comma, so the box stays empty.
  dlg->txtImageInterval->insert("1,5");
  EXPECT_EQ(dlg->txtImageInterval->text(), "");
  dlg->txtImageInterval->insert("15");
  EXPECT_EQ(dlg->txtImageInterval->text(), "15");
  // The interval box takes digits only. The crossfade box below takes a decimal point.
  dlg->txtImageInterval->insert("a");
  dlg->txtImageInterval->insert(".");
  EXPECT_EQ(dlg->txtImageInterval->text(), "15");
  dlg->txtCrossfadeTime->setText("");
  dlg->txtCrossfadeTime->insert("2.5");
  EXPECT_EQ(dlg->txtCrossfadeTime->text(), "2.5");
  dlg->txtKeyword->setText("sea");
  // In the keyword box a comma is dropped while letters and spaces are kept.
  dlg->txtKeyword->insert(",");
  dlg->txtKeyword->insert(" side");
  EXPECT_EQ(dlg->Prefs().Keyword, "sea side");
}

TEST_F(SetUpTest, LoadingTheLayoutBoxesLeavesTheStoredShares) {
  Preferences stored;
  DefaultPrefs(stored, ListedFonts());
  // Layouts 0 and 2 are off but keep shares of 70 and 10, and loading must not change them. Prefs
  // still equals stored, and the label shows 70 %.
  stored.LayoutEnabled = {0, 1, 0};
  stored.LayoutSetting[0] = 70;
  stored.LayoutSetting[1] = 20;
  stored.LayoutSetting[2] = 10;
  ASSERT_TRUE(SavePrefs(stored, PrefsPath(), NoPreferencesView(), kTestWrittenAt));
  Open();
  EXPECT_TRUE(dlg->Prefs() == stored);
  EXPECT_EQ(dlg->lblLayoutSetting[0]->text(), "70 %");
  EXPECT_FALSE(ApplyEnabled());
  // Switched off by the user, a layout's share goes to 0.
  dlg->chkLayout[1]->click();
  EXPECT_EQ(dlg->Prefs().LayoutSetting[1], 0.0f);
  EXPECT_EQ(dlg->lblLayoutSetting[1]->text(), "0 %");
}

TEST_F(SetUpTest, BackgroundsFolderIsCounted) {
  install.MakeDir("Backgrounds");
  Open();
  EXPECT_EQ(dlg->lblBackgroundImagesFolder->text(), "There are 0 backgrounds in the Backgrounds folder.");
}

// ---- The frame ----------------------------------------------------------------

class FrameTest : public DialogTest {
 protected:
  // Clicks the page's open icon, then ticks its open timer by hand until the page leaves Opening.
  // The guard of 40 ticks stops the loop if the page never finishes.
  void RunOpen(int page) {
    dlg->imgSetPageOpen[static_cast<std::size_t>(page)]->clicked();
    for (int guard = 0; guard < 40 && dlg->Pages().PageState(page) == PageStack::State::Opening; ++guard)
      dlg->openPageTimer_Timer(page);
  }
  // The same as RunOpen for closing, driven through the close timer.
  void RunClose(int page) {
    dlg->imgSetPageClose[static_cast<std::size_t>(page)]->clicked();
    for (int guard = 0; guard < 40 && dlg->Pages().PageState(page) == PageStack::State::Closing; ++guard)
      dlg->closePageTimer_Timer(page);
  }
  int HolderHeight() const { return dlg->PageHolder->height(); }
};

TEST_F(FrameTest, SizedForA768PixelScreen) {
  Open();
  EXPECT_EQ(dlg->width(), 800);
  EXPECT_EQ(dlg->height(), 498);
  EXPECT_EQ(dlg->NormalFormHeight(), 498);
  // The portal is 448 pixels tall, and the scroll bar ranges below are measured against that
  // height.
  EXPECT_EQ(dlg->Portal->geometry(), QRect(332, 36, 439, 448));
  EXPECT_EQ(dlg->lvwFolderList->geometry(), QRect(8, 108, 317, 239));
  EXPECT_EQ(dlg->imgFileDetailsBacker->y(), 357);
  EXPECT_EQ(dlg->lstImages0->geometry(), QRect(2, 518, 780, 150));
  EXPECT_EQ(dlg->portalScroll->pageStep(), 224);
  EXPECT_EQ(dlg->portalScroll->singleStep(), 10);
  EXPECT_EQ(dlg->portalScroll->x(), 771);
  EXPECT_FALSE(dlg->portalScroll->isVisible());
  // With every page closed, each page is 25 pixels tall, stacked at 25 times its index.
  EXPECT_EQ(HolderHeight(), 275);
  for (int i = 0; i < PageStack::kPages; ++i) {
    EXPECT_EQ(dlg->setPage[static_cast<std::size_t>(i)]->geometry(), QRect(0, 25 * i, 434, 25)) << i;
    EXPECT_TRUE(dlg->imgSetPageOpen[static_cast<std::size_t>(i)]->isVisible());
    EXPECT_FALSE(dlg->imgSetPageClose[static_cast<std::size_t>(i)]->isVisible());
  }
  EXPECT_EQ(dlg->imgSetPageOpen[3]->toolTip(), "Expand this panel of options");
  // Icon 21 starts hidden. The growing-dialog test shows it by hand.
  EXPECT_FALSE(dlg->imgSetPageOpen[21]->isVisible());
  // The details panel's parts, placed under the panel's top.
  EXPECT_EQ(dlg->lblLocation->y(), 361);
  EXPECT_EQ(dlg->lblImageCount->y(), 378);
  EXPECT_EQ(dlg->lblLastScan->y(), 393);
  EXPECT_EQ(dlg->lblNextScan->y(), 408);
  EXPECT_EQ(dlg->lblOption[1]->y(), 423);
  EXPECT_EQ(dlg->lblOption[2]->y(), 438);
  EXPECT_EQ(dlg->lblOption[3]->y(), 453);
  // The pressed image lies exactly over its button.
  EXPECT_EQ(dlg->imgButtonPressed[2]->geometry(), dlg->imgButton[2]->geometry());
  EXPECT_EQ(dlg->imgSetPageClose[21]->pos(), dlg->imgSetPageOpen[21]->pos());
  EXPECT_EQ(dlg->cmdOpenURLinBrowser->pos(), QPoint(290, 361));
  EXPECT_EQ(dlg->cmdRescanNow->pos(), QPoint(242, 393));
  EXPECT_EQ(dlg->imgButton[2]->pos(), QPoint(291, 450));
  EXPECT_EQ(dlg->imgSetPageOpen[21]->pos(), QPoint(12, 463));
}

TEST_F(FrameTest, PagesOpenAndCloseInHalvingSteps) {
  Open();
  // A click on the open icon hides it and creates the page's open timer.
  dlg->imgSetPageOpen[8]->clicked();
  EXPECT_FALSE(dlg->imgSetPageOpen[8]->isVisible());
  EXPECT_TRUE(dlg->PageTimerExists(8, true));
  std::vector<int> heights;
  while (dlg->Pages().PageState(8) == PageStack::State::Opening) {
    dlg->openPageTimer_Timer(8);
    heights.push_back(dlg->setPage[8]->height());
    // On each tick the next page is placed right under the growing one.
    EXPECT_EQ(dlg->setPage[9]->y(), dlg->setPage[8]->y() + dlg->setPage[8]->height());
  }
  // Each tick covers about half of what is left. For example, from 25 to 170 is 145 of the 291
  // pixels to go.
  EXPECT_EQ(heights, (std::vector<int>{170, 243, 279, 297, 306, 311, 315, 316}));
  EXPECT_TRUE(dlg->imgSetPageClose[8]->isVisible());
  EXPECT_EQ(HolderHeight(), 275 + 291);
  EXPECT_TRUE(dlg->portalScroll->isVisible());
  // The scroll range is the holder's height minus the portal's 448: here 275 + 291 - 448.
  EXPECT_EQ(dlg->portalScroll->maximum(), 275 + 291 - 448);
  // The finished timer is removed through deferred deletion, so the posted DeferredDelete events
  // must be run before it is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(dlg->PageTimerExists(8, true));
  EXPECT_FALSE(ApplyEnabled());  // only the panorama page marks

  RunClose(8);
  EXPECT_EQ(dlg->setPage[8]->height(), 25);
  EXPECT_TRUE(dlg->imgSetPageOpen[8]->isVisible());
  EXPECT_FALSE(dlg->portalScroll->isVisible());
}

TEST_F(FrameTest, ClosingWhileScrolledToTheBottomScrollsBack) {
  Open();
  RunOpen(2);
  // 705 - 448 = 257, the largest scroll value.
  EXPECT_EQ(HolderHeight(), 705);
  EXPECT_EQ(dlg->portalScroll->maximum(), 257);
  dlg->portalScroll->setValue(257);
  EXPECT_EQ(dlg->PageHolder->y(), -257);
  dlg->imgSetPageClose[2]->clicked();
  while (dlg->Pages().PageState(2) == PageStack::State::Closing) {
    dlg->closePageTimer_Timer(2);
    // On each closing tick the scroll value is clamped to the holder's new height minus 448, and
    // the holder's top follows it.
    EXPECT_EQ(dlg->portalScroll->value(), std::max(0, HolderHeight() - 448));
    EXPECT_EQ(dlg->PageHolder->y(), -dlg->portalScroll->value());
  }
  EXPECT_EQ(dlg->PageHolder->y(), 0);
  EXPECT_FALSE(dlg->portalScroll->isVisible());
}

TEST_F(FrameTest, ThePanoramaPageRunsItsDemonstrationWhileOpen) {
  Open();
  RunOpen(3);
  // Opening the panorama page marks a change and starts its demonstration timer. Each tick moves
  // the scroller one pixel left.
  EXPECT_TRUE(ApplyEnabled());
  EXPECT_TRUE(dlg->ScrollDemoTimer->Enabled());
  const int left = dlg->picPanoDemoScroller->x();
  dlg->Panorama().ScrollDemoTimer_Timer();
  EXPECT_EQ(dlg->picPanoDemoScroller->x(), left - 1);
  RunClose(3);
  // Closing the page stops the demonstration timer.
  EXPECT_FALSE(dlg->ScrollDemoTimer->Enabled());
}

TEST_F(FrameTest, AllPagesIconsLeaveRunningAnimationsAlone) {
  Open();
  RunOpen(5);
  dlg->imgSetPageClose[5]->clicked();  // page 5 now closing
  // Icon 20 opens every page, leaves page 5 closing and swaps itself for its close icon.
  dlg->imgSetPageOpen[20]->clicked();
  EXPECT_FALSE(dlg->imgSetPageOpen[20]->isVisible());
  EXPECT_TRUE(dlg->imgSetPageClose[20]->isVisible());
  EXPECT_EQ(dlg->Pages().PageState(5), PageStack::State::Closing);
  for (int i = 0; i < PageStack::kPages; ++i) {
    if (i != 5) {
      EXPECT_EQ(dlg->Pages().PageState(i), PageStack::State::Opening) << i;
    }
  }
  // Both timers of every page are ticked 20 times, so each animation started above can finish.
  for (int guard = 0; guard < 20; ++guard)
    for (int i = 0; i < PageStack::kPages; ++i) {
      dlg->openPageTimer_Timer(i);
      dlg->closePageTimer_Timer(i);
    }
  EXPECT_EQ(dlg->Pages().PageState(5), PageStack::State::Closed);
  EXPECT_TRUE(dlg->imgSetPageOpen[5]->isVisible());
  EXPECT_EQ(HolderHeight(), 2607 - 307 + 25);  // every page open but 5
  // Each page's top ends where PageStack computes it.
  for (int i = 0; i < PageStack::kPages; ++i)
    EXPECT_EQ(dlg->setPage[static_cast<std::size_t>(i)]->y(), dlg->Pages().Top(i));

  // Closing every open page by hand, then the close-all icon starts nothing.
  for (int i = 0; i < PageStack::kPages; ++i)
    if (i != 5) RunClose(i);
  // After every page is closed by hand, icon 20 still shows its close form. Clicking it only turns
  // it back to the open icon.
  EXPECT_TRUE(dlg->imgSetPageClose[20]->isVisible());
  dlg->imgSetPageClose[20]->clicked();
  EXPECT_TRUE(dlg->imgSetPageOpen[20]->isVisible());
  for (int i = 0; i < PageStack::kPages; ++i) EXPECT_EQ(dlg->Pages().PageState(i), PageStack::State::Closed);
}

TEST_F(FrameTest, TheDialogGrowsToShowTheImageLinesAndShrinksBack) {
  Open();
  // Icon 21 is hidden at start, so it is shown before it is clicked.
  dlg->imgSetPageOpen[21]->show();
  dlg->imgSetPageOpen[21]->clicked();
  EXPECT_FALSE(dlg->imgSetPageOpen[21]->isVisible());
  EXPECT_TRUE(dlg->expandConfigTimer->Enabled());
  // Growing runs every 50 ms and adds 30 pixels per tick, from 498 to 678.
  EXPECT_EQ(dlg->expandConfigTimer->Interval(), 50);
  std::vector<int> heights;
  while (dlg->expandConfigTimer->Enabled()) {
    dlg->expandConfigTimer_Timer();
    heights.push_back(dlg->height());
  }
  EXPECT_EQ(heights, (std::vector<int>{528, 558, 588, 618, 648, 678}));
  EXPECT_TRUE(dlg->imgSetPageClose[21]->isVisible());
  dlg->imgSetPageClose[21]->clicked();
  // Shrinking runs every 90 ms. Its last tick leaves the height at 498 and the timer stops.
  EXPECT_EQ(dlg->expandConfigTimer->Interval(), 90);
  heights.clear();
  while (dlg->expandConfigTimer->Enabled()) {
    dlg->expandConfigTimer_Timer();
    heights.push_back(dlg->height());
  }
  EXPECT_EQ(heights, (std::vector<int>{648, 618, 588, 558, 528, 498, 498}));
  EXPECT_TRUE(dlg->imgSetPageOpen[21]->isVisible());
}

// Presses and releases name the left button as the one that changed. A move names none, with the
// held buttons given in buttons. Both local and global points are passed because the drag follows
// the global point.
void SendMouse(QWidget* target, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &e);
}

TEST_F(FrameTest, TheBackgroundDragsTheDialogControlsDoNot) {
  Open();
  dlg->move(100, 100);
  const QPoint start = dlg->pos();
  const QPoint grab(350, 20);  // the empty top row left of the buttons
  // Nothing lies under the grab point, so the press lands on the dialog itself.
  ASSERT_EQ(dlg->childAt(grab), nullptr);
  SendMouse(dlg.get(), QEvent::MouseButtonPress, grab, start + grab, Qt::LeftButton);
  SendMouse(dlg.get(), QEvent::MouseMove, grab, start + grab + QPoint(40, 25), Qt::LeftButton);
  // The dialog moves by the pointer's global offset, 40 by 25.
  EXPECT_EQ(dlg->pos(), start + QPoint(40, 25));
  SendMouse(dlg.get(), QEvent::MouseButtonRelease, grab, start + grab + QPoint(40, 25), Qt::NoButton);
  // After the release, a move no longer drags.
  SendMouse(dlg.get(), QEvent::MouseMove, grab, start + grab + QPoint(90, 90), Qt::LeftButton);
  EXPECT_EQ(dlg->pos(), start + QPoint(40, 25));

  // A press on a label of a page reaches the dialog, but does not drag it.
  const QPoint at = dlg->pos();
  QLabel* title = dlg->findChild<QLabel*>("Label7");
  ASSERT_NE(title, nullptr);
  // The press is sent to the label and the move to the dialog. The dialog stays where it was.
  SendMouse(title, QEvent::MouseButtonPress, QPoint(5, 5), at + QPoint(400, 45), Qt::LeftButton);
  SendMouse(dlg.get(), QEvent::MouseMove, QPoint(5, 5), at + QPoint(450, 95), Qt::LeftButton);
  EXPECT_EQ(dlg->pos(), at);
}

}  // namespace
}  // namespace glim::test
