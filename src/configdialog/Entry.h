#pragma once
// The two ways into the settings dialog.
namespace glim {
// Settings mode: shows the settings dialog and returns, leaving it open.
void RunConfig();
// Screen-saver mode: sets the dialog up hidden and starts the show from it.
void RunSaver();
}  // namespace glim
