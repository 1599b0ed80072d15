#pragma once
// The desktop's monitors as the show measures them: Qt's screens, primary
// first, in desktop pixels. A screen with the same rectangle as one listed
// before it shows a mirror of that one and is marked as mirroring.
#include <vector>

#include "show/MonitorInfo.h"

namespace glim {

std::vector<DisplayDevice> ScreenDevices();
// The primary screen's rectangle (the fallback for a desktop without usable
// monitors).
ScreenRect PrimaryScreenRect();

}  // namespace glim
