#include "configdialog/Entry.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace glim {

// The settings dialog and the show are not part of this build yet: say so
// and end rather than pretend.
void RunConfig() {
  std::fprintf(stderr, "glimmerly: the settings dialog is not available in this build\n");
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void RunSaver() {
  std::fprintf(stderr, "glimmerly: the show is not available in this build\n");
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

}  // namespace glim
