#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "TestImages.h"
#include "composition/Resample.h"

namespace glim {
namespace {

Dib Noise(int w, int h, int bpp, unsigned seed = 3) {
  Dib dib = test::MakeDib(w, h, bpp);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib.get(), y);
    // Noise over a gradient: every level turns up, and sharp edges too.
    for (unsigned i = 0; i < FreeImage_GetLine(dib.get()); ++i)
      line[i] = static_cast<BYTE>(rng() % 4 == 0 ? rng() % 256 : (i / 7 + y) % 256);
  }
  return dib;
}

// The largest difference of any byte of the pixels.
int LargestDifference(FIBITMAP* a, FIBITMAP* b) {
  int largest = 0;
  const unsigned bytes = FreeImage_GetWidth(a) * FreeImage_GetBPP(a) / 8;
  for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y) {
    const BYTE* p = FreeImage_GetScanLine(a, static_cast<int>(y));
    const BYTE* q = FreeImage_GetScanLine(b, static_cast<int>(y));
    for (unsigned i = 0; i < bytes; ++i) largest = std::max(largest, std::abs(p[i] - q[i]));
  }
  return largest;
}

TEST(RescaleRows, IsFreeImagesBicubicRescaleToTheLastBit) {
  struct Case {
    int srcW, srcH, w, h, bpp;
  } cases[] = {
      {1500, 1000, 1200, 800, 32},
      {2560, 1440, 1920, 1080, 32},  // shrinking
      {1200, 1001, 1000, 834, 24},
      {640, 480, 613, 400, 8},  // other depths
      {300, 200, 640, 450, 32},
      {300, 200, 250, 350, 24},  // widening, and both at once
      {640, 480, 640, 300, 32},
      {640, 480, 500, 480, 32},  // one side kept
      {5, 3, 1, 1, 32},
      {1, 1, 7, 9, 8},  // tiny
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.srcW << "x" << c.srcH << " -> " << c.w << "x" << c.h << " at " << c.bpp);
    Dib src = Noise(c.srcW, c.srcH, c.bpp);
    Dib theirs(FreeImage_Rescale(src.get(), c.w, c.h, FILTER_BICUBIC));
    Dib ours = test::MakeDib(c.w, c.h, c.bpp);
    ASSERT_TRUE(RescaleRows(RowsOf(src.get()), RowsOf(ours.get()), c.bpp / 8));
    EXPECT_EQ(LargestDifference(ours.get(), theirs.get()), 0);
  }
}

TEST(RescaleRows, UsesRowsAsTheyAreDecoded) {
  Dib whole = Noise(900, 700, 32, 7);
  Dib expected = test::MakeDib(500, 380, 32);
  ASSERT_TRUE(RescaleRows(RowsOf(whole.get()), RowsOf(expected.get()), 4));

  // The same picture delivered a few rows at a time from the top, as a
  // decoder does: the result is the same.
  Dib arriving = test::MakeDib(900, 700, 32);
  Dib got = test::MakeDib(500, 380, 32);
  const unsigned pitch = FreeImage_GetPitch(whole.get());
  auto decode = [&](DecodeProgress& progress) {
    for (int top = 0; top < 700; top += 13) {
      const int rows = std::min(13, 700 - top);
      for (int k = 0; k < rows; ++k) {
        const int line = 699 - (top + k);
        std::memcpy(FreeImage_GetScanLine(arriving.get(), line), FreeImage_GetScanLine(whole.get(), line), pitch);
      }
      progress.Delivered(top + rows);
      std::this_thread::yield();
    }
    return true;
  };
  ASSERT_TRUE(RescaleRows(RowsOf(arriving.get()), RowsOf(got.get()), 4, decode));
  EXPECT_EQ(LargestDifference(got.get(), expected.get()), 0);

  // A decode that fails half-way fails the rescale, and so does a cancel.
  auto failing = [&](DecodeProgress& progress) {
    progress.Delivered(350);
    return false;
  };
  EXPECT_FALSE(RescaleRows(RowsOf(arriving.get()), RowsOf(got.get()), 4, failing));
  CancelFlag cancel{true};
  EXPECT_FALSE(RescaleRows(RowsOf(whole.get()), RowsOf(got.get()), 4, {}, &cancel));
  EXPECT_FALSE(RescaleRows(PixelRows{}, RowsOf(got.get()), 4));
}

}  // namespace
}  // namespace glim
