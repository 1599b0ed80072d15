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

// The step time after a crossfade that took `durationSeconds` with `pauseMs`
// of pause per step on average: halfway from the old estimate to the
// measured one (a pause below 1 ms counts as 1), made sane.
float TunedStepTime(float stepTime, float durationSeconds, float pauseMs);

// Paces the steps of one crossfade on the monotonic clock so that step i
// lands at i / 64 of the wanted duration from the start: the first at once,
// the last when the time is up, as the user sees the screen change. The
// pause before each step is what is left until the step is due, less what a
// step has cost so far (drawing and the events it lets run).
class CrossfadePacer {
 public:
  CrossfadePacer(float fadeTime, std::int64_t startMs);
  // The pause before `step`, at `nowMs`; never negative.
  std::int32_t PauseBefore(int step, std::int64_t nowMs);
  // The mean of the pauses handed out so far, in milliseconds.
  float MeanPauseMs() const;

 private:
  std::int64_t startMs_;
  double fadeMs_;
  double costMs_ = 0;  // what the measured steps cost in all
  int measured_ = 0;
  std::int64_t lastPauseEnd_ = -1;
  std::int64_t pausedMs_ = 0;
  int pauses_ = 0;
};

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
