#pragma once
// The night-mode time bar as numbers: the two tabs ride on the bar's top
// (start) and bottom (end) edge, their centres running from the bar's left
// end (quarter hour 0) to its right end (96), and the night between them is
// shaded, over midnight when the start lies after the end. Pixels of the
// bar's page.
#include <cstdint>

namespace glim {

struct BarRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const BarRect&) const = default;
};

// The range of a tab's left edge for a tab `tabWidth` wide.
struct TabTrack {
  int LeftX = 0;
  int RightX = 0;
};
TabTrack TabTrackFor(int barLeft, int barWidth, int tabWidth);

// The tab's left edge for a quarter hour; quarters outside 0 to 96 (only a
// damaged preferences file holds them) are placed at the nearer end.
int TabLeftForQuarter(int quarter, TabTrack track);
// The nearest quarter hour for a tab's left edge, ties to the even one.
std::int16_t QuarterForTabLeft(int left, TabTrack track);

// The shading: mask 0 from the start tab's centre, mask 1 (shown only when
// the night runs over midnight) from the bar's left end to the end tab's
// centre. Tabs at the same place leave nothing shaded.
struct SkyMasks {
  BarRect mask0;
  bool mask1Shown = false;
  BarRect mask1;
};
SkyMasks SkyBarMasks(int startTabLeft, int endTabLeft, int tabWidth, BarRect bar);

}  // namespace glim
