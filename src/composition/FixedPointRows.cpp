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
int Low(std::int32_t pair) { return static_cast<std::int16_t>(pair & 0xFFFF); }
int High(std::int32_t pair) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(pair) >> 16); }

// Two pixels' bytes (B G R A B G R A) as 16-bit pairs per channel:
// B0 B1 G0 G1 R0 R1 A0 A1.
__attribute__((target("avx2"))) inline __m128i ChannelPairs(const BYTE* p) {
  const __m128i order = _mm_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
  return _mm_shuffle_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), order);
}

// The four channel sums of destination pixel x, in units of 1 / kOne.
__attribute__((target("avx2"))) inline __m128i AcrossSums(const BYTE* in, const FixedAxis& a, std::size_t x) {
  const BYTE* p = in + 4 * static_cast<std::ptrdiff_t>(a.left[x]);
  const std::int32_t* w = a.weight.data() + a.offset[x];
  __m128i sum = _mm_setzero_si128();
  for (int k = 0; k < a.pairs[x]; ++k, p += 8)
    sum = _mm_add_epi32(sum, _mm_madd_epi16(ChannelPairs(p), _mm_set1_epi32(w[k])));
  return sum;
}

__attribute__((target("avx2"))) void AcrossToFixedAvx2(const BYTE* in, std::int16_t* out, const FixedAxis& a) {
  const __m128i half = _mm_set1_epi32(1 << 8);
  const __m128i top = _mm_set1_epi32(255 << 6);
  for (std::size_t x = 0; x < a.left.size(); ++x) {
    // To 1/64 of a level, held to 0..255 as FreeImage holds its rows.
    __m128i v = _mm_srai_epi32(_mm_add_epi32(AcrossSums(in, a, x), half), 9);
    v = _mm_min_epi32(_mm_max_epi32(v, _mm_setzero_si128()), top);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * x), _mm_packs_epi32(v, v));
  }
}

__attribute__((target("avx2"))) void AcrossToLevelsAvx2(const BYTE* in, BYTE* out, const FixedAxis& a) {
  const __m128i half = _mm_set1_epi32(1 << 14);
  for (std::size_t x = 0; x < a.left.size(); ++x) {
    const __m128i v = _mm_srai_epi32(_mm_add_epi32(AcrossSums(in, a, x), half), 15);
    const __m128i words = _mm_packs_epi32(v, v);
    const std::int32_t levels = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out + 4 * x, &levels, 4);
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

}  // namespace

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

FixedAxis MakeFixedAxis(const std::vector<int>& left, const std::vector<int>& count, const std::vector<int>& offset,
                        const std::vector<double>& weights, int sourceSize) {
  FixedAxis a;
  a.usable = true;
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
  return a;
}

void AcrossToFixed(const BYTE* in, std::int16_t* out, const FixedAxis& a) { AcrossToFixedAvx2(in, out, a); }

void AcrossToLevels(const BYTE* in, BYTE* out, const FixedAxis& a) { AcrossToLevelsAvx2(in, out, a); }

// Rows kept at 1/64 of a level, weights of 1 << 15: sums in 1 << 21.
void DownFixedToLevels(const std::int16_t* const* rows, const std::int32_t* weight, int pairs, BYTE* out,
                       std::size_t values) {
  DownTail(rows, weight, pairs, out, Down16(rows, weight, pairs, out, values, 21), values, 21);
}

void DownLevelsToLevels(const BYTE* const* rows, const std::int32_t* weight, int pairs, BYTE* out, std::size_t values) {
  DownTail(rows, weight, pairs, out, Down16(rows, weight, pairs, out, values, 15), values, 15);
}

}  // namespace glim
