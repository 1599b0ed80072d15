#pragma once
// Frame assembly: composes the show's next frame ahead of time as one 24-bit
// canvas, in one of three layouts (ShowLayout):
//  - Normal: one image sized for its screen at a random free position on a
//    new canvas with a background;
//  - ImageStack, the pile: one more image per frame at four fifths of the
//    screen, onto the picture now on screen, up to MaxStackedImages images;
//  - FourUp: the images of one folder, one per frame, each centred in a free
//    cell of a two-by-two grid.
// The first image of a pile or set gets a new canvas. Everything the show
// provides (monitor table, random generator, queue, image choice, status
// panel, the picture on screen) comes in through the CompositionState, so
// every layout runs without a window.
#include <cstdint>

#include "composition/CompositionState.h"

namespace glim {

// Single-precision sizes of pile images and four-up cells, as fractions of
// the screen.
inline constexpr float kStackScale = 0.8f;
inline constexpr float kFourUpScale = 0.49f;

// Composes the next frame in `Layout`. The outcome is NextFrameReady with
// CanvasDIB (the show takes it), CanvasW, CanvasH, NextMonitor, NextScreen,
// TargetWidth, StackInProgress, FourUpInProgress, and on the way
// DimensionsText of NextFrameSlot and ImageFillsScreen. A frame that is not
// ready leaves its queue entry at the head of the queue (the show drops it
// and composes again) and no canvas. Returns at once, not ready, when
// Quitting is found set, touching nothing further.
void AssembleCanvas(CompositionState& cs, std::int16_t Layout);

// Which monitor and which screen the frame goes to, for a loaded image of
// imW x imH, and the target rectangle there.
void SetMonitorAndLimits(CompositionState& cs, std::int32_t imW, std::int32_t imH);

// At the first image of a four-up set: the free corners and the cell size.
void SetFourUpImagePositions(CompositionState& cs);
// The corners of the cells for the number of queued images.
void ReloadFourUpPoints(CompositionState& cs);

// A random top-left position (a, b) for an image of origW x origH on a
// canvas of limitW x limitH; 0 on a side the image fills. On screen 0 with
// UseMinHeight the image stays within the band all monitors show.
void GetOffsetsIfSmaller(CompositionState& cs, std::int32_t origW, std::int32_t origH, std::int32_t limitW,
                         std::int32_t limitH, std::int32_t& a, std::int32_t& b);

}  // namespace glim
