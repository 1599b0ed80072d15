#pragma once
// The show's measurement of the displays. EnumerateMonitors records up to four
// display devices; GetScreenSize derives the show window's rectangle, the
// screens 0 to 4, the height band all monitors share and the main monitor's
// place. Both are pure: the platform adapter hands in the devices.
//
// Device positions are in desktop coordinates as the platform gives them (on
// X11 the root window's origin, which need not be the primary monitor's
// top-left corner); everything placed inside the show window is relative to
// the window.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "show/MonitorTable.h"

namespace glim {

struct DisplayDevice {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool attached = true;  // part of the desktop
  bool primary = false;
  bool mirroring = false;  // a copy of another device; takes no number
  bool removable = false;
  std::string name;         // the monitor's name ("Default Monitor" when empty)
  std::string description;  // the device's description
  std::int32_t bitsPerPixel = 24;
  std::int32_t frequency = 60;
};

struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The whole measurement. `table` is what the composition reads.
struct MonitorInfo {
  // Entries 1 to 4: left, top, width, height in desktop coordinates. Entry 0
  // stays zero.
  std::array<std::array<std::int32_t, 4>, 5> MonRect{};
  std::int16_t PrimaryMonitor = 0;
  std::int32_t minLeft = 0, maxRight = 0, minTop = 0, maxBottom = 0;
  std::int32_t MaxTop = 0, MinBottom = 0;
  std::int32_t ShowLeft = 0, ShowTop = 0, ShowWidth = 0, ShowHeight = 0;
  std::int32_t MainLeft = 0, MainTop = 0, MainWidth = 0;
  MonitorTable table;  // screens 0 to 4, MonitorEnabled, CommonTop, CommonHeight

  ScreenRect Screen(int s) const {
    if (s < 0 || s > 4) s = 0;
    return {table.MonLeft[s], table.MonTop[s], table.MonWidth[s], table.MonHeight[s]};
  }
  bool Enabled(int i) const { return i >= 1 && i <= 4 && table.MonitorEnabled[i]; }
};

// Records the devices, numbered 1 to 4 in order with mirroring devices
// skipped (further devices are ignored), the primary entry and the bounds of
// the attached entries. `logText` receives the device blocks of the debug log.
void EnumerateMonitors(const std::vector<DisplayDevice>& devices, MonitorInfo& info, std::string& logText);

// The full measurement. A desktop without a usable attached monitor gets
// `fallback` (the platform's primary screen) as its only monitor, and one
// without a primary takes its first attached monitor as the primary, so that
// no screen of the table is ever empty. With `multiMonitors` off the show
// window covers the primary monitor at its real desktop position.
MonitorInfo GetScreenSize(const std::vector<DisplayDevice>& devices, bool multiMonitors, bool useMinHeight,
                          const ScreenRect& fallback);

}  // namespace glim
