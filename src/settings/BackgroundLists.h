#pragma once
// The image files of the install folder's Backgrounds and Masks folders, from
// which the show draws random background images and random image masks. Each
// is listed once per show, appended to the show's list as full paths in name
// order.
#include "services/StringList.h"

namespace glim {

inline constexpr const char* kBackgroundPatterns = "*.JPG;*.BMP;*.GIF;*.TIF;*.TIFF;*.JPEG;*.PNG";
// Masks are JPEG files only.
inline constexpr const char* kMaskPatterns = "*.JPG";

void LoadListOfBackgroundImages(StringList& lstBackgroundImages);
void LoadListOfImageMasks(StringList& lstMasks);

}  // namespace glim
