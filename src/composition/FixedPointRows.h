#pragma once
// The bicubic rescale of 32-bit pictures in integers, for processors with
// AVX2: weights of 15 bits, the rows filtered across kept at 1/64 of a level
// (held to 0..255, as FreeImage holds them) between the two passes. It costs a fraction of the double-precision sums,
// and its result stays within one level of FreeImage's on every channel:
// Resample.cpp takes this way only when the bound worked out from the
// weights (FixedAxis::error and absolute sums) proves it for the whole
// rescale.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/FreeImageSupport.h"

namespace glim {

// One direction's weights as integers (1 = 1 << 15), in pairs.
struct FixedAxis {
  std::vector<int> left;             // first source pixel of each destination pixel
  std::vector<int> pairs;            // how many pairs of weights it has
  std::vector<int> offset;           // where its pairs start in `weight`
  std::vector<std::int32_t> weight;  // two 16-bit weights in each
  double error = 0;                  // the most the weights of a pixel are off, summed
  double absolute = 0;               // the most the weights of a pixel add up to, taken positive
  int source = 0;                    // the source's pixels across (0 down the rows)
  bool usable = false;
  // Across a row: every pixel's weights padded with zeros to `stride` pairs
  // (`flat`), and where its pairs start in the row taken apart (`start`).
  int stride = 0;
  std::vector<std::int32_t> flat;
  std::vector<int> start;
};

// The weights of a direction (destination pixel i: count[i] weights from
// offset[i], for source pixels from left[i] on) as integers that add up to
// exactly 1, so that an opaque alpha stays opaque. Across a row of
// `sourceSize` pixels, an odd count is padded with a pixel of the row; down
// the rows (`sourceSize` 0) with a weight for the last row again.
FixedAxis MakeFixedAxis(const std::vector<int>& left, const std::vector<int>& count, const std::vector<int>& offset,
                        const std::vector<double>& weights, int sourceSize);

bool HasAvx2();

// A row of 4-byte pixels filtered across, kept at 64 steps a level and
// held to 0..255; `scratch` holds the row taken apart into channels.
void AcrossToFixed(const BYTE* in, std::int16_t* out, const FixedAxis& a, std::vector<std::int16_t>& scratch);
// The same, rounded to levels (for a rescale that keeps the height).
void AcrossToLevels(const BYTE* in, BYTE* out, const FixedAxis& a, std::vector<std::int16_t>& scratch);
// `values` values of a row filtered down from the rows kept at 64 steps a
// level (`rows` has an even number of entries: pairs go with `weight`).
void DownFixedToLevels(const std::int16_t* const* rows, const std::int32_t* weight, int pairs, BYTE* out,
                       std::size_t values);
// The same from rows of levels (a rescale that keeps the width).
void DownLevelsToLevels(const BYTE* const* rows, const std::int32_t* weight, int pairs, BYTE* out, std::size_t values);

// The colours of `pixels` 4-byte pixels (blue, green, red, alpha) as 3-byte
// ones; nothing past the last is written.
void ColoursOf(const BYTE* in, BYTE* out, std::size_t pixels);

}  // namespace glim
