/*
 * Decides whether this process runs at all and which mode it starts. A second instance is refused
 * unless a window titled "Display Properties" exists. Otherwise the process-wide flags are reset
 * and the parsed command line picks the saver, the settings dialog or the embedded preview. The
 * return value tells the caller whether to enter the event loop.
 */
#include "startup/modMain.h"

#include <QApplication>

#include "configdialog/Entry.h"
#include "platform/X11Windows.h"
#include "startup/CommandLine.h"
#include "startup/ProcessState.h"
#include "startup/frmPreview.h"

namespace glim {

bool OtherInstanceRunning(const std::string& titlePrefix) {
  return x11::CountWindowsWithTitlePrefix(titlePrefix) > 1;
}

bool Main(const std::string& commandLine) {
  const bool displayProperties = x11::WindowWithTitleExists("Display Properties");
  const bool otherInstance = OtherInstanceRunning(kProgramTitle);
  if (!displayProperties && otherInstance) return false;

  AppVersion = "6.0.1";
  Quitting = false;
  ShowStartedFromConfig = false;

  const CommandLine cl = ParseCommandLine(commandLine);
  switch (cl.mode) {
    case StartMode::Saver:
      RunSaver();
      return true;
    case StartMode::Config:
      RunConfig();
      return true;
    case StartMode::Preview: {
      auto* preview = new frmPreview;
      // The preview has no parent, so on failure it is deleted here, and false keeps the caller
      // out of the event loop.
      if (!preview->EmbedInto(cl.previewHandle)) {
        delete preview;
        return false;
      }
      return true;
    }
    case StartMode::None:
      return false;
  }
  return false;
}

}  // namespace glim
