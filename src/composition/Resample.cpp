#include "composition/Resample.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "composition/FixedPointRows.h"
#include "platform/BitmapPool.h"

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
  int source = 0;  // the source's size in this direction
  int Right(int i) const { return left[static_cast<std::size_t>(i)] + count[static_cast<std::size_t>(i)]; }
};

Axis MakeAxis(int dstSize, int srcSize) {
  Axis a;
  a.source = srcSize;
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

// Each source pixel serves several destination pixels: the row is made
// doubles once, into `wide` (4 per pixel), and the sums read those.
__attribute__((target("avx2"))) void AcrossRow4Avx2(const BYTE* in, BYTE* out, const Axis& a, double* wide) {
  for (int x = 0; x < a.source; ++x) _mm256_storeu_pd(wide + 4 * x, Doubles(in + 4 * x));
  const int n = static_cast<int>(a.left.size());
  int x = 0;
  // Two pixels at a time, so that two chains of sums run side by side; each
  // adds its own terms in FreeImage's order.
  for (; x + 1 < n; x += 2) {
    const std::size_t i = static_cast<std::size_t>(x), j = i + 1;
    const double* wa = a.weights.data() + a.offset[i];
    const double* wb = a.weights.data() + a.offset[j];
    const double* pa = wide + 4 * static_cast<std::ptrdiff_t>(a.left[i]);
    const double* pb = wide + 4 * static_cast<std::ptrdiff_t>(a.left[j]);
    const int ca = a.count[i], cb = a.count[j], both = std::min(ca, cb);
    __m256d sa = _mm256_setzero_pd(), sb = _mm256_setzero_pd();
    int k = 0;
    for (; k < both; ++k) {
      sa = _mm256_add_pd(sa, _mm256_mul_pd(_mm256_broadcast_sd(wa + k), _mm256_loadu_pd(pa + 4 * k)));
      sb = _mm256_add_pd(sb, _mm256_mul_pd(_mm256_broadcast_sd(wb + k), _mm256_loadu_pd(pb + 4 * k)));
    }
    for (int r = k; r < ca; ++r)
      sa = _mm256_add_pd(sa, _mm256_mul_pd(_mm256_broadcast_sd(wa + r), _mm256_loadu_pd(pa + 4 * r)));
    for (int r = k; r < cb; ++r)
      sb = _mm256_add_pd(sb, _mm256_mul_pd(_mm256_broadcast_sd(wb + r), _mm256_loadu_pd(pb + 4 * r)));
    StoreLevels(sa, out + 4 * x);
    StoreLevels(sb, out + 4 * x + 4);
  }
  for (; x < n; ++x) {
    const std::size_t i = static_cast<std::size_t>(x);
    const double* w = a.weights.data() + a.offset[i];
    const double* p = wide + 4 * static_cast<std::ptrdiff_t>(a.left[i]);
    __m256d sum = _mm256_setzero_pd();
    for (int k = 0; k < a.count[i]; ++k)
      sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_broadcast_sd(w + k), _mm256_loadu_pd(p + 4 * k)));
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
void AcrossRow(const BYTE* in, BYTE* out, const Axis& a, std::vector<double>& wide) {
  const int n = static_cast<int>(a.left.size());
  if (C == 4 && HasAvx2()) {
    wide.resize(4 * static_cast<std::size_t>(a.source));
    AcrossRow4Avx2(in, out, a, wide.data());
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

void AcrossRow(int channels, const BYTE* in, BYTE* out, const Axis& a, std::vector<double>& wide) {
  switch (channels) {
    case 4:
      return AcrossRow<4>(in, out, a, wide);
    case 3:
      return AcrossRow<3>(in, out, a, wide);
    default:
      return AcrossRow<1>(in, out, a, wide);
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

// Where the rows of the source are: a whole picture, or a ring holding
// rows by their place from the top (row t in slot t mod ring).
struct SourceRows {
  BYTE* bits = nullptr;
  std::ptrdiff_t pitch = 0;
  int width = 0;
  int height = 0;
  int ring = 0;  // 0: a whole picture in FreeImage's order
  const BYTE* Row(int i) const {
    return ring ? bits + pitch * ((height - 1 - i) % ring) : bits + pitch * static_cast<std::ptrdiff_t>(i);
  }
};

// The rescale of one source into one destination, band by band.
class Rescale {
 public:
  // `place`: the destination rows go onto that canvas (4 channels); `dst`
  // then gives only their size.
  Rescale(const SourceRows& src, const PixelRows& dst, int channels, int bandRows, const CanvasPlace* place = nullptr)
      : src_(src),
        dst_(dst),
        place_(place),
        channels_(channels),
        across_(MakeAxis(dst.width, src.width)),
        down_(MakeAxis(dst.height, src.height)),
        acrossFirst_(dst.width <= src.width),
        sameWidth_(dst.width == src.width),
        sameHeight_(dst.height == src.height),
        bandRows_(bandRows),
        bands_((dst.height + bandRows - 1) / bandRows) {
    if (channels == 4 && acrossFirst_ && HasAvx2()) UseIntegers();
  }

  int Bands() const { return bands_; }
  // The source's rows live in a ring of `rows` rows at `bits`.
  void UseRing(BYTE* bits, int rows) {
    src_.bits = bits;
    src_.ring = rows;
  }

  // Band b counts from the top of the picture: its destination rows are
  // [First(b), Last(b)) in FreeImage's order. The source rows it reads,
  // counted from the top, are [TopFirst(b), TopEnd(b)).
  int TopFirst(int b) const {
    const int highest = sameHeight_ ? Last(b) - 1 : down_.Right(Last(b) - 1) - 1;
    return src_.height - 1 - highest;
  }
  int TopEnd(int b) const {
    const int lowest = sameHeight_ ? First(b) : down_.left[static_cast<std::size_t>(First(b))];
    return src_.height - lowest;
  }
  // What a thread keeps for its bands: a ring of filtered rows, row
  // pointers and a row made doubles.
  struct Scratch {
    std::vector<BYTE> ring;
    std::vector<const BYTE*> rows;
    std::vector<double> wide;  // a source row as doubles
    std::vector<std::int16_t> fixedRing;
    std::vector<const std::int16_t*> fixedRows;
    std::vector<std::int16_t> pairs;  // a source row taken apart into channels
    std::vector<BYTE> out;            // a destination row on its way to the canvas
  };

  void Band(int b, Scratch& s) const {
    if (sameWidth_ && sameHeight_) {
      // Nothing to filter: the rows are only moved out of the ring.
      for (int y = First(b); y < Last(b); ++y) {
        if (place_)
          Lay(y, src_.Row(y));
        else
          std::memcpy(dst_.Row(y), src_.Row(y), Bytes(dst_.width));
      }
      return;
    }
    if (integers_)
      AcrossThenDownInIntegers(First(b), Last(b), s);
    else if (acrossFirst_)
      AcrossThenDown(First(b), Last(b), s);
    else
      DownThenAcross(First(b), Last(b), s);
  }

 private:
  // Takes the integer way when the weights prove that every value stays
  // within one level of FreeImage's. Its rows filtered across are FreeImage's
  // rounded ones to within half a level, the weights' own error and 1/128;
  // filtered down, those errors grow by the weights' absolute sum, and the
  // weights' error adds its own.
  void UseIntegers() {
    if (!sameWidth_) {
      acrossFixed_ = MakeFixedAxis(across_.left, across_.count, across_.offset, across_.weights, src_.width);
      if (!acrossFixed_.usable) return;
    }
    if (!sameHeight_) {
      downFixed_ = MakeFixedAxis(down_.left, down_.count, down_.offset, down_.weights, 0);
      if (!downFixed_.usable) return;
    }
    // Rows are held to 0..255 between the passes, in both ways.
    const double across = sameWidth_ ? 0.0 : acrossFixed_.error * 255.0;
    double worst = across;
    if (!sameHeight_) {
      const double kept = sameWidth_ ? 0.0 : 0.5 + across + 1.0 / 128;
      worst = downFixed_.absolute * kept + downFixed_.error * 255.0;
    }
    integers_ = worst < 0.99;
  }

  // AcrossThenDown in integers: the ring holds 16-bit rows.
  void AcrossThenDownInIntegers(int first, int last, Scratch& s) const {
    const std::size_t values = Bytes(dst_.width);
    if (sameHeight_) {
      for (int y = first; y < last; ++y) {
        AcrossToLevels(src_.Row(y), Out(y, s), acrossFixed_, s.pairs);
        Put(y, s);
      }
      return;
    }
    const int slots = down_.widest;
    if (!sameWidth_) s.fixedRing.resize(values * static_cast<std::size_t>(slots));
    s.fixedRows.resize(static_cast<std::size_t>(slots + 1));
    s.rows.resize(static_cast<std::size_t>(slots + 1));
    int made = -1;  // the highest source row filtered so far
    for (int y = first; y < last; ++y) {
      const std::size_t i = static_cast<std::size_t>(y);
      const int count = down_.count[i];
      WindowRows(y, s.fixedRing, values, made, s.fixedRows, s.rows,
                 [&](const BYTE* in, std::int16_t* out) { AcrossToFixed(in, out, acrossFixed_, s.pairs); });
      // An odd count pairs its last row with itself, weighted 0.
      s.rows[static_cast<std::size_t>(count)] = s.rows[static_cast<std::size_t>(count - 1)];
      s.fixedRows[static_cast<std::size_t>(count)] = s.fixedRows[static_cast<std::size_t>(count - 1)];
      const std::int32_t* weight = downFixed_.weight.data() + downFixed_.offset[i];
      if (sameWidth_)
        DownLevelsToLevels(s.rows.data(), weight, downFixed_.pairs[i], Out(y, s), values);
      else
        DownFixedToLevels(s.fixedRows.data(), weight, downFixed_.pairs[i], Out(y, s), values);
      Put(y, s);
    }
  }

  // The rows destination row y is summed from, in `filtered`: rows of the
  // ring filtered across (each source row once, `made` being the highest
  // done), or, when the width is kept, the source's own rows in `plain`.
  template <typename T, typename Filter>
  void WindowRows(int y, std::vector<T>& ring, std::size_t rowValues, int& made, std::vector<const T*>& filtered,
                  std::vector<const BYTE*>& plain, const Filter& filter) const {
    const std::size_t i = static_cast<std::size_t>(y);
    const int slots = down_.widest;
    for (int k = 0; k < down_.count[i]; ++k) {
      const int row = down_.left[i] + k;
      if (sameWidth_) {
        plain[static_cast<std::size_t>(k)] = src_.Row(row);
        continue;
      }
      T* slot = ring.data() + rowValues * static_cast<std::size_t>(row % slots);
      if (row > made) {
        filter(src_.Row(row), slot);
        made = row;
      }
      filtered[static_cast<std::size_t>(k)] = slot;
    }
  }

  // Where destination row y is worked out: in the picture, or on its way
  // to the canvas.
  BYTE* Out(int y, Scratch& s) const {
    if (!place_) return dst_.Row(y);
    s.out.resize(Bytes(dst_.width));
    return s.out.data();
  }
  void Put(int y, const Scratch& s) const {
    if (place_) Lay(y, s.out.data());
  }
  // Destination row y's colours, at their place on the canvas.
  void Lay(int y, const BYTE* row) const {
    const PixelRows& c = place_->canvas;
    const int top = place_->y + (dst_.height - 1 - y);
    const int n = std::min(dst_.width, c.width - place_->x);
    if (top >= c.height || n <= 0) return;
    ColoursOf(row, c.Row(c.height - 1 - top) + 3 * static_cast<std::ptrdiff_t>(place_->x), static_cast<std::size_t>(n));
  }

  int Last(int b) const { return dst_.height - b * bandRows_; }
  int First(int b) const { return std::max(0, Last(b) - bandRows_); }
  std::size_t Bytes(int width) const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels_); }

  // Shrinking (or keeping) the width: each source row is filtered across
  // into the ring once, then each destination row down from the ring.
  void AcrossThenDown(int first, int last, Scratch& s) const {
    const std::size_t rowBytes = Bytes(dst_.width);
    if (sameHeight_) {
      for (int y = first; y < last; ++y) {
        AcrossRow(channels_, src_.Row(y), Out(y, s), across_, s.wide);
        Put(y, s);
      }
      return;
    }
    const int slots = down_.widest;
    if (!sameWidth_) s.ring.resize(rowBytes * static_cast<std::size_t>(slots));
    s.rows.resize(static_cast<std::size_t>(slots));
    int made = -1;  // the highest source row filtered so far
    for (int y = first; y < last; ++y) {
      const std::size_t i = static_cast<std::size_t>(y);
      const int count = down_.count[i];
      WindowRows(y, s.ring, rowBytes, made, s.rows, s.rows,
                 [&](const BYTE* in, BYTE* out) { AcrossRow(channels_, in, out, across_, s.wide); });
      DownRow(s.rows.data(), down_.weights.data() + down_.offset[i], count, Out(y, s), rowBytes);
      Put(y, s);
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
      AcrossRow(channels_, narrow, Out(y, s), across_, s.wide);
      Put(y, s);
    }
  }

  SourceRows src_;
  PixelRows dst_;
  const CanvasPlace* place_;
  int channels_;
  Axis across_, down_;
  bool acrossFirst_, sameWidth_, sameHeight_;
  int bandRows_;
  int bands_;
  bool integers_ = false;
  FixedAxis acrossFixed_, downFixed_;
};

int Workers() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

// The bands of one rescale shared out among threads, taken from the top in
// order; with a decode, the rows it delivers, and the room it has in the
// ring. A band is taken only once its rows are there, so a taken band never
// waits. Everything that changes is guarded by one lock; threads are woken
// one at a time, and only when there is work for them.
class BandWork final : public RowTarget {
 public:
  BandWork(const Rescale& rescale, const CancelFlag* cancel, int sourceHeight)
      : rescale_(rescale),
        cancel_(cancel),
        done_(static_cast<std::size_t>(rescale.Bands()), false),
        delivered_(sourceHeight) {}

  // For a decode into a ring of `rows` rows of `rowBytes` each at `memory`.
  void Decoding(BYTE* memory, std::size_t rowBytes, int rows) {
    ring_ = memory;
    rowBytes_ = rowBytes;
    ringRows_ = rows;
    delivered_ = 0;
    decoding_ = true;
  }

  // Works bands while there are any whose rows are there. A thread other
  // than the decoder's waits for rows only while the decode runs; otherwise
  // the decoder's thread takes what is left once it is done.
  void TakeBands() {
    Rescale::Scratch scratch;
    std::unique_lock lock(mutex_);
    for (;;) {
      if (Stopped() || next_ >= rescale_.Bands()) return;
      if (!NextIsReady()) {
        if (!decoding_) return;
        ++waiting_;
        rowsReady_.wait(lock);
        --waiting_;
        continue;
      }
      WorkNext(lock, scratch);
    }
  }

  // The decode is over: the rows it delivered are all there will be.
  void DecodeEnded(bool ok) {
    std::lock_guard lock(mutex_);
    decoding_ = false;
    if (!ok) failed_ = true;
    rowsReady_.notify_all();
  }

  bool Failed() const { return failed_ || Cancelled(); }

  // RowTarget: room for row t once the oldest band still to be worked no
  // longer reads the row that held that slot. While there is none, the
  // decoder works bands itself.
  std::uint8_t* RowAt(int t) override {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (Stopped()) return nullptr;
      if (frontier_ >= rescale_.Bands() || t < rescale_.TopFirst(frontier_) + ringRows_)
        return ring_ + rowBytes_ * static_cast<std::size_t>(t % ringRows_);
      if (NextIsReady()) {
        WorkNext(lock, decoderScratch_);
      } else {
        decoderWaits_ = true;
        roomFreed_.wait(lock);
        decoderWaits_ = false;
      }
    }
  }
  bool Delivered(int rows) override {
    std::lock_guard lock(mutex_);
    delivered_ = rows;
    if (waiting_ > 0 && NextIsReady()) rowsReady_.notify_one();
    return !Stopped();
  }
  bool Stopping() override { return Cancelled(); }

 private:
  bool Cancelled() const { return cancel_ && *cancel_; }
  bool Stopped() const { return failed_ || Cancelled(); }
  bool NextIsReady() const { return next_ < rescale_.Bands() && delivered_ >= rescale_.TopEnd(next_); }

  // Takes the next band and works it outside the lock; another thread is
  // woken first when the band after it is ready too.
  void WorkNext(std::unique_lock<std::mutex>& lock, Rescale::Scratch& scratch) {
    const int b = next_++;
    if (waiting_ > 0 && NextIsReady()) rowsReady_.notify_one();
    lock.unlock();
    rescale_.Band(b, scratch);
    lock.lock();
    done_[static_cast<std::size_t>(b)] = true;
    const int before = frontier_;
    while (frontier_ < rescale_.Bands() && done_[static_cast<std::size_t>(frontier_)]) ++frontier_;
    if (frontier_ != before && decoderWaits_) roomFreed_.notify_one();
    if (Cancelled()) rowsReady_.notify_all();
  }

  const Rescale& rescale_;
  const CancelFlag* cancel_;
  std::mutex mutex_;
  std::condition_variable rowsReady_;  // for threads waiting for rows
  std::condition_variable roomFreed_;  // for the decoder waiting for room
  std::vector<bool> done_;
  int next_ = 0;      // the next band to take
  int frontier_ = 0;  // the oldest band not done
  int delivered_;     // source rows there, from the top
  int waiting_ = 0;   // threads waiting for rows
  bool decoderWaits_ = false;
  bool decoding_ = false;
  bool failed_ = false;
  BYTE* ring_ = nullptr;
  std::size_t rowBytes_ = 0;
  int ringRows_ = 0;
  Rescale::Scratch decoderScratch_;
};

bool Usable(const PixelRows& rows) { return rows.bits && rows.width > 0 && rows.height > 0; }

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

bool RescaleRows(const PixelRows& src, const PixelRows& dst, int channels, const CancelFlag* cancel) {
  if (!Usable(src) || !Usable(dst) || (channels != 1 && channels != 3 && channels != 4)) return false;
  // Bands small enough to share out, large enough that their overlap
  // costs little.
  const Rescale rescale({src.bits, src.pitch, src.width, src.height, 0}, dst, channels,
                        std::clamp(dst.height / 48, 8, 64));
  BandWork work(rescale, cancel, src.height);
  ParallelFor(Workers(), 1, [&](std::int64_t, std::int64_t) { work.TakeBands(); });
  return !work.Failed();
}

namespace {

// Bands of a rescale while decoding: small, so that the rows they hold
// between them stay few.
int DecodingBandRows(int dstHeight) { return std::clamp(dstHeight / 96, 8, 32); }

// The rows of the ring a rescale while decoding keeps: room for the bands
// of every thread at once (the source rows a band reads, as its Rescale
// counts them from the top), and a batch of the decoder's beyond the
// widest of them.
int RingRows(int srcHeight, int dstHeight) {
  const int bandRows = DecodingBandRows(dstHeight);
  int widest = std::min(bandRows, dstHeight);
  if (dstHeight != srcHeight) {
    const Axis down = MakeAxis(dstHeight, srcHeight);
    widest = 0;
    for (int last = dstHeight; last > 0; last -= bandRows)
      widest =
          std::max(widest, down.Right(last - 1) - down.left[static_cast<std::size_t>(std::max(0, last - bandRows))]);
  }
  return std::min(srcHeight, widest * (Workers() + 1) + 32);
}

bool RescaleWhileDecoding(int srcWidth, int srcHeight, const PixelRows& dst, const CanvasPlace* place,
                          const std::function<bool(RowTarget&)>& decode, const CancelFlag* cancel,
                          const std::function<void()>& alongside) {
  const std::size_t rowBytes = 4 * static_cast<std::size_t>(srcWidth);
  Rescale rescale({nullptr, static_cast<std::ptrdiff_t>(rowBytes), srcWidth, srcHeight, 0}, dst, 4,
                  DecodingBandRows(dst.height), place);
  const int ringRows = RingRows(srcHeight, dst.height);
  PooledMemory memory(rowBytes * static_cast<std::size_t>(ringRows));
  if (!memory) return false;
  rescale.UseRing(memory.data(), ringRows);
  BandWork work(rescale, cancel, srcHeight);
  work.Decoding(memory.data(), rowBytes, ringRows);
  std::atomic<bool> alongsideTaken{!alongside};
  ParallelFor(Workers(), 1, [&](std::int64_t begin, std::int64_t) {
    if (begin == 0) {
      work.DecodeEnded(decode(work));
      // The slices are not all sure to run at once: what is left is worked
      // here.
    } else if (!alongsideTaken.exchange(true)) {
      alongside();
    }
    work.TakeBands();
  });
  if (!alongsideTaken.exchange(true)) alongside();
  return !work.Failed();
}

}  // namespace

std::uint64_t RescaleWhileDecodingBytes(int srcWidth, int srcHeight, int dstHeight) {
  if (srcWidth <= 0 || srcHeight <= 0 || dstHeight <= 0) return 0;
  return 4 * static_cast<std::uint64_t>(srcWidth) * static_cast<std::uint64_t>(RingRows(srcHeight, dstHeight));
}

bool RescaleWhileDecoding(int srcWidth, int srcHeight, const PixelRows& dst,
                          const std::function<bool(RowTarget&)>& decode, const CancelFlag* cancel) {
  if (srcWidth <= 0 || srcHeight <= 0 || !Usable(dst)) return false;
  return RescaleWhileDecoding(srcWidth, srcHeight, dst, nullptr, decode, cancel, {});
}

bool RescaleWhileDecoding(int srcWidth, int srcHeight, int width, int height, const CanvasPlace& place,
                          const std::function<bool(RowTarget&)>& decode, const CancelFlag* cancel,
                          const std::function<void()>& alongside) {
  if (srcWidth <= 0 || srcHeight <= 0 || width <= 0 || height <= 0 || !Usable(place.canvas) || place.x < 0 ||
      place.y < 0)
    return false;
  return RescaleWhileDecoding(srcWidth, srcHeight, {nullptr, 0, width, height}, &place, decode, cancel, alongside);
}

Dib TurnedQuarter(FIBITMAP* src, int angle) {
  if (!src || (angle != 90 && angle != 270) || FreeImage_GetImageType(src) != FIT_BITMAP ||
      FreeImage_GetBPP(src) != 32 || !FreeImage_HasPixels(src))
    return nullptr;
  const PixelRows from = RowsOf(src);
  Dib dib = PooledBitmap(from.height, from.width, 32);
  if (!dib) return nullptr;
  const PixelRows to = RowsOf(dib.get());
  // In rows from the top: counter-clockwise, to(x, y) = from(W - 1 - y, x);
  // clockwise, to(x, y) = from(y, H - 1 - x). Worked in tiles that stay in
  // the cache; FreeImage's rows count from the bottom.
  const int W = from.width, H = from.height;
  constexpr int kTile = 64;
  ParallelFor((to.height + kTile - 1) / kTile, 1, [&](std::int64_t first, std::int64_t last) {
    for (int ty = static_cast<int>(first) * kTile; ty < std::min<std::int64_t>(last * kTile, to.height); ty += kTile)
      for (int tx = 0; tx < to.width; tx += kTile)
        for (int y = ty; y < std::min(ty + kTile, to.height); ++y) {
          auto* out = reinterpret_cast<std::uint32_t*>(to.Row(to.height - 1 - y));
          for (int x = tx; x < std::min(tx + kTile, to.width); ++x) {
            const int sx = angle == 90 ? W - 1 - y : y;
            const int sy = angle == 90 ? x : H - 1 - x;
            std::memcpy(out + x, from.Row(H - 1 - sy) + 4 * static_cast<std::ptrdiff_t>(sx), 4);
          }
        }
  });
  return dib;
}

}  // namespace glim
