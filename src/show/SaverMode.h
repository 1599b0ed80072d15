#pragma once
// The screen saver's way into the show while the program has no settings
// dialog: the dialog's record is set up from its defaults and the
// preferences file, the show starts from it, and its stop ends the program.
// The settings dialog takes this over (RunSaver of frmConfig).
namespace glim {

void RunSaverShow();

}  // namespace glim
