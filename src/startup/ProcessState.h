#pragma once
// Process-wide values shared by every part of the program.
#include <string>

namespace glim {

// The stop flag of the show and of the program. Every exit path of the show
// sets it; every loop that yields to the event loop tests it afterwards and
// leaves without touching the show's state further.
inline bool Quitting = false;

// The install folder, without a trailing separator.
inline std::string InstallPath;

// True when the settings dialog was opened in this run (settings mode).
inline bool ShowStartedFromConfig = false;

// The program's version text; the second line of the preferences file.
inline std::string AppVersion = "6.0.1";

// True while the preferences' debug switch is on (the DEBUGLOG line).
inline bool PrefsDebugLog = false;

// The user's pictures folder, filled by the settings dialog's set-up.
inline std::string MyPicturesFolder;

// The program's title, carried by the hidden main window of every instance.
inline constexpr const char* kProgramTitle = "SCRNSAVE:Glimmerly";
// The title of a message box that brings none of its own: the program's
// name as the user knows it. The prefix of the title above only marks the
// windows that other instances count.
inline constexpr const char* kMessageTitle = "Glimmerly";

}  // namespace glim
