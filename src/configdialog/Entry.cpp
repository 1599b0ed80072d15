#include "configdialog/Entry.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "show/SaverMode.h"

namespace glim {

// The settings dialog is not part of this build yet: say so and end rather
// than pretend.
void RunConfig() {
  std::fprintf(stderr, "glimmerly: the settings dialog is not available in this build\n");
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

// Until the settings dialog is here, the show starts from a hidden record.
void RunSaver() { RunSaverShow(); }

}  // namespace glim
