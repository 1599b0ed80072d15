#pragma once
// The part of the settings dialog that one option page (or one panel of
// several pages) adds: the page's handlers, wired to the dialog's controls.
// The controls themselves are members of the dialog, named as the system
// names them; the Preferences record is the source of truth for them all.
#include <QObject>

namespace glim {

class frmConfig;
struct Preferences;

class OptionPage : public QObject {
 public:
  explicit OptionPage(frmConfig& dialog);

 protected:
  Preferences& Prefs();
  void MarkChanged();

  frmConfig& d;
};

}  // namespace glim
