// The three add windows, each down to the exact list file it writes: a real
// folder scan, pages from the local test server, and the test server
// standing in for the Flickr host.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "listmanager/AddListRules.h"
#include "listmanager/ImageListTable.h"
#include "listmanager/ListFileNames.h"
#include "listmanager/frmAddFlickr.h"
#include "listmanager/frmAddURL.h"
#include "listmanager/frmOpenFolder.h"
#include "platform/Dialogs.h"
#include "services/Conventions.h"
#include "services/Registry.h"
#include "startup/ProcessState.h"
#include "support/HttpTestServer.h"
#include "support/QtWait.h"
#include "support/TempDir.h"
#include "support/WholeText.h"

namespace glim {
namespace {

namespace fs = std::filesystem;
using test::HttpReply;
using test::HttpRequest;
using test::HttpTestServer;
using test::ShowsWholeText;
using test::WaitUntil;

// Stored as the Flickr API key in the settings, and expected back as api_key in each request.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// Lets the windows that closed go.
void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Builds the expected start of a list file, with CRLF line ends. LASTSCAN uses today's date so the
// test passes on any day. Each option becomes an OPTION line, and the IMAGES marker ends the
// header so Lines can append the image lines after it.
std::string Header(const std::string& title, const std::string& path, const std::string& count, const std::string& kind,
                   const std::string& interval, const std::vector<std::string>& options) {
  std::string text = "Imagelist for Tovo's Glimmerly\r\n------------------------------\r\nTITLE\r\n" + title +
                     "\r\nPATH\r\n" + path + "\r\nCOUNT," + count + "\r\nLOCALORWEB," + kind + "\r\nLASTSCAN," +
                     FormatDate(LocalToday()) + "\r\nSCANINTERVAL," + interval + "\r\n";
  for (const std::string& o : options) text += "OPTION," + o + "\r\n";
  return text + "IMAGES\r\n";
}

// Ends every line with CRLF, as the saved list files do.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// An address on this machine where nothing listens.
std::string ClosedOrigin() {
  // The port is read while the server runs. Nothing answers there once the server is destroyed on
  // return.
  HttpTestServer gone;
  return gone.Origin();
}

// Each test gets a temporary install folder and settings folder. The dialog services are replaced
// by lambdas that record what they were asked, so tests can check the windows without any real
// dialog.
class AddWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared before each test because it is process-wide state that one test could leave set for
    // the next.
    Quitting = false;
    // Settings saved with SaveRegString, and the settings file path named in the no-key message,
    // land under the temporary folder.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // The add windows write their list files under InstallPath/Imagelists, which Lists() returns.
    InstallPath = dir.MakeDir("install");
    dir.MakeDir("install/Imagelists");
    table.resize(317, 240);
    table.Add_ColumnHeaders();
    // Table failure reports join message boxes in messages, so one emptiness check covers both.
    table.ReportFailure = [this](const std::string& m) { messages.push_back(m); };
    table.NukeRemList = [this] { ++nukes; };
    // Records each question and answers with answerYes. The default of true makes the direct-link
    // question accept the folder.
    services.askYesNo = [this](const std::string& q, QWidget*) {
      questions.push_back(q);
      return answerYes;
    };
    services.msgBox = [this](const std::string& m, QWidget*) { messages.push_back(m); };
    // Records the chooser's title and returns chosenFolder. An empty chosenFolder acts as a
    // cancelled chooser.
    services.browseForFolder = [this](QWidget*, const std::string& title) {
      questions.push_back(title);
      return chosenFolder;
    };
    services.openInBrowser = [this](const std::string& a) { opened.push_back(a); };
    CompleteListServices(services, DesktopListServices());
    // Shown so tests can see it disabled while an add window is open and enabled again after the
    // window closes.
    opener.show();
  }
  void TearDown() override {
    // Deletes windows that closed late in the test before the fixture's members are destroyed.
    DeleteClosedWindows();
    unsetenv("XDG_CONFIG_HOME");
    InstallPath.clear();
  }
  std::string Lists() const { return dir / "install/Imagelists"; }

  test::TempDir dir;
  ImageListTable table;
  ListServices services;
  QWidget opener;
  std::vector<std::string> messages, questions, opened;
  bool answerYes = true;
  std::string chosenFolder;
  int nukes = 0;
};

// ---- Add a folder ---------------------------------------------------------------------

class OpenFolderTest : public AddWindowTest {
 protected:
  // HOME points into the temporary folder so "~" and the Pictures folder resolve there. Pics holds
  // two pictures, a text file that is not a picture, and a picture in a subfolder that counts only
  // when recursing.
  void SetUp() override {
    AddWindowTest::SetUp();
    if (const char* h = std::getenv("HOME")) oldHome = h;
    setenv("HOME", dir.MakeDir("home").c_str(), 1);
    for (const char* f : {"home/Pics/b.JPG", "home/Pics/a.jpg", "home/Pics/notes.txt", "home/Pics/sub/c.png"})
      dir.Write(f, "x");
  }
  void TearDown() override {
    setenv("HOME", oldHome.c_str(), 1);
    AddWindowTest::TearDown();
  }
  // ParentForm is set before Open, since the opener is the widget that gets disabled while the
  // window is open.
  frmOpenFolder* OpenWindow(const std::string& proposed) {
    auto* w = new frmOpenFolder(table, services, proposed);
    w->ParentForm = &opener;
    w->Open();
    return w;
  }
  std::string oldHome;
};

// "~/Pics" expands to the absolute folder. Three images are found: a.jpg, b.JPG and sub/c.png, but
// not notes.txt. The saved PATH is absolute with a trailing slash, the images are sorted, and
// interval index 2 is written as "7". The file name comes from the folder's last part plus "_1".
TEST_F(OpenFolderTest, ARelativeFolderIsScannedAndSavedAbsolute) {
  QPointer<frmOpenFolder> w = OpenWindow(dir / "home/Pics");
  EXPECT_FALSE(opener.isEnabled());
  EXPECT_FALSE(w->cmdOk->isEnabled());
  EXPECT_EQ(w->cmdOk->text(), "(press Scan)");
  EXPECT_EQ(w->txtTitle->text().toStdString(), dir / "home/Pics");
  EXPECT_EQ(w->cmbScanInterval->currentText(), "(no automatic re-scan)");
  EXPECT_TRUE(w->chkRecurse->isChecked());

  // The title follows the folder box as long as the user has not edited it.
  w->txtSelectedFOlder->setText("~/Pics");
  EXPECT_EQ(w->txtTitle->text(), "~/Pics");
  w->cmbScanInterval->setCurrentIndex(2);
  w->cmdScanFolder->click();
  EXPECT_EQ(w->lblStat->text(), "Found 3 images.");
  // The window stays disabled until its scan window closes, so Ok can only be checked after that.
  ASSERT_TRUE(WaitUntil([&] { return w->isEnabled(); }, 20000));  // the scan window has gone
  EXPECT_TRUE(w->cmdOk->isEnabled());
  EXPECT_EQ(w->cmdOk->text(), "Ok");

  // A title edited after the scan is the one saved.
  w->txtTitle->setText("My Pics");
  w->cmdOk->click();
  DeleteClosedWindows();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(opener.isEnabled());
  const std::string pics = dir / "home/Pics";
  EXPECT_EQ(test::ReadFile(Lists() + "/Pics_1.yil"),
            Header("My Pics", pics + "/", "3", "Local", "7",
                   {"RECURSE==True", "none==none", "none==none", "none==none", "none==none"}) +
                Lines({"IMAGE>" + pics + "/a.jpg", "IMAGE>" + pics + "/b.JPG", "IMAGE>" + pics + "/sub/c.png"}));
  ASSERT_EQ(table.RowCount(), 1);
  // Saving calls NukeRemList once.
  EXPECT_EQ(nukes, 1);
  EXPECT_TRUE(messages.empty());
}

// Both folders are named Pics, so the second list gets the next number. Toggling recursion after a
// scan disables Ok until another scan runs. The rescan without recursion leaves out sub/c.png and
// saves RECURSE==False.
TEST_F(OpenFolderTest, ASecondFolderOfTheSameNameGetsTheNextNumberAndTheBoxDecides) {
  dir.Write("other/Pics/z.jpg", "x");
  for (const std::string& folder : {dir / "home/Pics", dir / "other/Pics"}) {
    QPointer<frmOpenFolder> w = OpenWindow(folder);
    w->cmdScanFolder->click();
    ASSERT_TRUE(WaitUntil([&] { return w->isEnabled(); }, 20000));
    // The box clicked after the scan asks for another scan first.
    w->chkRecurse->click();
    EXPECT_FALSE(w->cmdOk->isEnabled());
    w->cmdScanFolder->click();
    ASSERT_TRUE(WaitUntil([&] { return w->isEnabled(); }, 20000));
    w->cmdOk->click();
    DeleteClosedWindows();
  }
  ASSERT_EQ(table.RowCount(), 2);
  // Rows are numbered from 1.
  EXPECT_EQ(table.Row(1).FileName, Lists() + "/Pics_1.yil");
  EXPECT_EQ(table.Row(2).FileName, Lists() + "/Pics_2.yil");
  EXPECT_EQ(table.Row(1).Options[0], "RECURSE==False");
  EXPECT_EQ(table.Row(1).Images,
            (std::vector<std::string>{"IMAGE>" + dir / "home/Pics/a.jpg", "IMAGE>" + dir / "home/Pics/b.JPG"}));
}

// The tab and blanks around the proposed folder are trimmed before the scan, so the same three
// images are found.
TEST_F(OpenFolderTest, BlanksAroundTheFolderAreNoPartOfIt) {
  QPointer<frmOpenFolder> w = OpenWindow(" " + dir / "home/Pics" + "\t ");
  w->cmdScanFolder->click();
  EXPECT_EQ(w->lblStat->text(), "Found 3 images.");
  ASSERT_TRUE(WaitUntil([&] { return w->isEnabled(); }, 20000));
  EXPECT_TRUE(w->cmdOk->isEnabled());
  w->cmdOk->click();
  DeleteClosedWindows();
  ASSERT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.Row(1).Images.front(), "IMAGE>" + dir / "home/Pics/a.jpg");
}

// A folder's name may begin or end with a blank: the box's text as typed (or
// as the chooser returns it) is the folder whenever it names one.
TEST_F(OpenFolderTest, AFolderWhoseNameBeginsOrEndsInABlankIsScannedAsNamed) {
  // Both "Trip" and "Trip " exist, so a trailing blank selects between them. "Alone " exists
  // without "Alone", so its blank is kept. The saved title drops an outer blank, but PATH and the
  // image paths keep it. "Trip\t" names no folder, so it is trimmed to "Trip".
  dir.Write("home/Trip/plain.jpg", "x");
  dir.Write("home/Trip /blank.jpg", "x");
  dir.Write("home/ Lead/lead.jpg", "x");
  dir.Write("home/Alone /alone.jpg", "x");
  struct Case {
    std::string chosen, image, path, title;
  };
  const Case cases[] = {
      {dir / "home/Trip ", dir / "home/Trip /blank.jpg", dir / "home/Trip /", dir / "home/Trip"},
      {dir / "home/Trip", dir / "home/Trip/plain.jpg", dir / "home/Trip/", dir / "home/Trip"},
      {dir / "home/ Lead", dir / "home/ Lead/lead.jpg", dir / "home/ Lead/", dir / "home/ Lead"},
      {dir / "home/Alone ", dir / "home/Alone /alone.jpg", dir / "home/Alone /", dir / "home/Alone"},
      // Blanks that name no folder are dropped.
      {dir / "home/Trip\t", dir / "home/Trip/plain.jpg", dir / "home/Trip/", dir / "home/Trip"},
  };
  for (const Case& c : cases) {
    // The brackets make leading and trailing blanks visible in the failure output.
    SCOPED_TRACE("[" + c.chosen + "]");
    QPointer<frmOpenFolder> w = OpenWindow("");
    chosenFolder = c.chosen;
    w->cmdChooseFolder->click();
    EXPECT_EQ(w->txtTitle->text().toStdString(), c.title);
    w->cmdScanFolder->click();
    EXPECT_EQ(w->lblStat->text(), "Found 1 images.");
    ASSERT_TRUE(WaitUntil([&] { return w->isEnabled(); }, 20000));
    w->cmdOk->click();
    DeleteClosedWindows();
    ASSERT_TRUE(w.isNull());
    // The list reads back as saved.
    ImageListRecord row;
    // The last row is the one this case just added.
    row.FileName = table.Row(table.RowCount()).FileName;
    ASSERT_EQ(ReadImageListFile(row.FileName, row), ImageListReadResult::Loaded);
    EXPECT_EQ(row.Title, c.title);
    EXPECT_EQ(row.Path, c.path);
    EXPECT_EQ(row.Images, std::vector<std::string>{"IMAGE>" + c.image});
  }
}

// An empty answer from the chooser clears the folder box and the title and keeps Ok disabled.
// Cancel then writes no file and adds no row.
TEST_F(OpenFolderTest, CancelAndACancelledChooserSaveNothing) {
  QPointer<frmOpenFolder> w = OpenWindow(dir / "home/Pics");
  chosenFolder = "";
  w->cmdChooseFolder->click();
  EXPECT_EQ(questions, std::vector<std::string>{"Select a folder"});
  EXPECT_EQ(w->txtSelectedFOlder->text(), "");
  EXPECT_EQ(w->txtTitle->text(), "");
  EXPECT_FALSE(w->cmdOk->isEnabled());
  w->cmdCancel->click();
  DeleteClosedWindows();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(opener.isEnabled());
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_TRUE(fs::is_empty(Lists()));
}

// Every case ends with Ok labelled "Ok" but disabled. Calling the handler directly shows that it
// refuses too, because the window is still open after the deferred deletes. Blank-only text, empty
// text and kNoPicturesFolder all ask for a folder. A file path is reported as a folder that does
// not exist, and the blanks around a missing path are trimmed in the message.
TEST_F(OpenFolderTest, AScanOfNoFolderSaysWhyAndLeavesNothingToSave) {
  struct Case {
    std::string box;
    std::string status;
  };
  const Case cases[] = {
      {dir / "home/missing", "The folder " + dir / "home/missing" + " does not exist."},
      {"", "Type or choose a folder first."},
      {"   \t ", "Type or choose a folder first."},
      {kNoPicturesFolder, "Type or choose a folder first."},
      {"  " + dir / "home/missing" + " ", "The folder " + dir / "home/missing" + " does not exist."},
      {dir / "home/Pics/a.jpg", "The folder " + dir / "home/Pics/a.jpg" + " does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    QPointer<frmOpenFolder> w = OpenWindow(c.box);
    w->cmdScanFolder->click();
    EXPECT_EQ(w->lblStat->text().toStdString(), c.status);
    ASSERT_TRUE(WaitUntil([&] { return w->isEnabled(); }, 20000));
    EXPECT_EQ(w->cmdOk->text(), "Ok");
    EXPECT_FALSE(w->cmdOk->isEnabled());
    w->cmdOk_Click();  // reached anyway
    DeleteClosedWindows();
    ASSERT_FALSE(w.isNull());
    w->close();
    DeleteClosedWindows();
  }
  // Ok is refused as well before any scan, and after the box changed.
  QPointer<frmOpenFolder> w = OpenWindow(dir / "home/Pics");
  // Refused before any scan has run.
  w->cmdOk_Click();
  w->cmdScanFolder->click();
  ASSERT_TRUE(WaitUntil([&] { return w->isEnabled(); }, 20000));
  // Clearing the box after a successful scan makes Ok refuse again.
  w->txtSelectedFOlder->setText("");
  w->cmdOk_Click();
  DeleteClosedWindows();
  ASSERT_FALSE(w.isNull());
  w->close();
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_TRUE(fs::is_empty(Lists()));
  EXPECT_TRUE(messages.empty());
}

TEST_F(OpenFolderTest, WithoutAPicturesFolderTheBoxesSaySoInThisPlatformsWords) {
  // No user-dirs.dirs in the test's config folder: the desktop's pictures
  // folder is ~/Pictures.
  const std::string missing = "(can't find your Pictures folder)";
  // The platform's wording when no Pictures folder exists, which tests further down this case
  // compare against.
  ASSERT_EQ(GetMyPicturesFolder(), missing);
  QPointer<frmOpenFolder> w = OpenWindow(GetMyPicturesFolder());
  EXPECT_EQ(w->txtSelectedFOlder->text().toStdString(), missing);
  EXPECT_EQ(w->txtTitle->text().toStdString(), missing);
  // Scanned as it stands, that text asks for a folder.
  w->cmdScanFolder->click();
  EXPECT_EQ(w->lblStat->text().toStdString(), "Type or choose a folder first.");
  ASSERT_TRUE(WaitUntil([&] { return w->isEnabled(); }, 20000));
  EXPECT_FALSE(w->cmdOk->isEnabled());
  w->close();
  // MakeDir returns the created path, so once ~/Pictures exists GetMyPicturesFolder reports it.
  EXPECT_EQ(GetMyPicturesFolder(), dir.MakeDir("home/Pictures"));
}

// ---- Add a web page ----------------------------------------------------------------------

const char* kGallery =
    "<html><head><title>\n  Our Holiday\n</title></head><body>"
    "<img src=\"small/one.jpg\"><a href=\"big/one.jpg\">one</a><img src=\"anim.gif\"></body></html>";

// /slow/ answers 5000 ms late, which leaves time for a timer to act while the page is loading.
class AddURLTest : public AddWindowTest {
 protected:
  void SetUp() override {
    AddWindowTest::SetUp();
    server.Route("/gallery/", HttpReply::Text(kGallery));
    HttpReply slow = HttpReply::Text(kGallery);
    slow.delayMs = 5000;
    server.Route("/slow/", slow);
  }
  // The callback counts in marks how often the window invokes it.
  frmAddURL* OpenWindow() {
    auto* w = new frmAddURL(
        table, services, [this] { ++marks; }, &opener);
    w->Open();
    return w;
  }
  HttpTestServer server;
  int marks = 0;
};

TEST_F(AddURLTest, APageBecomesAListWithItsChosenImages) {
  QPointer<frmAddURL> w = OpenWindow();
  EXPECT_EQ(w->txtNewURL->text(), "http://");
  EXPECT_FALSE(w->cmdOk->isEnabled());
  EXPECT_EQ(w->cmbScanInterval->currentText(), "Scan this URL once a month");

  const std::string url = server.Url("/gallery/");
  w->txtNewURL->setText(QString::fromStdString(url));
  EXPECT_EQ(w->lblStatus->text(), "Entering new URL ... ");
  w->cmdScanURLForImages->click();
  EXPECT_TRUE(questions.empty());
  ASSERT_TRUE(w->cmdOk->isEnabled());
  ASSERT_EQ(w->cmbTitle->count(), 2);
  EXPECT_EQ(w->cmbTitle->itemText(0), "Our Holiday");  // one line, though the page spreads it
  EXPECT_EQ(w->cmbTitle->itemText(1).toStdString(), url);
  EXPECT_EQ(w->lstFoundImages->count(), 1);  // the GIF is excluded
  EXPECT_EQ(w->lstImageLinks->count(), 1);
  // The exclude box scans the loaded page again, without a new request.
  const std::size_t requests = server.Requests().size();
  w->chkExcludeGIFPNG->click();
  EXPECT_EQ(w->lstFoundImages->count(), 2);
  w->chkExcludeGIFPNG->click();
  EXPECT_EQ(w->lstFoundImages->count(), 1);
  EXPECT_EQ(server.Requests().size(), requests);

  // Computed before Ok so the test knows which file to read once the window has gone.
  const std::string file = BuildWebImageFileName(InstallPath, url, nullptr);
  w->cmdOk->click();
  DeleteClosedWindows();
  EXPECT_TRUE(w.isNull());
  // COUNT is 2, one page image plus one link. Relative sources are resolved against the page
  // address, and page images come before links.
  EXPECT_EQ(test::ReadFile(file),
            Header("Our Holiday", url, "2", "Web", "30",
                   {"EXCLUDEGIF==True", "PAGEIMAGES==True", "LINKIMAGES==True", "none==none", "none==none"}) +
                Lines({"IMAGE>" + url + "small/one.jpg", "IMAGE>" + url + "big/one.jpg"}));
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(nukes, 1);
}

// Because answerYes is true, the direct link is replaced by its folder. The folder is then the
// last path the server was asked for, and the page it returns can be saved.
TEST_F(AddURLTest, ADirectLinkIsQuestionedAndItsFolderScanned) {
  QPointer<frmAddURL> w = OpenWindow();
  const std::string photo = server.Url("/gallery/photo.jpg");
  w->txtNewURL->setText(QString::fromStdString(photo));
  w->cmdScanURLForImages->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(photo), std::string::npos);
  EXPECT_EQ(w->txtNewURL->text().toStdString(), server.Url("/gallery/"));
  EXPECT_EQ(server.Requests().back().path, "/gallery/");
  EXPECT_TRUE(w->cmdOk->isEnabled());

  // Editing the address afterwards leaves no page to save.
  w->txtNewURL->setText(QString::fromStdString(server.Url("/gallery/x")));
  // Editing the address after a scan empties the page buffer, so Ok refuses with the no-page
  // message.
  EXPECT_TRUE(w->PageCode().empty());
  w->cmdOk->click();
  EXPECT_EQ(messages,
            std::vector<std::string>{"No web page found.  Please check the address and press Scan For Images again."});
  EXPECT_FALSE(w.isNull());
  w->close();
}

// A refused connection and a 404 both leave the loading text in the page buffer and show the
// direct-link hint. An empty page that loads gives the could-not-load message and an empty buffer.
// In every case the address box is usable again and nothing is saved.
TEST_F(AddURLTest, APageThatDoesNotLoadSavesNothing) {
  server.Route("/missing/", HttpReply::Status(404, "<html>gone</html>"));
  server.Route("/empty/", HttpReply::Text(""));
  struct Case {
    std::string address;
    const char* status;
    const char* page;  // what the page buffer holds afterwards
  };
  const Case cases[] = {
      {ClosedOrigin() + "/pics/", "Check the address is a web page and not a direct link to a file",
       "Loading page ... "},
      {server.Url("/missing/"), "Check the address is a web page and not a direct link to a file", "Loading page ... "},
      {server.Url("/empty/"), "Could not load URL.  Check address or internet connection.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    QPointer<frmAddURL> w = OpenWindow();
    w->txtNewURL->setText(QString::fromStdString(c.address));
    w->cmdScanURLForImages->click();
    EXPECT_EQ(w->lblStatus->text(), c.status);
    EXPECT_EQ(w->PageCode(), c.page);
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->txtNewURL->isEnabled());
    w->close();
  }
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_TRUE(fs::is_empty(Lists()));
}

// The click returns only after the delayed reply, and the timer fires 200 ms into that wait. This
// shows the scan keeps events running while it waits. Using w as the timer's context drops the
// timer if w is already gone.
TEST_F(AddURLTest, CancelDuringADelayedReplySavesNothing) {
  QPointer<frmAddURL> w = OpenWindow();
  w->txtNewURL->setText(QString::fromStdString(server.Url("/slow/")));
  bool lockedWhileLoading = false;
  QTimer::singleShot(200, w, [&] {
    lockedWhileLoading = !w->txtNewURL->isEnabled() && !w->cmdOk->isEnabled() && w->ScanInProgress;
    w->cmdOk->click();  // refused while the page loads
    w->cmdCancel->click();
    w->close();
  });
  w->cmdScanURLForImages->click();
  EXPECT_TRUE(lockedWhileLoading);
  DeleteClosedWindows();
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_TRUE(fs::is_empty(Lists()));
  EXPECT_EQ(marks, 0);
}

// Only addresses starting with http or https, in any letter case, reach openInBrowser. A file URL,
// a plain path and a script address are dropped.
TEST_F(AddURLTest, OnlyWebAddressesGoToTheBrowser) {
  QPointer<frmAddURL> w = OpenWindow();
  for (const char* address : {"file:///etc/passwd", "/home/ann/run.sh", "javascript:alert(1)", "https://example.org/x",
                              "HTTP://example.org/y"}) {
    w->txtNewURL->setText(address);
    w->cmdOpenURLinBrowser->click();
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/x", "HTTP://example.org/y"}));
  w->close();
}

// ---- Add a Flickr source ----------------------------------------------------------------------

std::string PhotosReply() {
  // Two photos with their server, id and secret. The photo URLs below are built from these values
  // under the FlickrPhotoHost setting.
  return "<rsp stat=\"ok\"><photos page=\"1\" pages=\"1\" perpage=\"2\" total=\"2\">"
         "<photo id=\"101\" owner=\"1@N01\" secret=\"aaa1\" server=\"7\" title=\"Harbour\" />"
         "<photo id=\"102\" owner=\"1@N01\" secret=\"bbb2\" server=\"8\" title=\"Hills\" />"
         "</photos></rsp>";
}

// Three lines for each photo. For example, server 7, id 101 and secret aaa1 give
// ".../7/101_aaa1_o.jpg". The description "Nice" comes from the getinfo reply.
const std::vector<std::string> kPhotoLines{"IMAGE>http://photos.test/7/101_aaa1_o.jpg", "TITLE>Harbour", "DESCR>Nice",
                                           "IMAGE>http://photos.test/8/102_bbb2_o.jpg", "TITLE>Hills",   "DESCR>Nice"};

class AddFlickrTest : public AddWindowTest {
 protected:
  // REST calls go to the test server. The handler chooses its reply by the method parameter: the
  // user "nobody" is not found, and the user "slow" is answered 5000 ms late. Any method not
  // matched here gets the photos reply.
  void SetUp() override {
    AddWindowTest::SetUp();
    SaveRegString("FlickrApiKey", kKey);
    SaveRegString("FlickrRestHost", server.Origin());
    SaveRegString("FlickrPhotoHost", "http://photos.test");
    server.SetHandler([](const HttpRequest& r) {
      const std::string method = r.QueryValue("method");
      if (method == "flickr.groups.search")
        return HttpReply::Text(
            "<rsp stat=\"ok\"><groups><group nsid=\"11@N01\" name=\"Cats &amp; Dogs\" />"
            "<group nsid=\"22@N01\" name=\"Birds\" /></groups></rsp>",
            "text/xml");
      if (method == "flickr.people.findbyusername") {
        const std::string user = r.QueryValue("username");
        HttpReply reply = HttpReply::Text(
            user == "nobody"
                ? "<rsp stat=\"fail\"><err code=\"1\" msg=\"User not found\" /></rsp>"
                : "<rsp stat=\"ok\"><user id=\"33@N01\" nsid=\"33@N01\"><username>x</username></user></rsp>",
            "text/xml");
        if (user == "slow") reply.delayMs = 5000;
        return reply;
      }
      if (method == "flickr.photos.getinfo")
        return HttpReply::Text("<rsp stat=\"ok\"><photo><description>Nice</description></photo></rsp>", "text/xml");
      return HttpReply::Text(PhotosReply(), "text/xml");
    });
  }
  frmAddFlickr* OpenWindow() {
    auto* w = new frmAddFlickr(table, services);
    w->AddFlickrParentForm = &opener;
    w->Open();
    return w;
  }
  // Picks the recorded requests whose method parameter matches.
  std::vector<HttpRequest> RequestsFor(const std::string& method) const {
    std::vector<HttpRequest> out;
    for (const HttpRequest& r : server.Requests())
      if (r.QueryValue("method") == method) out.push_back(r);
    return out;
  }
  HttpTestServer server;
};

// Choosing the group option disables the first option frame. The search sends the typed text as
// one value, and the group names come back with entities decoded. A scan with no group selected
// only shows a message and leaves the title alone. The per-page value edited after the scan is not
// saved: the file keeps PERPAGE==50, the value that was scanned.
TEST_F(AddFlickrTest, AGroupFoundByNameIsSavedWithWhatWasScanned) {
  QPointer<frmAddFlickr> w = OpenWindow();
  EXPECT_FALSE(opener.isEnabled());
  EXPECT_TRUE(w->optFlickr[0]->isChecked());
  EXPECT_FALSE(w->cmdSave->isEnabled());
  EXPECT_EQ(w->txtTitle->text(), "Interestingness");
  for (QLineEdit* box : w->txtPerPage) EXPECT_EQ(box->text(), "50");

  w->optFlickr[1]->click();
  EXPECT_EQ(w->txtTitle->text(), "Group Photos");
  EXPECT_TRUE(w->cmdScan[1]->isEnabled());
  EXPECT_FALSE(w->optionsFrame[0]->isEnabled());
  w->txtGroup->setText("cats & dogs#1");
  w->cmdGroupSearch->click();
  const auto searches = RequestsFor("flickr.groups.search");
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_EQ(searches[0].QueryValue("text"), "cats & dogs#1");  // one value, as typed
  EXPECT_EQ(searches[0].QueryValue("api_key"), kKey);
  EXPECT_EQ(w->GroupNames, (std::vector<std::string>{"Cats & Dogs", "Birds"}));
  EXPECT_EQ(w->lstGroups->count(), 2);
  EXPECT_EQ(w->lstGroups->item(0)->text(), "Cats & Dogs");
  EXPECT_EQ(w->lblGroupStat->text(), "Please select the group you want, and press Scan");
  EXPECT_TRUE(ShowsWholeText(w->lblGroupStat));

  w->cmdScan[1]->click();  // no group chosen yet
  EXPECT_EQ(messages, std::vector<std::string>{"Please select the group you would like by clicking on it in Groups "
                                               "Box.  Then press Scan again. Thanks."});
  EXPECT_EQ(w->txtTitle->text(), "Group Photos");

  w->lstGroups->setCurrentRow(0);
  w->cmdScan[1]->click();
  const auto pools = RequestsFor("flickr.groups.pools.getPhotos");
  ASSERT_EQ(pools.size(), 1u);
  EXPECT_EQ(pools[0].QueryValue("group_id"), "11@N01");
  EXPECT_EQ(w->lblGroupStat->text(), "Done.  Found 2 photo links.");
  EXPECT_EQ(w->lblGroupNSID->text(), "11@N01");
  EXPECT_EQ(w->txtTitle->text(), "Cats & Dogs (Flickr Group)");
  EXPECT_TRUE(w->cmdSave->isEnabled());

  w->txtPerPage[1]->setText("7");  // edited after the scan: not what was scanned
  w->cmdSave->click();
  DeleteClosedWindows();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(opener.isEnabled());
  EXPECT_EQ(test::ReadFile(Lists() + "/flickr-gro_1.yil"),
            Header("Cats & Dogs (Flickr Group)", "Flickr-Group-Public", "2", "Flickr", "30",
                   {"PERPAGE==50", "GROUP_NSID==11@N01", "none==none", "none==none", "none==none"}) +
                Lines(kPhotoLines));
}

// The username is sent as typed, and the NSID it returns is then used for getPublicPhotos. A later
// failed lookup shows NOT FOUND but leaves Save enabled. Saving then writes the earlier title and
// NSID 33@N01.
TEST_F(AddFlickrTest, AUserLookupThatFailsLaterChangesNothingSaved) {
  QPointer<frmAddFlickr> w = OpenWindow();
  w->optFlickr[2]->click();
  EXPECT_EQ(w->txtTitle->text(), "User Photos");
  w->txtUserName->setText("a b&c");
  EXPECT_EQ(w->lblUserScanStat->text(), "(entering user name)");
  w->cmdScan[2]->click();
  const auto lookups = RequestsFor("flickr.people.findbyusername");
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0].QueryValue("username"), "a b&c");
  EXPECT_EQ(RequestsFor("flickr.people.getPublicPhotos").at(0).QueryValue("user_id"), "33@N01");
  EXPECT_EQ(w->lblUserScanStat->text(), "Done.  Found ~2 photo links.");
  EXPECT_EQ(w->txtTitle->text(), "a b&c's Flickr Photos");

  w->txtUserName->setText("nobody");
  w->cmdScan[2]->click();
  EXPECT_EQ(w->lblUserNSID->text(), "NOT FOUND");
  EXPECT_EQ(w->lblUserScanStat->text(), "User not found.");
  EXPECT_TRUE(w->cmdSave->isEnabled());  // the earlier results are still on screen
  w->cmdSave->click();
  DeleteClosedWindows();
  EXPECT_EQ(test::ReadFile(Lists() + "/flickr-use_1.yil"),
            Header("a b&c's Flickr Photos", "Flickr-User-Public", "2", "Flickr", "30",
                   {"PERPAGE==50", "USER_NSID==33@N01", "none==none", "none==none", "none==none"}) +
                Lines(kPhotoLines));

  // A user never found leaves nothing to save.
  QPointer<frmAddFlickr> fresh = OpenWindow();
  fresh->optFlickr[2]->click();
  fresh->txtUserName->setText("nobody");
  fresh->cmdScan[2]->click();
  EXPECT_FALSE(fresh->cmdSave->isEnabled());
  fresh->close();
}

// 750 is clamped to 500 in the box and in the request. An empty title is refused with a message
// and the window stays open. The two saves get the numbers 1 and 2, and row 2 keeps PERPAGE==500.
TEST_F(AddFlickrTest, InterestingnessListsAreNumberedAndThePerPageClamped) {
  for (int n = 1; n <= 2; ++n) {
    QPointer<frmAddFlickr> w = OpenWindow();
    w->txtPerPage[0]->setText("750");
    w->cmdScan[0]->click();
    EXPECT_EQ(w->txtPerPage[0]->text(), "500");
    EXPECT_EQ(w->lblIntScanStat->text(), "Returned 2 photo links.");
    EXPECT_EQ(w->txtTitle->text(), "Flickr Interestingness");
    w->txtTitle->clear();
    w->cmdSave->click();
    EXPECT_EQ(messages.back(), "Please create a name for this collection of images.\r\n(last text box on the screen)");
    w->txtTitle->setText("Today");
    w->cmdSave->click();
    DeleteClosedWindows();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(fs::exists(Lists() + "/flickr-int_" + std::to_string(n) + ".yil"));
  }
  EXPECT_EQ(RequestsFor("flickr.interestingness.getList").at(0).QueryValue("per_page"), "500");
  EXPECT_EQ(table.Row(2).Options[0], "PERPAGE==500");
}

TEST_F(AddFlickrTest, ARefusedConnectionIsReported) {
  // The REST host now points where nothing listens, so both the group search and the user lookup
  // fail to connect.
  SaveRegString("FlickrRestHost", ClosedOrigin());
  QPointer<frmAddFlickr> w = OpenWindow();
  w->optFlickr[1]->click();
  w->txtGroup->setText("cats");
  w->cmdGroupSearch->click();
  EXPECT_EQ(w->lblGroupStat->text(), "Could not get groups. Check connection.");
  EXPECT_TRUE(ShowsWholeText(w->lblGroupStat));
  w->optFlickr[2]->click();
  w->txtUserName->setText("ann");
  w->cmdScan[2]->click();
  EXPECT_EQ(w->lblUserScanStat->text(), "Cannot connect. Check connection.");
  EXPECT_TRUE(ShowsWholeText(w->lblUserScanStat));
  EXPECT_FALSE(w->cmdSave->isEnabled());
  w->close();
}

// With an empty key, all three scans show the message naming the settings file under
// XDG_CONFIG_HOME, and no request reaches the server.
TEST_F(AddFlickrTest, WithoutAKeyNothingIsSentAndTheUserIsToldWhereToSetIt) {
  SaveRegString("FlickrApiKey", "");
  const QString noKey = QString::fromStdString("No Flickr API key is set. Add the line FlickrApiKey=<your key> to\n" +
                                               dir / "config/Tallowmoor/Glimmerly.conf");
  QPointer<frmAddFlickr> w = OpenWindow();
  w->cmdScan[0]->click();  // Interestingness
  EXPECT_EQ(w->lblIntScanStat->text(), noKey);
  EXPECT_TRUE(ShowsWholeText(w->lblIntScanStat));
  w->optFlickr[1]->click();
  w->txtGroup->setText("cats");
  w->cmdGroupSearch->click();
  EXPECT_EQ(w->lblGroupStat->text(), noKey);
  EXPECT_TRUE(ShowsWholeText(w->lblGroupStat));
  EXPECT_EQ(w->lstGroups->count(), 0);
  w->optFlickr[2]->click();
  w->txtUserName->setText("ann");
  w->cmdScan[2]->click();
  EXPECT_EQ(w->lblUserScanStat->text(), noKey);
  EXPECT_TRUE(ShowsWholeText(w->lblUserScanStat));
  EXPECT_EQ(w->lblUserNSID->text(), "");
  EXPECT_FALSE(w->cmdSave->isEnabled());
  EXPECT_EQ(server.RequestCount(), 0u);
  w->close();
}

// Save is clicked 200 ms into the 5000 ms delay and is refused, then Cancel closes the window. No
// getPublicPhotos request follows, so the cancelled lookup goes no further.
TEST_F(AddFlickrTest, CancelDuringADelayedLookupSavesNothing) {
  QPointer<frmAddFlickr> w = OpenWindow();
  w->optFlickr[2]->click();
  w->txtUserName->setText("slow");
  QTimer::singleShot(200, w, [&] {
    w->cmdSave->click();
    w->cmdCancel->click();
  });
  w->cmdScan[2]->click();
  DeleteClosedWindows();
  EXPECT_TRUE(w.isNull());
  EXPECT_TRUE(opener.isEnabled());
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_TRUE(RequestsFor("flickr.people.getPublicPhotos").empty());
}

}  // namespace
}  // namespace glim
