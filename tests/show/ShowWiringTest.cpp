// The show window with the program's real modules (settings intake, image
// pool, web cache, composer) on the offscreen platform, against a web list
// served from 127.0.0.1.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "ShowFakes.h"
#include "configdialog/frmConfig.h"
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
  InstallPath = dir.path();
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  Quitting = false;

  test::HttpTestServer server;
  ASSERT_TRUE(server.ok());
  test::HttpReply slow;
  slow.body = std::string(40000, 'x');
  slow.slowBytes = 1000;
  slow.slowIntervalMs = 50;  // two seconds for the whole body
  server.Route("/photo.jpg", slow);
  dir.MakeDir("Imagelists");
  ASSERT_TRUE(WriteTextLines(
      dir / "Imagelists/web.yil",
      {"Imagelist for Tovo's Glimmerly", "------------------------------", "TITLE", "Web photos", "PATH",
       server.Url("/page.html"), "COUNT,1", "LOCALORWEB,Web", "LASTSCAN," + FormatDate(LocalToday()),
       "SCANINTERVAL,4000", "OPTION,EXCLUDEGIF==False", "OPTION,PAGEIMAGES==True", "OPTION,LINKIMAGES==True",
       "OPTION,none==none", "OPTION,none==none", "IMAGES", "IMAGE>" + server.Url("/photo.jpg")}));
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
    if (pressed || server.RequestCount() == 0 || ++ticksSinceRequest < 20) return;
    pressed = true;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &esc);
  });
  watch.start(10);
  window.StartShow();

  EXPECT_TRUE(pressed);
  EXPECT_FALSE(fs::exists(partial));  // no truncated photo stays in the cache
  EXPECT_EQ(host.handOvers, 1);
  EXPECT_TRUE(fs::exists(dir / "remain.lst"));  // the pool was loaded: its pass is kept
  Quitting = false;
  InstallPath.clear();
}

void WritePicture(const std::string& path) {
  FIBITMAP* dib = FreeImage_Allocate(64, 48, 24);
  FreeImage_Save(FIF_PNG, dib, path.c_str());
  FreeImage_Unload(dib);
}

frmSlideShow* ShowWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* show = qobject_cast<frmSlideShow*>(w)) return show;
  return nullptr;
}

TEST(ShowWiring, TheDialogStartsTheShowAndGetsControlBack) {
  test::TempDir dir;
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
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
  ShowStartedFromConfig = true;

  RegisterSlideShow();
  frmConfig::Services services = frmConfig::DesktopServices();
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
  while ((dialog.ShowRunning() || ShowWindow()) && waited.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(dialog.ShowRunning());
  EXPECT_EQ(ShowWindow(), nullptr);  // unloaded
  EXPECT_TRUE(dialog.cmdRunShow->isEnabled());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(fs::exists(dir / "install/remain.lst"));
  SetSlideShowFactory(nullptr);
  ShowStartedFromConfig = false;
  Quitting = false;
  InstallPath.clear();
}

}  // namespace
}  // namespace glim
