#include <gtest/gtest.h>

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
    float stepTime, duration;
    std::int32_t sleep;
    float tuned;
  };
  const Tune tunes[] = {
      {0.1f, 3, 30, 0.1f},         // on target: unchanged
      {0.1f, 5, 30, 0.13333334f},  // halfway towards 5/30
      {0.2f, 0, 0, 0.1f},          // a pause of 0 divides as 1: (0/1 + 0.2) / 2
      {0.1f, 0, 10, 0.065f},       // a coarse zero never drops below the floor
      {9.0f, 30, 1, 10.0f},        // nor climbs above the ceiling
  };
  for (const Tune& t : tunes)
    EXPECT_FLOAT_EQ(TunedStepTime(t.stepTime, t.duration, t.sleep), t.tuned) << t.stepTime << " " << t.duration;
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
