/*
 * Turns the platform's device list into the show's monitor measurement. EnumerateMonitors numbers
 * the non-mirroring devices, records the first four with their desktop rectangles and attached
 * flags, and grows the desktop bounds from the attached ones. EnsureUsableMonitor then drops
 * attached entries that have no size, supplies a fallback monitor or a primary when needed, and
 * rebuilds the bounds. GetScreenSize runs both and converts each rectangle to coordinates relative
 * to the desktop's top-left bound. It then finds the height band that the enabled monitors share
 * and sets screen 0 and the main monitor's place according to multiMonitors, logging every step.
 */
#include "show/MonitorInfo.h"

#include <algorithm>

#include "services/Conventions.h"
#include "show/ShowLog.h"

namespace glim {

namespace {

// Builds one device's block for the debug log: a numbered title line, a flag line only when some
// flag applies, the mode line, a workspace line for attached devices only, and the name followed
// by a blank line. A detached device is listed as "disabled" and never as "primary".
std::string DeviceBlock(int n, const DisplayDevice& d) {
  std::string block;
  const std::string name = d.name.empty() ? "Default Monitor" : d.name;
  block += std::to_string(n) + ". " + name + " on " + d.description + "\r\n";
  std::vector<std::string> flags;
  if (!d.attached)
    flags.push_back("disabled");
  else if (d.primary)
    flags.push_back("primary");
  if (d.removable) flags.push_back("removable");
  if (!flags.empty()) {
    std::string line;
    // The separator is empty before the first flag, so {"primary", "removable"} becomes "primary,
    // removable".
    for (std::size_t i = 0; i < flags.size(); ++i) line += (i ? ", " : "") + flags[i];
    block += line + "\r\n";
  }
  block += std::to_string(d.width) + " x " + std::to_string(d.height) + " @ " + std::to_string(d.x) + "," +
           std::to_string(d.y) + " - " + std::to_string(d.bitsPerPixel) + "-bit - " + std::to_string(d.frequency) +
           " Hz\r\n";
  if (d.attached) {
    // The workspace is written as two corners: x=1920, y=0 at 1280 x 1024 gives "1920,0 -
    // 3200,1024".
    block += "workspace: " + std::to_string(d.x) + "," + std::to_string(d.y) + " - " + std::to_string(d.x + d.width) +
             "," + std::to_string(d.y + d.height) + "\r\n";
  }
  block += (d.name.empty() ? d.description : d.name) + "\r\n\r\n";
  return block;
}

// Starts the minimums at 32000 and the maximums at -32000, so the first AddToBounds replaces all
// four values.
void ResetBounds(MonitorInfo& info) {
  info.minLeft = info.minTop = 32000;
  info.maxRight = info.maxBottom = -32000;
}

// Clears the rectangles, enabled flags and primary as well as the bounds, so nothing from an
// earlier measurement carries over.
void ResetEntries(MonitorInfo& info) {
  ResetBounds(info);
  info.MonRect = {};
  info.table.MonitorEnabled = {};
  info.PrimaryMonitor = 0;
}

// Right and bottom edges are left + width and top + height. Take monitors (0,0,1920,1080) and
// (-1280,200,1280,1024): they give minLeft -1280, maxRight 1920, minTop 0 and maxBottom 1224.
void AddToBounds(MonitorInfo& info, int n) {
  const auto& r = info.MonRect[n];
  info.minLeft = std::min(info.minLeft, r[0]);
  info.maxRight = std::max(info.maxRight, r[0] + r[2]);
  info.minTop = std::min(info.minTop, r[1]);
  info.maxBottom = std::max(info.maxBottom, r[1] + r[3]);
}

// Keeps the table usable: an attached entry of no size is not a monitor, a
// desktop without monitors gets the platform's primary screen, and a desktop
// without a primary entry takes its first attached one.
void EnsureUsableMonitor(MonitorInfo& info, const ScreenRect& fallback) {
  // An entry with zero or negative width or height is disabled, and a primary that pointed at it
  // is cleared so that it is chosen again below.
  for (int n = 1; n <= 4; ++n) {
    if (info.table.MonitorEnabled[n] && (info.MonRect[n][2] <= 0 || info.MonRect[n][3] <= 0)) {
      info.table.MonitorEnabled[n] = false;
      if (info.PrimaryMonitor == n) info.PrimaryMonitor = 0;
    }
  }
  int firstAttached = 0;
  // Scanning downward leaves the lowest-numbered enabled entry in firstAttached.
  for (int n = 4; n >= 1; --n)
    if (info.table.MonitorEnabled[n]) firstAttached = n;
  if (firstAttached == 0) {
    ResetEntries(info);
    // A fallback with no size is replaced by 640 x 480 at the origin, so entry 1 always gets a
    // real rectangle.
    const ScreenRect r = fallback.width > 0 && fallback.height > 0 ? fallback : ScreenRect{0, 0, 640, 480};
    info.MonRect[1] = {r.left, r.top, r.width, r.height};
    info.table.MonitorEnabled[1] = true;
    info.PrimaryMonitor = 1;
    ShowLog("No attached monitor found: using the primary screen " + std::to_string(r.width) + " x " +
            std::to_string(r.height));
  } else if (info.PrimaryMonitor == 0 || !info.table.MonitorEnabled[info.PrimaryMonitor]) {
    info.PrimaryMonitor = static_cast<std::int16_t>(firstAttached);
  }
  // The bounds are rebuilt from scratch because entries may have been disabled or replaced above.
  ResetBounds(info);
  for (int n = 1; n <= 4; ++n)
    if (info.table.MonitorEnabled[n]) AddToBounds(info, n);
}

}  // namespace

// n counts every non-mirroring device, so devices past the fourth still take a number but are
// neither recorded nor logged. A detached device gets its rectangle but stays disabled and outside
// the bounds. If several attached devices claim primary, the last one wins.
void EnumerateMonitors(const std::vector<DisplayDevice>& devices, MonitorInfo& info, std::string& logText) {
  ResetEntries(info);
  logText.clear();
  int n = 1;
  for (const DisplayDevice& d : devices) {
    if (d.mirroring) continue;
    if (n <= 4) {
      info.MonRect[n] = {d.x, d.y, d.width, d.height};
      info.table.MonitorEnabled[n] = d.attached;
      if (d.attached && d.primary) info.PrimaryMonitor = static_cast<std::int16_t>(n);
      if (d.attached) AddToBounds(info, n);
      logText += DeviceBlock(n, d);
    }
    ++n;
  }
}

MonitorInfo GetScreenSize(const std::vector<DisplayDevice>& devices, bool multiMonitors, bool useMinHeight,
                          const ScreenRect& fallback) {
  MonitorInfo info;
  ShowLog(" ");
  std::string logText;
  EnumerateMonitors(devices, info, logText);
  if (!logText.empty()) ShowLog(logText);
  EnsureUsableMonitor(info, fallback);
  ShowLog(" ");
  ShowLog("Tally of Monitors:");

  MonitorTable& t = info.table;
  int active = 0;
  for (int s = 1; s <= 4; ++s) {
    const auto& r = info.MonRect[s];
    // Positions become relative to the desktop bounds. With minLeft -1280, a monitor at desktop x
    // 0 gets MonLeft 1280.
    t.MonLeft[s] = r[0] - info.minLeft;
    t.MonTop[s] = r[1] - info.minTop;
    t.MonWidth[s] = r[2];
    t.MonHeight[s] = r[3];
    ShowLog(std::to_string(s) + ": (" + std::to_string(r[0]) + "," + std::to_string(r[1]) + ")  " +
            std::to_string(r[2]) + "x" + std::to_string(r[3]));
    ShowLog(std::string("                          Enabled = ") + BoolText(t.MonitorEnabled[s]));
    ShowLog("                          on form = " + std::to_string(t.MonLeft[s]) + "," + std::to_string(t.MonTop[s]));
    if (t.MonitorEnabled[s]) ++active;
  }
  ShowLog(std::to_string(active) + " active monitors");
  ShowLog(" ");
  ShowLog("Desktop parameters: ");
  ShowLog("   minLeft = " + std::to_string(info.minLeft) + "   maxRight = " + std::to_string(info.maxRight));
  ShowLog("   minTop  = " + std::to_string(info.minTop) + "   maxBottom = " + std::to_string(info.maxBottom));

  // MaxTop becomes the largest top edge and MinBottom the smallest bottom edge of the enabled
  // monitors. With tops 0 and 200 and bottoms 1080 and 1224, the band is 1080 - 200 = 880 rows
  // starting at 200.
  info.MaxTop = -32000;
  info.MinBottom = 32000;
  for (int s = 1; s <= 4; ++s) {
    if (!t.MonitorEnabled[s]) continue;
    const auto& r = info.MonRect[s];
    if (r[1] > info.MaxTop) info.MaxTop = r[1];
    if (r[3] != 0 && r[1] + r[3] < info.MinBottom) info.MinBottom = r[1] + r[3];
  }
  const std::int32_t band = info.MinBottom - info.MaxTop;
  ShowLog("   MaxTop = " + std::to_string(info.MaxTop) + "  MinBottom = " + std::to_string(info.MinBottom));
  ShowLog(" ");
  ShowLog("Common height area is " + std::to_string(band) + " pixels starting at " + std::to_string(info.MaxTop));
  ShowLog("  On the form this is " + std::to_string(band) + " pixels starting at " +
          std::to_string(info.MaxTop - info.minTop));
  ShowLog(" ");

  const int p = info.PrimaryMonitor;
  // The show window spans the bounding box of all enabled monitors. With UseMinHeight on, the
  // common band is made relative to that box's top.
  if (multiMonitors) {
    info.ShowLeft = info.minLeft;
    info.ShowTop = info.minTop;
    info.ShowWidth = info.maxRight - info.minLeft;
    info.ShowHeight = info.maxBottom - info.minTop;
    if (useMinHeight) {
      t.CommonTop = info.MaxTop - info.minTop;
      t.CommonHeight = band;
    } else {
      t.CommonTop = 0;
      t.CommonHeight = info.ShowHeight;
    }
    // The main place is the primary monitor's screen within the show area.
    info.MainLeft = t.MonLeft[p];
    info.MainTop = t.MonTop[p];
    info.MainWidth = t.MonWidth[p];
    ShowLog("Multiple Monitors is enabled");
  } else {
    // The window goes where the primary monitor really is; the monitor
    // screens keep their places relative to the whole desktop.
    info.ShowLeft = info.MonRect[p][0];
    info.ShowTop = info.MonRect[p][1];
    info.ShowWidth = t.MonWidth[p];
    info.ShowHeight = t.MonHeight[p];
    t.CommonTop = 0;
    t.CommonHeight = info.ShowHeight;
    // The window covers only the primary monitor, so the main place starts at the window's origin.
    info.MainLeft = 0;
    info.MainTop = 0;
    info.MainWidth = info.ShowWidth;
    ShowLog("Multiple Monitors is dis-abled");
  }
  // Screen 0 is always the whole show area at the window's origin, in both modes.
  t.MonLeft[0] = 0;
  t.MonTop[0] = 0;
  t.MonWidth[0] = info.ShowWidth;
  t.MonHeight[0] = info.ShowHeight;
  ShowLog("Desktop size is " + std::to_string(info.ShowWidth) + " x " + std::to_string(info.ShowHeight) + "  at  (" +
          std::to_string(info.ShowLeft) + "," + std::to_string(info.ShowTop) + ")");
  ShowLog(" ");
  return info;
}

}  // namespace glim
