#pragma once
// Where the show window's overlays go, worked out once per show from the
// monitor measurement, and the texts of the key-help box. The window only
// moves its controls to these places.
#include <array>
#include <cstdint>
#include <string>

#include "show/MonitorInfo.h"

namespace glim {

// Sizes of the built-in overlay pictures, in pixels.
inline constexpr int kSignWidth = 176;
inline constexpr int kSignHeight = 26;
inline constexpr int kDownloadBarWidth = 300;
inline constexpr int kDownloadBarHeight = 14;
inline constexpr int kStatusPanelHeight = 33;
inline constexpr int kDebugWindowLeft = 60;
inline constexpr int kDebugWindowTop = 60;
inline constexpr int kDebugWindowWidth = 943;
inline constexpr int kDebugWindowHeight = 525;
inline constexpr int kCommandsLeft = 222;
inline constexpr int kCommandsTop = 72;
inline constexpr int kCommandsWidth = 371;
inline constexpr int kCommandsHeight = 269;

struct OverlayPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const OverlayPoint&) const = default;
};

struct OverlayPlacement {
  // Per monitor 1 to 4: whether its signs are placed, and where.
  std::array<bool, 5> signsPlaced{};
  std::array<OverlayPoint, 5> pausedSign{};
  std::array<OverlayPoint, 5> jumpSign{};  // forward and back signs share it
  ScreenRect statusPanel;                  // picBootStatus
  std::int32_t status2Width = 0;           // lblBootStatus2
  OverlayPoint downloadBar;                // picDLProgressBar
  OverlayPoint debugWindow{kDebugWindowLeft, kDebugWindowTop};
};

// Signs are centred on each attached monitor, the pause sign nine tenths and
// the jump signs one fifth of the way down the free height (rounded half to
// even). While multiple monitors are off only the primary monitor, which the
// window covers, gets signs. The download bar sits in the bottom-right
// corner unless a caption box is there (caption positions 1 to 6).
OverlayPlacement PlaceOverlays(const MonitorInfo& mon, bool multiMonitors,
                               const std::array<std::int16_t, 2>& captionPositions);

// The two columns of the key-help box, rows separated by an empty line
// (two carriage returns), as FillCommandsBox leaves them.
struct CommandsText {
  std::string keys;          // lblCommands1
  std::string descriptions;  // lblCommands2
};
CommandsText FillCommandsBox();

// The rows of the key-help box: a key and what it does.
struct KeyHelpRow {
  const char* key;
  const char* description;
};
inline constexpr KeyHelpRow kKeyHelpRows[] = {
    {"(space bar)", "Pause the slide show"},
    {"Esc", "Quit the slide show"},
    {"left arrow / PgUp", "Go back to a previous photo"},
    {"right arrow / PgDwn", "Load next photo"},
    {"C", "Show or hide captions"},
    {"N", "Turn Night Mode on/off"},
    {"M", "Add photo to Marked Images.txt file"},
    {"F1", "Show / hide this info box."},
};

inline constexpr const char* kCommandsHeading = "You can press these keys during the slide show:";
inline constexpr const char* kDebugWindowTitle = "Flying Debug Window";
inline constexpr const char* kDebugWindowClose = "close";

}  // namespace glim
