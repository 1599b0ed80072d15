#pragma once
// The decisions of the photo cycle, as plain functions of the show's state.
#include <array>
#include <cstdint>

#include "show/ShowState.h"

namespace glim {

// The layout of a new frame for the draw r (0 to 99) against the cumulative
// shares T0 <= T1 <= T2: single image when r <= T0, pile when r <= T1,
// four-up when r <= T2, else single image.
std::int16_t LayoutForDraw(int r, const std::array<float, 3>& LayoutThreshold);

// The main tick changes the photo only when no panorama scrolls, the show is
// not paused, no crossfade runs, no jump is under way (the jump makes that
// change itself), the next frame is ready, night mode is off and the change
// time has passed (strictly).
bool PhotoChangeDue(const ShowState& show, bool scrolling, std::int64_t nowMs);

}  // namespace glim
