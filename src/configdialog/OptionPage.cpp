#include "configdialog/OptionPage.h"

#include "configdialog/frmConfig.h"

namespace glim {

// A child of the dialog, which deletes it with its controls.
OptionPage::OptionPage(frmConfig& dialog) : QObject(&dialog), d(dialog) {}

Preferences& OptionPage::Prefs() { return d.Prefs(); }

void OptionPage::MarkChanged() { d.MarkChanged(); }

}  // namespace glim
