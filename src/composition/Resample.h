#pragma once
// The bicubic rescale of the show: FreeImage's FILTER_BICUBIC
// (Mitchell-Netravali, B = C = 1/3) to the last bit, with its weights, its
// order of passes and its rounding to whole levels between them.
//
// The work is split into bands of destination rows on several threads, each
// band keeping the few filtered rows it needs in a small ring of its own, so
// that nothing as large as the picture is made on the way. The source may
// still be decoding: a band starts as soon as the rows it reads are there,
// and the decoded rows themselves live only as long as a band needs them.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "composition/PixelWork.h"
#include "platform/FreeImageSupport.h"
#include "platform/RowDecoders.h"

namespace glim {

// The rows of a picture in FreeImage's order: row 0 is the bottom one.
struct PixelRows {
  BYTE* bits = nullptr;  // row 0
  std::ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;
  BYTE* Row(int i) const { return bits + pitch * i; }
};
// The rows of a bitmap with pixels.
PixelRows RowsOf(FIBITMAP* dib);

// Rescales `src` into `dst` (both of `channels` bytes a pixel: 1, 3 or 4).
// False when `cancel` was raised (`dst` is then not whole) or a picture is
// empty.
bool RescaleRows(const PixelRows& src, const PixelRows& dst, int channels, const CancelFlag* cancel = nullptr);

// Rescales a 32-bit picture of srcWidth x srcHeight while it is decoded (a
// picture of the same size is only copied, off the decoder's thread):
// `decode` runs on one of the threads and writes the rows, top first, into
// the target it is given, which holds only the few rows the bands still
// need (the decoder waits for room, or works a band itself). False when the
// decode failed or `cancel` was raised.
bool RescaleWhileDecoding(int srcWidth, int srcHeight, const PixelRows& dst,
                          const std::function<bool(RowTarget&)>& decode, const CancelFlag* cancel = nullptr);

// The memory RescaleWhileDecoding keeps for the rows of a srcWidth x
// srcHeight picture made dstHeight rows high: a ring of the rows its bands
// read at once (a few hundred, more for a picture shrunk far).
std::uint64_t RescaleWhileDecodingBytes(int srcWidth, int srcHeight, int dstHeight);

// Where an opaque picture is laid on a 24-bit canvas: its top-left corner
// at x, y (counted from the canvas's top-left, never negative), cut off
// where it leaves the canvas. Only its colours are written there: over an
// opaque picture, the alpha paste gives just these.
struct CanvasPlace {
  PixelRows canvas;
  int x = 0;
  int y = 0;
};

// The same rescale of an opaque picture to width x height, laid straight
// onto a canvas instead of a picture of its own. `alongside`, when given,
// runs once on another thread while the decode goes on (or after it, when
// no other thread is to be had); it may write anything of the canvas but
// the picture's place.
bool RescaleWhileDecoding(int srcWidth, int srcHeight, int width, int height, const CanvasPlace& place,
                          const std::function<bool(RowTarget&)>& decode, const CancelFlag* cancel = nullptr,
                          const std::function<void()>& alongside = {});

// A 32-bit bitmap turned a quarter counter-clockwise (`angle` 90) or
// clockwise (270), into pool memory: the pixels FreeImage_Rotate gives.
// Null for any other bitmap or angle.
Dib TurnedQuarter(FIBITMAP* src, int angle);

}  // namespace glim
