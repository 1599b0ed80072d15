#pragma once
// The one place where FreeImage bitmaps and Qt's displayable pictures meet.
// Pictures are QImage::Format_RGB32; bitmaps go out as 24 bits per pixel.
#include <FreeImage.h>

#include <QImage>

#include "platform/FreeImageSupport.h"

namespace glim {

// The rectangle (x, y, w, h) of the bitmap (top-left origin) as a picture;
// what lies outside the bitmap is black. A null picture for a null bitmap or
// an empty rectangle.
QImage DibRectToImage(FIBITMAP* dib, int x, int y, int w, int h);
// The same into `into`, whose pixels are reused when it is a w x h RGB32
// picture of its own; false (and `into` untouched) for a null bitmap or an
// empty rectangle.
bool DibRectToImage(FIBITMAP* dib, int x, int y, int w, int h, QImage& into);
// The whole bitmap as a picture.
QImage DibToImage(FIBITMAP* dib);
// The picture as a new 24-bit bitmap; null when it cannot be made.
Dib ImageToDib(const QImage& image);

}  // namespace glim
