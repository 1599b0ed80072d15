#pragma once
// The show's built-in pictures: picInternalImage 0 to 3 (picture 0 is the
// program's logo, queued as "INTERNAL:0" when no image list yields a photo)
// and imgFloatingLogoMask, the logo's own mask at the logo's size. They are
// our own drawings, compiled into the program.
#include <cstdint>

#include "platform/FreeImageSupport.h"

namespace glim {

inline constexpr int kInternalImageCount = 4;
// The built-in logo and its mask are 400 x 100 pixels.
inline constexpr int kLogoWidth = 400;
inline constexpr int kLogoHeight = 100;

// A new bitmap of built-in picture `index` (24 bits per pixel), or empty
// when there is no such picture.
Dib LoadInternalImage(std::int64_t index);
// A new bitmap of the logo's mask (8-bit greyscale, 255 opaque), or empty.
Dib LoadFloatingLogoMask();

}  // namespace glim
