#include "show/Crossfade.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "composition/PixelWork.h"
#include "services/Conventions.h"

namespace glim {

std::array<int, kCrossfadeSteps> CrossfadeAlphas() {
  std::array<int, kCrossfadeSteps> alphas{};
  int alpha = 0;
  for (int i = 0; i < kCrossfadeSteps; ++i) {
    alpha += static_cast<int>(std::floor(i * 0.1 + 1));
    if (alpha > 255) alpha = 255;
    alphas[static_cast<std::size_t>(i)] = alpha;
  }
  return alphas;
}

float SaneStepTime(float stepTime) {
  if (!std::isfinite(stepTime) || stepTime <= 0) return kFallbackStepTime;
  return std::clamp(stepTime, kMinStepTime, kMaxStepTime);
}

float ParseStepTime(const std::string& text) { return SaneStepTime(static_cast<float>(Val(Trim(text)))); }

std::int32_t StepSleep(float fadeTime, float stepTime) {
  if (stepTime == 0) stepTime = kFallbackStepTime;
  // Single precision, as the step time is kept: 4 / 0.1 gives 40, not 39.
  const float quotient = fadeTime / stepTime;
  const double ms = std::floor(static_cast<double>(quotient));
  if (!std::isfinite(ms) || ms <= 0) return 0;
  return static_cast<std::int32_t>(std::min(ms, 600000.0));
}

float TunedStepTime(float stepTime, float durationSeconds, float pauseMs) {
  if (!(pauseMs >= 1)) pauseMs = 1;
  return SaneStepTime((durationSeconds / pauseMs + stepTime) / 2.0f);
}

CrossfadePacer::CrossfadePacer(float fadeTime, std::int64_t startMs)
    : startMs_(startMs), fadeMs_(std::max(0.0, static_cast<double>(fadeTime) * 1000.0)) {}

std::int32_t CrossfadePacer::PauseBefore(int step, std::int64_t nowMs) {
  if (lastPauseEnd_ >= 0) {
    costMs_ += static_cast<double>(std::max<std::int64_t>(nowMs - lastPauseEnd_, 0));
    ++measured_;
  }
  const double cost = measured_ ? costMs_ / measured_ : 0.0;
  const double due = static_cast<double>(startMs_) + fadeMs_ * step / (kCrossfadeSteps - 1);
  const double left = std::floor(due - static_cast<double>(nowMs) - cost + 0.5);
  const auto pause = static_cast<std::int32_t>(std::clamp(left, 0.0, fadeMs_));
  lastPauseEnd_ = nowMs + pause;
  pausedMs_ += pause;
  ++pauses_;
  return pause;
}

float CrossfadePacer::MeanPauseMs() const {
  return pauses_ ? static_cast<float>(static_cast<double>(pausedMs_) / pauses_) : 0.0f;
}

namespace {

// Two channels at once (bytes 0 and 2, or 1 and 3, spread to 16-bit lanes):
// (s × a + d × (255 − a)) / 255 rounded, exact for every input. P is one
// pixel or a vector of them: the arithmetic is the same lane by lane (taken
// by reference, so a vector never crosses a call in registers).
template <typename P>
inline void BlendInto(P& dp, const P& sp, std::uint32_t a) {
  P lo = (sp & 0x00FF00FFu) * a + (dp & 0x00FF00FFu) * (255 - a) + 0x00800080u;
  P hi = ((sp >> 8) & 0x00FF00FFu) * a + ((dp >> 8) & 0x00FF00FFu) * (255 - a) + 0x00800080u;
  lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  hi = ((hi + ((hi >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  dp = lo | (hi << 8);
}

// Eight pixels at once in vector registers (AVX2 where the processor has it,
// two SSE halves elsewhere), the rest one by one.
typedef std::uint32_t Pixels8 __attribute__((vector_size(32)));

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
[[gnu::target_clones("avx2", "default")]]
#endif
void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t a) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    Pixels8 sp, dp;
    std::memcpy(&sp, s + i, sizeof sp);
    std::memcpy(&dp, d + i, sizeof dp);
    BlendInto(dp, sp, a);
    std::memcpy(d + i, &dp, sizeof dp);
  }
  for (; i < n; ++i) BlendInto(d[i], s[i], a);
}

// Rows of at least this many pixels in all make a slice of their own, so
// that a 4K step is shared out among a few cores while the user-interface
// thread waits for them.
constexpr std::int64_t kPixelsPerSlice = 1 << 20;

}  // namespace

void BlendConstantAlpha(PixelBlock dst, int x, int y, ConstPixelBlock src, int alpha) {
  if (!dst.bits || !src.bits) return;
  alpha = std::clamp(alpha, 0, 255);
  // Clip the source rectangle placed at (x, y) to the destination.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + src.width, dst.width), y1 = std::min(y + src.height, dst.height);
  if (x0 >= x1 || y0 >= y1) return;
  const int n = x1 - x0;
  auto blendRows = [&](int from, int to) {
    for (int row = from; row < to; ++row) {
      std::uint32_t* d = dst.bits + row * dst.stride + x0;
      const std::uint32_t* s = src.bits + (row - y) * src.stride + (x0 - x);
      BlendRow(d, s, n, static_cast<std::uint32_t>(alpha));
    }
  };
  const std::int64_t rowsPerSlice = std::max<std::int64_t>(kPixelsPerSlice / n, 1);
  ParallelFor(y1 - y0, rowsPerSlice, [&](std::int64_t from, std::int64_t to) {
    blendRows(y0 + static_cast<int>(from), y0 + static_cast<int>(to));
  });
}

}  // namespace glim
