// Glimmerly: a photo slide-show screen saver.
//   glimmerly /s               the show
//   glimmerly /p <window id>   the logo inside another window
//   glimmerly /c, or nothing   the settings dialog
#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "composition/PixelWork.h"
#include "platform/BitmapPool.h"
#include "platform/EventPump.h"
#include "platform/X11Windows.h"
#include "startup/ProcessState.h"
#include "startup/modMain.h"

int main(int argc, char** argv) {
  glim::GiveLargeFreedBlocksBack();
  // Every mode lives on X11 windows (the title windows, the preview's host,
  // monitor power): without an X server the program cannot start, and says
  // so rather than leave it to the toolkit's abort.
  if (!glim::x11::HaveDisplay()) {
    std::fputs(
        "glimmerly: this program needs an X11 display, and DISPLAY is not set or names no X server "
        "it can reach. Wayland sessions work only through their X11 server (Xwayland).\n",
        stderr);
    return 1;
  }
  // In a Wayland session with an X11 server beside it, the windows go to X11
  // too, where the rest of the program looks for them.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  int code = 0;
  {
    QApplication app(argc, argv);
    // Numbers in our files always use "."; keep the C library's numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("glimmerly");
    QApplication::setQuitOnLastWindowClosed(false);
    glim::InstallEventPump();

    // Every instance carries the program's title before it counts instances.
    glim::x11::CreateHiddenTitleWindow(glim::kProgramTitle);

    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
      if (i > 1) commandLine += ' ';
      commandLine += argv[i];
    }
    if (!glim::Main(commandLine)) return 0;
    code = app.exec();
  }
  // A picture decode that the stop left running may still be inside
  // FreeImage, whose exit handler frees what the decode uses. The show's
  // files are written and closed by now: the process ends here, without
  // the exit handlers.
  if (glim::PixelWorkLeftRunning()) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
