// The option pages' behaviour in the window: sliders and the night-mode bar
// dragged with the mouse, help and the source of a list, camera prefixes,
// previews, fonts, colours, the illustrations, sounds and the wheel.
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <regex>
#include <set>

#include "DialogFixture.h"
#include "configdialog/CameraPrefixes.h"
#include "configdialog/ConfigWidgets.h"
#include "configdialog/DragHandle.h"
#include "configdialog/FilePicker.h"
#include "configdialog/HelpLinks.h"
#include "configdialog/frmAddPrefix.h"
#include "imagelists/ImageListFile.h"
#include "listmanager/ImageListTable.h"
#include "listmanager/ListServices.h"
#include "platform/Dialogs.h"
#include "platform/FreeImageSupport.h"
#include "platform/GstAudioEngine.h"
#include "services/AudioEngine.h"
#include "services/Common.h"
#include "services/Conventions.h"
#include "settings/PrefsFile.h"
#include "support/ToneWav.h"

namespace glim::test {
namespace {

// Presses the left button on a knob or tab, moves the pointer `dx` pixels
// (a move of 0 is still a move event) and releases it.
void Drag(DragHandle* h, int dx, bool move = true) {
  // Each event goes straight to the handle through sendEvent, so no real pointer moves and the
  // handle sees press, optional move and release in that order; the point (3, 3) lies inside the
  // handle, and its global twin comes from mapToGlobal.
  const QPointF at(3, 3);
  const QPointF screen = h->mapToGlobal(QPointF(3, 3));
  QMouseEvent press(QEvent::MouseButtonPress, at, screen, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(h, &press);
  // With move false only the press and the release reach the handle, which is how the tests check
  // a click that never moves.
  if (move) {
    const QPointF by(dx, 0);
    // As Qt reports a drag, the move names no causing button but keeps LeftButton in the
    // held-buttons state; local and global points shift by the same `by`.
    QMouseEvent drag(QEvent::MouseMove, at + by, screen + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &drag);
  }
  // The release lands at the same offset as the move, so even without a move event it reports
  // where the pointer ended.
  QMouseEvent up(QEvent::MouseButtonRelease, at + QPointF(dx, 0), screen + QPointF(dx, 0), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(h, &up);
}

// Keeps, in file order, each line that begins with `key`: rfind(key, 0) only tests position 0. For
// example, key "LAYOUT," keeps "LAYOUT,0,1,100" but not "NOLAYOUT,1".
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& key) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(text))
    if (line.rfind(key, 0) == 0) lines.push_back(line);
  return lines;
}

class OptionPagesTest : public DialogTest {
 protected:
  // Writes `p` as the preferences file the dialog reads when it opens, so it must come before
  // Open; a failing ASSERT here returns from this helper only.
  void Store(const Preferences& p) { ASSERT_TRUE(SavePrefs(p, PrefsPath(), NoPreferencesView(), kTestWrittenAt)); }
  // Starts from the values DefaultPrefs gives for the fixture's font list, so a test can change a
  // field or two and store the rest unchanged.
  Preferences Defaults() {
    Preferences p;
    DefaultPrefs(p, ListedFonts());
    return p;
  }
  // Reads the live share from the dialog's working preferences, not from the file, so it shows a
  // drag's effect at once.
  float Share(int i) { return dlg->Prefs().LayoutSetting[static_cast<std::size_t>(i)]; }
  std::string Label(int i) { return dlg->lblLayoutSetting[static_cast<std::size_t>(i)]->text().toStdString(); }
  DragHandle* Knob(int i) { return dlg->imgLayoutSlider[static_cast<std::size_t>(i)]; }
  // Switches Apply off by hand so that the next action alone decides whether Apply comes back on.
  void ClearApply() { dlg->cmdApply->setEnabled(false); }
};

// ---- Sliders and the night-mode bar ----------------------------------------

TEST_F(OptionPagesTest, KnobDragsSetTheirSharesWithinTheTrack) {
  Preferences stored = Defaults();
  // A stored share of 57 lets the motionless drags below show that the share is kept, not
  // recomputed from the knob's pixel position.
  stored.LayoutSetting[12] = 57;
  Store(stored);
  Open();

  // Past either end: 0 and 100.
  Drag(Knob(10), -1000);
  // A drag of 1000 pixels overshoots the track either way; the share clamps to 0 or 100, and at 0
  // the knob's left edge meets the bar's left edge.
  EXPECT_EQ(Share(10), 0.0f);
  EXPECT_EQ(Label(10), "0 %");
  EXPECT_EQ(Knob(10)->x(), dlg->LayoutSliderBar[10]->x());
  Drag(Knob(10), 1000);
  EXPECT_EQ(Share(10), 100.0f);
  EXPECT_EQ(Label(10), "100 %");

  // Pressed and released without moving: the share stays and Apply is on.
  ClearApply();
  // A zero-pixel move still sends a move event; both this and the press-release with no move must
  // keep 57 and still turn Apply on.
  Drag(Knob(12), 0);
  EXPECT_EQ(Share(12), 57.0f);
  EXPECT_EQ(Label(12), "57 %");
  EXPECT_TRUE(ApplyEnabled());
  ClearApply();
  Drag(Knob(12), 0, false);
  EXPECT_EQ(Share(12), 57.0f);
  EXPECT_TRUE(ApplyEnabled());

  // Knobs 10 to 12 change their own share only.
  const auto before = dlg->Prefs().LayoutSetting;
  // A 60-pixel drag left must lower share 11 without reaching 0, while every other entry of
  // LayoutSetting is compared and stays as it was.
  Drag(Knob(11), -60);
  const auto after = dlg->Prefs().LayoutSetting;
  for (std::size_t k = 0; k < after.size(); ++k) {
    if (k == 11) continue;
    EXPECT_EQ(after[k], before[k]) << k;
  }
  EXPECT_LT(after[11], before[11]);
  EXPECT_GT(after[11], 0.0f);
}

TEST_F(OptionPagesTest, LayoutKnobsBalanceAndOkWritesWholeShares) {
  Open();
  // Layout 1 is off: its knob stays at 0 whatever the drag.
  const int left = Knob(1)->x();
  // While layout 1 is switched off a 150-pixel drag neither moves its knob nor takes anything from
  // layout 0, which keeps all 100.
  Drag(Knob(1), 150);
  EXPECT_EQ(Share(1), 0.0f);
  EXPECT_EQ(Knob(1)->x(), left);
  EXPECT_EQ(Share(0), 100.0f);

  // Switching layouts 1 and 2 on gives them nothing yet: layout 0 keeps 100 until a knob moves.
  dlg->chkLayout[1]->click();
  dlg->chkLayout[2]->click();
  EXPECT_EQ(Share(0), 100.0f);
  Drag(Knob(1), 1000);  // to the right end: the others give way
  EXPECT_EQ(Share(1), 100.0f);
  EXPECT_EQ(Share(0), 0.0f);
  EXPECT_EQ(Share(2), 0.0f);
  // After a partial drag of knob 2 the three shares must still add up to about 100; the margin of
  // 1 allows for float rounding.
  Drag(Knob(2), 71);  // a third of the way, more or less
  const float sum = Share(0) + Share(1) + Share(2);
  EXPECT_GE(sum, 99.0f);
  EXPECT_LE(sum, 101.0f);
  EXPECT_GT(Share(2), 0.0f);
  // Switching layout 2 off again frees its share for the others.
  dlg->chkLayout[2]->click();
  EXPECT_EQ(Share(2), 0.0f);
  EXPECT_EQ(Label(2), "0 %");
  EXPECT_NEAR(Share(0) + Share(1), 100.0f, 1.0f);

  // OK writes the file; each of the three LAYOUT lines must carry an index 0 to 2, a 0 or 1 flag
  // and a whole number of at most 100, so fractional shares are rounded when written.
  dlg->cmdOk_Click();
  const auto lines = LinesStartingWith(ReadFile(PrefsPath()), "LAYOUT,");
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex("LAYOUT,[0-2],[01],(\\d+)"))) << line;
    EXPECT_LE(std::stoi(m[1]), 100) << line;
  }
}

TEST_F(OptionPagesTest, SwitchingALayoutOffSharesItsShareOut) {
  Preferences stored = Defaults();
  stored.LayoutEnabled = {1, 1, 1};
  stored.LayoutSetting[0] = 50;
  stored.LayoutSetting[1] = 30;
  stored.LayoutSetting[2] = 20;
  Store(stored);
  Open();
  // With 50, 30 and 20, switching off layout 2 hands its 20 to the others in proportion: each
  // grows by 100/80, so 50 and 30 become 60 and 40, and knob 2 returns to the bar's start.
  dlg->chkLayout[2]->click();
  EXPECT_EQ((std::array<float, 3>{Share(0), Share(1), Share(2)}), (std::array<float, 3>{60, 40, 0}));
  EXPECT_EQ(Label(0), "60 %");
  EXPECT_EQ(Label(1), "40 %");
  EXPECT_EQ(Knob(2)->x(), dlg->LayoutSliderBar[2]->x());
  // With only layout 0 left it takes the whole 100; switching off the last one leaves all three at
  // 0, as no enabled layout remains to take a share.
  dlg->chkLayout[1]->click();
  EXPECT_EQ((std::array<float, 3>{Share(0), Share(1), Share(2)}), (std::array<float, 3>{100, 0, 0}));
  dlg->chkLayout[0]->click();
  EXPECT_EQ((std::array<float, 3>{Share(0), Share(1), Share(2)}), (std::array<float, 3>{0, 0, 0}));
}

TEST_F(OptionPagesTest, TheNightModeTabsFollowThePointer) {
  Open();
  DragHandle* end = dlg->imgSkyTab[1];
  // Both tabs have one width; a tab's centre, half a width right of its left edge, marks its time
  // on the bar.
  const int tabs = dlg->imgSkyTab[0]->width();
  // Dragged far right, the end tab clamps at quarter 96, shown as "0:00 am", with its centre
  // exactly on the bar's right edge.
  Drag(end, 2000);
  EXPECT_EQ(dlg->Prefs().NightModeSetting[1], 96);
  EXPECT_EQ(dlg->lblTime[1]->text(), "0:00 am");
  EXPECT_EQ(end->x() + tabs / 2, dlg->imgSkyBar->x() + dlg->imgSkyBar->width());
  // Start 88 lies left of the end now: one shaded part between the tabs.
  EXPECT_FALSE(dlg->imgSkyMask[1]->isVisibleTo(dlg->setPage[7]));
  // The single mask runs from the start tab's centre to the end tab's centre, so the shaded part
  // lies between the tabs.
  EXPECT_EQ(dlg->imgSkyMask[0]->x(), dlg->imgSkyTab[0]->x() + tabs / 2);
  EXPECT_EQ(dlg->imgSkyMask[0]->x() + dlg->imgSkyMask[0]->width(), end->x() + tabs / 2);
  EXPECT_TRUE(ApplyEnabled());

  // Dragged far left, the start clamps at 0; OK then writes start 0 and end 96, followed by True,
  // as the only NIGHT MODE line.
  Drag(dlg->imgSkyTab[0], -3000);
  EXPECT_EQ(dlg->Prefs().NightModeSetting[0], 0);
  EXPECT_EQ(dlg->lblTime[0]->text(), "0:00 am");
  dlg->cmdOk_Click();
  EXPECT_EQ(LinesStartingWith(ReadFile(PrefsPath()), "NIGHT MODE,"),
            (std::vector<std::string>{"NIGHT MODE,0,0,96,True"}));
}

TEST_F(OptionPagesTest, TheChosenNightIsTheDarkPartOfTheBar) {
  // Night from 1:00 to 5:00 am: the hours around it, late evening and early
  // morning included, must not look as dark as the chosen night.
  Preferences p = Defaults();
  // At four quarter hours an hour, quarters 4 and 20 are 1:00 and 5:00 am.
  p.NightModeSetting = {4, 20};
  Store(p);
  Open();
  dlg->imgSetPageOpen[7]->clicked();
  // The page's opening timer is ticked by hand instead of waited for; the guard of 40 ticks stops
  // a page that never leaves Opening, and the assert below then fails.
  for (int guard = 0; guard < 40 && dlg->Pages().PageState(7) == PageStack::State::Opening; ++guard)
    dlg->openPageTimer_Timer(7);
  ASSERT_EQ(dlg->Pages().PageState(7), PageStack::State::Open);
  // grab renders the page into an image off the screen, so this check needs no exposed window.
  const QImage page = dlg->setPage[7]->grab().toImage();
  const QRect bar = dlg->imgSkyBar->geometry();
  // The brightness across the bar's middle line (clear of the tabs on its
  // edges and of the hour ticks) at a quarter hour.
  const auto at = [&](int quarter) {
    // Quarter q lies at x = bar.x() + q * width / 96, truncated; on a 480-pixel bar, for example,
    // quarter 12 is 60 pixels in.
    return qGray(page.pixel(bar.x() + quarter * bar.width() / 96, bar.center().y()));
  };
  int darkestAwake = 255;
  // The awake samples run from just before 1:00 am (quarters 1 and 2) and just after 5:00 am (22,
  // 24) to midday and late evening (48, 84, 92, 95); the lowest brightness among them is kept.
  for (int quarter : {1, 2, 22, 24, 48, 84, 92, 95}) darkestAwake = std::min(darkestAwake, at(quarter));
  for (int quarter : {6, 12, 18}) {
    SCOPED_TRACE("quarter " + std::to_string(quarter));
    // Each sample inside the night (1:30, 3:00 and 4:30 am) must be less than half as bright as
    // the darkest awake sample.
    EXPECT_LT(at(quarter) * 2, darkestAwake);
  }
}

// ---- Help and the source of a list -------------------------------------------

TEST_F(OptionPagesTest, HelpOpensTheFileOrSaysItIsMissing) {
  Open();
  // No help address is set: the user learns where the file belongs.
  dlg->cmdHelp->click();
  // With neither a help file nor a HelpUrl, one message gives the expected place, the install
  // folder plus /Help/index.html, and nothing is opened.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "I can't find the help file on your computer.\r\nIt should be here:\r\n" + install.path() +
                             "/Help/index.html");
  EXPECT_TRUE(opened.empty());

  // A config file with a HelpUrl makes the next click fall back to that web address after a second
  // message.
  home.Write("config/Tallowmoor/Glimmerly.conf",
             "installDir=" + install.path() + "\nHelpUrl=https://help.example.org/glimmerly/\n");
  dlg->cmdHelp->click();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1],
            "I can't find the help file on your computer.\r\nI'll try and open the Help files on the web.\r\n"
            "(please connect to the internet if you are not already connected)");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://help.example.org/glimmerly/"}));

  // Once the local file exists it opens directly with no message, and Apply stays off because help
  // changes no setting.
  const std::string help = install.Write("Help/index.html", "<html></html>");
  messages.clear();
  opened.clear();
  dlg->cmdHelp->click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(opened, (std::vector<std::string>{help}));
  EXPECT_FALSE(ApplyEnabled());

  // With no program to open it, the user is told.
  shellWorks = false;
  // With the shell opener failing, one message names the help file that no program could open.
  dlg->cmdHelp->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "No program on this computer could open " + help);
}

TEST_F(OptionPagesTest, TheSourceButtonOpensOnlyWhatTheRowsKindAllows) {
  install.MakeDir("photos");
  // Each call writes one image list into Imagelists with the given kind, path and option 1; a
  // failing ASSERT returns from the lambda only.
  const auto list = [this](const char* name, const char* kind, const std::string& path, const std::string& option) {
    ImageListRecord r;
    r.Title = name;
    r.Path = path;
    r.Kind = kind;
    r.FileName = install.path() + "/Imagelists/" + name + ".yil";
    r.LastScan = "2024-01-01";
    r.ScanInterval = "7";
    r.Options[1] = option;
    install.MakeDir("Imagelists");
    ASSERT_TRUE(WriteImageList(r));
  };
  list("a-folder", "Local", install.path() + "/photos/", "");
  list("b-gone", "Local", install.path() + "/gone/", "");
  list("c-page", "Web", "https://example.com/gallery", "");
  list("d-passwd", "Web", "file:///etc/passwd", "");
  list("e-xterm", "Web", "/usr/bin/xterm", "");
  // The user row carries USER_NSID with a value; the group row has only the bare key and no value.
  list("f-user", "Flickr", "Flickr-User-Public", "USER_NSID==1234@N05");
  list("g-group", "Flickr", "Flickr-Group-Public", "GROUP_NSID");
  Open();
  ImageListTable* table = dlg->lvwFolderList;
  ASSERT_EQ(table->RowCount(), 7);
  // Row number, counted from 1, and the address expected to open; an empty string means nothing
  // opens and exactly one line is logged. A missing folder, a file: address, a program path on a
  // Web row and a group with no id open nothing, and the user id's @ is percent-encoded as %40.
  const std::pair<int, std::string> rows[] = {
      {1, install.path() + "/photos/"},
      {2, ""},
      {3, "https://example.com/gallery"},
      {4, ""},
      {5, ""},
      {6, "https://www.flickr.com/people/1234%40N05"},
      {7, ""},
  };
  for (const auto& [row, expected] : rows) {
    SCOPED_TRACE(table->Row(row).Title);
    opened.clear();
    logged.clear();
    // The row is chosen by making its item current; row - 1 turns the 1-based number into the
    // item's index.
    table->setCurrentItem(table->topLevelItem(row - 1));
    dlg->Links().cmdOpenURLinBrowser_Click();
    if (expected.empty()) {
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(logged.size(), 1u);
    } else {
      EXPECT_EQ(opened, (std::vector<std::string>{expected}));
    }
  }
  EXPECT_TRUE(messages.empty());
  // With no row selected the button opens nothing.
  table->clearSelection();
  opened.clear();
  dlg->Links().cmdOpenURLinBrowser_Click();
  EXPECT_TRUE(opened.empty());
}

// ---- Camera prefixes ----------------------------------------------------------

TEST_F(OptionPagesTest, CameraPrefixesAreAddedRemovedMarkedAndSaved) {
  Open();
  // The modal window: Ok only while the text gives a prefix.
  std::vector<bool> okEnabled;
  // The add window is modal, so the click below blocks in its loop; a zero-delay single shot runs
  // inside that loop, drives the window and presses Ok to end it.
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<frmAddPrefix*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Add Filter Prefix ...");
    okEnabled.push_back(window->cmdOk->isEnabled());
    // The first recorded state is Ok before any typing. Trimming spaces and stars from "  dsc* "
    // leaves a prefix (on), stars only or nothing leave none (off), and "  p100*" leaves one (on).
    for (const char* typed : {"  dsc* ", "***", "", "  p100*"}) {
      window->Text1->setText(typed);
      okEnabled.push_back(window->cmdOk->isEnabled());
    }
    window->cmdOk->click();
  });
  dlg->cmdAddPrefix->click();
  EXPECT_EQ(okEnabled, (std::vector<bool>{false, true, false, false, true}));
  // The default list holds DSC and IMG, so the new prefix is third, upper-cased with its star and
  // spaces gone.
  ASSERT_EQ(dlg->lstDSCFilter->count(), 3);
  EXPECT_EQ(dlg->lstDSCFilter->item(2)->text(), "P100");
  EXPECT_EQ(dlg->Prefs().DSCFilterList, (std::vector<std::string>{"DSC", "IMG", "P100"}));
  EXPECT_TRUE(ApplyEnabled());

  // Closing the window adds nothing.
  ClearApply();
  // Closing the modal window without Ok must add no prefix and leave Apply off.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  dlg->cmdAddPrefix->click();
  EXPECT_EQ(dlg->lstDSCFilter->count(), 3);
  EXPECT_FALSE(ApplyEnabled());

  // Delete with nothing selected shows a single message and changes neither the list nor Apply.
  dlg->cmdRemovePrefix->click();
  EXPECT_EQ(
      messages,
      (std::vector<std::string>{"Please select one of the prefixes in the list first, then press Delete Prefix"}));
  EXPECT_EQ(dlg->lstDSCFilter->count(), 3);
  EXPECT_FALSE(ApplyEnabled());
  // With row 0 selected, Delete removes DSC from both the list and the preferences, leaves no
  // selection behind and turns Apply on.
  dlg->lstDSCFilter->setCurrentRow(0);
  dlg->cmdRemovePrefix->click();
  EXPECT_EQ(dlg->Prefs().DSCFilterList, (std::vector<std::string>{"IMG", "P100"}));
  EXPECT_EQ(dlg->lstDSCFilter->count(), 2);
  EXPECT_TRUE(dlg->lstDSCFilter->selectedItems().isEmpty());
  EXPECT_TRUE(ApplyEnabled());

  // OK saves and the dialog is rebuilt from the file, which must give back the two prefixes in the
  // same order.
  dlg->cmdOk_Click();
  dlg.reset();
  Open();
  ASSERT_EQ(dlg->lstDSCFilter->count(), 2);
  EXPECT_EQ(dlg->lstDSCFilter->item(0)->text(), "IMG");
  EXPECT_EQ(dlg->lstDSCFilter->item(1)->text(), "P100");
}

// ---- Previews ---------------------------------------------------------------------

void WriteSolid(const std::string& path, int w, int h) {
  // Allocates a w by h 24-bit bitmap, fills it with one colour and saves it as PNG; RGBQUAD's
  // fields run blue, green, red, reserved, so the 255 in the third makes it pure red.
  EnsureFreeImage();
  Dib dib(FreeImage_Allocate(w, h, 24));
  RGBQUAD red{0, 0, 255, 0};
  FreeImage_FillBackground(dib.get(), &red, 0);
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, dib.get(), path.c_str(), 0));
}

// Allows some spread around pure red, as scaled pixels near an edge can blend.
bool Reddish(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

TEST_F(OptionPagesTest, PreviewsAreDrawnFromTheCornerAndUnsafePathsLeaveThemCleared) {
  WriteSolid(install.path() + "/wide.png", 400, 300);
  WriteSolid(install.path() + "/tall.png", 300, 400);
  install.Write("notes.jpg", "not a picture");
  // mkfifo creates a named pipe under a picture's name, readable and writable by its owner only.
  ASSERT_EQ(mkfifo((install.path() + "/pipe.jpg").c_str(), 0600), 0);
  Preferences stored = Defaults();
  stored.BackgroundImage = install.path() + "/pipe.jpg";  // reading it would block the set-up
  stored.ImageMaskFile = install.path() + "/notes.jpg";
  Store(stored);
  Open();
  // Neither stored path gives a preview: the pipe and the text file both leave their boxes with
  // null pixmaps.
  EXPECT_TRUE(dlg->picBackgroundPreview->pixmap().isNull());
  EXPECT_TRUE(dlg->picMaskPreview->pixmap().isNull());

  // The browse click below receives this file as the picked answer.
  pickedFiles = {install.path() + "/wide.png"};
  dlg->cmdBrowseBackground->click();
  const QImage bg = dlg->picBackgroundPreview->pixmap().toImage();
  // The 400x300 image is fitted into the 65x65 box from the top-left corner: a scale of 65/400
  // gives 65 by 48.75, so pixel (64, 47) is red and (32, 50), below the image, is not.
  ASSERT_EQ(bg.size(), QSize(65, 65));
  EXPECT_TRUE(Reddish(bg.pixel(0, 0)));
  EXPECT_TRUE(Reddish(bg.pixel(64, 47)));  // 65 wide, 48.75 high
  EXPECT_FALSE(Reddish(bg.pixel(32, 50)));
  EXPECT_TRUE(dlg->optSpecificbackgroundImage->isChecked());

  pickedFiles = {install.path() + "/tall.png"};
  dlg->cmdBrowseForImageMask->click();
  const QImage mask = dlg->picMaskPreview->pixmap().toImage();
  // The mask box is 79x69; the 300x400 image scales by 69/400 to 51.75 by 69, so column 50 is red
  // and 54 is not, and the bottom-left pixel (0, 68) is red.
  ASSERT_EQ(mask.size(), QSize(79, 69));
  EXPECT_TRUE(Reddish(mask.pixel(0, 68)));
  EXPECT_TRUE(Reddish(mask.pixel(50, 34)));  // 51.75 wide, 69 high
  EXPECT_FALSE(Reddish(mask.pixel(54, 34)));
  EXPECT_TRUE(dlg->optUseSpecificMask->isChecked());
  EXPECT_TRUE(dlg->picMaskPreview->isVisibleTo(dlg->setPage[5]));

  // A file that stops being a picture clears the box.
  pickedFiles = {install.path() + "/notes.jpg"};
  dlg->cmdBrowseForImageMask->click();
  // The red preview from the earlier pick must not remain.
  EXPECT_TRUE(dlg->picMaskPreview->pixmap().isNull());
}

TEST_F(OptionPagesTest, TheScreenSaversHiddenSetUpDecodesNoPreview) {
  // Nobody sees them, and the show waits for the set-up: a large photo
  // takes seconds to decode for its preview, with nothing to stop it.
  WriteSolid(install.path() + "/wide.png", 400, 300);
  Preferences stored = Defaults();
  stored.BackgroundImage = install.path() + "/wide.png";
  stored.ImageMaskFile = install.path() + "/wide.png";
  Store(stored);
  auto showsTheFile = [](const QLabel* box) {
    const QImage shown = box->pixmap().toImage();
    return !shown.isNull() && Reddish(shown.pixel(0, 0));
  };
  // Opened as the screen saver opens it, neither box shows the red file; Open as the settings
  // window then shows it in both.
  OpenSaver();
  EXPECT_FALSE(showsTheFile(dlg->picBackgroundPreview));
  EXPECT_FALSE(showsTheFile(dlg->picMaskPreview));
  Open();
  EXPECT_TRUE(showsTheFile(dlg->picBackgroundPreview));
  EXPECT_TRUE(showsTheFile(dlg->picMaskPreview));
}

TEST_F(OptionPagesTest, PickersMatchFileNamesWithoutRegardToLetterCase) {
  for (const char* f :
       {"A.JPG", "b.jpg", "c.Png", "d.tiff", "BELL.WAV", "tune.mp3", "x.Mid", "LIST.M3U", "mix.m3u", "notes.txt"})
    install.Write(f, "x");
  // Each case pairs a filter, as description|patterns pairs, with the exact file names expected.
  // Only the first pattern set is applied, so notes.txt never shows, and the empty pattern after
  // the sound list's last ";" must add nothing.
  const struct {
    const char* filter;
    std::set<QString> shown;
  } cases[] = {
      {"Image Files|*.JPG;*.BMP;*.GIF;*.TIF;*.TIFF;*.JPEG;*.PNG|All Files (*.*)|*.*",
       {"A.JPG", "b.jpg", "c.Png", "d.tiff"}},
      {"Sound Files|*.WAV;*.MP3;*.MID;|All Files (*.*)|*.*", {"BELL.WAV", "tune.mp3", "x.Mid"}},
      {"M3U playlist|*.M3U|All Files (*.*)|*.*", {"LIST.M3U", "mix.m3u"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    // The picker is built without being shown; its QFileSystemModel reads the folder in the
    // background, so the check polls until the listing matches.
    const auto dialog = MakeOpenFileDialog(nullptr, c.filter, install.path());
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    std::set<QString> shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
          shown.clear();
          const QModelIndex root = model->index(QString::fromStdString(install.path()));
          for (int i = 0; i < model->rowCount(root); ++i) {
            const QString name = model->fileName(model->index(i, 0, root));
            // Folders are skipped; only files count toward the listing.
            if (!model->isDir(model->index(i, 0, root))) shown.insert(name);
          }
          return shown == c.shown;
        },
        30000));
  }
}

// ---- Fonts and colours ------------------------------------------------------------

TEST_F(OptionPagesTest, TheCaptionFontFallsBackToTheFamilyDrawnInItsPlace) {
  frmConfig::Services services = MakeServices();
  // Names with a bracketed suffix appear without it, the two C059 entries merging into one, and
  // "Foo, Bar" with its comma is left out, as the expected list shows.
  services.fontNames = [] {
    return std::vector<std::string>{"C059 [UKWN]", "C059 [urw]", "DejaVu Sans", "Foo, Bar", "Nimbus Sans [UKWN]"};
  };
  // Reports the family each face is drawn with: Arial as DejaVu Sans, Old Face as C059, any other
  // face as none.
  services.drawnFamily = [](const std::string& face) {
    return face == "Arial" ? std::string("DejaVu Sans") : face == "Old Face" ? "C059" : "";
  };
  dlg = std::make_unique<frmConfig>(services);
  dlg->RunConfig();
  QStringList listed;
  for (int i = 0; i < dlg->cmbFontList->count(); ++i) listed << dlg->cmbFontList->itemText(i);
  EXPECT_EQ(listed, (QStringList{"C059", "DejaVu Sans", "Nimbus Sans"}));
  // With no stored font the choice is DejaVu Sans, the family drawn for Arial.
  EXPECT_EQ(dlg->cmbFontList->currentText(), "DejaVu Sans");
  EXPECT_EQ(dlg->Prefs().CaptionFontName, "DejaVu Sans");

  Preferences stored = Defaults();
  stored.CaptionFontName = "Old Face";
  Store(stored);
  dlg = std::make_unique<frmConfig>(services);
  dlg->RunConfig();
  // A stored face missing from the list becomes the family drawn in its place, and OK writes that
  // name at the end of the CAPTIONFONT line.
  EXPECT_EQ(dlg->Prefs().CaptionFontName, "C059");
  EXPECT_EQ(dlg->cmbFontList->currentText(), "C059");
  dlg->cmdOk_Click();
  EXPECT_NE(ReadFile(PrefsPath()).find("\r\nCAPTIONFONT,12,True,False,8454143,8421376,C059\r\n"), std::string::npos);

  // With no stand-in listed for the stored face nor for Arial, the first
  // family is chosen, and it is what the captions use.
  services.fontNames = [] { return std::vector<std::string>{"Alpha Grotesk", "Beta Mono"}; };
  services.drawnFamily = [](const std::string&) { return std::string(); };
  dlg = std::make_unique<frmConfig>(services);
  dlg->RunConfig();
  // Index 0 is "Alpha Grotesk", and the caption example's font must follow the choice.
  EXPECT_EQ(dlg->cmbFontList->currentIndex(), 0);
  EXPECT_EQ(dlg->Prefs().CaptionFontName, "Alpha Grotesk");
  EXPECT_EQ(dlg->CaptionExample->font().family(), "Alpha Grotesk");
}

TEST_F(OptionPagesTest, ColoursOpenWithTheCurrentOneAndAreStoredAsWindowsValues) {
  Open();
  // Three answers in turn: red for the border, nullopt as a cancel for the caption colour, blue
  // for the caption background.
  pickedColours = {QColor(255, 0, 0), std::nullopt, QColor(0, 0, 255)};
  dlg->cmdBorderColour->click();
  ASSERT_EQ(colourDialogs.size(), 1u);
  EXPECT_EQ(colourDialogs[0].owner, dlg.get());
  // Stored values are Windows COLORREFs, 0x00BBGGRR: 4210752 is 0x404040, so the dialog opens at
  // grey 64, 64, 64, and the picked red 255, 0, 0 is stored as 255.
  EXPECT_EQ(colourDialogs[0].current, QColor(64, 64, 64));  // 4210752
  EXPECT_EQ(dlg->Prefs().BorderColour, 255);
  dlg->cmdCapColour->click();  // cancelled
  EXPECT_EQ(colourDialogs[1].current, QColor(255, 255, 128));
  // The cancel keeps 8454143, which is 0x80FFFF: red 255, green 255, blue 128, the colour the
  // dialog opened with.
  EXPECT_EQ(dlg->Prefs().CaptionForeColor, 8454143);
  dlg->cmdCapBack->click();
  EXPECT_EQ(dlg->Prefs().CaptionBackColor, 0xFF0000);
  EXPECT_EQ(dlg->CaptionExample->palette().color(QPalette::Window), QColor(0, 0, 255));
  dlg->cmdOk_Click();
  const std::string file = ReadFile(PrefsPath());
  // The file carries the border's 255 on its WHITEBORDER line and blue as 16711680, 0xFF0000,
  // before the font name on the caption line.
  EXPECT_NE(file.find("\r\nWHITEBORDER,0,255,10\r\n"), std::string::npos);
  EXPECT_NE(file.find(",8454143,16711680,Arial\r\n"), std::string::npos);
}

// ---- Illustrations ------------------------------------------------------------

class IllustrationTest : public OptionPagesTest {
 protected:
  // Visibility relative to the parent only, so the check holds whether or not the page or dialog
  // is on the screen.
  bool Shown(QWidget* w) { return w->isVisibleTo(w->parentWidget()); }
  // Exactly one picture of each pair shows, and the one the settings say.
  void ExpectOneOfEach() {
    const Preferences& p = dlg->Prefs();
    // Counts the members of a group that show: exactly one, and it must be the one the settings
    // choose.
    const auto one = [this](std::vector<QWidget*> group, QWidget* expected) {
      int shown = 0;
      for (QWidget* w : group) shown += Shown(w);
      EXPECT_EQ(shown, 1) << expected->objectName().toStdString();
      EXPECT_TRUE(Shown(expected)) << expected->objectName().toStdString();
    };
    one({dlg->picBackgroundPreview, dlg->picRandomBackground},
        p.RandomBackgroundImage ? dlg->picRandomBackground : dlg->picBackgroundPreview);
    // Any UseImageMasks other than 1 shows the no-mask picture whatever RandomMasks says; only
    // with masks on does RandomMasks choose between the random and the chosen-file picture.
    one({dlg->picMaskPreview, dlg->imgRandomMask, dlg->imgNoImageMask}, p.UseImageMasks != 1 ? dlg->imgNoImageMask
                                                                        : p.RandomMasks      ? dlg->imgRandomMask
                                                                                             : dlg->picMaskPreview);
    one({dlg->imgShadowON, dlg->imgShadowOff}, p.AddShadows == 1 ? dlg->imgShadowON : dlg->imgShadowOff);
    one({dlg->imgBW, dlg->imgBW_contrast}, p.AddContrastToBW == 1 ? dlg->imgBW_contrast : dlg->imgBW);
    one({dlg->picStackedPreview[0], dlg->picStackedPreview[1]}, dlg->picStackedPreview[p.AddBorder == 1 ? 1 : 0]);
    one({dlg->imgMinHeight[0], dlg->imgMinHeight[1]}, dlg->imgMinHeight[p.UseMinHeight == 1 ? 1 : 0]);
    one({dlg->imgWidescreen, dlg->imgWidescreenStretched},
        p.Widescreen == 1 ? dlg->imgWidescreen : dlg->imgWidescreenStretched);
    one({dlg->lblMultiMonDetail[0], dlg->lblMultiMonDetail[1]}, dlg->lblMultiMonDetail[p.MultiMonOption == 1 ? 1 : 0]);
    // These two pictures stand alone, each shown exactly when its setting is 1.
    EXPECT_EQ(Shown(dlg->picPanoDemoScroller), p.ScrollPanos == 1);
    EXPECT_EQ(Shown(dlg->picVertPan), p.ScrollAllVerticalImages == 1);
    // Each pair shares one position, so switching the setting swaps pictures in place.
    EXPECT_EQ(dlg->imgMinHeight[0]->pos(), dlg->imgMinHeight[1]->pos());
    EXPECT_EQ(dlg->imgBW->pos(), dlg->imgBW_contrast->pos());
    EXPECT_EQ(dlg->picStackedPreview[0]->pos(), dlg->picStackedPreview[1]->pos());
    // Every illustration must have a pixmap loaded, whether it shows or not.
    for (QLabel* picture :
         {dlg->picRandomBackground, dlg->imgRandomMask, dlg->imgNoImageMask, dlg->imgShadowON, dlg->imgShadowOff,
          dlg->imgBW, dlg->imgBW_contrast, dlg->picStackedPreview[0], dlg->picStackedPreview[1], dlg->imgMinHeight[0],
          dlg->imgMinHeight[1], dlg->imgMultiMonDemo, dlg->imgWidescreen, dlg->imgWidescreenStretched,
          dlg->picPanoDemoScroller, dlg->picVertPan, dlg->lblNightModeClock})
      EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
  }
  void ClickEachAndCheck() {
    // Each button is enabled first so its click takes effect even where the dialog had disabled
    // it; the pairs are checked after every click.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             dlg->chkAddShadows, dlg->chkAddContrastToBW, dlg->chkAddWhiteBorder, dlg->chkMultiMonUseMinHeight,
             dlg->chkWidescreen, dlg->chkScrollAllVerticalImages, dlg->chkScrollPanos, dlg->chkUseImageMasks,
             dlg->optRandomImageMasks, dlg->optUseSpecificMask, dlg->optRandomBackgroundImage,
             dlg->optSpecificbackgroundImage, dlg->chkUseBackgroundImages}) {
      SCOPED_TRACE(b->objectName().toStdString());
      b->setEnabled(true);
      b->click();
      ExpectOneOfEach();
    }
    // Index 0 becomes 1 and 1 becomes 0, and the multi-monitor text must follow.
    dlg->cmbMultiMonOption->setCurrentIndex(1 - dlg->cmbMultiMonOption->currentIndex());
    ExpectOneOfEach();
  }
};

TEST_F(IllustrationTest, WithTheDefaultsOnePictureOfEachPairShowsAndTheBackgroundOptionsAreOff) {
  Open();
  {
    SCOPED_TRACE("after set-up");
    ExpectOneOfEach();
  }
  // With the defaults these background controls are disabled, while the background browse button
  // stays enabled.
  for (QWidget* w :
       std::initializer_list<QWidget*>{dlg->optSpecificbackgroundImage, dlg->optRandomBackgroundImage,
                                       dlg->txtBackgroundImage, dlg->Label8, dlg->lblBackgroundImagesFolder})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(dlg->cmdBrowseBackground->isEnabled());
  EXPECT_TRUE(dlg->optRandomImageMasks->isEnabled());
  // Black and white is off: its contrast box waits for it.
  EXPECT_FALSE(dlg->chkAddContrastToBW->isEnabled());
  ClickEachAndCheck();
}

TEST_F(IllustrationTest, WithEveryFieldChangedOnePictureOfEachPairShows) {
  // The stored preferences come from EveryFieldChanged, and the enabled states and pictures are
  // checked against them.
  Store(EveryFieldChanged(install.path()));
  Open();
  {
    SCOPED_TRACE("after set-up");
    ExpectOneOfEach();
  }
  EXPECT_TRUE(dlg->optSpecificbackgroundImage->isEnabled());
  EXPECT_FALSE(dlg->optRandomImageMasks->isEnabled());
  EXPECT_FALSE(dlg->chkScrollAllVerticalImages->isEnabled());
  ClickEachAndCheck();
  // Leaves the global PrefsDebugLog off for the tests that follow.
  PrefsDebugLog = false;
}

// ---- Sounds --------------------------------------------------------------------

// An audio engine that plays nothing: a file loads when it exists and its
// name ends in ".wav"; every call is recorded.
class ScriptedAudio : public AudioEngine {
 public:
  // Records the load with the file's base name only; a load succeeds when the file exists and ends
  // in ".wav" in any letter case, so "chime.WAV" loads.
  bool LoadTrack(std::int16_t player, const std::string& file) override {
    calls.push_back("Load" + std::to_string(player) + " " + GetFileName(file));
    loaded = FileExists(file) && EndsWithNoCase(file, ".wav");
    return loaded;
  }
  bool PlayTrack(std::int16_t player) override {
    calls.push_back("Play" + std::to_string(player));
    // Playing succeeds only while a track is loaded.
    return loaded;
  }
  bool StopTrack(std::int16_t) override { return true; }
  // A release clears the loaded flag, so later plays fail until the next load.
  bool TerminateEngine(std::int16_t player) override {
    calls.push_back("Release" + std::to_string(player));
    loaded = false;
    return true;
  }
  bool SetPlayBackVolume(std::int16_t, std::int32_t) override { return true; }
  std::int32_t GetPlayBackVolume(std::int16_t) override { return loaded ? 1000 : 0; }
  // 64500 ms, which the dialog shows as "1:04 s".
  std::int32_t GetTrackDuration(std::int16_t) override { return loaded ? 64500 : 0; }
  std::int32_t GetTrackposition(std::int16_t) override { return 0; }
  bool SetTrackPosition(std::int16_t, std::int32_t) override { return true; }

  std::vector<std::string> calls;
  bool loaded = false;
};

TEST_F(OptionPagesTest, SoundWarningsThePreviewAndChannelZero) {
  ScriptedAudio engine;
  // The dialog under test uses this engine, so its calls can be compared below.
  audio = &engine;
  const std::string bell = install.Write("bell.wav", "RIFF");
  Preferences stored = Defaults();
  stored.PlaySound = 1;
  stored.SoundFile = bell;
  Store(stored);
  Open();
  // Open loads the stored sound on channel 0 without playing it, and the length label shows the
  // 64500 ms duration.
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"Load0 bell.wav"}));
  EXPECT_EQ(dlg->lblSoundLength->text(), "1:04 s");
  EXPECT_FALSE(dlg->lblSoundFileWarning->isVisibleTo(dlg->setPage[9]));

  // The warning follows the typed path while sounds are on.
  dlg->txtSoundFile->setText(QString::fromStdString(install.path() + "/gone.wav"));
  // A missing typed path shows the warning and puts the path in the field's tool tip; with sounds
  // off the warning hides and the specific-sound option is disabled, and switching them on brings
  // the warning back.
  EXPECT_TRUE(dlg->lblSoundFileWarning->isVisibleTo(dlg->setPage[9]));
  EXPECT_EQ(dlg->txtSoundFile->toolTip().toStdString(), install.path() + "/gone.wav");
  dlg->chkPlaySound->click();
  EXPECT_FALSE(dlg->lblSoundFileWarning->isVisibleTo(dlg->setPage[9]));
  EXPECT_FALSE(dlg->optSpecificSound->isEnabled());
  dlg->chkPlaySound->click();
  EXPECT_TRUE(dlg->lblSoundFileWarning->isVisibleTo(dlg->setPage[9]));

  // A preview of a missing file: one message naming it, nothing played, the
  // length stays. This engine gives no reason: the message advises.
  engine.calls.clear();
  // The preview tries the load, which fails: no play follows, the message ends with advice after
  // "\r", and the length label keeps its earlier text.
  dlg->cmdPreviewSound->click();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"Load0 gone.wav"}));
  EXPECT_EQ(messages, (std::vector<std::string>{"Unable to load file " + install.path() +
                                                "/gone.wav\rPlease check that the file exists, and that GStreamer "
                                                "can play its format (that the GStreamer plugins for it are "
                                                "installed)."}));
  EXPECT_EQ(dlg->lblSoundLength->text(), "1:04 s");

  // Two previews of the bell: the second releases the first.
  messages.clear();
  engine.calls.clear();
  dlg->txtSoundFile->setText(QString::fromStdString(bell));
  dlg->cmdPreviewSound->click();
  dlg->cmdPreviewSound->click();
  // The first preview loads and plays; the second releases channel 0 before loading and playing
  // again, and no message or warning appears.
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"Load0 bell.wav", "Play0", "Release0", "Load0 bell.wav", "Play0"}));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(dlg->lblSoundFileWarning->isVisibleTo(dlg->setPage[9]));

  // Picking a sound loads it without playing it.
  engine.calls.clear();
  const std::string chime = install.Write("Sounds/chime.WAV", "RIFF");
  pickedFiles = {chime};
  // The picked file is loaded on channel 0 and the specific-sound option is checked.
  dlg->cmdBrowseForSound->click();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"Load0 chime.WAV"}));
  EXPECT_TRUE(dlg->optSpecificSound->isChecked());

  engine.calls.clear();
  // Cancel releases channel 0 exactly once.
  dlg->cmdCancel_Click();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"Release0"}));
}

// The GStreamer engine, silent, counting the plays it is asked for.
class CountingGstAudio : public GstAudioEngine {
 public:
  // fakesink is a GStreamer element that discards what it is given, so the previews play silently.
  CountingGstAudio() : GstAudioEngine("fakesink") {}
  // Counts each request, then lets the real engine play.
  bool PlayTrack(std::int16_t player) override {
    ++plays;
    return GstAudioEngine::PlayTrack(player);
  }
  int plays = 0;
};

TEST_F(OptionPagesTest, APreviewThatCannotLoadSaysInOneBoxWhichFileAndWhyAndPlaysNothing) {
  CountingGstAudio engine;
  audio = &engine;
  const std::string tone = install.path() + "/tone.wav";
  // A quarter-second tone in a real WAV file, which GStreamer can load and play.
  WriteToneWav(tone, 0.25);
  // Bytes of no format GStreamer knows.
  std::string noise;
  // A fixed seed gives the same 4096 bytes on every run; each step keeps the top byte of the
  // 32-bit state.
  for (std::uint32_t x = 12345; noise.size() < 4096;) {
    x = x * 1103515245u + 12345u;
    noise += static_cast<char>(x >> 24);
  }
  const std::string junk = install.Write("junk.wav", noise);
  Open();
  dlg->txtSoundFile->setText(QString::fromStdString(tone));
  // A first preview of the good tone plays once and sets the length label, the reference for the
  // cases below.
  dlg->cmdPreviewSound->click();
  ASSERT_TRUE(messages.empty());
  ASSERT_EQ(engine.plays, 1);
  const QString length = dlg->lblSoundLength->text();

  struct Case {
    std::string file;
    std::string reason;
  };
  // Each case expects one message naming the file and giving its reason after "\r", no further
  // play and the length label unchanged.
  const Case cases[] = {
      {install.path() + "/gone.wav", "The file does not exist."},
      {junk,
       "GStreamer does not recognise its format: it is not a sound file, or no GStreamer plugin installed reads it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    messages.clear();
    dlg->txtSoundFile->setText(QString::fromStdString(c.file));
    dlg->cmdPreviewSound->click();
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to load file " + c.file + "\r" + c.reason});
    EXPECT_EQ(engine.plays, 1);
    EXPECT_EQ(dlg->lblSoundLength->text(), length);
  }
  // Cancel releases whatever the previews loaded before the engine goes out of scope.
  dlg->cmdCancel_Click();
}

TEST_F(OptionPagesTest, MessageBoxesCarryTheirTitleOrTheProgramsName) {
  struct Case {
    const char* what;
    std::function<void()> show;
    const char* title;
    QMessageBox::Icon icon;
  };
  const ListServices lists = DesktopListServices();
  // Each case shows one box and expects its title and icon: ErrorBox titles "Error", MsgBox uses
  // its given title or the program's name, and the image-list window's message has no icon.
  const Case cases[] = {
      {"error", [] { ErrorBox("Unable to start playing the  audio track."); }, "Error", QMessageBox::Critical},
      {"no title of its own", [] { MsgBox("Unable to start playing the  audio track."); }, "Glimmerly",
       QMessageBox::Information},
      {"a title of its own", [] { MsgBox("Unable to start playing the  audio track.", nullptr, "Sounds"); }, "Sounds",
       QMessageBox::Information},
      {"an image-list window's", [&] { lists.msgBox("Unable to start playing the  audio track.", nullptr); },
       "Glimmerly", QMessageBox::NoIcon},
      {"a question", [] { AskYesNo("Unable to start playing the  audio track."); }, "Glimmerly", QMessageBox::Question},
      {"an image-list window's question", [&] { lists.askYesNo("Unable to start playing the  audio track.", nullptr); },
       "Glimmerly", QMessageBox::Question},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box runs modally inside show(); a zero-delay single shot reads it from within that loop
    // and accepts it so that show() returns.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->accept();
    });
    c.show();
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(text, "Unable to start playing the  audio track.");
    EXPECT_EQ(icon, c.icon);
  }
}

TEST_F(OptionPagesTest, ChannelZeroLoadedOnlyAtTheStartIsReleasedOnClose) {
  ScriptedAudio engine;
  audio = &engine;
  Preferences stored = Defaults();
  stored.SoundFile = install.Write("bell.wav", "RIFF");
  Store(stored);
  Open();
  // No preview has run, yet Cancel must release the channel that Open loaded for the stored file.
  EXPECT_FALSE(dlg->SoundPreviewActive);
  dlg->cmdCancel_Click();
  EXPECT_EQ(engine.calls, (std::vector<std::string>{"Load0 bell.wav", "Release0"}));

  // Nothing loaded, nothing released.
  ScriptedAudio quiet;
  audio = &quiet;
  // Without a preferences file the dialog opens with the defaults, which load no sound, so Cancel
  // releases nothing.
  std::remove(PrefsPath().c_str());
  Open();
  dlg->cmdCancel_Click();
  EXPECT_TRUE(quiet.calls.empty());
}

}  // namespace
}  // namespace glim::test
