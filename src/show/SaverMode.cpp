/*
 * Starts the show for the screen saver and ends the program once the show stops. RunSaverShow
 * fills a static host's preferences from the defaults and the preferences file, then creates the
 * show window with that host and starts it. When the show asks for its stop timer, the host
 * schedules CloseProgramFromConfig, which hides and releases the window and leaves the event loop.
 */
#include "show/SaverMode.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTimer>

#include "services/Registry.h"
#include "settings/PrefsFile.h"
#include "show/ShowWiring.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// Plays the dialog's part: its StopShowTimer ends the program after the
// show's orderly stop.
class SaverHost : public ShowHost {
 public:
  void EnableStopShowTimer() override {
    // Only the first request arms the timer, so the close is scheduled once however often the show
    // asks.
    if (timerArmed_) return;
    timerArmed_ = true;
    QTimer::singleShot(100, qApp, [this] { CloseProgramFromConfig(); });
  }

  void CloseProgramFromConfig() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    Quitting = true;
    if (window) {
      window->hide();
      window->deleteLater();
      window = nullptr;
    }
    Quitting = true;
    QCoreApplication::exit(0);
  }

  Preferences prefs;
  frmSlideShow* window = nullptr;

 private:
  bool timerArmed_ = false;
};

}  // namespace

void RunSaverShow() {
  // Static so the host outlives this function. The window and the timer's lambda both refer to it
  // after RunSaverShow returns.
  static SaverHost host;
  InstallPath = GetRegString("installDir", QCoreApplication::applicationDirPath().toStdString());
  std::vector<std::string> fonts;
  for (const QString& family : QFontDatabase::families()) fonts.push_back(family.toStdString());
  DefaultPrefs(host.prefs, fonts);
  LoadPrefs(host.prefs, PrefsFilePath(), fonts);
  host.window = new frmSlideShow(host, ShowModulesFor(host.prefs));
  // Cleared before StartShow so the new show does not begin in a quitting state.
  Quitting = false;
  host.window->StartShow();
}

}  // namespace glim
