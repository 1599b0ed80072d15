#pragma once
// The desktop's monitors as the show measures them: Qt's screens, primary
// first, in device pixels (a scale factor does not shrink them). A screen
// with the same rectangle as one listed before it shows a mirror of that one
// and is marked as mirroring.
#include <QRect>
#include <vector>

class QScreen;

#include "show/MonitorInfo.h"

namespace glim {

std::vector<DisplayDevice> ScreenDevices();
// The screen's rectangle in device pixels.
QRect DeviceGeometry(const QScreen* screen);
// The primary screen's rectangle (the fallback for a desktop without usable
// monitors).
ScreenRect PrimaryScreenRect();

}  // namespace glim
