// The image lists in the settings dialog: a list's details and image lines,
// deleting a list with its cache, "Reset Slideshow" and "Re-Scan Now" for
// every kind of list.
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <map>

#include "DialogFixture.h"
#include "configdialog/ConfigWidgets.h"
#include "listmanager/ImageListPanel.h"
#include "listmanager/ImageListTable.h"
#include "services/Conventions.h"
#include "support/ScriptedScanners.h"

namespace glim::test {
namespace {

namespace fs = std::filesystem;

// Builds a list file in the layout used on disk: CRLF lines, the header fields, exactly five
// OPTION lines, then IMAGES and the lines. count defaults to the number of lines; web lists pass
// it because each photo takes IMAGE, TITLE and DESCR lines, so six lines hold 2 photos.
std::string ListText(const std::string& title, const std::string& path, const std::string& kind,
                     const std::string& interval, const std::vector<std::string>& options,
                     const std::vector<std::string>& images, const std::string& lastScan = "2024-02-03",
                     std::size_t count = std::string::npos) {
  if (count == std::string::npos) count = images.size();
  std::string text = "Imagelist for Tovo's Glimmerly\r\n------------------------------\r\nTITLE\r\n" + title +
                     "\r\nPATH\r\n" + path + "\r\nCOUNT," + std::to_string(count) + "\r\nLOCALORWEB," + kind +
                     "\r\nLASTSCAN," + lastScan + "\r\nSCANINTERVAL," + interval + "\r\n";
  // Missing options are padded with empty values, so {"RECURSE==True"} gives one filled OPTION
  // line and four bare "OPTION," lines.
  for (std::size_t k = 0; k < 5; ++k) text += "OPTION," + (k < options.size() ? options[k] : "") + "\r\n";
  text += "IMAGES\r\n";
  for (const std::string& line : images) text += line + "\r\n";
  return text;
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // Keyed by full path, so comparing two snapshots shows any file added, removed or changed in
  // content.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().string()] = ReadFile(e.path().string());
  return files;
}

class ListPanelTest : public DialogTest {
 protected:
  // Opens the dialog like Open, with these list-panel hooks added. Confirmations are recorded as
  // "title|text" and answered with answerOk. Messages join the shared messages, and scanning uses
  // the scripted scanners unless scripted is false, in which case the program's own scanners run.
  frmConfig& OpenWithLists() {
    frmConfig::Services s = MakeServices();
    s.lists.askOkCancel = [this](const std::string& title, const std::string& text, QWidget*) {
      questions.push_back(title + "|" + text);
      return answerOk;
    };
    s.lists.msgBox = [this](const std::string& text, QWidget*) { messages.push_back(text); };
    if (scripted) s.lists.scanners = [this](QWidget*) -> ImageScanners& { return scanners; };
    dlg = std::make_unique<frmConfig>(s);
    dlg->RunConfig();
    return *dlg;
  }
  std::string WriteList(const std::string& name, const std::string& text) {
    return install.Write("Imagelists/" + name, text);
  }
  void Select(int row) {
    // Tests count rows from 1, as the dialog does, while the tree counts from 0.
    QTreeWidgetItem* item = dlg->lvwFolderList->topLevelItem(row - 1);
    ASSERT_NE(item, nullptr);
    dlg->lvwFolderList->setCurrentItem(item);
    // setCurrentItem does not emit itemClicked, so the signal is emitted by hand to run the
    // dialog's click handling.
    emit dlg->lvwFolderList->itemClicked(item, 0);
  }
  ImageListPanel& Panel() { return dlg->Lists(); }
  // The lines the image-lines view shows.
  std::vector<std::string> ShownLines() {
    std::vector<std::string> lines;
    const QAbstractItemModel* m = Panel().lstImages->model();
    for (int i = 0; i < m->rowCount(); ++i) lines.push_back(m->index(i, 0).data().toString().toStdString());
    return lines;
  }
  void WriteRemainingLists() {
    // These are written in the install root. The delete and rescan tests expect all three to be
    // gone afterwards.
    for (const char* f : {"remain.lst", "remain-t.lst", "remain-d.lst"}) install.Write(f, "x");
  }
  bool RemainingListsGone() const {
    for (const char* f : {"remain.lst", "remain-t.lst", "remain-d.lst"})
      if (fs::exists(install / f)) return false;
    return true;
  }
  // The date a successful rescan writes as LASTSCAN.
  static std::string Today() { return FormatDate(LocalToday()); }

  ScriptedScanners scanners;
  bool scripted = true;
  bool answerOk = true;
  std::vector<std::string> questions;
};

TEST_F(ListPanelTest, DetailsOfOneRowThenAnother) {
  WriteList("a-first.yil", ListText("First", "/pics/First/", "Local", "7", {"RECURSE==True", "none==none"},
                                    {"IMAGE>/pics/First/1.jpg", "IMAGE>/pics/First/2.jpg"}));
  WriteList("b-second.yil",
            ListText("Second", "http://x.org/<b>bold</b>", "Web", "4000",
                     {"EXCLUDEGIF==False", "PAGEIMAGES==True", "LINKIMAGES==False"}, {"IMAGE>http://x.org/a.jpg"}));
  OpenWithLists();
  // No row is selected when the dialog opens, so the details and their controls start hidden.
  EXPECT_FALSE(dlg->lblLocation->isVisible());
  EXPECT_FALSE(dlg->cmdRescanNow->isVisible());
  EXPECT_FALSE(dlg->imgSetPageOpen[21]->isVisible());

  Select(1);
  EXPECT_EQ(dlg->lblLocation->text(), "/pics/First/");
  EXPECT_EQ(dlg->lblLocation->toolTip(), "/pics/First/");
  EXPECT_EQ(dlg->lblImageCount->text(), "( 2 images )");
  EXPECT_EQ(dlg->lblLastScan->text(), "Last Scan: 2024-02-03");
  // The next scan is the last scan plus the interval in days: 2024-02-03 plus 7 is 2024-02-10.
  EXPECT_EQ(dlg->lblNextScan->text(), "Next Scan: 2024-02-10");
  EXPECT_EQ(dlg->lblOption[1]->text(), "Scan sub-folders");
  EXPECT_EQ(dlg->lblOption[2]->text(), "");  // "none" options are not read
  EXPECT_EQ(dlg->lblOption[3]->text(), "");
  for (QWidget* w : {static_cast<QWidget*>(dlg->lblLocation), static_cast<QWidget*>(dlg->lblOption[3]),
                     static_cast<QWidget*>(dlg->imgButton[2]), static_cast<QWidget*>(dlg->cmdRescanNow),
                     static_cast<QWidget*>(dlg->cmdOpenURLinBrowser), static_cast<QWidget*>(dlg->imgSetPageOpen[21])})
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(Panel().lstImages->isVisible());
  EXPECT_EQ(Panel().lstImages->geometry(), dlg->lstImages0->geometry());
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{"IMAGE>/pics/First/1.jpg", "IMAGE>/pics/First/2.jpg"}));

  Select(2);
  // The label uses plain text, so markup in a web address shows exactly as typed.
  EXPECT_EQ(dlg->lblLocation->text(), "http://x.org/<b>bold</b>");
  EXPECT_EQ(dlg->lblLocation->textFormat(), Qt::PlainText);
  // The web list's interval of 4000 gives no next-scan date.
  EXPECT_EQ(dlg->lblNextScan->text(), "(no automatic rescan)");
  EXPECT_EQ(dlg->lblOption[1]->text(), "Include GIF and PNG images");
  EXPECT_EQ(dlg->lblOption[2]->text(), "Include images found on web page");
  EXPECT_EQ(dlg->lblOption[3]->text(), "Do not include images linked from this page.");
  // The lines view records which row it holds, so it can tell when the selection has moved to
  // another list.
  EXPECT_EQ(Panel().LinesRow(), 2);
  EXPECT_EQ(ShownLines(), std::vector<std::string>{"IMAGE>http://x.org/a.jpg"});

  // The count label shows and hides the lines.
  Panel().lblImageCount_Click();
  // The count label works as a toggle, hiding the lines on one click and showing them on the next.
  EXPECT_FALSE(Panel().lstImages->isVisible());
  Panel().lblImageCount_Click();
  EXPECT_TRUE(Panel().lstImages->isVisible());

  // With the dialog grown (its close icon shown) the open icon stays away.
  dlg->imgSetPageOpen[21]->hide();
  dlg->imgSetPageClose[21]->show();
  Select(1);
  EXPECT_FALSE(dlg->imgSetPageOpen[21]->isVisible());
}

TEST_F(ListPanelTest, ALongListOpensFromItsRowWithoutCopies) {
  std::vector<std::string> images;
  // 100000 lines make a list large enough to show whether the dialog reads image lines at start.
  for (int i = 0; i < 100000; ++i) images.push_back("IMAGE>/pics/p" + std::to_string(i) + ".jpg");
  WriteList("big.yil", ListText("Big", "/pics/", "Local", "7", {"RECURSE==False"}, images));
  OpenWithLists();
  // The dialog's start read the header alone; the lines come with the details.
  EXPECT_TRUE(dlg->lvwFolderList->Row(1).ImagesPending);
  EXPECT_EQ(dlg->lvwFolderList->Row(1).Images.capacity(), 0u);
  Select(1);
  // Selecting the row reads its lines on demand, and all of them reach the view.
  EXPECT_EQ(dlg->lblImageCount->text(), "( 100000 images )");
  const QAbstractItemModel* m = Panel().lstImages->model();
  ASSERT_EQ(m->rowCount(), 100000);
  EXPECT_EQ(m->index(99999, 0).data().toString(), "IMAGE>/pics/p99999.jpg");
}

TEST_F(ListPanelTest, AnEmptyTableIgnoresClicksAndKeys) {
  OpenWithLists();
  // With no rows, each handler must do nothing: no details, no question and no scan.
  Panel().lvwFolderList_SelectEvent();
  Panel().lvwFolderList_DetailsEvent();
  Panel().lblImageCount_Click();
  Panel().imgButton_MouseUp(2);
  dlg->cmdRescanNow->click();
  EXPECT_FALSE(dlg->lblLocation->isVisible());
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(scanners.calls.empty());
}

class DeleteTest : public ListPanelTest {
 protected:
  // Sets up two web lists with cache folders a_1 and b_1, one local list without a cache, and the
  // remaining lists, then selects row 2, "B".
  void SetUp() override {
    ListPanelTest::SetUp();
    WriteList("a_1.yil", ListText("A", "http://a.org/", "Web", "7", {}, {"IMAGE>http://a.org/1.jpg"}));
    WriteList("b_1.yil", ListText("B", "http://b.org/", "Web", "7", {}, {"IMAGE>http://b.org/1.jpg"}));
    WriteList("c_1.yil", ListText("C", "/pics/", "Local", "7", {}, {"IMAGE>/pics/3.jpg", "IMAGE>/pics/4.jpg"}));
    install.Write("Imagelists/a_1/1.jpg", "a");
    install.Write("Imagelists/b_1/1.jpg", "b");
    install.Write("Imagelists/b_1/old.jpg", "b");
    WriteRemainingLists();
    OpenWithLists();
    ASSERT_EQ(dlg->lvwFolderList->RowCount(), 3);
    EXPECT_TRUE(dlg->cmdNukeRemlist->isVisible());
    Select(2);
  }
};

TEST_F(DeleteTest, CancelLeavesEveryFileAsItWas) {
  const auto before = Snapshot(install.path());
  answerOk = false;
  // imgButton[2] is driven through its released signal.
  dlg->imgButton[2]->released(Qt::LeftButton);
  // The question puts the list's title after the prompt, separated by "\r".
  ASSERT_EQ(questions, std::vector<std::string>{"Confirm Delete ...|Are you sure you want to delete this entry ?\rB"});
  // After a cancel, no file under the install folder has been added, removed or changed.
  EXPECT_EQ(Snapshot(install.path()), before);
  EXPECT_EQ(dlg->lvwFolderList->RowCount(), 3);
  EXPECT_TRUE(dlg->lblLocation->isVisible());
  EXPECT_TRUE(dlg->cmdNukeRemlist->isVisible());
}

TEST_F(DeleteTest, TheMiddleListGoesWithItsCacheAndTheRowsMoveUp) {
  dlg->imgButton[2]->released(Qt::RightButton);  // any mouse button
  EXPECT_EQ(questions.size(), 1u);
  ASSERT_EQ(dlg->lvwFolderList->RowCount(), 2);
  EXPECT_EQ(dlg->lvwFolderList->Row(1).Title, "A");
  EXPECT_EQ(dlg->lvwFolderList->Row(2).Title, "C");
  EXPECT_FALSE(fs::exists(install / "Imagelists/b_1.yil"));
  // The cache folder named after the list file is removed whole, including files no longer listed,
  // such as old.jpg.
  EXPECT_FALSE(fs::exists(install / "Imagelists/b_1"));
  EXPECT_TRUE(fs::exists(install / "Imagelists/a_1/1.jpg"));
  EXPECT_TRUE(fs::exists(install / "Imagelists/c_1.yil"));
  // A delete also removes the remaining lists, which is why Reset Slideshow is hidden.
  EXPECT_TRUE(RemainingListsGone());
  EXPECT_FALSE(dlg->cmdNukeRemlist->isVisible());
  EXPECT_FALSE(dlg->lblLocation->isVisible());
  EXPECT_FALSE(dlg->imgButton[2]->isVisible());
  EXPECT_FALSE(Panel().lstImages->isVisible());

  // Row 2 now shows the former third list and its lines.
  Select(2);
  EXPECT_EQ(dlg->lblLocation->text(), "/pics/");
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{"IMAGE>/pics/3.jpg", "IMAGE>/pics/4.jpg"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(DeleteTest, AfterEveryDeleteNoRowIsSelectedAndNoDetailsShow) {
  // The last row, then the first of two (the table would move its selection
  // to the one left), then the only one.
  for (int row : {3, 1, 1}) {
    // Each pass deletes the selected row and checks that the dialog clears the selection rather
    // than moving it.
    SCOPED_TRACE("row " + std::to_string(row));
    Select(row);
    ASSERT_TRUE(dlg->lblLocation->isVisible());
    dlg->imgButton[2]->released(Qt::LeftButton);
    // SelectedRow reports 0 when no row is selected.
    EXPECT_EQ(dlg->lvwFolderList->SelectedRow(), 0);
    EXPECT_EQ(dlg->lvwFolderList->currentItem(), nullptr);
    EXPECT_FALSE(dlg->lblLocation->isVisible());
    EXPECT_FALSE(Panel().lstImages->isVisible());
  }
  EXPECT_EQ(dlg->lvwFolderList->RowCount(), 0);
}

TEST_F(DeleteTest, AListFileThatCannotBeDeletedKeepsItsRow) {
  // A row whose file stays would come back at the next start.
  fs::remove(install / "Imagelists/b_1.yil");
  install.Write("Imagelists/b_1.yil/inside", "a folder where the file should be");
  const auto before = Snapshot(install.path());
  dlg->imgButton[2]->released(Qt::LeftButton);
  // A failed delete reports the path and changes nothing, leaving the b_1 cache and the row in
  // place.
  EXPECT_EQ(messages, std::vector<std::string>{"Could not delete the image list:\n" + install / "Imagelists/b_1.yil"});
  EXPECT_EQ(Snapshot(install.path()), before);
  ASSERT_EQ(dlg->lvwFolderList->RowCount(), 3);
  EXPECT_EQ(dlg->lvwFolderList->Row(2).Title, "B");
  EXPECT_TRUE(dlg->cmdNukeRemlist->isVisible());
}

TEST_F(ListPanelTest, ResetSlideshowStaysWhileARemainingListCannotBeDeleted) {
  install.Write("remain.lst", "x");
  // remain.lst can be deleted but remain-d.lst cannot, because it is a folder.
  install.Write("remain-d.lst/inside", "a folder where the file should be");
  OpenWithLists();
  ASSERT_TRUE(dlg->cmdNukeRemlist->isVisible());
  dlg->cmdNukeRemlist->click();
  EXPECT_FALSE(fs::exists(install / "remain.lst"));
  // The button stays while any remaining list is left, even though remain.lst is already gone.
  EXPECT_TRUE(dlg->cmdNukeRemlist->isVisible());
  EXPECT_EQ(messages, std::vector<std::string>{"Could not delete the remaining list:\n" + install / "remain-d.lst"});

  fs::remove_all(install / "remain-d.lst");
  // Once the blocking folder is removed, a second click clears the rest without a new message.
  dlg->cmdNukeRemlist->click();
  EXPECT_FALSE(dlg->cmdNukeRemlist->isVisible());
  EXPECT_EQ(messages.size(), 1u);
}

class RescanTest : public ListPanelTest {
 protected:
  void SetUp() override {
    // The default scripted result is two web photos, each an IMAGE line followed by TITLE and
    // DESCR lines.
    ListPanelTest::SetUp();
    for (const char* l :
         {"IMAGE>http://h/new1.jpg", "TITLE>One", "DESCR>", "IMAGE>http://h/new2.jpg", "TITLE>Two", "DESCR>d"})
      scanners.lines.AddItem(l);
  }
  // Opens the dialog on one list and rescans it.
  void Rescan(const std::string& text, const std::string& name = "l_1.yil") {
    // file holds the list's path, so the test can read back what the rescan wrote.
    file = WriteList(name, text);
    WriteRemainingLists();
    // An open dialog is reused; the looping tests reset dlg first so each case opens a new one.
    if (!dlg) OpenWithLists();
    Select(1);
    dlg->cmdRescanNow->click();
  }
  std::string file;
};

TEST_F(RescanTest, AFolderListTakesTheNewLinesAndToday) {
  scanners.lines.Clear();
  for (const char* l : {"IMAGE>/pics/a.jpg", "IMAGE>/pics/sub/b.jpg"}) scanners.lines.AddItem(l);
  Rescan(
      ListText("Pics", "/pics/", "Local", "7", {"RECURSE==True", "none==none", "none==none"}, {"IMAGE>/pics/x.jpg"}));
  ASSERT_EQ(scanners.calls.size(), 1u);
  EXPECT_EQ(scanners.calls[0].scanner, "folder");
  EXPECT_EQ(scanners.calls[0].source, "/pics/");
  // The folder scan gets one flag, RECURSE's value.
  EXPECT_EQ(scanners.calls[0].flags, std::vector<bool>{true});
  // Options named "none" were dropped when the file was read: bare lines now.
  EXPECT_EQ(ReadFile(file), ListText("Pics", "/pics/", "Local", "7", {"RECURSE==True"},
                                     {"IMAGE>/pics/a.jpg", "IMAGE>/pics/sub/b.jpg"}, Today()));
  EXPECT_EQ(dlg->lblImageCount->text(), "( 2 images )");
  EXPECT_EQ(dlg->lblLastScan->text(), QString::fromStdString("Last Scan: " + Today()));
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{"IMAGE>/pics/a.jpg", "IMAGE>/pics/sub/b.jpg"}));
  EXPECT_TRUE(RemainingListsGone());
  EXPECT_FALSE(dlg->cmdNukeRemlist->isVisible());
}

TEST_F(RescanTest, AWebListPassesItsOptionsAndPrunesItsCache) {
  install.Write("Imagelists/l_1/new1.jpg", "keep");
  install.Write("Imagelists/l_1/gone.jpg", "prune");
  // Only new1.jpg is named by the new lines, so after the rescan the cache keeps it and prunes
  // gone.jpg.
  Rescan(ListText("Page", "http://h/", "Web", "1", {"EXCLUDEGIF==True", "PAGEIMAGES==False", "LINKIMAGES==True"},
                  {"IMAGE>http://h/gone.jpg"}));
  ASSERT_EQ(scanners.calls.size(), 1u);
  EXPECT_EQ(scanners.calls[0].scanner, "web");
  EXPECT_EQ(scanners.calls[0].source, "http://h/");
  // The three web options pass to the scanner as flags in file order: GIF, page images, linked
  // images.
  EXPECT_EQ(scanners.calls[0].flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(
      ReadFile(file),
      ListText("Page", "http://h/", "Web", "1", {"EXCLUDEGIF==True", "PAGEIMAGES==False", "LINKIMAGES==True"},
               {"IMAGE>http://h/new1.jpg", "TITLE>One", "DESCR>", "IMAGE>http://h/new2.jpg", "TITLE>Two", "DESCR>d"},
               Today(), 2));
  EXPECT_TRUE(fs::exists(install / "Imagelists/l_1/new1.jpg"));
  EXPECT_FALSE(fs::exists(install / "Imagelists/l_1/gone.jpg"));
}

TEST_F(RescanTest, WithoutCachePruningTheCacheKeepsEverything) {
  install.Write("Imagelists/l_1/gone.jpg", "stays");
  WriteList("l_1.yil", ListText("Page", "http://h/", "Web", "1", {}, {"IMAGE>http://h/gone.jpg"}));
  OpenWithLists();
  // Unchecking chkVetCache turns off pruning, so gone.jpg stays even though the new list no longer
  // names it.
  dlg->chkVetCache->setChecked(false);
  Select(1);
  dlg->cmdRescanNow->click();
  EXPECT_EQ(scanners.calls.size(), 1u);
  // The six scripted lines replace the one old line.
  EXPECT_EQ(dlg->lvwFolderList->Row(1).Images.size(), 6u);
  EXPECT_TRUE(fs::exists(install / "Imagelists/l_1/gone.jpg"));
}

TEST_F(RescanTest, EveryFlickrSourceCallsItsOwnScan) {
  struct Case {
    const char* path;
    const char* scanner;
    const char* nsid;
  };
  // The path after "Flickr-" picks the scan. User and group lists pass the NSID from their second
  // option as the source, while Interestingness passes an empty source.
  const Case cases[] = {{"Flickr-Interestingness", "interesting", ""},
                        {"Flickr-User-Public", "user", "12@N01"},
                        {"Flickr-Group-Public", "group", "34@N01"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    dlg.reset();
    scanners.calls.clear();
    const std::string option2 =
        *c.nsid ? std::string(c.path[7] == 'U' ? "USER_NSID== " : "GROUP_NSID== ") + c.nsid : std::string("none==none");
    Rescan(ListText("Mine", c.path, "Flickr", "7", {"PERPAGE== 750 ", option2}, {"IMAGE>http://old/1.jpg"}),
           "flickr_1.yil");
    ASSERT_EQ(scanners.calls.size(), 1u);
    EXPECT_EQ(scanners.calls[0].scanner, c.scanner);
    EXPECT_EQ(scanners.calls[0].source, c.nsid);
    // The scanner gets " 750 " trimmed to "750".
    EXPECT_EQ(scanners.calls[0].perPage, "750");
    if (*c.nsid) {
      EXPECT_EQ(scanners.calls[0].name, "Mine");
    }
    // The clamped per-page text is not stored back; the count is the photos'.
    EXPECT_NE(ReadFile(file).find("\r\nCOUNT,2\r\n"), std::string::npos);
    // The option is written back with its trailing space dropped and the space after "==" kept,
    // not as the "750" that went to the scan.
    EXPECT_NE(ReadFile(file).find("\r\nOPTION,PERPAGE== 750\r\n"), std::string::npos);
    EXPECT_NE(ReadFile(file).find("\r\nIMAGES\r\nIMAGE>http://h/new1.jpg\r\n"), std::string::npos);
  }
}

TEST_F(RescanTest, WhatLeavesTheListAsItWas) {
  struct Case {
    const char* name;
    std::string list;
    bool abort;
    bool noLines;
    std::size_t calls;
  };
  // Each case must leave the list file, its cache and LASTSCAN unchanged. The cases are an aborted
  // folder or page scan, a Flickr scan that returns no lines, and an unknown Flickr source that
  // calls no scanner at all.
  const Case cases[] = {
      {"an aborted folder scan",
       ListText("Pics", install / "pics/", "Local", "7", {"RECURSE==True"}, {"IMAGE>/pics/x.jpg"}), true, false, 1},
      {"an aborted page scan", ListText("Page", "http://h/", "Web", "7", {}, {"IMAGE>http://h/x.jpg"}), true, false, 1},
      {"a Flickr scan that got no reply",
       ListText("F", "Flickr-Interestingness", "Flickr", "7", {"PERPAGE==50"}, {"IMAGE>http://f/1.jpg"}), false, true,
       1},
      {"an unknown Flickr source", ListText("F", "Flickr-Somewhere", "Flickr", "7", {}, {"IMAGE>http://f/1.jpg"}),
       false, false, 0},
  };
  install.MakeDir("pics");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg.reset();
    scanners.calls.clear();
    scanners.abort = c.abort;
    // A copy is kept and restored after the case, so the no-lines case does not empty the lines
    // for the cases that follow.
    StringList lines = scanners.lines;
    if (c.noLines) scanners.lines.Clear();
    // A cached file is present, so a wrong prune would show in the snapshot.
    install.Write("Imagelists/l_1/cached.jpg", "c");
    const auto before = [&] {
      auto files = Snapshot(install / "Imagelists");
      return files;
    };
    file = WriteList("l_1.yil", c.list);
    const auto snapshot = before();
    Rescan(c.list);
    scanners.lines = lines;
    EXPECT_EQ(scanners.calls.size(), c.calls);
    EXPECT_EQ(Snapshot(install / "Imagelists"), snapshot);
    EXPECT_EQ(dlg->lvwFolderList->Row(1).LastScan, "2024-02-03");
    // The remaining lists are removed even when the rescan changes nothing else.
    EXPECT_TRUE(RemainingListsGone());
    EXPECT_FALSE(dlg->cmdNukeRemlist->isVisible());
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(RescanTest, AFolderThatIsGoneIsReportedAndTheListStaysAsItWas) {
  scripted = false;  // the real folder scan and its window
  // This folder is never created, so the real scan finds it missing.
  const std::string folder = install / "gone/";
  file =
      WriteList("l_1.yil", ListText("Gone", folder, "Local", "7", {"RECURSE==False"}, {"IMAGE>" + folder + "a.jpg"}));
  WriteRemainingLists();
  const auto before = Snapshot(install / "Imagelists");
  OpenWithLists();
  Select(1);
  dlg->cmdRescanNow->click();
  EXPECT_EQ(messages, std::vector<std::string>{"The folder " + folder + " no longer exists"});
  EXPECT_EQ(Snapshot(install / "Imagelists"), before);
  EXPECT_EQ(dlg->lvwFolderList->Row(1).Images, std::vector<std::string>{"IMAGE>" + folder + "a.jpg"});
  EXPECT_EQ(dlg->lvwFolderList->Row(1).LastScan, "2024-02-03");
  EXPECT_TRUE(RemainingListsGone());
  // The real scan window disables the dialog while it runs; this waits up to 20000 ms for the
  // dialog to be enabled again.
  EXPECT_TRUE(WaitUntil([&] { return dlg->isEnabled(); }, 20000));
}

TEST_F(RescanTest, AListFileThatCannotBeWrittenChangesNothing) {
  // Writing is made to fail in two ways: a read-only file, or a folder where the file should be.
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "a read-only list file" : "a folder in the list file's place");
    dlg.reset();
    messages.clear();
    scanners.calls.clear();
    fs::remove_all(install / "Imagelists");
    install.Write("Imagelists/l_1/gone.jpg", "c");
    file = WriteList("l_1.yil", ListText("Page", "http://h/", "Web", "7", {}, {"IMAGE>http://h/gone.jpg"}));
    OpenWithLists();
    Select(1);  // the lines are read while the file is still there
    if (readOnly) {
      // Read permission only, for owner, group and others.
      fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    } else {
      fs::remove(file);
      install.MakeDir("Imagelists/l_1.yil");
    }
    const auto before = Snapshot(install / "Imagelists");
    dlg->cmdRescanNow->click();
    // The scan still runs, but the failed write leaves the cache, the row, the view and LASTSCAN
    // as they were, and gone.jpg is not pruned.
    EXPECT_EQ(scanners.calls.size(), 1u);
    EXPECT_EQ(Snapshot(install / "Imagelists"), before);
    EXPECT_EQ(dlg->lvwFolderList->Row(1).Images, std::vector<std::string>{"IMAGE>http://h/gone.jpg"});
    EXPECT_EQ(dlg->lvwFolderList->Row(1).LastScan, "2024-02-03");
    EXPECT_EQ(ShownLines(), std::vector<std::string>{"IMAGE>http://h/gone.jpg"});
    EXPECT_EQ(messages, std::vector<std::string>{"Error writing image list:\n" + file});
  }
}

TEST_F(RescanTest, AFolderRescanAfterAPreviewShowIsNoAbort) {
  scripted = false;  // the real folder scan and its window
  install.Write("photos/a.jpg", "x");
  install.Write("photos/b.jpg", "x");
  // The show stops as soon as it starts, which leaves Quitting true.
  onShowStart = [](FakeShow& show) { show.Stop(); };
  file = WriteList("l_1.yil", ListText("Photos", install / "photos/", "Local", "7", {"RECURSE==False"}, {}));
  OpenWithLists();
  dlg->cmdRunShow->click();
  ASSERT_TRUE(WaitUntil([&] { return !dlg->ShowRunning() && dlg->cmdRunShow->isEnabled(); }, 20000));
  // Quitting is still set from the show, and the folder rescan must not take it as an abort.
  ASSERT_TRUE(Quitting);  // what a show leaves behind
  Select(1);
  dlg->cmdRescanNow->click();
  // Both photos in the folder are listed, and the file records COUNT 2.
  EXPECT_EQ(dlg->lvwFolderList->Row(1).Images,
            (std::vector<std::string>{"IMAGE>" + install / "photos/a.jpg", "IMAGE>" + install / "photos/b.jpg"}));
  EXPECT_NE(ReadFile(file).find("\r\nCOUNT,2\r\n"), std::string::npos);
  // The scan window closes itself and gives the dialog back.
  EXPECT_TRUE(WaitUntil([&] { return dlg->isEnabled(); }, 20000));
}

}  // namespace
}  // namespace glim::test
