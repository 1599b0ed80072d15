/*
 * Works out where the show window's overlays go from the monitor measurement and builds the
 * key-help texts. PlaceOverlays places the pause and jump signs on each enabled monitor that gets
 * them. It then puts the status panel at the main monitor's place and moves the download bar away
 * from any bottom caption. FillCommandsBox joins the rows of kKeyHelpRows into two columns.
 */
#include "show/Overlays.h"

#include "services/Conventions.h"

namespace glim {

namespace {

std::int32_t RoundPixel(double v) { return static_cast<std::int32_t>(RoundHalfEven(v)); }

}  // namespace

OverlayPlacement PlaceOverlays(const MonitorInfo& mon, bool multiMonitors,
                               const std::array<std::int16_t, 2>& captionPositions) {
  OverlayPlacement p;
  const MonitorTable& t = mon.table;
  for (int i = 1; i <= 4; ++i) {
    if (!t.MonitorEnabled[i]) continue;
    ScreenRect r{t.MonLeft[i], t.MonTop[i], t.MonWidth[i], t.MonHeight[i]};
    if (!multiMonitors) {
      // The window covers only the primary monitor: its screen 0.
      if (i != mon.PrimaryMonitor) continue;
      r = mon.Screen(0);
    }
    p.signsPlaced[i] = true;
    // On a 1920 x 1080 screen at the origin, left = (1920 - 176) / 2 = 872. The pause sign's y is
    // 1054 × 0.9 = 948.6, which rounds to 949. The jump signs' y is 1054 / 5 = 210.8, which rounds
    // to 211.
    const double left = (r.width - kSignWidth) / 2.0 + r.left;
    p.pausedSign[i] = {RoundPixel(left), RoundPixel((r.height - kSignHeight) * 9.0 / 10.0 + r.top)};
    p.jumpSign[i] = {RoundPixel(left), RoundPixel((r.height - kSignHeight) / 5.0 + r.top)};
  }
  p.statusPanel = {mon.MainLeft, mon.MainTop, mon.MainWidth, kStatusPanelHeight};
  p.status2Width = mon.ShowWidth;

  p.downloadBar = {mon.ShowWidth - kDownloadBarWidth, mon.ShowHeight - kDownloadBarHeight};
  // With caption position 6 taken, the bar moves to the bottom-left corner. If position 4 is taken
  // as well, it moves to the top-right instead.
  const bool bottomRight = captionPositions[0] == 6 || captionPositions[1] == 6;
  const bool bottomLeft = captionPositions[0] == 4 || captionPositions[1] == 4;
  if (bottomRight) {
    if (!bottomLeft)
      p.downloadBar.x = 0;
    else
      p.downloadBar.y = 0;
  }
  return p;
}

CommandsText FillCommandsBox() {
  // The first row is the boxes' designed text; the others are appended.
  CommandsText text{kKeyHelpRows[0].key, kKeyHelpRows[0].description};
  for (std::size_t i = 1; i < std::size(kKeyHelpRows); ++i) {
    text.keys += std::string("\r\r") + kKeyHelpRows[i].key;
    text.descriptions += std::string("\r\r") + kKeyHelpRows[i].description;
  }
  return text;
}

}  // namespace glim
