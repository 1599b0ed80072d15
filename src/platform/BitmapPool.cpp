#include "platform/BitmapPool.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace glim {

namespace {

constexpr std::size_t kHugePage = 2u << 20;

struct Block {
  std::uint8_t* memory = nullptr;
  std::size_t capacity = 0;
  bool inUse = false;
  FIBITMAP* bitmap = nullptr;  // the bitmap over the block, when it has one
  unsigned lastUsed = 0;       // the trim count when it was last taken or given back
  bool huge = false;           // the system has been asked for huge pages
};

// Anonymous memory aligned to huge pages; null when there is none to be had.
std::uint8_t* MapMemory(std::size_t bytes) {
  void* p = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  auto* start = static_cast<std::uint8_t*>(p);
  auto* aligned = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) &
                                                  ~static_cast<std::uintptr_t>(kHugePage - 1));
  if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
  const std::size_t tail = kHugePage - static_cast<std::size_t>(aligned - start);
  if (tail > 0) munmap(aligned + bytes, tail);
  return aligned;
}

class Pool {
 public:
  // The memory of a free block of at least `bytes`, the smallest there is,
  // or of a new one. A block more than twice the size asked for is left
  // alone: serving small frames, it would count as used and never go back
  // to the system, and one huge picture would keep its memory for the
  // rest of the show.
  std::uint8_t* Take(std::size_t bytes, bool* fresh = nullptr) {
    const std::size_t capacity = (std::max<std::size_t>(bytes, 1) + kHugePage - 1) / kHugePage * kHugePage;
    std::lock_guard lock(mutex_);
    Block* best = nullptr;
    for (Block& b : blocks_)
      if (!b.inUse && b.capacity >= capacity && b.capacity / 2 <= capacity && (!best || b.capacity < best->capacity))
        best = &b;
    if (!best) {
      std::uint8_t* memory = MapMemory(capacity);
      if (!memory) return nullptr;
      blocks_.push_back(Block{memory, capacity});
      best = &blocks_.back();
      ++mapped_;
      if (fresh) *fresh = true;
    } else if (!best->huge) {
      // Taken again, a block lives from frame to frame: the system may now
      // back it with huge pages, which it gathers in the background. Asking
      // at once would make a first frame wait while each is cleared.
      madvise(best->memory, best->capacity, MADV_HUGEPAGE);
      best->huge = true;
    }
    best->inUse = true;
    best->lastUsed = trims_;
    return best->memory;
  }

  // Hands the block of `memory` back; false when the pool has no such block.
  bool Give(const std::uint8_t* memory) {
    std::lock_guard lock(mutex_);
    for (Block& b : blocks_)
      if (b.inUse && b.memory == memory) {
        Free(b);
        return true;
      }
    return false;
  }

  bool GiveBitmap(FIBITMAP* dib) {
    std::lock_guard lock(mutex_);
    for (Block& b : blocks_)
      if (b.inUse && b.bitmap == dib) {
        // Unloading a bitmap over outside pixels frees only its header.
        FreeImage_Unload(dib);
        Free(b);
        return true;
      }
    return false;
  }

  void SetBitmap(const std::uint8_t* memory, FIBITMAP* dib) {
    std::lock_guard lock(mutex_);
    for (Block& b : blocks_)
      if (b.inUse && b.memory == memory) b.bitmap = dib;
  }

  void Trim() {
    std::lock_guard lock(mutex_);
    std::erase_if(blocks_, [&](const Block& b) {
      if (b.inUse || b.lastUsed + 1 >= trims_) return false;
      munmap(b.memory, b.capacity);
      return true;
    });
    ++trims_;
  }

  BitmapPoolState State() {
    std::lock_guard lock(mutex_);
    BitmapPoolState s;
    s.mapped = mapped_;
    for (const Block& b : blocks_) {
      ++s.blocks;
      if (b.inUse) ++s.blocksInUse;
      s.bytes += b.capacity;
    }
    return s;
  }

 private:
  void Free(Block& b) {
    b.inUse = false;
    b.bitmap = nullptr;
    b.lastUsed = trims_;
  }

  std::mutex mutex_;
  std::vector<Block> blocks_;  // a few: searched from end to end
  unsigned trims_ = 0;
  std::size_t mapped_ = 0;
};

Pool& ThePool() {
  // Never destroyed: bitmaps may be let go during the program's exit.
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

Dib PooledBitmap(int width, int height, int bpp, bool* fresh) {
  if (fresh) *fresh = false;
  if (width <= 0 || height <= 0 || (bpp != 8 && bpp != 24 && bpp != 32)) return nullptr;
  EnsureFreeImage();
  // FreeImage's own layout: rows padded to whole 32-bit words.
  const std::size_t pitch = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
  std::uint8_t* memory = ThePool().Take(pitch * static_cast<std::size_t>(height), fresh);
  if (!memory) return nullptr;
  // A bitmap over the block's pixels, which it does not own.
  FIBITMAP* dib = FreeImage_ConvertFromRawBitsEx(FALSE, memory, FIT_BITMAP, width, height, static_cast<int>(pitch),
                                                 static_cast<unsigned>(bpp), FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                                 FI_RGBA_BLUE_MASK, FALSE);
  if (!dib) {
    ThePool().Give(memory);
    return nullptr;
  }
  ThePool().SetBitmap(memory, dib);
  return Dib(dib);
}

PooledMemory::PooledMemory(std::size_t bytes) : data_(ThePool().Take(bytes)) {}

PooledMemory::~PooledMemory() {
  if (data_) ThePool().Give(data_);
}

PooledMemory::PooledMemory(PooledMemory&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }

PooledMemory& PooledMemory::operator=(PooledMemory&& other) noexcept {
  if (this != &other) {
    if (data_) ThePool().Give(data_);
    data_ = other.data_;
    other.data_ = nullptr;
  }
  return *this;
}

void TrimBitmapPool() { ThePool().Trim(); }

void GiveLargeFreedBlocksBack() {
  // Blocks of 2 MB and more (a picture, the coefficients of one; not the
  // few rows a decoder or a rescale works on) are mapped apart, and a heap
  // keeps at most 4 MB free at its top. Set, neither size moves again.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHugePage));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHugePage));
}

BitmapPoolState BitmapPoolNow() { return ThePool().State(); }

bool ReturnPooledBitmap(FIBITMAP* dib) { return ThePool().GiveBitmap(dib); }

}  // namespace glim
