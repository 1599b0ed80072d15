#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "TestImages.h"
#include "composition/BitmapHelpers.h"
#include "composition/Resample.h"
#include "support/TempDir.h"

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

TEST(RescaleRows, IsFreeImagesBicubicRescaleWithinALevel) {
  // Grey and 24-bit pictures come out as FreeImage's to the last bit;
  // 32-bit ones (photos) are worked in integers where the processor allows,
  // within one level.
  struct Case {
    int srcW, srcH, w, h, bpp;
  } cases[] = {
      {1500, 1000, 1200, 800, 32},
      {2560, 1440, 1920, 1080, 32},
      {6000, 400, 1620, 108, 32},  // shrinking
      {1200, 1001, 1000, 834, 24},
      {640, 480, 613, 400, 8},  // other depths
      {300, 200, 640, 450, 32},
      {300, 200, 250, 350, 24},  // widening, and both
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
    EXPECT_LE(LargestDifference(ours.get(), theirs.get()), c.bpp == 32 ? 1 : 0);
  }
  // An opaque picture stays opaque.
  Dib opaque = Noise(900, 600, 32);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 900; ++x) FreeImage_GetScanLine(opaque.get(), y)[4 * x + FI_RGBA_ALPHA] = 255;
  Dib sized = test::MakeDib(610, 407, 32);
  ASSERT_TRUE(RescaleRows(RowsOf(opaque.get()), RowsOf(sized.get()), 4));
  for (int y = 0; y < 407; ++y)
    for (int x = 0; x < 610; ++x) ASSERT_EQ(FreeImage_GetScanLine(sized.get(), y)[4 * x + FI_RGBA_ALPHA], 255);
}

// Writes the rows of a picture into a target, top first, a few at a time,
// as a decoder does.
class FakeDecoder {
 public:
  explicit FakeDecoder(FIBITMAP* picture, int failAt = -1) : picture_(picture), failAt_(failAt) {}
  bool Decode(RowTarget& target) {
    const int h = static_cast<int>(FreeImage_GetHeight(picture_));
    const unsigned bytes = FreeImage_GetLine(picture_);
    for (int top = 0; top < h; top += 13) {
      const int rows = std::min(13, h - top);
      for (int k = 0; k < rows; ++k) {
        if (top + k == failAt_) return false;
        std::uint8_t* memory = target.RowAt(top + k);
        if (!memory) return false;
        addresses.insert(memory);
        std::memcpy(memory, FreeImage_GetScanLine(picture_, h - 1 - (top + k)), bytes);
      }
      if (!target.Delivered(top + rows)) return false;
      std::this_thread::yield();
    }
    return true;
  }
  std::set<const std::uint8_t*> addresses;

 private:
  FIBITMAP* picture_;
  int failAt_;
};

TEST(RescaleWhileDecoding, TakesRowsAsTheyComeAndKeepsOnlyAFew) {
  Dib whole = Noise(900, 2100, 32, 7);
  for (const auto& [w, h] : {std::pair{500, 1160}, std::pair{900, 1400}, std::pair{1200, 2500}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Dib expected = test::MakeDib(w, h, 32);
    ASSERT_TRUE(RescaleRows(RowsOf(whole.get()), RowsOf(expected.get()), 4));
    Dib got = test::MakeDib(w, h, 32);
    FakeDecoder decoder(whole.get());
    ASSERT_TRUE(
        RescaleWhileDecoding(900, 2100, RowsOf(got.get()), [&](RowTarget& target) { return decoder.Decode(target); }));
    EXPECT_EQ(LargestDifference(got.get(), expected.get()), 0);
    // The rows lived in a ring much smaller than the picture.
    EXPECT_LT(decoder.addresses.size(), 2100u * 3 / 4);
  }

  // A decode that fails half-way fails the rescale, and so does a cancel.
  Dib got = test::MakeDib(500, 1160, 32);
  FakeDecoder failing(whole.get(), 1000);
  EXPECT_FALSE(
      RescaleWhileDecoding(900, 2100, RowsOf(got.get()), [&](RowTarget& target) { return failing.Decode(target); }));
  CancelFlag cancel{true};
  FakeDecoder decoder(whole.get());
  EXPECT_FALSE(RescaleWhileDecoding(
      900, 2100, RowsOf(got.get()), [&](RowTarget& target) { return decoder.Decode(target); }, &cancel));
  EXPECT_FALSE(RescaleRows(RowsOf(whole.get()), RowsOf(got.get()), 4, &cancel));
  EXPECT_FALSE(RescaleRows(PixelRows{}, RowsOf(got.get()), 4));
}

TEST(RescaleWhileDecoding, ACancelReachesADecoderThatReadsEveryScanFirst) {
  // A progressive JPEG is read through, scan after scan, before its first
  // row: a cancel raised meanwhile stops it there.
  test::TempDir dir;
  Dib grey(FreeImage_ConvertToGreyscale(Noise(64, 48, 24).get()));
  const std::string path =
      dir.Write("slow.jpg", test::WithLastScanRepeated(test::Encode(grey.get(), FIF_JPEG, JPEG_PROGRESSIVE), 900));
  auto rows = OpenJpegRows(path, 1);
  ASSERT_TRUE(rows);
  struct Forwarding : RowTarget {
    explicit Forwarding(RowTarget& to) : to(to) {}
    std::uint8_t* RowAt(int t) override {
      ++rowsAsked;
      return to.RowAt(t);
    }
    bool Delivered(int n) override { return to.Delivered(n); }
    bool Stopping() override { return to.Stopping(); }
    RowTarget& to;
    int rowsAsked = 0;
  };
  CancelFlag cancel{false};
  int rowsAsked = 0;
  Dib got = test::MakeDib(32, 24, 32);
  EXPECT_FALSE(RescaleWhileDecoding(
      64, 48, RowsOf(got.get()),
      [&](RowTarget& target) {
        Forwarding forwarding(target);
        cancel = true;
        const bool decoded = rows->Decode(forwarding);
        rowsAsked = forwarding.rowsAsked;
        return decoded;
      },
      &cancel));
  EXPECT_EQ(rows->Failure(), DecodeFailure::Stopped);
  EXPECT_EQ(rowsAsked, 0);
}

TEST(RescaleWhileDecoding, LaysAnOpaquePictureOnACanvasAsThePasteDoes) {
  // The rescale onto a canvas against the rescale into a picture of its
  // own, pasted there: the same canvas, byte for byte, whatever else it
  // holds; parts beyond the canvas are cut off.
  test::QuitGuard guard;
  Dib whole = Noise(900, 700, 32, 5);
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 900; ++x) FreeImage_GetScanLine(whole.get(), y)[4 * x + FI_RGBA_ALPHA] = 255;
  struct Case {
    int w, h, x, y;
  } cases[] = {
      {600, 466, 0, 0},    {600, 466, 37, 120},   // shrinking, at a corner and inside
      {900, 700, 5, 3},    {900, 310, 0, 9},      // kept, and one side kept
      {1300, 1011, 2, 1},  {1250, 700, 0, 0},     // widening
      {600, 466, 250, 80}, {900, 700, 400, 300},  // cut off right and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y);
    Dib sized = test::MakeDib(c.w, c.h, 32);
    FakeDecoder first(whole.get());
    ASSERT_TRUE(
        RescaleWhileDecoding(900, 700, RowsOf(sized.get()), [&](RowTarget& target) { return first.Decode(target); }));
    Dib expected = Noise(800, 600, 24, 9);
    std::string failure;
    ASSERT_TRUE(AlphaPasteDIB(sized, expected, c.x, c.y, failure));

    Dib canvas = Noise(800, 600, 24, 9);
    FakeDecoder second(whole.get());
    int alongside = 0;
    ASSERT_TRUE(RescaleWhileDecoding(
        900, 700, c.w, c.h, {RowsOf(canvas.get()), c.x, c.y}, [&](RowTarget& target) { return second.Decode(target); },
        nullptr, [&] { ++alongside; }));
    EXPECT_EQ(LargestDifference(canvas.get(), expected.get()), 0);
    EXPECT_EQ(alongside, 1);
  }
  // Failures and cancels, and places that are not on the canvas.
  Dib canvas = test::MakeDib(800, 600, 24);
  FakeDecoder failing(whole.get(), 300);
  EXPECT_FALSE(RescaleWhileDecoding(900, 700, 600, 466, {RowsOf(canvas.get()), 0, 0},
                                    [&](RowTarget& target) { return failing.Decode(target); }));
  CancelFlag cancel{true};
  FakeDecoder decoder(whole.get());
  auto decode = [&](RowTarget& target) { return decoder.Decode(target); };
  EXPECT_FALSE(RescaleWhileDecoding(900, 700, 600, 466, {RowsOf(canvas.get()), 0, 0}, decode, &cancel));
  EXPECT_FALSE(RescaleWhileDecoding(900, 700, 600, 466, {RowsOf(canvas.get()), -1, 0}, decode));
  EXPECT_FALSE(RescaleWhileDecoding(900, 700, 600, 466, {PixelRows{}, 0, 0}, decode));
}

TEST(TurnedQuarter, TurnsAsFreeImageDoes) {
  Dib src = Noise(131, 70, 32, 11);
  for (int angle : {90, 270}) {
    SCOPED_TRACE(angle);
    Dib ours = TurnedQuarter(src.get(), angle);
    Dib theirs(FreeImage_Rotate(src.get(), angle, nullptr));
    ASSERT_TRUE(ours);
    ASSERT_EQ(FreeImage_GetWidth(ours.get()), 70u);
    ASSERT_EQ(FreeImage_GetHeight(ours.get()), 131u);
    EXPECT_EQ(LargestDifference(ours.get(), theirs.get()), 0);
  }
  EXPECT_FALSE(TurnedQuarter(src.get(), 180));
  Dib rgb = Noise(5, 4, 24);
  EXPECT_FALSE(TurnedQuarter(rgb.get(), 90));
}

}  // namespace
}  // namespace glim
