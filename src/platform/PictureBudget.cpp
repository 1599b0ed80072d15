/*
 * Overflow-safe size arithmetic: products and sums saturate at the largest 64-bit value, which is
 * above the budget, so an overflowing size is refused.
 */
#include "platform/PictureBudget.h"

#include <limits>

namespace glim {

namespace {

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

}  // namespace

std::uint64_t PictureBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel) {
  std::uint64_t pixels = 0, bytes = 0;
  // E.g. 65535 x 65535 x 3 is about 12.9 GB, over the 1 GiB budget.
  if (__builtin_mul_overflow(width, height, &pixels) || __builtin_mul_overflow(pixels, bytesPerPixel, &bytes))
    return kMost;
  return bytes;
}

std::uint64_t AddBytes(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? kMost : sum;
}

bool WithinPictureBudget(std::uint64_t bytes) { return bytes <= kPictureMemoryBudget; }

}  // namespace glim
