#pragma once
// The settings dialog's percentage sliders as numbers: where a knob sits for
// a share, which share a dragged knob stands for, and how the three layout
// shares are kept balanced. Positions are pixels of the knob's page.
#include <array>
#include <cstdint>

namespace glim {

// The knob's left edge runs from the bar's left edge to 12 pixels before the
// bar's right end.
struct SliderTrack {
  int MinLeft = 0;
  int MaxLeft = 0;
};
inline constexpr int kKnobTrackEnd = 12;
SliderTrack SliderTrackFor(int barLeft, int barWidth);

// Where the knob of a share (per cent) sits: rounded down, within the track.
int KnobLeftForShare(double percent, SliderTrack track);
// The whole share a knob at `left` stands for, rounded down: 0 at the left
// end, 100 only at the right end.
int ShareForKnobLeft(int left, SliderTrack track);

// A knob or a night-mode tab being dragged: the pointer's screen x and the
// control's left edge when the left button went down, and the value it stood
// for then (a knob released where it was pressed keeps that value).
struct KnobDrag {
  bool DraggingKnob = false;
  int KnobStartX = 0;
  int KnobStartLeft = 0;
  float KnobStartValue = 0;
};
// The left edge of a dragged control: where it started, moved as far as the
// pointer has, kept within lo..hi.
int DraggedLeft(const KnobDrag& drag, int pointerX, int lo, int hi);

// The layouts 0 to 2 share the frames among them: after layout `index` has
// changed, the other layouts that are switched on (LayoutEnabled 1) move in
// turns of 0.1 towards a sum of 100, and every layout but `index` is then
// rounded to a whole share. With one layout on it gets 100 and the others 0;
// with none on nothing changes. The turns end when the sum reaches 100, when
// a whole round changes nothing (a layout that is off may hold a share that
// no turn can make up for), or after a bounded number of steps; whatever
// they reach ends as whole shares within 0 to 100. Returns which layouts
// were given a new share (and so need their knobs placed).
std::array<bool, 3> BalanceLayoutSettings(std::array<float, 13>& shares, const std::array<std::int16_t, 3>& enabled,
                                          int index);

}  // namespace glim
