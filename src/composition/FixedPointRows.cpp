#include "composition/FixedPointRows.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace glim {

namespace {

constexpr int kOne = 1 << 15;

std::int32_t Pair(int first, int second) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(first)) |
                                   static_cast<std::uint32_t>(static_cast<std::uint16_t>(second)) << 16);
}
// Where the pairs starting at odd pixels begin in a row taken apart: after
// those starting at even ones, with room for `stride` pairs past the end.
std::size_t OddPairs(int width, int stride) { return 8 * static_cast<std::size_t>(width / 2 + 1 + stride); }

int Low(std::int32_t pair) { return static_cast<std::int16_t>(pair & 0xFFFF); }
int High(std::int32_t pair) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(pair) >> 16); }

// A row's pixels as 16-bit pairs per channel, B0 B1 G0 G1 R0 R1 A0 A1, for
// every pair of neighbours: `pairs` gets those starting at even pixels, then
// those starting at odd ones (a missing pixel past the end counts 0). Each
// pixel is taken apart once, not once for every sum it goes into.
__attribute__((target("avx2"))) void ChannelPairs(const BYTE* in, int width, int stride, std::int16_t* pairs) {
  const __m128i first = _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  const __m128i second = _mm_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
  std::int16_t* even = pairs;
  std::int16_t* odd = pairs + OddPairs(width, stride);
  int i = 0;
  for (; i + 5 <= width; i += 4) {  // pixels i .. i + 4 are there
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(even + 4 * i), _mm_shuffle_epi8(a, first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(even + 4 * i + 8), _mm_shuffle_epi8(a, second));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(odd + 4 * i), _mm_shuffle_epi8(b, first));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(odd + 4 * i + 8), _mm_shuffle_epi8(b, second));
  }
  auto pixel = [&](int x, int c) { return x < width ? static_cast<std::int16_t>(in[4 * x + c]) : std::int16_t{0}; };
  // The last pairs, and beyond them the zeros that padded weights read.
  const int end = 2 * (width / 2 + 1 + stride);
  for (; i < end; ++i) {
    std::int16_t* to = (i % 2 == 0 ? even : odd) + 8 * (i / 2);
    for (int c = 0; c < 4; ++c) {
      to[2 * c] = pixel(i, c);
      to[2 * c + 1] = pixel(i + 1, c);
    }
  }
}

// The four channel sums of destination pixel x, in units of 1 / kOne, from
// the row's channel pairs: N pairs of weights (some of them 0).
template <int N>
__attribute__((target("avx2"))) inline __m128i AcrossSums(const std::int16_t* pairs, const FixedAxis& a,
                                                          std::size_t x) {
  const std::int16_t* p = pairs + a.start[x];
  const std::int32_t* w = a.flat.data() + x * N;
  __m128i sum = _mm_setzero_si128();
  for (int k = 0; k < N; ++k) {
    const __m128i weights = _mm_castps_si128(_mm_broadcast_ss(reinterpret_cast<const float*>(w + k)));
    sum = _mm_add_epi32(sum, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * k)), weights));
  }
  return sum;
}

// `Level`: round to whole levels; otherwise keep 64 steps a level, held to
// 0..255.
template <int N, bool Level>
__attribute__((target("avx2"))) void AcrossRow(const std::int16_t* pairs, void* out, const FixedAxis& a) {
  const __m128i half = _mm_set1_epi32(Level ? 1 << 14 : 1 << 8);
  const __m128i top = _mm_set1_epi32(255 << 6);
  for (std::size_t x = 0; x < a.left.size(); ++x) {
    const __m128i sum = _mm_add_epi32(AcrossSums<N>(pairs, a, x), half);
    if constexpr (Level) {
      const __m128i words = _mm_packs_epi32(_mm_srai_epi32(sum, 15), _mm_srai_epi32(sum, 15));
      const std::int32_t levels = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
      std::memcpy(static_cast<BYTE*>(out) + 4 * x, &levels, 4);
    } else {
      const __m128i v = _mm_min_epi32(_mm_max_epi32(_mm_srai_epi32(sum, 9), _mm_setzero_si128()), top);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(static_cast<std::int16_t*>(out) + 4 * x), _mm_packs_epi32(v, v));
    }
  }
}

// The row taken apart, then summed with the pairs of weights it has; the
// common counts of pairs get loops of their own length.
template <bool Level>
void Across(const BYTE* in, void* out, const FixedAxis& a, std::vector<std::int16_t>& scratch) {
  scratch.resize(2 * OddPairs(a.source, a.stride));
  ChannelPairs(in, a.source, a.stride, scratch.data());
  switch (a.stride) {
    case 1:
      return AcrossRow<1, Level>(scratch.data(), out, a);
    case 2:
      return AcrossRow<2, Level>(scratch.data(), out, a);
    case 3:
      return AcrossRow<3, Level>(scratch.data(), out, a);
    case 4:
      return AcrossRow<4, Level>(scratch.data(), out, a);
    case 5:
      return AcrossRow<5, Level>(scratch.data(), out, a);
    case 6:
      return AcrossRow<6, Level>(scratch.data(), out, a);
    case 7:
      return AcrossRow<7, Level>(scratch.data(), out, a);
    case 8:
      return AcrossRow<8, Level>(scratch.data(), out, a);
    default:
      return AcrossRow<9, Level>(scratch.data(), out, a);
  }
}

// Row r's 16 values from value k, as 16-bit numbers.
template <typename Row>
__attribute__((target("avx2"))) inline __m256i Load16(const Row* row, std::size_t k) {
  if constexpr (sizeof(Row) == 1)
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k)));
  else
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + k));
}

// Sums of 16 values at a time down the rows; `shift` brings them to
// levels. Returns how many values it did (a multiple of 16).
template <typename Row>
__attribute__((target("avx2"))) std::size_t Down16(const Row* const* rows, const std::int32_t* weight, int pairs,
                                                   BYTE* out, std::size_t values, int shift) {
  const __m256i half = _mm256_set1_epi32(1 << (shift - 1));
  const __m128i count = _mm_cvtsi32_si128(shift);
  std::size_t k = 0;
  for (; k + 16 <= values; k += 16) {
    __m256i lo = _mm256_setzero_si256(), hi = _mm256_setzero_si256();
    for (int j = 0; j < pairs; ++j) {
      const __m256i a = Load16(rows[2 * j], k), b = Load16(rows[2 * j + 1], k);
      const __m256i w = _mm256_set1_epi32(weight[j]);
      lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w));
      hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w));
    }
    lo = _mm256_sra_epi32(_mm256_add_epi32(lo, half), count);
    hi = _mm256_sra_epi32(_mm256_add_epi32(hi, half), count);
    const __m256i words = _mm256_packs_epi32(lo, hi);  // back in order within each half
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm256_castsi256_si128(bytes));
  }
  return k;
}

// The remaining values one by one, as the vector code works them out.
template <typename Row>
void DownTail(const Row* const* rows, const std::int32_t* weight, int pairs, BYTE* out, std::size_t from,
              std::size_t values, int shift) {
  for (std::size_t k = from; k < values; ++k) {
    std::int32_t sum = 0;
    for (int j = 0; j < pairs; ++j) sum += rows[2 * j][k] * Low(weight[j]) + rows[2 * j + 1][k] * High(weight[j]);
    out[k] = static_cast<BYTE>(std::clamp((sum + (1 << (shift - 1))) >> shift, 0, 255));
  }
}

// Four pixels at a time: 16 bytes in, 12 out.
__attribute__((target("avx2"))) std::size_t ColoursOfFours(const BYTE* in, BYTE* out, std::size_t pixels) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  std::size_t i = 0;
  for (; i + 4 <= pixels; i += 4) {
    const __m128i bgr = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i)), order);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 3 * i), bgr);
    const std::int32_t last = _mm_extract_epi32(bgr, 2);
    std::memcpy(out + 3 * i + 8, &last, 4);
  }
  return i;
}

}  // namespace

void ColoursOf(const BYTE* in, BYTE* out, std::size_t pixels) {
  for (std::size_t i = HasAvx2() ? ColoursOfFours(in, out, pixels) : 0; i < pixels; ++i)
    std::memcpy(out + 3 * i, in + 4 * i, 3);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

FixedAxis MakeFixedAxis(const std::vector<int>& left, const std::vector<int>& count, const std::vector<int>& offset,
                        const std::vector<double>& weights, int sourceSize) {
  FixedAxis a;
  a.usable = true;
  a.source = sourceSize;
  std::vector<int> q;
  for (std::size_t x = 0; x < left.size(); ++x) {
    const double* w = weights.data() + offset[x];
    const int n = count[x];
    if (n <= 0) return {};
    q.assign(static_cast<std::size_t>(n), 0);
    int total = 0, largest = 0;
    for (int i = 0; i < n; ++i) {
      q[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(w[i] * kOne));
      total += q[static_cast<std::size_t>(i)];
      if (std::abs(q[static_cast<std::size_t>(i)]) > std::abs(q[static_cast<std::size_t>(largest)])) largest = i;
    }
    // Whole weights that add up to exactly one: an opaque alpha stays 255.
    q[static_cast<std::size_t>(largest)] += kOne - total;
    double error = 0, absolute = 0;
    for (int i = 0; i < n; ++i) {
      if (std::abs(q[static_cast<std::size_t>(i)]) >= kOne) return {};
      error += std::fabs(q[static_cast<std::size_t>(i)] / static_cast<double>(kOne) - w[i]);
      absolute += std::fabs(w[i]);
    }
    a.error = std::max(a.error, error);
    a.absolute = std::max(a.absolute, absolute);
    // An odd count gets a weight of 0. Across a row it is read from a pixel
    // that is there: after the last one, or else before the first; down the
    // rows the caller pairs the last row with itself.
    int first = left[x];
    if (n % 2 != 0) {
      if (sourceSize == 0 || first + n < sourceSize)
        q.push_back(0);
      else if (first > 0)
        q.insert(q.begin(), 0), --first;
      else
        return {};
    }
    a.left.push_back(first);
    a.pairs.push_back(static_cast<int>(q.size() / 2));
    a.offset.push_back(static_cast<int>(a.weight.size()));
    for (std::size_t i = 0; i + 1 < q.size(); i += 2) a.weight.push_back(Pair(q[i], q[i + 1]));
  }
  if (sourceSize > 0) {
    a.stride = *std::max_element(a.pairs.begin(), a.pairs.end());
    if (a.stride > 9) return {};  // wider filters are worked in doubles
    a.flat.assign(a.left.size() * static_cast<std::size_t>(a.stride), 0);
    for (std::size_t x = 0; x < a.left.size(); ++x) {
      std::copy_n(a.weight.begin() + a.offset[x], a.pairs[x], a.flat.begin() + x * static_cast<std::size_t>(a.stride));
      const int first = a.left[x];
      a.start.push_back(static_cast<int>((first % 2 == 0 ? 0 : OddPairs(sourceSize, a.stride)) + 8 * (first / 2)));
    }
  }
  return a;
}

void AcrossToFixed(const BYTE* in, std::int16_t* out, const FixedAxis& a, std::vector<std::int16_t>& scratch) {
  Across<false>(in, out, a, scratch);
}

void AcrossToLevels(const BYTE* in, BYTE* out, const FixedAxis& a, std::vector<std::int16_t>& scratch) {
  Across<true>(in, out, a, scratch);
}

// Rows kept at 1/64 of a level, weights of 1 << 15: sums in 1 << 21.
void DownFixedToLevels(const std::int16_t* const* rows, const std::int32_t* weight, int pairs, BYTE* out,
                       std::size_t values) {
  DownTail(rows, weight, pairs, out, Down16(rows, weight, pairs, out, values, 21), values, 21);
}

void DownLevelsToLevels(const BYTE* const* rows, const std::int32_t* weight, int pairs, BYTE* out, std::size_t values) {
  DownTail(rows, weight, pairs, out, Down16(rows, weight, pairs, out, values, 15), values, 15);
}

}  // namespace glim
