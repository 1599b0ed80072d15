#pragma once
// The caption boxes: the shape and place of one box, worked out
// from the sizes of its three labels, the screen the photo occupies and the
// caption settings. The window measures its labels and moves its controls
// to what this returns; everything is in show-window pixels.
#include <cstdint>
#include <functional>

#include "show/MonitorInfo.h"

namespace glim {

inline constexpr int kCaptionInset = 10;              // floating boxes keep off the screen's edges
inline constexpr int kCaptionDescriptionLimit = 400;  // the description widens a box up to this
inline constexpr int kCaptionWidthMargin = 15;
inline constexpr int kCaptionHeightMargin = 2;
inline constexpr int kCaptionLabelLeft = 5;

// The three labels of a box as UpdateCaption left them: each sized to its
// text on one line. `...Empty` is true when the label's text, trimmed of
// blanks, is empty.
struct CaptionLabelSizes {
  double topWidth = 0, topHeight = 0;                  // lblTopCaption
  double captionWidth = 0, captionHeight = 0;          // lblCaption
  double descriptionWidth = 0, descriptionHeight = 0;  // lblDescription, unwrapped
  bool topEmpty = true, captionEmpty = true, descriptionEmpty = true;
};

// Text alignment of the two line labels.
enum class CaptionAlign { Left = 0, Right = 1, Centre = 2 };

struct CaptionLabelPlace {
  bool placed = false;  // the label holds text and was moved
  std::int32_t left = 0;
  std::int32_t top = 0;
};

struct CaptionBoxLayout {
  bool visible = false;  // an empty box is hidden, its size 0 x 0
  bool border = false;   // floating boxes have a thin border
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  CaptionAlign align = CaptionAlign::Left;  // of lblTopCaption and lblCaption
  std::int32_t labelWidth = 0;              // the common width of all three labels
  std::int32_t descriptionHeight = 0;       // of the description wrapped at labelWidth
  CaptionLabelPlace topLabel, captionLabel, descriptionLabel;
};

// PositionCaptionBoxes for one box. `wrappedHeight` gives the description's
// height when it wraps at a width; `screen` is MonLeft, MonTop, MonWidth and
// MonHeight of the screen the photo is on; `position` is CaptionPosition
// (1 top left ... 6 bottom right; any other value the top centre measured
// from the window's origin).
CaptionBoxLayout PositionCaptionBox(const CaptionLabelSizes& labels, const std::function<double(int)>& wrappedHeight,
                                    bool floating, std::int16_t position, const ScreenRect& screen);

}  // namespace glim
