// The show window with the program's real modules (settings intake, image
// pool, web cache, composer) on the offscreen platform, against a web list
// served from 127.0.0.1.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "services/Conventions.h"
#include "show/ShowWiring.h"
#include "startup/ProcessState.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

namespace glim {
namespace {

namespace fs = std::filesystem;

struct Host : ShowHost {
  int handOvers = 0;
  void EnableStopShowTimer() override { ++handOvers; }
};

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
  Host host;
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

}  // namespace
}  // namespace glim
