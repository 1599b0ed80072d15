#pragma once
// The large bitmaps of a frame (the decoded picture, the sized image, the
// shadow, the canvas) take their pixel memory from here. Memory a released
// bitmap leaves is kept and handed to the next bitmap that fits in it and
// needs at least about half of it, so the frames of a show do not clear and
// fault in hundreds of megabytes each time; memory that serves again is
// offered to the system for huge pages.
// What no frame has used for a while is given back to the system.
//
// A pooled bitmap is a FreeImage bitmap like any other (its pixels just
// live in the pool's memory) and goes back when its Dib lets it go. Its
// pixels are not cleared: whoever asks for one writes every pixel.
#include <cstddef>
#include <cstdint>

#include "platform/FreeImageSupport.h"

namespace glim {

// A bitmap of FreeImage's standard layout (24 and 32 bits with its colour
// masks; 8 bits with a grey palette) whose pixels are left as they were;
// null when no memory can be had. `fresh` tells whether its memory is new to
// the process (and zero).
Dib PooledBitmap(int width, int height, int bpp, bool* fresh = nullptr);

// A block of at least `bytes` bytes from the pool, kept until it goes.
class PooledMemory {
 public:
  PooledMemory() = default;
  explicit PooledMemory(std::size_t bytes);
  ~PooledMemory();
  PooledMemory(PooledMemory&& other) noexcept;
  PooledMemory& operator=(PooledMemory&& other) noexcept;
  PooledMemory(const PooledMemory&) = delete;
  PooledMemory& operator=(const PooledMemory&) = delete;

  std::uint8_t* data() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  std::uint8_t* data_ = nullptr;
};

// Gives back to the system the memory that has lain unused since the
// trim before last: the composition calls it after each frame, so memory
// is kept while frames keep using it.
void TrimBitmapPool();

// What the pool holds, for tests and the memory log.
struct BitmapPoolState {
  std::size_t blocks = 0;
  std::size_t blocksInUse = 0;
  std::size_t bytes = 0;
  std::size_t mapped = 0;  // blocks asked of the system since the start
};
BitmapPoolState BitmapPoolNow();

// Has the C library map every large block of its own, and give it back to
// the system when it is freed, for the rest of the process; called once at
// the start, before any thread. Left to itself, glibc raises that size to
// the largest block freed so far (up to 32 MB): after one progressive JPEG
// of 5120 x 2880, whose coefficients take three blocks of 29 MB, the
// coefficients of every smaller one stay in the heap of the worker thread
// that read it, tens of megabytes in each, for the rest of the show.
void GiveLargeFreedBlocksBack();

// Called by Dib's deleter: true when the bitmap was the pool's (its memory
// is then kept), false when the caller must unload it.
bool ReturnPooledBitmap(FIBITMAP* dib);

}  // namespace glim
