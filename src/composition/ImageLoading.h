#pragma once
// Loading the queue's next image, turning it upright by its EXIF
// orientation, computing the size it is shown at (never larger than stored;
// a panorama may keep one side beyond its screen so that it can scroll) and
// sizing it, plus the two panorama tests. Frame assembly calls them in this
// order: LoadNextImageIntoDIB, the panorama tests, ResizeDIBImage.
//
// A JPEG file (and a PNG of the common kinds) is loaded as its size only;
// ResizeDIBImage decodes it, a JPEG reduced by libjpeg where the result is
// still at least the size it needs, and sizes the rows as they arrive.
// Between the two only the bitmap's size may be read. The bitmaps made on
// the way take their memory from the bitmap pool.
#include <cstdint>
#include <functional>
#include <string>

#include "composition/CompositionState.h"
#include "composition/Resample.h"
#include "platform/FreeImageSupport.h"

namespace glim {

// Loads item 0 of the queue: a file, or "INTERNAL:n" for built-in picture n
// (fNoMask is set for the logo, n = 0). Sets EXIFOrientation, ImageW and
// ImageH. False when the item cannot be loaded (an empty queue included).
// A file refused earlier in the show for a fault of its own (see
// RefusedPictures) fails at once, unread, while it stays unchanged.
bool LoadNextImageIntoDIB(CompositionState& cs, Dib& theDIB, bool& fNoMask);

// The EXIF orientation of the file (1 to 8), 1 whenever none can be read.
std::int16_t GetEXIFOrientation(CompositionState& cs, const std::string& chkFilePath);

// Turns the bitmap upright for the EXIF orientation `Orient`.
bool ApplyEXIFOrientationToDIB(CompositionState& cs, Dib& oDIB, std::int16_t Orient);

// A canvas that the sized image may go onto straight away, as it is
// decoded, instead of into a bitmap of its own: frame assembly offers one
// when nothing between the sizing and the paste needs the image's pixels.
// It is taken for an upright, opaque picture decoded row by row.
struct StraightToCanvas {
  // Asked on the calling thread once the image's size (width x height) is
  // known: true when its rows are to go to `place`; `alongside`, if set,
  // is worked on another thread during the decode (RescaleWhileDecoding).
  std::function<bool(int width, int height, CanvasPlace& place, std::function<void()>& alongside)> plan;
  // The image is on the canvas: the bitmap holds only its size.
  bool laid = false;
};

// Orients the image, sizes it for the box WLimit x HLimit (with the
// widescreen correction unless noXAR; fitted whole when ForceFit) and
// converts it to 32 bits per pixel. Records DimensionsText and
// ImageFillsScreen. False when the bitmap could not be made ready; the
// handle then still holds a bitmap (or what it held). With `straight`, the
// image may be laid on a canvas instead (see above).
bool ResizeDIBImage(CompositionState& cs, Dib& rDIB, std::int32_t WLimit, std::int32_t HLimit, bool noXAR,
                    bool ForceFit, StraightToCanvas* straight = nullptr);

// The displayed size of the bitmap for the box: true when it differs from
// the stored size. `Orient` is not used.
bool NewDimensions(CompositionState& cs, const Dib& dib, std::int32_t WLimit, std::int32_t HLimit, bool IgnorexAR,
                   bool ForceToFit, std::int16_t Orient, std::int32_t& newW, std::int32_t& newH);
// The same for a bitmap of width x height.
bool NewDimensionsForSize(CompositionState& cs, std::int64_t width, std::int64_t height, std::int32_t WLimit,
                          std::int32_t HLimit, bool IgnorexAR, bool ForceToFit, std::int32_t& newW, std::int32_t& newH);

// Whether an image is a horizontal panorama for a screen: wider than the
// screen by more than it is higher, and still wider by 15 % of the screen
// once scaled to the screen's height.
bool NextDIBIsAnHPano(std::int32_t imageW, std::int32_t imageH, std::int32_t screenW, std::int32_t screenH);
// Whether an image is a vertical panorama: higher than the screen by 15 % of
// it, and narrower than 0.6 of its height. The screen width is not used.
bool NextDIBIsAVPano(std::int32_t imageW, std::int32_t imageH, std::int32_t screenW, std::int32_t screenH);

// Releases the bitmap; returns 0.
std::int32_t FreeDIB(Dib& dib);

}  // namespace glim
