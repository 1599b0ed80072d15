#pragma once
// The picture of a preview box (the background and mask pickers): the file a
// path names is read only when it is a regular file that passes the picture
// check with a size that can be decoded, and it is decoded reduced to what
// the box shows. A path typed by hand or stored in the preferences can name
// anything: a folder, a FIFO (which would block the reader), a text file
// named ".jpg" or a header claiming a giant image all give no picture. The
// decode is the show's own (LoadPicture), so a picture the show takes, such
// as a 16-bit greyscale mask, has a preview.
#include <string>

#include "platform/FreeImageSupport.h"

namespace glim {

// The largest image the previews decode: each side and the whole area.
inline constexpr long long kPreviewMaxSide = 32767;
inline constexpr long long kPreviewMaxPixels = 100'000'000;

// The file as a 32-bit bitmap of the size it is drawn at in a boxW x boxH
// box (see PreviewSizeFor), or null when it gives no picture.
Dib LoadPreviewBitmap(const std::string& path, int boxW, int boxH);

}  // namespace glim
