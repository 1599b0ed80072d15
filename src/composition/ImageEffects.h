#pragma once
// How an image looks and what lies behind it: a border for the images of a
// pile (decided once per pile), black and white, an alpha mask (a fixed
// mask file, a random one that changes every few masked images, or the
// logo's own), the drop shadow, and the background of a new canvas (a
// "background" picture of the photo's folder, a random or fixed background
// picture tiled over it, or else the background colour).
//
// Chances are draws of the show's generator compared with a percentage: the
// border and black and white draw 0 to 99 (so 0 % still fires on a draw of
// 0), masks and backgrounds draw 1 to 100 (0 % never fires).
#include <cstdint>
#include <string>

#include "composition/CompositionState.h"
#include "platform/FreeImageSupport.h"

namespace glim {

// The patterns of a folder's own background pictures.
inline constexpr const char* kLocalBackgroundPatterns =
    "background*.JPG;background*.BMP;background*.GIF;background*.TIF;background*.TIFF;background*.JPEG;"
    "background*.PNG";

// Whether a new pile gets borders (only with AddBorder, for the pile layout).
bool GoingToAddBorder(CompositionState& cs);

// Whether the image is turned black and white.
bool UseBlackAndWhite(CompositionState& cs);
// The conversion: greyscale, brightened and contrasted with AddContrastToBW.
bool ConvertToBlackAndWhite(CompositionState& cs, Dib& image);

// An 8-bit mask of targW x targH (the logo's own at its own size) in alDIB,
// ready to become the image's alpha channel. False (alDIB empty) when the
// image gets no mask.
bool UseAMask(CompositionState& cs, Dib& alDIB, std::int32_t targW, std::int32_t targH);

// The image's drop shadow as its 8-bit alpha, for ShadowPasteDIB (null on
// failure, with the reason in `failure`): `masked` when the image's alpha
// came from a mask.
Dib MakeImageShadow(CompositionState& cs, const Dib& image, bool masked, std::string& failure);

// Tiles a background picture over a new canvas by its chance. False when
// the canvas is to be filled with BackgroundColour. Switches background
// pictures off for the rest of the show when the fixed file has gone.
bool ApplyBackgroundToDIB(CompositionState& cs, Dib& theDIB);

// A random "background" picture of the entry's own folder: True and its
// full path in bgPath, or False and "(none)".
bool ThereIsALocalBackgroundImage(CompositionState& cs, const std::string& entry, std::string& bgPath);

}  // namespace glim
