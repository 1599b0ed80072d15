#pragma once
// The arithmetic of a crossfade: its 65 alpha values, the pause before each
// step derived from the measured step time, the re-tuning of that step time,
// and the constant-alpha blend of one step over a rectangle of pixels.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace glim {

inline constexpr int kCrossfadeSteps = 65;

// The alpha of every step: the increment grows by one every ten steps
// (1, 2, ..., 10, 12, ..., 238, 245); never above 255.
std::array<int, kCrossfadeSteps> CrossfadeAlphas();

// The step time is the real duration of a crossfade per millisecond of pause
// per step, in seconds. 65 pauses of one millisecond alone take 0.065 s, so
// a smaller value can only come from a coarse measurement and would make the
// pauses outlast the wanted duration; very large values mean "no pause".
inline constexpr float kFallbackStepTime = 0.1f;
inline constexpr float kMinStepTime = 0.065f;
inline constexpr float kMaxStepTime = 10.0f;

// Keeps a step time in [kMinStepTime, kMaxStepTime]; 0, negative or not a
// number gives the fallback 0.1.
float SaneStepTime(float stepTime);

// The registry text read as a step time: the number at the start of the
// trimmed text, "." as the decimal point, made sane.
float ParseStepTime(const std::string& text);

// Milliseconds of pause before each step of a crossfade of `fadeTime`
// seconds: Int(fadeTime / stepTime), never negative.
std::int32_t StepSleep(float fadeTime, float stepTime);

// The step time after a crossfade that took `durationSeconds` whole seconds
// with `sleepMs` of pause per step: halfway from the old estimate to the
// measured one (a pause of 0 counts as 1), made sane.
float TunedStepTime(float stepTime, float durationSeconds, std::int32_t sleepMs);

// A block of 32-bit pixels (0xAARRGGBB or 0x00BBGGRR alike: the channels are
// blended byte by byte). `stride` counts pixels.
struct PixelBlock {
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
};
struct ConstPixelBlock {
  const std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
};

// One crossfade step: `src` is blended with constant `alpha` (0 to 255) over
// `dst` at (x, y), clipped to `dst`: d := (s × alpha + d × (255 − alpha)) /
// 255, rounded, per byte.
void BlendConstantAlpha(PixelBlock dst, int x, int y, ConstPixelBlock src, int alpha);

}  // namespace glim
