#include "show/CaptionBoxes.h"

#include "services/Conventions.h"

namespace glim {

namespace {

std::int32_t Pixel(double v) { return static_cast<std::int32_t>(RoundHalfEven(v)); }

}  // namespace

CaptionBoxLayout PositionCaptionBox(const CaptionLabelSizes& labels, const std::function<double(int)>& wrappedHeight,
                                    bool floating, std::int16_t position, const ScreenRect& screen) {
  CaptionBoxLayout box;
  if (labels.topEmpty && labels.captionEmpty && labels.descriptionEmpty) return box;  // hidden, 0 x 0

  box.border = floating;
  const std::int32_t inset = floating ? kCaptionInset : 0;

  // One width for all three labels: the wider line, or the description up
  // to the limit when it is wider still; it never narrows the lines.
  std::int32_t width = 0;
  if (labels.topWidth > width) width = Pixel(labels.topWidth);
  if (labels.captionWidth > width) width = Pixel(labels.captionWidth);
  if (labels.descriptionWidth > width && width <= kCaptionDescriptionLimit)
    width =
        labels.descriptionWidth < kCaptionDescriptionLimit ? Pixel(labels.descriptionWidth) : kCaptionDescriptionLimit;
  box.labelWidth = width;
  box.descriptionHeight = labels.descriptionEmpty
                              ? Pixel(labels.descriptionHeight)
                              : Pixel(wrappedHeight ? wrappedHeight(width) : labels.descriptionHeight);
  box.width = width + kCaptionWidthMargin;

  double height = 0;
  if (!labels.topEmpty) height = Pixel(height + labels.topHeight);
  if (!labels.captionEmpty) height = Pixel(height + labels.captionHeight);
  if (!labels.descriptionEmpty) height = Pixel(height + box.descriptionHeight + 4);
  box.height = static_cast<std::int32_t>(height) + kCaptionHeightMargin;

  const std::int32_t L = screen.left, T = screen.top, W = screen.width, H = screen.height;
  const std::int32_t centred = Pixel((W - box.width) / 2.0 + L);
  switch (position) {
    case 1:
      box.align = CaptionAlign::Left;
      box.left = L + inset;
      box.top = T + inset;
      break;
    case 2:
      box.align = CaptionAlign::Centre;
      box.left = centred;
      box.top = T + inset;
      break;
    case 3:
      box.align = CaptionAlign::Right;
      box.left = W - box.width - inset + L;
      box.top = T + inset;
      break;
    case 4:
      box.align = CaptionAlign::Left;
      box.left = L + inset;
      box.top = H - box.height - inset + T;
      break;
    case 5:
      box.align = CaptionAlign::Centre;
      box.left = centred;
      box.top = H - box.height - inset + T;
      break;
    case 6:
      box.align = CaptionAlign::Right;
      box.left = W - box.width - inset + L;
      box.top = H - box.height - inset + T;
      break;
    default:
      // Centred over the screen's width but measured from the window's origin.
      box.align = CaptionAlign::Centre;
      box.left = Pixel((W - box.width) / 2.0);
      box.top = inset;
      break;
  }

  // The labels stack from the box's top: the first line, the second right
  // below it, the description 2 pixels further down.
  std::int32_t labelTop = 0;
  if (!labels.topEmpty) {
    box.topLabel = {true, kCaptionLabelLeft, labelTop};
    labelTop += Pixel(labels.topHeight);
  }
  if (!labels.captionEmpty) {
    box.captionLabel = {true, kCaptionLabelLeft, labelTop};
    labelTop += Pixel(labels.captionHeight) + 2;
  }
  if (!labels.descriptionEmpty) box.descriptionLabel = {true, kCaptionLabelLeft, labelTop + 2};
  box.visible = true;
  return box;
}

}  // namespace glim
