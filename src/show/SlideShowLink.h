#pragma once
// The show as the settings dialog starts it: one frmSlideShow per show, over
// the dialog's current settings, handing back through the dialog's
// StopShowTimer.
namespace glim {

// Registers the show with the dialog (SetSlideShowFactory).
void RegisterSlideShow();

}  // namespace glim
