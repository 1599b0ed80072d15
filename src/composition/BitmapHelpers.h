#pragma once
// The program's own operations on FreeImage bitmaps that the frame composer
// needs and the library does not offer in one call (the module Module1):
// loading by the file's name, rotating, pasting with alpha onto the canvas,
// soft drop shadows, tiling, filling, borders and black and white.
//
// Ownership: a helper that takes a `Dib&` and replaces it releases the old
// bitmap and stores the new one only on success; on failure the caller's
// handle still holds a live bitmap. Every helper tests Quitting between its
// steps and inside its loops and then returns failure without touching the
// caller's bitmaps further. All run on the user-interface thread; the shadow
// blur hands its pixel work to a worker while window events keep running.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/FreeImageSupport.h"
#include "services/Events.h"

namespace glim {

// Loads `filePath` in the format its content shows, whatever its name says;
// only JPEG, PNG, GIF, TIFF and BMP are decoded. `format` receives the
// content's format code (-1 when unknown). 16-bit greyscale comes as 8-bit
// grey. The decode yields as RunYielding does: window events go on, and a
// stop ends it (false, no bitmap); the caller tests Quitting.
// Failure texts: "LoadIntoDIB Error - don't know the file type ?",
// "LoadIntoDIB Error - unsupported filetype",
// "LoadIntoDIB Error - could not get DIB".
bool LoadIntoDIB(const std::string& filePath, Dib& dib, std::string& failure, std::int32_t& format);
// LoadIntoDIB's checks without the decoding: the format to decode the file
// with, or FIF_UNKNOWN (with the failure text set, unless Quitting ended it).
// `ofTheFile`, when given, tells whether FIF_UNKNOWN is the file's own
// fault: it could be opened, and its content is no format the show reads.
FREE_IMAGE_FORMAT CheckedLoadFormat(const std::string& filePath, std::string& failure, std::int32_t& format,
                                    bool* ofTheFile = nullptr);

// The bitmap turned by `angle` degrees counter-clockwise. On success the
// source is released (the handle becomes empty) and the new bitmap returned;
// on failure the source stays and the result is empty.
Dib RotateDIB(Dib& dib, double angle);

// Lays `image` (32 bits with alpha) over the canvas at Px, Py (from the top
// left), clipped at the canvas's right and bottom edges. A canvas of fewer
// than 24 bits per pixel is first replaced by a 24-bit copy. Each pixel
// becomes (alpha x image + (255 - alpha) x canvas) / 255, rounded.
bool AlphaPasteDIB(const Dib& image, Dib& canvas, std::int32_t Px, std::int32_t Py, std::string& failure);

// A black 32-bit bitmap, `distance` pixels larger on every side than the
// image, whose alpha is the image's alpha blurred: pasted at the image's own
// position before the image it shows as a soft shadow. `distance` is held
// to 1..100 (the caller's variable takes the value used). `noMask`: the image
// keeps its own rectangular alpha (no image mask was applied). Empty on
// failure, with the reason in `failure`.
Dib MakeShadowDIB(const Dib& image, std::int32_t& distance, bool noMask, std::string& failure, StatusPanel* status);

// MakeShadowDIB's shadow as its 8-bit alpha alone (the colour is black):
// what ShadowPasteDIB lays over the canvas.
Dib MakeShadowMask(const Dib& image, std::int32_t& distance, bool noMask, std::string& failure, StatusPanel* status);
// Lays a shadow made by MakeShadowMask over the canvas at Px, Py, as
// AlphaPasteDIB lays MakeShadowDIB's black picture.
bool ShadowPasteDIB(const Dib& mask, Dib& canvas, std::int32_t Px, std::int32_t Py, std::string& failure);

// What MakeShadowMask and ShadowPasteDIB lay on a 24-bit canvas for an
// opaque w x h picture without a mask at X, Y, outside the picture itself:
// the shadow of a picture that is already on the canvas, or is still to
// come (the picture's own place is left alone).
void PaintOpaqueShadowAround(FIBITMAP* canvas, std::int64_t X, std::int64_t Y, std::int64_t w, std::int64_t h,
                             std::int32_t distance);
// The w x h opaque picture at X, Y of a 24-bit canvas, as a 32-bit bitmap
// (alpha 255) in pool memory: what AlphaPasteDIB laid there. Null when it
// does not lie wholly on the canvas.
Dib OpaqueImageOnCanvas(FIBITMAP* canvas, std::int64_t X, std::int64_t Y, std::int64_t w, std::int64_t h);

// Blurs an 8-bit mask in place: each point becomes the mean of the cubed
// weights of its (2 radius + 1)^2 window (fewer at the edges), and points
// whose neighbour `shift` pixels right and down (in screen terms) is opaque
// become 0. Costs the same whatever the radius. Rows are counted from the
// bottom, as FreeImage's pixel accessors count them.
void BlurShadowMask(Dib& mask, std::int16_t radius, std::int32_t shift, std::int16_t percent, bool noMask,
                    StatusPanel* status);

// Covers the canvas with copies of the picture in `tilePath`, from the top
// left corner, converted once to the canvas's bit depth.
bool TileBackground(const std::string& tilePath, Dib& canvas, std::string& failure);
// The same with a picture already decoded (any depth; converted on the way
// when it differs from the canvas's).
bool TileBackgroundWith(FIBITMAP* tile, Dib& canvas, std::string& failure);

// Sets every byte of the pixels to 0, rows shared among threads (memory
// touched for the first time is faulted in on all of them at once). A
// gigabyte takes seconds: once `stop` (when given) is raised the threads
// leave the rest, and the result is false.
bool ClearPixels(FIBITMAP* dib, const std::atomic<bool>* stop = nullptr);

// Fills the bitmap with the colour (0x00BBGGRR), alpha 255.
bool FillDIB(Dib& dib, std::int32_t colour);
// The same, leaving alone the rectangle holeW x holeH at holeX, holeY (from
// the top left), which an opaque picture is about to cover.
bool FillDIBAround(Dib& dib, std::int32_t colour, std::int64_t holeX, std::int64_t holeY, std::int64_t holeW,
                   std::int64_t holeH);
// Whether every pixel of a 24- or 32-bit bitmap is opaque.
bool IsOpaque(FIBITMAP* image);

// Frames the 32-bit image with 20 pixels of the colour on every side.
bool AddBorderDIB(Dib& dib, std::int32_t colour);

// Releases the bitmap; the handle becomes empty.
void UnloadDIB(Dib& dib);

// Greyscale at 32 bits per pixel, then brightness and contrast adjusted by
// the percentages. The bitmap is replaced only when the greyscale conversion
// succeeded; the result is True when both adjustments succeeded too.
bool MakeBlackAndWhite(Dib& dib, double brightness, double contrast);

}  // namespace glim
