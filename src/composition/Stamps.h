#pragma once
// Stamps on the screen picture: a small picture (the splash, the F1 hint,
// the night picture) printed once on every monitor in use, centred across
// the monitor, narrowed by the widescreen factor so that it keeps its
// proportions on a display that stretches the picture, with pure magenta
// (red 255, green 0, blue 255) left out as transparent. Every other colour,
// near-magenta included, is copied as it is.
#include <QImage>
#include <cstdint>

#include "show/MonitorTable.h"

namespace glim {

// The colour a stamp leaves out, as the platform stores colours (0x00BBGGRR).
inline constexpr std::int32_t kStampTransparent = 0xFF00FF;

// What StampOnPicture reads of the show.
struct StampScreens {
  float xAR = 1.0f;            // widescreen factor (1.334375 or 1.0)
  bool MultiMonitors = false;  // every enabled monitor, or monitor 1 alone
  MonitorTable Monitors;       // monitor left and top relative to the target
};

// Prints picInStamp onto picTarget on each monitor in use. Location 1: a
// sixth of the free height below the monitor's top; 2: on its bottom edge;
// any other value: two thirds of the free height below its top. With
// MultiMonitors off the stamp is placed over monitor 1's size from the
// target's own top-left corner. Pixels outside the target are not drawn.
void StampOnPicture(const QImage& picInStamp, QImage& picTarget, std::int16_t Location, const StampScreens& screens);

// The colour with its red, green and blue each multiplied by Level / 255
// and rounded down.
std::int32_t DimPixel(std::int32_t inColour, std::int16_t Level);

}  // namespace glim
