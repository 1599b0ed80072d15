// Glimmerly: a photo slide-show screen saver.
//   glimmerly /s               the show
//   glimmerly /p <window id>   the logo inside another window
//   glimmerly /c, or nothing   the settings dialog
#include <QApplication>
#include <clocale>
#include <string>

#include "platform/EventPump.h"
#include "platform/X11Windows.h"
#include "startup/ProcessState.h"
#include "startup/modMain.h"

int main(int argc, char** argv) {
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
  return app.exec();
}
