#pragma once
// The program's entry procedure.
#include <string>

namespace glim {

// True when more than one top-level window (hidden ones included) has a
// title beginning with `titlePrefix`, compared letter case and all. This
// instance's own title window is always one of them; without an X display
// only this instance counts.
bool OtherInstanceRunning(const std::string& titlePrefix);

// Refuses to start beside another instance, sets the process-wide start
// values and starts the mode of the command line. True when a window was
// left open for the program to live on in.
bool Main(const std::string& commandLine);

}  // namespace glim
