/*
 * Checks the shadow code against a plain reference and against the paste path. NaiveBlur reads an
 * 8-bit mask into a grid counted from the bottom row. It averages each point's window of
 * value³/255² and sets to zero the points whose neighbour d right and d down is nearly opaque. In
 * no-mask mode it gives each point 0.9 of its mean; otherwise it gives each 2×2 block the
 * percent-scaled mean of its corner. The tests compare BlurShadowMask, MakeShadowMask,
 * PaintOpaqueShadowAround and MakeShadowDIB with it, or with pasting the mask under the picture.
 * QuitGuard resets the global Quitting flag around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "TestImages.h"
#include "composition/BitmapHelpers.h"
#include "startup/ProcessState.h"

namespace glim {
namespace {

using test::MakeDib;

// The blur as first written: every point sums its whole window, reading the
// grid in the pixel accessors' coordinates (row 0 at the bottom).
std::vector<std::uint8_t> NaiveBlur(FIBITMAP* mask, int r, int s, int percent, bool noMask) {
  const int W = static_cast<int>(FreeImage_GetWidth(mask)), H = static_cast<int>(FreeImage_GetHeight(mask));
  // M starts at zero, and that matters: when a block's corner is hidden, only the corner is
  // written, and the other three points of that block keep this zero.
  std::vector<std::uint8_t> G(static_cast<std::size_t>(W * H)), M(static_cast<std::size_t>(W * H), 0);
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) {
      BYTE v = 0;
      // The accessor's y counts from the bottom row, so G is bottom-up, in the same order that
      // Pixels reads.
      FreeImage_GetPixelIndex(mask, x, y, &v);
      G[y * W + x] = v;
    }
  const float factor = static_cast<float>(percent) / 100.0f;
  // Bottom-up, y - s is s rows lower on screen. A value of 254 or more counts as opaque. Points
  // within s of the right edge or the bottom are never hidden: for s = 8, (0, 8) looks at (8, 0).
  auto hidden = [&](int x, int y) { return x + s < W && y - s >= 0 && G[(y - s) * W + (x + s)] >= 254; };
  // The window is clipped at the edges, and n counts only the points inside it. Each value is
  // cubed over 255², so 255 stays 255 and 128 gives 2097152 / 65025 = 32.25, which rounds to 32.
  // The sum / n then truncates.
  auto mean = [&](int x, int y) {
    long long sum = 0, n = 0;
    for (int i = std::max(x - r, 0); i <= std::min(x + r, W - 1); ++i)
      for (int j = std::max(y - r, 0); j <= std::min(y + r, H - 1); ++j) {
        const double g = G[j * W + i];
        sum += std::llround(g * g * g / 65025.0);
        ++n;
      }
    return std::min<long long>(sum / n, 255);
  };
  // No-mask mode uses a fixed 0.9 whatever the percent, floored: a full mean of 255 gives 229.5,
  // which becomes 229.
  if (noMask) {
    for (int x = 0; x < W; ++x)
      for (int y = 0; y < H; ++y)
        M[y * W + x] = hidden(x, y) ? 0 : static_cast<std::uint8_t>(std::floor(mean(x, y) * 0.9));
  } else {
    // Only even corners are computed, and each value is copied over its 2×2 block, clipped where
    // the block runs past the right edge or the top.
    for (int x = 0; x < W; x += 2)
      for (int y = 0; y < H; y += 2) {
        if (hidden(x, y)) {
          M[y * W + x] = 0;
          continue;
        }
        const auto v = static_cast<std::uint8_t>(std::floor(factor * mean(x, y)));
        for (int dx = 0; dx < 2; ++dx)
          for (int dy = 0; dy < 2; ++dy)
            if (x + dx < W && y + dy < H) M[(y + dy) * W + x + dx] = v;
      }
  }
  return M;
}

// Uses the same y * W + x bottom-up order as NaiveBlur, so the two vectors compare element for
// element.
std::vector<std::uint8_t> Pixels(FIBITMAP* mask) {
  const int W = static_cast<int>(FreeImage_GetWidth(mask)), H = static_cast<int>(FreeImage_GetHeight(mask));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(W * H));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) FreeImage_GetPixelIndex(mask, x, y, &out[y * W + x]);
  return out;
}

TEST(BlurShadowMask, GivesTheValuesOfTheStraightforwardBlur) {
  test::QuitGuard guard;
  // A fixed seed makes a failing case repeat.
  std::mt19937 rng(7);
  // Tall masks are blurred in bands of rows on several threads.
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {13, 9}, {24, 17}, {5, 31}, {40, 1}, {37, 300}, {9, 259}};
  for (const auto& [w, h] : sizes) {
    for (const int d : {1, 3, 8}) {
      for (const bool noMask : {false, true}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " d=" << d << " noMask=" << noMask);
        Dib mask = MakeDib(w, h, 8);
        // Mostly opaque or clear, like an alpha channel, with soft values too.
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            // One quarter each are 0, 255, 254 (opaque to the hidden test but not full) and any
            // value.
            const int pick = static_cast<int>(rng() % 4);
            test::SetIndex(mask.get(), x, y, pick == 0 ? 0 : pick == 1 ? 255 : pick == 2 ? 254 : rng() % 256);
          }
        const auto want = NaiveBlur(mask.get(), d, d, 100, noMask);
        // The mask is blurred in place, and d serves as both the radius and the offset, as in the
        // reference with percent 100.
        BlurShadowMask(mask, static_cast<std::int16_t>(d), d, 100, noMask, nullptr);
        EXPECT_EQ(Pixels(mask.get()), want);
      }
    }
  }
  // The mask of an opaque picture with a ragged edge: most of its rows hide
  // all but a few points, which are summed another way.
  for (const bool noMask : {false, true}) {
    SCOPED_TRACE(noMask);
    // A clear border 7 points wide surrounds an opaque inside, where about one point in fifty is
    // soft.
    Dib mask = MakeDib(600, 41, 8);
    for (int y = 0; y < 41; ++y)
      for (int x = 0; x < 600; ++x) {
        const bool inside = x >= 7 && x < 590 && y >= 7 && y < 36;
        test::SetIndex(mask.get(), x, y, inside ? (rng() % 50 == 0 ? rng() % 256 : 255) : 0);
      }
    const auto want = NaiveBlur(mask.get(), 8, 8, 100, noMask);
    BlurShadowMask(mask, 8, 8, 100, noMask, nullptr);
    EXPECT_EQ(Pixels(mask.get()), want);
  }
}

TEST(MakeShadowMask, OfAPictureIsTheBlurOfItsAlpha) {
  test::QuitGuard guard;
  // Opaque pictures take a shorter way to the same values; one translucent
  // pixel takes the long way.
  const std::pair<int, int> sizes[] = {{1, 1}, {3, 2}, {40, 30}, {100, 7}, {9, 60}};
  for (const auto& [w, h] : sizes) {
    for (const int d : {1, 3, 8}) {
      for (const bool translucent : {false, true}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " d=" << d << " translucent=" << translucent);
        Dib image = MakeDib(w, h, 32);
        // The reference alpha is the picture grown by d on each side, with each alpha placed d - 1
        // right and down.
        Dib alpha = MakeDib(w + 2 * d, h + 2 * d, 8);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            const std::uint8_t a = translucent && x == w / 2 && y == h / 2 ? 200 : 255;
            test::SetPixel(image.get(), x, y, {10, 20, 30, a});
            test::SetIndex(alpha.get(), x + d - 1, y + d - 1, a);
          }
        std::int32_t distance = d;
        std::string failure;
        Dib shadow = MakeShadowMask(image, distance, true, failure, nullptr);
        ASSERT_TRUE(shadow);
        // The shadow of a picture is compared with the no-mask reference, so its densest value is
        // 0.9 of the mean.
        EXPECT_EQ(Pixels(shadow.get()), NaiveBlur(alpha.get(), d, d, 100, true));
      }
    }
  }
}

// The cases cover corners, 1×1 pictures, places cut off at the right and bottom, and distances
// beyond 100.
TEST(PaintOpaqueShadowAround, IsTheShadowPasteOutsideThePicture) {
  // An opaque picture's shadow painted around it against the mask pasted
  // before the picture: the same canvas, cut off at its edges alike.
  test::QuitGuard guard;
  std::mt19937 rng(11);
  struct Case {
    int w, h, x, y, d;
  } cases[] = {{40, 30, 10, 20, 8}, {1, 1, 0, 0, 1},    {100, 7, 3, 0, 3}, {9, 60, 55, 2, 100},
               {40, 30, 50, 60, 8}, {60, 50, 0, 10, 1}, {3, 2, 77, 47, 4}, {80, 70, 0, 0, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y << " d=" << c.d);
    Dib image = MakeDib(c.w, c.h, 32);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        test::SetPixel(image.get(), x, y,
                       {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                        static_cast<std::uint8_t>(rng()), 255});
    Dib background = MakeDib(80, 70, 24);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 80; ++x)
        test::SetPixel(
            background.get(), x, y,
            {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())});
    // The two canvases start as separate copies of the same background.
    Dib expected(FreeImage_Clone(background.get())), painted(FreeImage_Clone(background.get()));
    std::int32_t distance = c.d;
    std::string failure;
    Dib mask = MakeShadowMask(image, distance, true, failure, nullptr);
    ASSERT_TRUE(mask);
    // Reference order: the shadow mask first, then the picture over it.
    ASSERT_TRUE(ShadowPasteDIB(mask, expected, c.x, c.y, failure));
    ASSERT_TRUE(AlphaPasteDIB(image, expected, c.x, c.y, failure));

    // Order under test: the picture first, then the shadow painted only around it.
    ASSERT_TRUE(AlphaPasteDIB(image, painted, c.x, c.y, failure));
    PaintOpaqueShadowAround(painted.get(), c.x, c.y, c.w, c.h, c.d);
    // Comparing BMP encodings compares every canvas byte at once.
    EXPECT_EQ(test::Encode(painted.get(), FIF_BMP), test::Encode(expected.get(), FIF_BMP));

    // What was pasted can be taken back off, where it lies wholly on the
    // canvas.
    Dib off = OpaqueImageOnCanvas(painted.get(), c.x, c.y, c.w, c.h);
    // A place can be taken back only when the picture ends within the 80×70 canvas; every case
    // starts at non-negative x and y.
    if (c.x + c.w <= 80 && c.y + c.h <= 70) {
      ASSERT_TRUE(off);
      EXPECT_EQ(test::Encode(off.get(), FIF_BMP), test::Encode(image.get(), FIF_BMP));
    } else {
      EXPECT_FALSE(off);
    }
  }
}

TEST(MakeShadowDIB, ShadowOfAnOpaqueRectangle) {
  test::QuitGuard guard;
  Dib image = MakeDib(100, 50, 32);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) test::SetPixel(image.get(), x, y, {10, 20, 30, 255});
  std::int32_t distance = 8;
  std::string failure;
  test::StatusRecorder status;
  Dib shadow = MakeShadowDIB(image, distance, true, failure, &status);
  ASSERT_TRUE(shadow);
  // The result is 100 + 2 × 8 wide and 50 + 2 × 8 high.
  EXPECT_EQ(FreeImage_GetWidth(shadow.get()), 116u);
  EXPECT_EQ(FreeImage_GetHeight(shadow.get()), 66u);
  EXPECT_EQ(FreeImage_GetBPP(shadow.get()), 32u);
  // The image lies at (7, 7) to (106, 56), counted from the top. Under its
  // interior, where the point 8 right and 8 down is opaque, nothing shows.
  int densest = 0;
  for (int y = 0; y < 66; ++y)
    for (int x = 0; x < 116; ++x) {
      const test::Rgba p = test::GetPixel(shadow.get(), x, y);
      // Shadow pixels are black, and only their alpha varies.
      ASSERT_EQ(p.r + p.g + p.b, 0);
      densest = std::max<int>(densest, p.a);
      // For example, (0, 0) looks at (8, 8), which is inside the picture, so its alpha must be 0.
      const bool covered = x + 8 >= 7 && x + 8 <= 106 && y + 8 >= 7 && y + 8 <= 56;
      if (covered) {
        ASSERT_EQ(p.a, 0) << x << "," << y;
      }
    }
  EXPECT_GT(densest, 100);
  // 229 is floor(255 × 0.9), the most the no-mask blur gives.
  EXPECT_LE(densest, 229);
  // A radius-8 window around (115, 65) starts at column 107, past the picture's last column, 106.
  EXPECT_EQ(test::GetPixel(shadow.get(), 115, 65).a, 0);  // beyond the reach of the blur
  EXPECT_EQ(status.lines.back(), "Creating Shadow ... 100 %");
}

TEST(MakeShadowDIB, DistanceIsHeldBetween1And100) {
  test::QuitGuard guard;
  Dib image = MakeDib(10, 6, 32);
  std::string failure;
  // 0 and -5 rise to 1, and 150 and 2³⁰ fall to 100; the size then grows by twice the distance
  // used.
  for (const auto& [given, used] : {std::pair{0, 1}, {-5, 1}, {100, 100}, {150, 100}, {1 << 30, 100}}) {
    std::int32_t distance = given;
    Dib shadow = MakeShadowDIB(image, distance, false, failure, nullptr);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(distance, used);
    EXPECT_EQ(FreeImage_GetWidth(shadow.get()), static_cast<unsigned>(10 + 2 * used));
    EXPECT_EQ(FreeImage_GetHeight(shadow.get()), static_cast<unsigned>(6 + 2 * used));
  }
}

TEST(MakeShadowDIB, FailsWithoutAnAlphaChannelAndWhenQuitting) {
  test::QuitGuard guard;
  Dib rgb = MakeDib(10, 6, 24);
  std::int32_t distance = 4;
  std::string failure;
  // A 24-bit picture has no alpha channel to carry over, so the call fails with that message.
  EXPECT_FALSE(MakeShadowDIB(rgb, distance, true, failure, nullptr));
  EXPECT_EQ(failure, "MakeShadowDIB Error: pasting old alpha channel onto new");

  // Quitting is set by events that run while the blur works.
  Dib image = MakeDib(400, 300, 32);
  test::StatusRecorder status;
  // The handler runs during the blur and sets Quitting. The call then fails with no message and
  // never reports 100 %. QuitGuard's destructor clears both afterwards.
  SetDoEventsHandler([] { Quitting = true; });
  failure.clear();
  EXPECT_FALSE(MakeShadowDIB(image, distance, false, failure, &status));
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(std::find(status.lines.begin(), status.lines.end(), "Creating Shadow ... 100 %") == status.lines.end());
}

}  // namespace
}  // namespace glim
