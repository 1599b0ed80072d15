#pragma once
// Heavy pixel work (decoding, rescaling, blurring) runs on worker threads
// while the user-interface thread keeps letting window events run, so the
// show keeps scrolling and answering keys. To the rest of the program a call
// here looks like any other step that yields: the caller tests Quitting when
// it returns. Image choice and all window state stay on the calling thread.
#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/FreeImageSupport.h"

namespace glim {

// Raised by the waiting thread when it finds Quitting set; long work tests it
// and gives up early.
using CancelFlag = std::atomic<bool>;

// Runs `work` on the pixel worker, a thread that lives as long as the
// program (work that itself yields runs where it is called), while the calling thread lets pending window
// events run every few milliseconds and then calls `onWait`. When Quitting is
// found set, `cancel` is raised and no further events run; the call still
// waits for the work to end, so nothing the work uses goes away under it.
// FreeImage's messages raised by the work reach the debug log (while logging)
// from the calling thread. Returns false when Quitting was set.
bool RunYielding(const std::function<void(const CancelFlag& cancel)>& work, const std::function<void()>& onWait = {});

// RunYielding for work that can stop only between long steps it does not
// control (FreeImage clears a new picture whole before it reads a row, and
// inflates a TIFF of one strip in one call: seconds for a large picture).
// When Quitting is found set the call returns false at once and leaves the
// work to end on its own, so the show's stop does not wait for it. The work
// therefore owns all it uses: copies of what it reads, and a holder it
// shares with the caller for what it makes.
bool RunYieldingLeavable(std::function<void(const CancelFlag& cancel)> work);

// True while work that a quit left running has not ended. The process then
// ends without running the libraries' exit handlers, which would free what
// that work is using (FreeImage frees its plugins).
bool PixelWorkLeftRunning();

// Calls fn(begin, end) over slices of [0, count) on up to the machine's
// number of cores (at least `minPerSlice` items a slice), and returns when all
// are done. The calling thread takes slices too; the others go to helper
// threads that live as long as the program.
void ParallelFor(std::int64_t count, std::int64_t minPerSlice,
                 const std::function<void(std::int64_t begin, std::int64_t end)>& fn);

// The bitmap at 32 bits per pixel, as FreeImage_ConvertTo32Bits gives it; a
// 24-bit bitmap is copied row by row on several threads (alpha 255) into
// pool memory. Null on failure. (The bicubic rescale is in Resample.h.)
Dib ConvertTo32Bits(FIBITMAP* src);

}  // namespace glim
