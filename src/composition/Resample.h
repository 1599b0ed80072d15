#pragma once
// The bicubic rescale of the show: FreeImage's FILTER_BICUBIC
// (Mitchell-Netravali, B = C = 1/3) to the last bit, with its weights, its
// order of passes and its rounding to whole levels between them.
//
// The work is split into bands of destination rows on several threads, each
// band keeping the few filtered rows it needs in a small ring of its own, so
// that nothing as large as the picture is made on the way. The source may
// still be decoding: a band starts as soon as the rows it reads are there.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "composition/PixelWork.h"
#include "platform/FreeImageSupport.h"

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

// How far a picture being decoded has come. Decoders deliver rows from the
// top of the picture down.
class DecodeProgress {
 public:
  // `rows` rows from the top are there.
  void Delivered(int rows);
  // No further row will come (the decode finished, failed or gave up).
  void Ended();
  // Waits until `rows` rows from the top are there: false when the decode
  // ended short of them.
  bool WaitFor(int rows) const;
  int Rows() const { return rows_.load(std::memory_order_acquire); }

 private:
  std::atomic<int> rows_{0};
  std::atomic<bool> ended_{false};
};

// Rescales `src` into `dst` (both of `channels` bytes a pixel: 1, 3 or 4).
// With `decode`, the source is being filled while this runs: `decode` runs
// on one of the threads, reports its rows to the progress it is given and
// returns false when it fails. False when the decode failed or `cancel` was
// raised; `dst` is then not whole.
bool RescaleRows(const PixelRows& src, const PixelRows& dst, int channels,
                 const std::function<bool(DecodeProgress&)>& decode = {}, const CancelFlag* cancel = nullptr);

}  // namespace glim
