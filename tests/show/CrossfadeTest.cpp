#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "show/Crossfade.h"

namespace glim {
namespace {

TEST(CrossfadeMath, SixtyFiveAlphasEndingAt245) {
  const auto a = CrossfadeAlphas();
  std::vector<int> expected;
  int alpha = 0;
  for (int inc = 1; inc <= 7; ++inc)
    for (int k = 0; k < 10 && expected.size() < 65; ++k) expected.push_back(alpha += inc);
  ASSERT_EQ(expected.size(), 65u);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), expected);
  EXPECT_EQ(a[9], 10);
  EXPECT_EQ(a[10], 12);
  EXPECT_EQ(a[19], 30);
  EXPECT_EQ(a[20], 33);
  EXPECT_EQ(a[64], 245);
}

TEST(CrossfadeMath, SleepAndTuning) {
  struct Case {
    float fadeTime, stepTime;
    std::int32_t sleep;
  };
  const Case sleeps[] = {
      {1.0f, 0.1f, 10},  // the opening fade on a first run
      {4.0f, 0.1f, 40},  //
      {3.0f, 0.2f, 15},  //
      {1.0f, 2.0f, 0},   // below one millisecond: no pause
      {3.0f, 0.0f, 30},  // a step time of 0 counts as the fallback
      {1.0f, -1.0f, 0},  // never negative
  };
  for (const Case& c : sleeps) EXPECT_EQ(StepSleep(c.fadeTime, c.stepTime), c.sleep) << c.fadeTime << "/" << c.stepTime;

  struct Tune {
    float stepTime, duration, pause, tuned;
  };
  const Tune tunes[] = {
      {0.1f, 3, 30, 0.1f},         // on target: unchanged
      {0.1f, 5, 30, 0.13333334f},  // halfway towards 5/30
      {0.1f, 3.2f, 32, 0.1f},      // fractions of a second count
      {0.2f, 0, 0, 0.1f},          // a pause of 0 divides as 1: (0/1 + 0.2) / 2
      {0.2f, 0.5f, 0.25f, 0.35f},  // and so does a pause below 1 ms
      {0.1f, 0, 10, 0.065f},       // a zero never drops below the floor
      {9.0f, 30, 1, 10.0f},        // nor climbs above the ceiling
  };
  for (const Tune& t : tunes)
    EXPECT_FLOAT_EQ(TunedStepTime(t.stepTime, t.duration, t.pause), t.tuned) << t.stepTime << " " << t.duration;
}

// One crossfade on a simulated clock: each step costs `cost(step)` ms after
// its pause. Returns the times at which the steps were shown.
std::vector<std::int64_t> PacedSteps(CrossfadePacer& pacer, std::int64_t start,
                                     const std::function<std::int64_t(int)>& cost) {
  std::vector<std::int64_t> shown;
  std::int64_t now = start;
  for (int step = 0; step < kCrossfadeSteps; ++step) {
    now += pacer.PauseBefore(step, now);
    now += cost(step);
    shown.push_back(now);
  }
  return shown;
}

TEST(CrossfadePacing, EveryFadeLastsItsTimeWhateverTheStepsCost) {
  struct Case {
    const char* what;
    float fadeTime;
    std::function<std::int64_t(int)> cost;
  };
  std::mt19937 gen(5);
  std::vector<std::int64_t> noise(kCrossfadeSteps);
  for (auto& n : noise) n = 2 + static_cast<std::int64_t>(gen() % 12);
  const Case cases[] = {
      {"drawing costs nothing", 1.0f, [](int) { return 0; }},
      {"4 s at 7 ms a step", 4.0f, [](int) { return 7; }},
      {"3 s at 12 ms a step", 3.0f, [](int) { return 12; }},
      {"1 s with noisy steps", 1.0f, [&](int i) { return noise[static_cast<std::size_t>(i)]; }},
      {"3 s and one step held up by a key", 3.0f, [](int i) { return i == 20 ? 400 : 5; }},
  };
  for (const Case& c : cases) {
    const std::int64_t start = 5000;
    CrossfadePacer pacer(c.fadeTime, start);
    const auto shown = PacedSteps(pacer, start, c.cost);
    const double lasted = static_cast<double>(shown.back() - start);
    EXPECT_NEAR(lasted, c.fadeTime * 1000, c.fadeTime * 1000 * 0.01) << c.what;
    // Once a step has been measured, no step comes early by more than a
    // step's cost, nor do steps bunch up after a late one.
    for (int i = 1; i < kCrossfadeSteps; ++i) {
      const double due = start + c.fadeTime * 1000.0 * i / (kCrossfadeSteps - 1);
      EXPECT_GE(static_cast<double>(shown[static_cast<std::size_t>(i)]), due - 15) << c.what << " step " << i;
    }
  }
}

TEST(CrossfadePacing, StepsThatCannotKeepUpGetNoPauseAndTheTuningSeesIt) {
  CrossfadePacer pacer(1.0f, 0);
  const auto shown = PacedSteps(pacer, 0, [](int) { return 40; });
  EXPECT_EQ(shown.back(), 65 * 40);
  EXPECT_EQ(pacer.MeanPauseMs(), 0.0f);
  EXPECT_FLOAT_EQ(TunedStepTime(0.1f, 2.6f, pacer.MeanPauseMs()), (2.6f + 0.1f) / 2);

  // Tuned from crossfades whose steps cost 7 ms, the step time gives the
  // pause the pacing settled on.
  float stepTime = 0.1f;
  for (int fade = 0; fade < 4; ++fade) {
    CrossfadePacer p(4.0f, 0);
    const auto steps = PacedSteps(p, 0, [](int) { return 7; });
    stepTime = TunedStepTime(stepTime, static_cast<float>(steps.back()) / 1000, p.MeanPauseMs());
  }
  EXPECT_NEAR(StepSleep(4.0f, stepTime), 4000.0 / 65 - 7, 2);
}

TEST(CrossfadeMath, StoredStepTimeIsReadSanely) {
  EXPECT_FLOAT_EQ(ParseStepTime("0.1"), 0.1f);
  EXPECT_FLOAT_EQ(ParseStepTime("  0.25 "), 0.25f);
  EXPECT_FLOAT_EQ(ParseStepTime("0,25"), 0.1f);  // a decimal comma reads as 0: the fallback
  EXPECT_FLOAT_EQ(ParseStepTime(""), 0.1f);
  EXPECT_FLOAT_EQ(ParseStepTime("-3"), 0.1f);
  EXPECT_FLOAT_EQ(ParseStepTime("nan"), 0.1f);
  EXPECT_FLOAT_EQ(ParseStepTime("0.0001"), kMinStepTime);  // pauses would last minutes
  EXPECT_FLOAT_EQ(ParseStepTime("1e30"), kMaxStepTime);
}

TEST(CrossfadeMath, BlendIsExactPerByteAndClipped) {
  std::mt19937 gen(3);
  const int w = 37, h = 11;
  std::vector<std::uint32_t> dst(w * h), src(20 * 6), before;
  for (auto& p : dst) p = gen();
  for (auto& p : src) p = gen();
  before = dst;
  const int alpha = 117;
  // Placed partly outside the destination: only the overlap changes.
  BlendConstantAlpha({dst.data(), w, h, w}, 25, -2, {src.data(), 20, 6, 20}, alpha);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t d0 = before[y * w + x], d1 = dst[y * w + x];
      const int sx = x - 25, sy = y + 2;
      if (sx < 0 || sx >= 20 || sy < 0 || sy >= 6) {
        ASSERT_EQ(d1, d0) << x << "," << y;
        continue;
      }
      const std::uint32_t s = src[sy * 20 + sx];
      for (int b = 0; b < 32; b += 8) {
        const int sv = (s >> b) & 255, dv = (d0 >> b) & 255;
        const int expected = static_cast<int>((sv * alpha + dv * (255 - alpha)) / 255.0 + 0.5);
        ASSERT_EQ(static_cast<int>((d1 >> b) & 255), expected) << x << "," << y << " byte " << b / 8;
      }
    }
  }
}

TEST(CrossfadeMath, LargeBlendsSharedAmongThreadsCoverEveryRow) {
  const int w = 2500, h = 1000;  // enough pixels to be shared out
  std::vector<std::uint32_t> dst(static_cast<std::size_t>(w) * h, 0xFF000000u), src(dst.size(), 0xFFFFFFFFu);
  src[static_cast<std::size_t>(h - 1) * w + 3] = 0xFF0000FFu;
  BlendConstantAlpha({dst.data(), w, h, w}, 0, 0, {src.data(), w, h, w}, 51);
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < dst.size(); ++i)
    wrong += dst[i] != (i == static_cast<std::size_t>(h - 1) * w + 3 ? 0xFF000033u : 0xFF333333u);
  EXPECT_EQ(wrong, 0u);
}

TEST(CrossfadeMath, SixtyFiveStepsEndNearlyAtTheNewFrame) {
  std::uint32_t d = 0xFF000000u;
  const std::uint32_t s = 0xFFFFFFFFu;
  for (int a : CrossfadeAlphas()) BlendConstantAlpha({&d, 1, 1, 1}, 0, 0, {&s, 1, 1, 1}, a);
  EXPECT_EQ(d, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace glim
