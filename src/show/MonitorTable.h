#pragma once
// The show's measurement of the displays, rebuilt at every show start and
// read-only afterwards. Screen 0 is the whole show area (all monitors, or the
// primary monitor while multiple monitors are off); screens 1 to 4 are the
// monitors. Positions are relative to the show area, in pixels.
#include <array>
#include <cstdint>

namespace glim {

struct MonitorTable {
  std::array<std::int32_t, 5> MonLeft{};
  std::array<std::int32_t, 5> MonTop{};
  std::array<std::int32_t, 5> MonWidth{};
  std::array<std::int32_t, 5> MonHeight{};
  // Index 1 to 4: the monitor is attached; at least one is.
  std::array<bool, 5> MonitorEnabled{};
  // The height band all enabled monitors show (relative to the show area's
  // top) while MultiMonitors and UseMinHeight are on; else 0 and the full
  // height of screen 0.
  std::int32_t CommonTop = 0;
  std::int32_t CommonHeight = 0;
};

}  // namespace glim
