#include <gtest/gtest.h>

#include <cstring>

#include "platform/BitmapPool.h"
#include "support/ProcessMemory.h"

namespace glim {
namespace {

TEST(BitmapPool, PooledBitmapsAreOrdinaryBitmapsWhoseMemoryIsReused) {
  const BitmapPoolState before = BitmapPoolNow();
  Dib a = PooledBitmap(1000, 700, 32);
  ASSERT_TRUE(a);
  EXPECT_EQ(FreeImage_GetWidth(a.get()), 1000u);
  EXPECT_EQ(FreeImage_GetHeight(a.get()), 700u);
  EXPECT_EQ(FreeImage_GetBPP(a.get()), 32u);
  EXPECT_EQ(FreeImage_GetPitch(a.get()), 4000u);
  EXPECT_EQ(FreeImage_GetRedMask(a.get()), static_cast<unsigned>(FI_RGBA_RED_MASK));
  EXPECT_EQ(BitmapPoolNow().blocksInUse, before.blocksInUse + 1);

  // FreeImage's own operations work on it; a clone is a bitmap of its own.
  std::memset(FreeImage_GetBits(a.get()), 0x5A, 4000u * 700u);
  Dib clone(FreeImage_Clone(a.get()));
  ASSERT_TRUE(clone);
  EXPECT_NE(FreeImage_GetBits(clone.get()), FreeImage_GetBits(a.get()));
  EXPECT_EQ(FreeImage_GetScanLine(clone.get(), 699)[3999], 0x5A);
  Dib copy(FreeImage_Copy(a.get(), 10, 10, 20, 20));
  ASSERT_TRUE(copy);
  EXPECT_EQ(FreeImage_GetBits(copy.get())[0], 0x5A);

  // Let go, its memory serves the next bitmap that fits.
  const BYTE* memory = FreeImage_GetBits(a.get());
  a.reset();
  EXPECT_EQ(BitmapPoolNow().blocksInUse, before.blocksInUse);
  Dib b = PooledBitmap(900, 700, 24);
  ASSERT_TRUE(b);
  EXPECT_EQ(FreeImage_GetBits(b.get()), memory);
  EXPECT_EQ(FreeImage_GetPitch(b.get()), 2700u);

  // Eight bits come with a grey palette, as FreeImage's own do.
  Dib grey = PooledBitmap(33, 5, 8);
  ASSERT_TRUE(grey);
  EXPECT_EQ(FreeImage_GetColorType(grey.get()), FIC_MINISBLACK);
  EXPECT_EQ(FreeImage_GetPitch(grey.get()), 36u);
  EXPECT_FALSE(PooledBitmap(0, 5, 8));
  EXPECT_FALSE(PooledBitmap(5, 5, 16));
}

TEST(BitmapPool, MemoryLeftUnusedIsGivenBackAfterTwoTrims) {
  TrimBitmapPool();
  TrimBitmapPool();
  TrimBitmapPool();
  const std::size_t base = BitmapPoolNow().blocks;
  Dib kept = PooledBitmap(2000, 2000, 32);
  Dib dropped = PooledBitmap(3000, 2000, 32);
  ASSERT_TRUE(kept && dropped);
  dropped.reset();
  EXPECT_EQ(BitmapPoolNow().blocks, base + 2);
  TrimBitmapPool();  // used in this frame: kept
  EXPECT_EQ(BitmapPoolNow().blocks, base + 2);
  TrimBitmapPool();  // and the one before: kept
  EXPECT_EQ(BitmapPoolNow().blocks, base + 2);
  TrimBitmapPool();  // unused since: given back; the taken one stays
  EXPECT_EQ(BitmapPoolNow().blocks, base + 1);
  {
    PooledMemory raw(5u << 20);
    ASSERT_TRUE(raw);
    raw.data()[(5u << 20) - 1] = 1;
    EXPECT_EQ(BitmapPoolNow().blocksInUse, BitmapPoolNow().blocks);
  }
  kept.reset();
  TrimBitmapPool();
  TrimBitmapPool();
  TrimBitmapPool();
  EXPECT_EQ(BitmapPoolNow().blocks, base);
}

TEST(BitmapPool, AHugeBlockServesNoSmallFramesAndGoesBack) {
  TrimBitmapPool();
  TrimBitmapPool();
  TrimBitmapPool();
  const std::size_t pooled = BitmapPoolNow().bytes;
  const std::uint64_t resident = test::ResidentBytes();
  // One huge picture, every byte of it touched.
  const std::size_t hugeBytes = 8000u * 8000u * 4u;
  Dib huge = PooledBitmap(8000, 8000, 32);
  ASSERT_TRUE(huge);
  const BYTE* hugeMemory = FreeImage_GetBits(huge.get());
  std::memset(FreeImage_GetBits(huge.get()), 1, hugeBytes);
  huge.reset();
  TrimBitmapPool();
  // Then frames of a small screen: their bitmaps come from memory of their
  // own size, and the huge block, unused, goes back to the system.
  for (int frame = 0; frame < 3; ++frame) {
    Dib small = PooledBitmap(1920, 1080, 32);
    ASSERT_TRUE(small);
    EXPECT_NE(FreeImage_GetBits(small.get()), hugeMemory);
    small.reset();
    TrimBitmapPool();
  }
  EXPECT_LT(BitmapPoolNow().bytes, pooled + (32u << 20));
  EXPECT_LT(test::ResidentBytes(), resident + (64u << 20));
}

}  // namespace
}  // namespace glim
