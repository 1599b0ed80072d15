#include "show/Crossfade.h"

#include <algorithm>
#include <cmath>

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

float TunedStepTime(float stepTime, float durationSeconds, std::int32_t sleepMs) {
  if (sleepMs <= 0) sleepMs = 1;
  return SaneStepTime((durationSeconds / static_cast<float>(sleepMs) + stepTime) / 2.0f);
}

namespace {

// Two channels at once (bytes 0 and 2, or 1 and 3, spread to 16-bit lanes):
// (s × a + d × (255 − a)) / 255 rounded, exact for every input.
inline std::uint32_t BlendLanes(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  std::uint32_t t = s * a + d * (255 - a) + 0x00800080u;
  t = (t + ((t >> 8) & 0x00FF00FFu)) >> 8;
  return t & 0x00FF00FFu;
}

void BlendRow(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t a) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t sp = s[i], dp = d[i];
    const std::uint32_t lo = BlendLanes(sp & 0x00FF00FFu, dp & 0x00FF00FFu, a);
    const std::uint32_t hi = BlendLanes((sp >> 8) & 0x00FF00FFu, (dp >> 8) & 0x00FF00FFu, a);
    d[i] = lo | (hi << 8);
  }
}

}  // namespace

void BlendConstantAlpha(PixelBlock dst, int x, int y, ConstPixelBlock src, int alpha) {
  if (!dst.bits || !src.bits) return;
  alpha = std::clamp(alpha, 0, 255);
  // Clip the source rectangle placed at (x, y) to the destination.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + src.width, dst.width), y1 = std::min(y + src.height, dst.height);
  if (x0 >= x1 || y0 >= y1) return;
  const int n = x1 - x0;
  for (int row = y0; row < y1; ++row) {
    std::uint32_t* d = dst.bits + row * dst.stride + x0;
    const std::uint32_t* s = src.bits + (row - y) * src.stride + (x0 - x);
    BlendRow(d, s, n, static_cast<std::uint32_t>(alpha));
  }
}

}  // namespace glim
