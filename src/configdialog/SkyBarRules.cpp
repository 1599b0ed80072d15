/*
 * Converts between quarter hours and tab pixels and works out the shading rectangles, rounding
 * halves to even.
 */
#include "configdialog/SkyBarRules.h"

#include <algorithm>

#include "services/Conventions.h"

namespace glim {

TabTrack TabTrackFor(int barLeft, int barWidth, int tabWidth) {
  const double half = tabWidth / 2.0;
  // Example: a bar at 20 that is 192 wide, with a tab 9 wide, gives LeftX 15.5→16 and RightX
  // 207.5→208.
  return {static_cast<int>(RoundHalfEven(barLeft - half)), static_cast<int>(RoundHalfEven(barLeft + barWidth - half))};
}

int TabLeftForQuarter(int quarter, TabTrack track) {
  const int q = std::clamp(quarter, 0, 96);
  const int product = q * (track.RightX - track.LeftX);
  // On that track, quarter 48 gives 48*192/96+16 = 112.
  return static_cast<int>(RoundHalfEven(product / 96.0 + track.LeftX));
}

std::int16_t QuarterForTabLeft(int left, TabTrack track) {
  const int span = track.RightX - track.LeftX;
  if (span <= 0) return 0;
  const double q = static_cast<double>(std::clamp(left, track.LeftX, track.RightX) - track.LeftX) / span * 96.0;
  return static_cast<std::int16_t>(RoundHalfEven(q));
}

SkyMasks SkyBarMasks(int startTabLeft, int endTabLeft, int tabWidth, BarRect bar) {
  const int s = startTabLeft + tabWidth / 2;
  const int e = endTabLeft + tabWidth / 2;
  SkyMasks m;
  // When the start lies right of the end, mask 0 runs to the bar's right end and mask 1 starts
  // from its left end.
  if (startTabLeft > endTabLeft) {
    m.mask0 = {s, bar.y, bar.x + bar.w - s, bar.h};
    m.mask1Shown = true;
    m.mask1 = {bar.x, bar.y, e - bar.x, bar.h};
  } else {
    m.mask0 = {s, bar.y, e - s, bar.h};
  }
  return m;
}

}  // namespace glim
