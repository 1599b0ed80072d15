// The show window with the program's real modules (settings intake, image
// pool, web cache, composer) on the offscreen platform, against a web list
// served from 127.0.0.1.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ShowFakes.h"
#include "configdialog/frmConfig.h"
#include "scanning/frmScanning.h"
#include "scanning/frmWebScanning.h"
#include "services/Conventions.h"
#include "show/ShowWiring.h"
#include "show/SlideShowLink.h"
#include "startup/ProcessState.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

namespace glim {
namespace {

namespace fs = std::filesystem;

TEST(ShowWiring, StopDuringADownloadDeletesThePartialFile) {
  test::TempDir dir;
  // InstallPath and the XDG config home both point into the temp directory, so the lists, the
  // cache and any settings the show writes stay inside it.
  InstallPath = dir.path();
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  Quitting = false;

  test::HttpTestServer server;
  ASSERT_TRUE(server.ok());
  test::HttpReply slow;
  slow.body = std::string(40000, 'x');
  // The body goes out in 40 chunks of 1000 bytes, one every 50 ms.
  slow.slowBytes = 1000;
  slow.slowIntervalMs = 50;  // two seconds for the whole body
  server.Route("/photo.jpg", slow);
  dir.MakeDir("Imagelists");
  // LASTSCAN is today and SCANINTERVAL is 4000, so the list is not due for a rescan and the show
  // goes straight to fetching its one photo.
  ASSERT_TRUE(WriteTextLines(
      dir / "Imagelists/web.yil",
      {"Imagelist for Tovo's Glimmerly", "------------------------------", "TITLE", "Web photos", "PATH",
       server.Url("/page.html"), "COUNT,1", "LOCALORWEB,Web", "LASTSCAN," + FormatDate(LocalToday()),
       "SCANINTERVAL,4000", "OPTION,EXCLUDEGIF==False", "OPTION,PAGEIMAGES==True", "OPTION,LINKIMAGES==True",
       "OPTION,none==none", "OPTION,none==none", "IMAGES", "IMAGE>" + server.Url("/photo.jpg")}));
  // This is where the fetched photo lands in the list's cache folder; the check after the show
  // needs it to be gone.
  const std::string partial = dir / "Imagelists/web/photo.jpg";

  Preferences prefs;
  DefaultPrefs(prefs, {"Arial"});
  prefs.CrossfadeTime = "1";
  test::FakeHost host;
  frmSlideShow window(host, ShowModulesFor(prefs));
  // Esc while the photo is on its way.
  QTimer watch;
  bool pressed = false;
  int ticksSinceRequest = 0;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // Counting starts only once the server has seen the request. At 10 ms a tick, 20 ticks is
    // about 200 ms into a two-second body, so Esc arrives mid-download. `pressed` keeps it to a
    // single Esc.
    if (pressed || server.RequestCount() == 0 || ++ticksSinceRequest < 20) return;
    pressed = true;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &esc);
  });
  watch.start(10);
  // The watch timer can fire only while StartShow processes events, so every check below runs
  // after the show has ended.
  window.StartShow();

  EXPECT_TRUE(pressed);
  EXPECT_FALSE(fs::exists(partial));  // no truncated photo stays in the cache
  // Control went back to the host exactly once, not again from a second exit path.
  EXPECT_EQ(host.handOvers, 1);
  EXPECT_TRUE(fs::exists(dir / "remain.lst"));  // the pool was loaded: its pass is kept
  // These are process-wide globals, so they are reset for the tests that follow.
  Quitting = false;
  InstallPath.clear();
}

// A list file whose scan is long past due (a rescan every day).
void WriteDueList(const std::string& path, const std::string& kind, const std::string& source,
                  const std::vector<std::string>& options) {
  // A LASTSCAN long past with a one-day interval makes the scan due. The single stale IMAGE entry
  // gives the list content that a finished scan would rewrite.
  std::vector<std::string> lines = {"Imagelist for Tovo's Glimmerly",
                                    "------------------------------",
                                    "TITLE",
                                    "Due",
                                    "PATH",
                                    source,
                                    "COUNT,1",
                                    "LOCALORWEB," + kind,
                                    "LASTSCAN,2001-01-01",
                                    "SCANINTERVAL,1"};
  for (const std::string& option : options) lines.push_back("OPTION," + option);
  lines.push_back("IMAGES");
  lines.push_back("IMAGE>/photos/old.jpg");
  // ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on after a
  // failed write.
  ASSERT_TRUE(WriteTextLines(path, lines));
}

// Every way the user ends the show: Esc, another key, a mouse move, a click.
enum class Exit { Esc, OtherKey, MouseMove, Click };

// Delivers one user action straight to the widget, with no event queue involved. The click is a
// button release with no press before it.
void SendExit(QWidget& show, Exit exit) {
  switch (exit) {
    case Exit::Esc:
    case Exit::OtherKey: {
      QKeyEvent key(QEvent::KeyPress, exit == Exit::Esc ? Qt::Key_Escape : Qt::Key_X, Qt::NoModifier);
      QCoreApplication::sendEvent(&show, &key);
      break;
    }
    case Exit::MouseMove: {
      // The pointer is moved as well as the event sent, so the cursor's position really differs
      // from before the move.
      QCursor::setPos(QCursor::pos() + QPoint(40, 40));
      const QPointF at(20, 20);
      QMouseEvent move(QEvent::MouseMove, at, show.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&show, &move);
      break;
    }
    case Exit::Click: {
      const QPointF at(20, 20);
      QMouseEvent release(QEvent::MouseButtonRelease, at, show.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      QCoreApplication::sendEvent(&show, &release);
      break;
    }
  }
}

// True while either the local or the web scan window is up. The exit helpers use it as the sign
// that a scan is running.
bool ScanWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && (qobject_cast<frmScanning*>(w) || qobject_cast<frmWebScanning*>(w))) return true;
  return false;
}

// Sends the exit to the show at the first event the scan lets through once
// `ready` holds (a busy machine may let events through before a request
// has even reached the server).
class ExitDuringScan {
 public:
  // A zero-interval timer fires on each pass the event loop makes, which includes passes made from
  // inside the scan. `sent` limits the exit to one. `show` is held by reference and must outlive
  // this object. The timer stops when the object is destroyed.
  ExitDuringScan(QWidget& show, Exit exit, std::function<bool()> ready = {}) {
    QObject::connect(&watch_, &QTimer::timeout, [this, &show, exit, ready] {
      if (sent || !ScanWindowShown() || (ready && !ready())) return;
      sent = true;
      SendExit(show, exit);
    });
    watch_.start(0);
  }
  bool sent = false;

 private:
  QTimer watch_;
};

// Each run gets a fresh temp directory, preferences and fake host. SetUp and TearDown set and
// clear the same globals as the single tests.
class ExitsDuringScans : public ::testing::TestWithParam<Exit> {
 protected:
  void SetUp() override {
    InstallPath = dir.path();
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    Quitting = false;
    dir.MakeDir("Imagelists");
    DefaultPrefs(prefs, {"Arial"});
    prefs.CrossfadeTime = "1";
  }
  void TearDown() override {
    Quitting = false;
    InstallPath.clear();
  }
  test::TempDir dir;
  Preferences prefs;
  test::FakeHost host;
};

TEST_P(ExitsDuringScans, EndALargeFolderScanAndTheShow) {
  // Many folders: the scan lets events through after each one.
  for (int i = 0; i < 400; ++i) dir.Write("photos/f" + std::to_string(i) + "/a.jpg", "");
  const std::string list = dir / "Imagelists/photos.yil";
  // The four empty strings fill the list's five option lines after RECURSE.
  WriteDueList(list, "Local", dir / "photos/", {"RECURSE==True", "", "", "", ""});
  // A snapshot of the file, so the check can show the cut-short scan left it byte for byte
  // unchanged.
  const std::string before = test::ReadFile(list);

  frmSlideShow window(host, ShowModulesFor(prefs));
  ExitDuringScan exit(window, GetParam());
  window.StartShow();

  EXPECT_TRUE(exit.sent);
  // The exit ended the whole show, not just the scan.
  EXPECT_TRUE(Quitting);
  EXPECT_EQ(host.handOvers, 1);
  EXPECT_EQ(test::ReadFile(list), before);  // the scan stopped short: nothing rewritten
  EXPECT_FALSE(ScanWindowShown());
}

TEST_P(ExitsDuringScans, CancelAPageThatDrips) {
  test::HttpTestServer server;
  ASSERT_TRUE(server.ok());
  // One byte a second: without the cancel the fetch would take an hour.
  server.Route("/page.html", test::HttpReply::Drip(std::string(3600, ' '), 1000));
  const std::string list = dir / "Imagelists/web.yil";
  WriteDueList(list, "Web", server.Url("/page.html"),
               {"EXCLUDEGIF==False", "PAGEIMAGES==True", "LINKIMAGES==True", "none==none", "none==none"});
  const std::string before = test::ReadFile(list);

  frmSlideShow window(host, ShowModulesFor(prefs));
  // Waiting for the request means the exit hits a fetch that is already in flight rather than one
  // not yet sent.
  ExitDuringScan exit(window, GetParam(), [&server] { return server.RequestCount() > 0; });
  window.StartShow();

  EXPECT_TRUE(exit.sent);
  // Exactly one request was made: after the cancel, nothing fetched the page again.
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(host.handOvers, 1);
  EXPECT_EQ(test::ReadFile(list), before);
  EXPECT_FALSE(ScanWindowShown());
}

// Indexes by the enum's value, so `names` must keep the order of Exit's members.
std::string ExitName(const ::testing::TestParamInfo<Exit>& info) {
  static const char* const names[] = {"Esc", "OtherKey", "MouseMove", "Click"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryExit, ExitsDuringScans,
                         ::testing::Values(Exit::Esc, Exit::OtherKey, Exit::MouseMove, Exit::Click), ExitName);

// Writes a 64 by 48, 24-bit PNG for the local list to show.
void WritePicture(const std::string& path) {
  FIBITMAP* dib = FreeImage_Allocate(64, 48, 24);
  FreeImage_Save(FIF_PNG, dib, path.c_str());
  FreeImage_Unload(dib);
}

// Returns the first top-level show window, or null once it is gone.
frmSlideShow* ShowWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* show = qobject_cast<frmSlideShow*>(w)) return show;
  return nullptr;
}

TEST(ShowWiring, TheDialogStartsTheShowAndGetsControlBack) {
  test::TempDir dir;
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  // The dialog must find the install folder from this config file, since InstallPath is cleared
  // below.
  dir.Write("config/Tallowmoor/Glimmerly.conf", "installDir=" + dir / "install" + "\r\n");
  dir.MakeDir("install/Imagelists");
  dir.MakeDir("photos");
  WritePicture(dir / "photos/a.png");
  WritePicture(dir / "photos/b.png");
  ASSERT_TRUE(WriteTextLines(
      dir / "install/Imagelists/photos.yil",
      {"Imagelist for Tovo's Glimmerly", "------------------------------", "TITLE", "Photos", "PATH", dir / "photos/",
       "COUNT,2", "LOCALORWEB,Local", "LASTSCAN," + FormatDate(LocalToday()), "SCANINTERVAL,4000",
       "OPTION,RECURSE==False", "OPTION,none==none", "OPTION,none==none", "OPTION,none==none", "OPTION,none==none",
       "IMAGES", "IMAGE>" + dir / "photos/a.png", "IMAGE>" + dir / "photos/b.png"}));
  Quitting = false;
  InstallPath.clear();
  // Marks the show as started from the dialog. This flag and the registered factory are both
  // undone at the end of the test.
  ShowStartedFromConfig = true;

  RegisterSlideShow();
  frmConfig::Services services = frmConfig::DesktopServices();
  // The message box and end-of-program services are made to do nothing, and audio is switched off,
  // so the test runs without pop-ups and without exiting.
  services.msgBox = [](const std::string&) {};
  services.endProgram = [] {};
  services.audio = nullptr;
  frmConfig dialog(services);
  dialog.RunConfig();
  dialog.cmdRunShow_Click();
  ASSERT_TRUE(dialog.ShowRunning());
  frmSlideShow* show = ShowWindow();
  ASSERT_NE(show, nullptr);
  EXPECT_TRUE(show->isVisible());
  EXPECT_FALSE(dialog.cmdRunShow->isEnabled());
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);  // the pointer is hidden

  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(show, &esc);
  QElapsedTimer waited;
  waited.start();
  // The loop waits up to 30 s for the show to end and its window to go. processEvents by itself
  // does not carry out deleteLater deletions here, so those are flushed explicitly; otherwise
  // ShowWindow would keep finding the window.
  while ((dialog.ShowRunning() || ShowWindow()) && waited.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(dialog.ShowRunning());
  EXPECT_EQ(ShowWindow(), nullptr);  // unloaded
  EXPECT_TRUE(dialog.cmdRunShow->isEnabled());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The saved pass of the pool lands in the install folder that was read from the config.
  EXPECT_TRUE(fs::exists(dir / "install/remain.lst"));
  SetSlideShowFactory(nullptr);
  ShowStartedFromConfig = false;
  Quitting = false;
  InstallPath.clear();
}

}  // namespace
}  // namespace glim
