#include "composition/Resample.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace glim {

namespace {

// Mitchell-Netravali with B = C = 1/3, as FreeImage's bicubic filter.
double Mitchell(double x) {
  constexpr double b = 1.0 / 3.0, c = 1.0 / 3.0;
  constexpr double p0 = (6 - 2 * b) / 6, p2 = (-18 + 12 * b + 6 * c) / 6, p3 = (12 - 9 * b - 6 * c) / 6;
  constexpr double q0 = (8 * b + 24 * c) / 6, q1 = (-12 * b - 48 * c) / 6, q2 = (6 * b + 30 * c) / 6,
                   q3 = (-b - 6 * c) / 6;
  x = std::fabs(x);
  if (x < 1) return p0 + x * x * (p2 + x * p3);
  if (x < 2) return q0 + x * (q1 + x * (q2 + x * q3));
  return 0;
}

// The weights of one direction: destination pixel i is the weighted sum of
// `count[i]` source pixels from `left[i]` on, worked out as FreeImage does.
struct Axis {
  std::vector<int> left, count, offset;
  std::vector<double> weights;
  int widest = 0;
  int Right(int i) const { return left[static_cast<std::size_t>(i)] + count[static_cast<std::size_t>(i)]; }
};

Axis MakeAxis(int dstSize, int srcSize) {
  Axis a;
  const double scale = static_cast<double>(dstSize) / srcSize;
  const double filterWidth = 2.0;
  const double width = scale < 1.0 ? filterWidth / scale : filterWidth;
  const double filterScale = scale < 1.0 ? scale : 1.0;
  const double offset = 0.5 / scale;
  std::vector<double> w;
  for (int u = 0; u < dstSize; ++u) {
    const double center = u / scale + offset;
    const int left = std::max(0, static_cast<int>(center - width + 0.5));
    const int right = std::min(static_cast<int>(center + width + 0.5), srcSize);
    w.clear();
    double total = 0;
    for (int s = left; s < right; ++s) {
      const double v = filterScale * Mitchell(filterScale * (s + 0.5 - center));
      w.push_back(v);
      total += v;
    }
    if (total > 0 && total != 1)
      for (double& v : w) v /= total;
    while (!w.empty() && w.back() == 0) w.pop_back();  // nothing comes from the right
    a.left.push_back(left);
    a.count.push_back(static_cast<int>(w.size()));
    a.offset.push_back(static_cast<int>(a.weights.size()));
    a.weights.insert(a.weights.end(), w.begin(), w.end());
    a.widest = std::max(a.widest, static_cast<int>(w.size()));
  }
  return a;
}

// (int)(v + 0.5), held to 0..255: FreeImage's rounding.
inline BYTE Level(double v) {
  const int i = static_cast<int>(v + 0.5);
  return static_cast<BYTE>(std::clamp(i, 0, 255));
}

// The sums are FreeImage's to the last bit: the same weights, added in the
// same order in double precision (values that lie on a half are common, and
// any other arithmetic would round some of them the other way). Where the
// processor has AVX2, four channels are worked out at once.
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// Four bytes as four doubles.
__attribute__((target("avx2"))) inline __m256d Doubles(const BYTE* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(v)));
}

// Four sums rounded as Level rounds them, stored as four bytes.
__attribute__((target("avx2"))) inline void StoreLevels(__m256d sum, BYTE* out) {
  const __m128i whole = _mm256_cvttpd_epi32(_mm256_add_pd(sum, _mm256_set1_pd(0.5)));
  const __m128i levels = _mm_packus_epi16(_mm_packus_epi32(whole, whole), whole);  // held to 0..255
  const std::int32_t v = _mm_cvtsi128_si32(levels);
  std::memcpy(out, &v, 4);
}

__attribute__((target("avx2"))) void AcrossRow4Avx2(const BYTE* in, BYTE* out, const Axis& a) {
  const int n = static_cast<int>(a.left.size());
  for (int x = 0; x < n; ++x) {
    const double* w = a.weights.data() + a.offset[static_cast<std::size_t>(x)];
    const int count = a.count[static_cast<std::size_t>(x)];
    const BYTE* p = in + static_cast<std::ptrdiff_t>(a.left[static_cast<std::size_t>(x)]) * 4;
    __m256d sum = _mm256_setzero_pd();
    for (int i = 0; i < count; ++i, p += 4) sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_set1_pd(w[i]), Doubles(p)));
    StoreLevels(sum, out + 4 * x);
  }
}

__attribute__((target("avx2"))) std::size_t DownRowAvx2(const BYTE* const* rows, const double* w, int count, BYTE* out,
                                                        std::size_t bytes) {
  std::size_t k = 0;
  for (; k + 8 <= bytes; k += 8) {
    __m256d lo = _mm256_setzero_pd(), hi = _mm256_setzero_pd();
    for (int i = 0; i < count; ++i) {
      const __m256d wi = _mm256_set1_pd(w[i]);
      lo = _mm256_add_pd(lo, _mm256_mul_pd(wi, Doubles(rows[i] + k)));
      hi = _mm256_add_pd(hi, _mm256_mul_pd(wi, Doubles(rows[i] + k + 4)));
    }
    StoreLevels(lo, out + k);
    StoreLevels(hi, out + k + 4);
  }
  return k;
}

// One row filtered across: `out` gets a.left.size() pixels.
template <int C>
void AcrossRow(const BYTE* in, BYTE* out, const Axis& a) {
  const int n = static_cast<int>(a.left.size());
  if (C == 4 && HasAvx2()) {
    AcrossRow4Avx2(in, out, a);
  } else {
    for (int x = 0; x < n; ++x) {
      const double* w = a.weights.data() + a.offset[static_cast<std::size_t>(x)];
      const int count = a.count[static_cast<std::size_t>(x)];
      const BYTE* p = in + static_cast<std::ptrdiff_t>(a.left[static_cast<std::size_t>(x)]) * C;
      double sum[C] = {};
      for (int i = 0; i < count; ++i, p += C)
        for (int c = 0; c < C; ++c) sum[c] += w[i] * p[c];
      for (int c = 0; c < C; ++c) out[C * x + c] = Level(sum[c]);
    }
  }
}

void AcrossRow(int channels, const BYTE* in, BYTE* out, const Axis& a) {
  switch (channels) {
    case 4:
      return AcrossRow<4>(in, out, a);
    case 3:
      return AcrossRow<3>(in, out, a);
    default:
      return AcrossRow<1>(in, out, a);
  }
}

// One row filtered down: the weighted sum of `count` rows, byte by byte.
void DownRow(const BYTE* const* rows, const double* w, int count, BYTE* out, std::size_t bytes) {
  std::size_t k = HasAvx2() ? DownRowAvx2(rows, w, count, out, bytes) : 0;
  for (; k < bytes; ++k) {
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += w[i] * rows[i][k];
    out[k] = Level(sum);
  }
}

// The rescale of one source into one destination, band by band.
class Rescale {
 public:
  Rescale(const PixelRows& src, const PixelRows& dst, int channels)
      : src_(src),
        dst_(dst),
        channels_(channels),
        across_(MakeAxis(dst.width, src.width)),
        down_(MakeAxis(dst.height, src.height)),
        acrossFirst_(dst.width <= src.width),
        sameWidth_(dst.width == src.width),
        sameHeight_(dst.height == src.height) {
    // Bands small enough to share out and to start early on a picture
    // still decoding, large enough that their overlap costs little.
    bandRows_ = std::clamp(dst.height / 48, 8, 64);
    bands_ = (dst.height + bandRows_ - 1) / bandRows_;
  }

  int Bands() const { return bands_; }

  // Band b counts from the top of the picture: its destination rows are
  // [First(b), Last(b)) in FreeImage's order.
  int Last(int b) const { return dst_.height - b * bandRows_; }
  int First(int b) const { return std::max(0, Last(b) - bandRows_); }

  // How many source rows from the top band b reads.
  int TopRowsNeeded(int b) const {
    const int lowest = sameHeight_ ? First(b) : down_.left[static_cast<std::size_t>(First(b))];
    return src_.height - lowest;
  }

  // What a thread keeps for its bands: a ring of filtered rows and row
  // pointers.
  struct Scratch {
    std::vector<BYTE> ring;
    std::vector<const BYTE*> rows;
  };

  void Band(int b, Scratch& s) const {
    if (acrossFirst_)
      AcrossThenDown(First(b), Last(b), s);
    else
      DownThenAcross(First(b), Last(b), s);
  }

 private:
  std::size_t Bytes(int width) const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels_); }

  // Shrinking (or keeping) the width: each source row is filtered across
  // into the ring once, then each destination row down from the ring.
  void AcrossThenDown(int first, int last, Scratch& s) const {
    const std::size_t rowBytes = Bytes(dst_.width);
    if (sameHeight_) {
      for (int y = first; y < last; ++y) AcrossRow(channels_, src_.Row(y), dst_.Row(y), across_);
      return;
    }
    const int slots = down_.widest;
    if (!sameWidth_) s.ring.resize(rowBytes * static_cast<std::size_t>(slots));
    s.rows.resize(static_cast<std::size_t>(slots));
    int made = -1;  // the highest source row filtered so far
    for (int y = first; y < last; ++y) {
      const std::size_t i = static_cast<std::size_t>(y);
      const int left = down_.left[i], count = down_.count[i];
      for (int k = 0; k < count; ++k) {
        const int row = left + k;
        if (sameWidth_) {
          s.rows[static_cast<std::size_t>(k)] = src_.Row(row);
          continue;
        }
        BYTE* slot = s.ring.data() + rowBytes * static_cast<std::size_t>(row % slots);
        if (row > made) {
          AcrossRow(channels_, src_.Row(row), slot, across_);
          made = row;
        }
        s.rows[static_cast<std::size_t>(k)] = slot;
      }
      DownRow(s.rows.data(), down_.weights.data() + down_.offset[i], count, dst_.Row(y), rowBytes);
    }
  }

  // Widening: each destination row is first filtered down from the source
  // at the source's width, then across.
  void DownThenAcross(int first, int last, Scratch& s) const {
    const std::size_t rowBytes = Bytes(src_.width);
    s.ring.resize(rowBytes);
    s.rows.resize(static_cast<std::size_t>(std::max(down_.widest, 1)));
    for (int y = first; y < last; ++y) {
      const std::size_t i = static_cast<std::size_t>(y);
      const BYTE* narrow = src_.Row(y);
      if (!sameHeight_) {
        const int left = down_.left[i], count = down_.count[i];
        for (int k = 0; k < count; ++k) s.rows[static_cast<std::size_t>(k)] = src_.Row(left + k);
        DownRow(s.rows.data(), down_.weights.data() + down_.offset[i], count, s.ring.data(), rowBytes);
        narrow = s.ring.data();
      }
      AcrossRow(channels_, narrow, dst_.Row(y), across_);
    }
  }

  PixelRows src_, dst_;
  int channels_;
  Axis across_, down_;
  bool acrossFirst_, sameWidth_, sameHeight_;
  int bandRows_ = 8;
  int bands_ = 0;
};

}  // namespace

PixelRows RowsOf(FIBITMAP* dib) {
  PixelRows r;
  if (!dib || !FreeImage_HasPixels(dib)) return r;
  r.bits = FreeImage_GetBits(dib);
  r.pitch = static_cast<std::ptrdiff_t>(FreeImage_GetPitch(dib));
  r.width = static_cast<int>(FreeImage_GetWidth(dib));
  r.height = static_cast<int>(FreeImage_GetHeight(dib));
  return r;
}

void DecodeProgress::Delivered(int rows) {
  rows_.store(rows, std::memory_order_release);
  rows_.notify_all();
}

void DecodeProgress::Ended() {
  ended_.store(true, std::memory_order_release);
  // Wakes the waiters, which then see the end.
  rows_.fetch_add(0, std::memory_order_acq_rel);
  rows_.notify_all();
}

bool DecodeProgress::WaitFor(int rows) const {
  for (;;) {
    const int now = rows_.load(std::memory_order_acquire);
    if (now >= rows) return true;
    if (ended_.load(std::memory_order_acquire)) return rows_.load(std::memory_order_acquire) >= rows;
    rows_.wait(now, std::memory_order_acquire);
  }
}

bool RescaleRows(const PixelRows& src, const PixelRows& dst, int channels,
                 const std::function<bool(DecodeProgress&)>& decode, const CancelFlag* cancel) {
  if (!src.bits || !dst.bits || src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return false;
  if (channels != 1 && channels != 3 && channels != 4) return false;
  const Rescale rescale(src, dst, channels);
  DecodeProgress progress;
  std::atomic<bool> decoding{false};
  std::atomic<bool> failed{false};
  std::atomic<int> nextBand{0};

  // Takes bands from the top while there are any. A thread waits for rows
  // only while the decode runs; otherwise it leaves the band to the thread
  // that decodes, which takes what is left once it is done.
  auto takeBands = [&](bool decoder) {
    Rescale::Scratch scratch;
    for (;;) {
      int b = nextBand.load();
      if (b >= rescale.Bands() || failed) return;
      const int needed = rescale.TopRowsNeeded(b);
      if (decode && !decoder && progress.Rows() < needed && !decoding) return;
      if (!nextBand.compare_exchange_weak(b, b + 1)) continue;
      if ((decode && !progress.WaitFor(needed)) || (cancel && *cancel)) {
        failed = true;
        return;
      }
      rescale.Band(b, scratch);
    }
  };

  ParallelFor(64, 1, [&](std::int64_t begin, std::int64_t) {
    if (begin == 0 && decode) {
      decoding = true;
      const bool ok = decode(progress);
      if (!ok) failed = true;
      decoding = false;
      progress.Ended();
      if (!ok) return;
      takeBands(true);
      return;
    }
    takeBands(false);
  });
  return !failed && !(cancel && *cancel);
}

}  // namespace glim
