/*
 * Tests the FreeImage bitmap helpers: loading files into Dibs, rotation, alpha and shadow pasting,
 * fills, borders, black-and-white conversion and background tiling. Each test holds a
 * test::QuitGuard. Several tests set the process-wide Quitting flag to check that a helper refuses
 * its work once a stop is requested and leaves its inputs as they were. Pictures are built in
 * memory with the test image helpers, encoded into a temporary directory where a file is needed,
 * and checked pixel by pixel through GetPixel.
 */
#include <gtest/gtest.h>

#include "TestImages.h"
#include "composition/BitmapHelpers.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

using test::GetPixel;
using test::MakeDib;
using test::Rgba;
using test::SetPixel;

// 16-bit greyscale, as ImageMagick writes a gradient: 0x1234 at the left,
// 0xFF00 at the right.
Dib Grey16(int w, int h) {
  Dib dib(FreeImage_AllocateT(FIT_UINT16, w, h));
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<std::uint16_t*>(FreeImage_GetScanLine(dib.get(), y));
    // For w = 8, columns 0 to 3 get 0x1234 and columns 4 to 7 get 0xFF00, so the later check of
    // column 7 sees the right half's high byte.
    for (int x = 0; x < w; ++x) line[x] = x < w / 2 ? 0x1234 : 0xFF00;
  }
  return dib;
}

TEST(LoadIntoDIB, AStopReachesADecodeThatReadsEveryScanBeforeItsFirstRow) {
  // Backgrounds and masks are decoded here, in the middle of a frame: a
  // progressive JPEG with as many scans as are let through takes seconds.
  test::QuitGuard guard;
  test::TempDir dir;
  // A 1024 x 1024 grey picture from the quarters image, encoded as a progressive JPEG with its
  // last scan repeated 990 times, so the decoder spends a long time in scans before any row comes
  // out.
  Dib grey(FreeImage_ConvertToGreyscale(test::MakeQuarters(1024, 1024, 24).get()));
  const std::string path = dir.Write(
      "background.jpg", test::WithLastScanRepeated(test::Encode(grey.get(), FIF_JPEG, JPEG_PROGRESSIVE), 990));
  // The do-events handler requests the stop as soon as the load pumps events. The load must then
  // fail and leave dib empty rather than finish the picture.
  SetDoEventsHandler([] { Quitting = true; });
  Dib dib;
  std::string failure;
  std::int32_t format = 0;
  EXPECT_FALSE(LoadIntoDIB(path, dib, failure, format));
  EXPECT_FALSE(dib);
}

TEST(LoadIntoDIB, TheContentDecidesAmongTheDisplayedFormats) {
  test::QuitGuard guard;
  test::TempDir dir;
  Dib picture = test::MakeQuarters(8, 6, 24);
  const std::string png = test::Encode(picture.get(), FIF_PNG);
  Dib grey16 = Grey16(8, 6);
  struct Case {
    const char* name;
    std::string contents;
    bool loads;
    const char* failure;
    std::int32_t format;
  } cases[] = {
      {"good.png", png, true, "", FIF_PNG},
      {"upper.PNG", png, true, "", FIF_PNG},
      {"png-named.jpg", png, true, "", FIF_PNG},
      {"pic.xyz", png, true, "", FIF_PNG},
      {"grey16.png", test::Encode(grey16.get(), FIF_PNG), true, "", FIF_PNG},
      {"grey16.tif", test::Encode(grey16.get(), FIF_TIFF), true, "", FIF_TIFF},
      {"pic.webp", test::Encode(picture.get(), FIF_WEBP), false, "LoadIntoDIB Error - unsupported filetype", FIF_WEBP},
      {"webp-named.png", test::Encode(picture.get(), FIF_WEBP), false, "LoadIntoDIB Error - unsupported filetype",
       FIF_WEBP},
      {"text.jpg", "no picture here", false, "LoadIntoDIB Error - don't know the file type ?", FIF_UNKNOWN},
      {"cut.png", png.substr(0, 40), false, "LoadIntoDIB Error - could not get DIB", FIF_PNG},
  };
  // The format comes from the content, not the name: "png-named.jpg" and "pic.xyz" load as PNG. A
  // WebP file fails as unsupported whatever its extension, yet its format is still reported.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dib dib;
    std::string failure;
    // format starts at 99 so the test sees that each call writes it, even when the load fails.
    std::int32_t format = 99;
    EXPECT_EQ(LoadIntoDIB(dir.Write(c.name, c.contents), dib, failure, format), c.loads);
    EXPECT_EQ(failure, c.failure);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(dib != nullptr, c.loads);
    // What is loaded is of a kind the rest can use.
    if (dib) {
      // Even the 16-bit grey sources must come back as plain FIT_BITMAP images.
      EXPECT_EQ(FreeImage_GetImageType(dib.get()), FIT_BITMAP);
    }
  }
  // 16-bit grey comes as 8-bit grey, by the high byte.
  Dib dib;
  std::string failure = "kept";
  std::int32_t format = 99;
  ASSERT_TRUE(LoadIntoDIB(dir / "grey16.png", dib, failure, format));
  EXPECT_EQ(FreeImage_GetBPP(dib.get()), 8u);
  // The high byte of 0x1234 gives 0x12 at (0,0), and 0xFF00 gives 0xFF at (7,5).
  EXPECT_EQ(test::GetIndex(dib.get(), 0, 0), 0x12);
  EXPECT_EQ(test::GetIndex(dib.get(), 7, 5), 0xFF);

  failure = "kept";
  format = 99;
  // An empty path fails. With Quitting set, even a good file fails. Neither call writes failure or
  // format, so they keep "kept" and 99.
  EXPECT_FALSE(LoadIntoDIB("", dib, failure, format));
  Quitting = true;
  EXPECT_FALSE(LoadIntoDIB(dir / "good.png", dib, failure, format));
  EXPECT_EQ(failure, "kept");
  EXPECT_EQ(format, 99);
}

TEST(RotateDIB, TurnsCounterClockwiseAndReleasesTheSource) {
  test::QuitGuard guard;
  Dib dib = test::MakeQuarters(4, 2, 24);
  // Rotating the 4 x 2 image by 90 gives 2 x 4, and the source Dib is emptied, its bitmap
  // released.
  Dib turned = RotateDIB(dib, 90);
  ASSERT_TRUE(turned);
  EXPECT_FALSE(dib);
  EXPECT_EQ(FreeImage_GetWidth(turned.get()), 2u);
  EXPECT_EQ(FreeImage_GetHeight(turned.get()), 4u);
  EXPECT_EQ(GetPixel(turned.get(), 0, 3), (Rgba{255, 0, 0}));  // the top left went to the bottom left
  Quitting = true;
  // With Quitting set the rotation is refused: there is no result, and turned is not released.
  Dib kept = RotateDIB(turned, 90);
  EXPECT_FALSE(kept);
  EXPECT_TRUE(turned);
}

TEST(AlphaPasteDIB, ClipsAndReportsEachFailure) {
  test::QuitGuard guard;
  // The canvas is 100 x 60 and the image 30 x 20. At 90,50 only 10 x 10 fits, and at 98,58 only 2
  // x 2. An offset at or past the canvas edge fails in the canvas copy, negative offsets are
  // refused with both values in the text, and a 24-bit image without alpha fails at the composite.
  struct Case {
    int px, py;
    int imageBpp, canvasBpp;
    bool pasted;
    const char* failure;
  } cases[] = {
      {10, 10, 32, 24, true, "(alpha paste ok)"},
      {0, 0, 32, 24, true, "(alpha paste ok)"},
      {90, 50, 32, 24, true, "(alpha paste ok)"},  // clipped to 10 x 10
      {98, 58, 32, 24, true, "(alpha paste ok)"},  // clipped to 2 x 2
      {100, 0, 32, 24, false, "Copy from canvas error"},
      {0, 60, 32, 24, false, "Copy from canvas error"},
      {150, 70, 32, 24, false, "Copy from canvas error"},
      {-1, 5, 32, 24, false, "One of the pasting offsets is negative.  Px / Py = -1 / 5"},
      {3, -7, 32, 24, false, "One of the pasting offsets is negative.  Px / Py = 3 / -7"},
      {10, 10, 24, 24, false, "Composite error. subDIB was 30x20 at 10,10.  backDIB was 100x60"},
      {95, 10, 24, 24, false, "Composite error. subDIB was 30x20 at 95,10.  backDIB was 100x60"},
      {10, 10, 32, 32, true, "(alpha paste ok)"},      // FreeImage pastes 24 bits onto 32
      {10, 10, 32, 48, false, "Final pasting error"},  // not onto 16 bits a channel
      {10, 10, 32, 8, true, "(alpha paste ok)"},       // the canvas becomes 24-bit first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py << " " << c.imageBpp << "/" << c.canvasBpp);
    // 48 bits means an RGB16 canvas with 16 bits a channel; the other depths come from MakeDib.
    Dib canvas = c.canvasBpp == 48 ? Dib(FreeImage_AllocateT(FIT_RGB16, 100, 60)) : MakeDib(100, 60, c.canvasBpp);
    // Only the 24- and 32-bit canvases get the blue fill that the pixel checks below compare
    // against; the 8-bit case skips those checks.
    if (c.canvasBpp == 24 || c.canvasBpp == 32)
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) SetPixel(canvas.get(), x, y, {0, 0, 200});
    Dib image = MakeDib(30, 20, c.imageBpp);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x)
        SetPixel(image.get(), x, y, {250, 0, 0, static_cast<std::uint8_t>(x == 0 ? 0 : 255)});
    std::string failure;
    EXPECT_EQ(AlphaPasteDIB(image, canvas, c.px, c.py, failure), c.pasted);
    EXPECT_EQ(failure, c.failure);
    ASSERT_TRUE(canvas);
    if (!c.pasted) continue;
    // After a successful paste a 32-bit canvas stays 32-bit, and every other depth ends as 24-bit,
    // the 8-bit canvas included.
    EXPECT_EQ(FreeImage_GetBPP(canvas.get()), c.canvasBpp == 32 ? 32u : 24u);
    if (c.canvasBpp == 8) continue;
    // Opaque image pixels cover the canvas, the transparent column does not.
    const int right = std::min(c.px + 30, 100), bottom = std::min(c.py + 20, 60);
    // (FreeImage's blend may round an opaque pixel down by one.)
    EXPECT_TRUE(test::Near(GetPixel(canvas.get(), right - 1, bottom - 1), Rgba{250, 0, 0}, 1));
    EXPECT_EQ(GetPixel(canvas.get(), c.px, c.py), (Rgba{0, 0, 200}));
    if (right < 100) {
      EXPECT_EQ(GetPixel(canvas.get(), right, c.py), (Rgba{0, 0, 200}));
    }
    if (bottom < 60) {
      EXPECT_EQ(GetPixel(canvas.get(), right - 1, bottom), (Rgba{0, 0, 200}));
    }
  }
}

TEST(AlphaPasteDIB, BlendsByTheAlphaAndAShadowMaskDarkensAlike) {
  test::QuitGuard guard;
  Dib canvas = MakeDib(4, 1, 24);
  for (int x = 0; x < 4; ++x) SetPixel(canvas.get(), x, 0, {200, 100, 0});
  Dib image = MakeDib(4, 1, 32);
  const std::uint8_t alphas[] = {0, 1, 128, 255};
  for (int x = 0; x < 4; ++x) SetPixel(image.get(), x, 0, {0, 255, 51, alphas[x]});
  std::string failure;
  ASSERT_TRUE(AlphaPasteDIB(image, canvas, 0, 0, failure));
  // (a x image + (255 - a) x canvas) / 255, to the nearest.
  EXPECT_EQ(GetPixel(canvas.get(), 0, 0), (Rgba{200, 100, 0}));
  EXPECT_EQ(GetPixel(canvas.get(), 1, 0), (Rgba{199, 101, 0}));
  // For a = 128: red (128 x 0 + 127 x 200) / 255 = 99.6, which rounds to 100. Green (128 x 255 +
  // 127 x 100) / 255 = 177.8, which rounds to 178. Blue 128 x 51 / 255 = 25.6, which rounds to 26.
  EXPECT_EQ(GetPixel(canvas.get(), 2, 0), (Rgba{100, 178, 26}));
  EXPECT_EQ(GetPixel(canvas.get(), 3, 0), (Rgba{0, 255, 51}));

  // The shadow's 8-bit alpha gives what its black 32-bit picture gives.
  Dib photo = MakeDib(40, 30, 32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) SetPixel(photo.get(), x, y, {9, 9, 9, static_cast<std::uint8_t>(x * 6)});
  std::int32_t distance = 5;
  // The same photo, distance and flags give a 32-bit shadow picture and an 8-bit mask. Pasted at
  // 12,6 on identical canvases, the two must leave identical pixels everywhere.
  Dib picture = MakeShadowDIB(photo, distance, false, failure, nullptr);
  Dib mask = MakeShadowMask(photo, distance, false, failure, nullptr);
  ASSERT_TRUE(picture && mask);
  Dib one = test::MakeQuarters(60, 40, 24), two = test::MakeQuarters(60, 40, 24);
  ASSERT_TRUE(AlphaPasteDIB(picture, one, 12, 6, failure));
  ASSERT_TRUE(ShadowPasteDIB(mask, two, 12, 6, failure));
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(GetPixel(one.get(), x, y), GetPixel(two.get(), x, y)) << x << "," << y;
  // An x of 60 equals the canvas width, so the shadow paste fails in the canvas copy, as the alpha
  // paste does.
  EXPECT_FALSE(ShadowPasteDIB(mask, two, 60, 0, failure));
  EXPECT_EQ(failure, "Copy from canvas error");
}

TEST(FillDIB, WritesTheColourInItsByteOrder) {
  test::QuitGuard guard;
  for (const int bpp : {24, 32}) {
    // Widths 1 and 7 give 24-bit rows with padding bytes at their ends, while 64 gives rows
    // without any.
    for (const auto& [w, h] : {std::pair{1, 1}, {7, 3}, {64, 5}}) {
      SCOPED_TRACE(testing::Message() << bpp << " bits " << w << "x" << h);
      Dib dib = MakeDib(w, h, bpp);
      // The colour reads as 0x00BBGGRR, so 255 is red, 16711680 is blue, and 0x00332211 is red
      // 0x11, green 0x22, blue 0x33.
      ASSERT_TRUE(FillDIB(dib, 255));  // red
      EXPECT_EQ(GetPixel(dib.get(), w - 1, h - 1), (Rgba{255, 0, 0, 255}));
      // The blue fill is overwritten at once; only its success is checked.
      ASSERT_TRUE(FillDIB(dib, 16711680));  // blue
      ASSERT_TRUE(FillDIB(dib, 0x00332211));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(GetPixel(dib.get(), x, y), (Rgba{0x11, 0x22, 0x33, 255}));
      const BYTE* first = FreeImage_GetScanLine(dib.get(), 0);
      // The bytes must sit at FreeImage's own FI_RGBA_RED and FI_RGBA_BLUE positions, whichever
      // order the platform uses.
      EXPECT_EQ(first[FI_RGBA_RED], 0x11);
      EXPECT_EQ(first[FI_RGBA_BLUE], 0x33);
    }
  }
  Dib dib = MakeDib(4, 4, 24);
  Quitting = true;
  // With Quitting set the fill is refused.
  EXPECT_FALSE(FillDIB(dib, 255));
}

TEST(FillDIBAround, LeavesTheHoleAsItWas) {
  test::QuitGuard guard;
  struct Case {
    int x, y, w, h;
  } cases[] = {{3, 2, 4, 3}, {0, 0, 10, 8}, {-2, 5, 5, 9}, {8, -1, 9, 2}, {4, 4, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    Dib dib = MakeDib(10, 8, 24);
    ASSERT_TRUE(FillDIB(dib, 0x00010203));
    ASSERT_TRUE(FillDIBAround(dib, 0x00332211, c.x, c.y, c.w, c.h));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        // The hole is tested against the unclipped rectangle, so its off-canvas parts simply match
        // no pixel.
        const bool hole = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        ASSERT_EQ(GetPixel(dib.get(), x, y), hole ? (Rgba{3, 2, 1, 255}) : (Rgba{0x11, 0x22, 0x33, 255}))
            << x << "," << y;
      }
  }
  // Only a fully opaque picture may cover a hole.
  Dib image = MakeDib(3, 2, 32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(image.get(), x, y, {1, 2, 3, 255});
  // A single alpha of 254 makes the picture not opaque. A 24-bit bitmap has no alpha and counts as
  // opaque.
  EXPECT_TRUE(IsOpaque(image.get()));
  SetPixel(image.get(), 2, 1, {1, 2, 3, 254});
  EXPECT_FALSE(IsOpaque(image.get()));
  EXPECT_TRUE(IsOpaque(MakeDib(3, 2, 24).get()));
}

TEST(AddBorderDIB, FramesA32BitImageAndKeepsAnyOtherOnFailure) {
  test::QuitGuard guard;
  Dib image = MakeDib(10, 6, 32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) SetPixel(image.get(), x, y, {1, 2, 3, 255});
  // The 10 x 6 image becomes 50 x 46 with a 20-pixel frame on each side: the picture spans x 20 to
  // 29, and x 19 and x 30 are frame.
  ASSERT_TRUE(AddBorderDIB(image, 0x00FFFFFF));
  EXPECT_EQ(FreeImage_GetWidth(image.get()), 50u);
  EXPECT_EQ(FreeImage_GetHeight(image.get()), 46u);
  EXPECT_EQ(GetPixel(image.get(), 0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(GetPixel(image.get(), 19, 25), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(GetPixel(image.get(), 20, 20), (Rgba{1, 2, 3, 255}));
  EXPECT_EQ(GetPixel(image.get(), 29, 25), (Rgba{1, 2, 3, 255}));
  EXPECT_EQ(GetPixel(image.get(), 30, 25), (Rgba{255, 255, 255, 255}));

  // A bitmap FreeImage cannot paste stays as it was.
  Dib odd(FreeImage_AllocateT(FIT_FLOAT, 10, 6));
  FIBITMAP* before = odd.get();
  EXPECT_FALSE(AddBorderDIB(odd, 0));
  EXPECT_EQ(odd.get(), before);
}

TEST(MakeBlackAndWhite, ReplacesTheImageOnlyWhenConverted) {
  test::QuitGuard guard;
  Dib image = test::MakeQuarters(8, 8, 24);
  // With 0 and 0 the result is 32-bit grey with equal channels, and the bottom-right quarter comes
  // out white. Arguments 30 and 20 give a brighter top-left pixel.
  ASSERT_TRUE(MakeBlackAndWhite(image, 0, 0));
  EXPECT_EQ(FreeImage_GetBPP(image.get()), 32u);
  const Rgba tl = GetPixel(image.get(), 1, 1), br = GetPixel(image.get(), 6, 6);
  EXPECT_EQ(tl.r, tl.g);
  EXPECT_EQ(tl.g, tl.b);
  EXPECT_EQ(br, (Rgba{255, 255, 255, 255}));
  Dib brighter = test::MakeQuarters(8, 8, 24);
  ASSERT_TRUE(MakeBlackAndWhite(brighter, 30, 20));
  EXPECT_GT(GetPixel(brighter.get(), 1, 1).r, tl.r);

  // A complex-valued bitmap cannot be converted: the call returns false and the image pointer is
  // unchanged.
  Dib complex(FreeImage_AllocateT(FIT_COMPLEX, 4, 4));
  FIBITMAP* before = complex.get();
  EXPECT_FALSE(MakeBlackAndWhite(complex, 30, 20));
  EXPECT_EQ(complex.get(), before);
}

class TileBackgroundTest : public ::testing::Test {
 protected:
  // A tile whose every pixel has its own colour.
  std::string WriteTile(const char* name, int w, int h, FREE_IMAGE_FORMAT format = FIF_PNG, int bpp = 24) {
    Dib tile = MakeDib(w, h, bpp);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) SetPixel(tile.get(), x, y, TileColour(x, y));
    return dir.Write(name, test::Encode(tile.get(), format));
  }
  static Rgba TileColour(int x, int y) {
    // The colours stay distinct while x and y stay below 29, before x * 9 wraps past 255, and
    // every tile here is smaller. The alpha of 128 is dropped by 24-bit tiles.
    return {static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 9), 77, 128};
  }
  test::QuitGuard guard;
  test::TempDir dir;
};

TEST_F(TileBackgroundTest, CoversTheCanvasFromTheTopLeft) {
  // The cases include a tile larger than the canvas (16 x 12 on 10 x 8), a 1 x 1 tile, and tiles
  // one row or one column thick.
  struct Case {
    int tw, th, cw, ch;
  } cases[] = {{20, 30, 40, 30}, {7, 5, 50, 36}, {16, 12, 10, 8}, {1, 1, 33, 9}, {13, 1, 40, 3}, {1, 9, 5, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tw << "x" << c.th << " on " << c.cw << "x" << c.ch);
    const std::string path = WriteTile("tile.png", c.tw, c.th);
    Dib canvas = MakeDib(c.cw, c.ch, 24);
    std::string failure = "x";
    ASSERT_TRUE(TileBackground(path, canvas, failure));
    EXPECT_EQ(failure, "");
    for (int y = 0; y < c.ch; ++y)
      for (int x = 0; x < c.cw; ++x) {
        // Tiling starts at the canvas's top left and repeats, cut at the right and bottom. With a
        // 7 x 5 tile on 50 x 36, canvas pixel (49,35) shows tile pixel (0,0).
        Rgba want = TileColour(x % c.tw, y % c.th);
        want.a = 255;
        ASSERT_EQ(GetPixel(canvas.get(), x, y), want) << x << "," << y;
      }
  }
}

TEST_F(TileBackgroundTest, ConvertsTilesOfOtherDepths) {
  // A 32-bit PNG with alpha, and one with 16 bits per channel.
  const std::string rgba = WriteTile("alpha.png", 3, 2, FIF_PNG, 32);
  Dib wide(FreeImage_AllocateT(FIT_RGB16, 2, 2));
  for (unsigned y = 0; y < 2; ++y) {
    auto* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(wide.get(), y));
    for (unsigned x = 0; x < 2; ++x) line[x] = {65535, 0, 32896};
  }
  const std::string deep = dir.Write("deep.png", test::Encode(wide.get(), FIF_PNG));

  Dib canvas = MakeDib(7, 5, 24);
  std::string failure;
  ASSERT_TRUE(TileBackground(rgba, canvas, failure));
  // Canvas (4,3) shows tile pixel (1,1), that is (9, 9, 77). Its alpha of 128 is gone, and the
  // 24-bit canvas reads back as 255.
  EXPECT_EQ(GetPixel(canvas.get(), 4, 3), (Rgba{9, 9, 77, 255}));
  ASSERT_TRUE(TileBackground(deep, canvas, failure));
  // 65535 and 32896 (0x8080) shrink to their high bytes 255 and 128 on the 8-bit canvas.
  EXPECT_EQ(GetPixel(canvas.get(), 6, 4), (Rgba{255, 0, 128, 255}));
  EXPECT_EQ(FreeImage_GetBPP(canvas.get()), 24u);
  Dib canvas32 = MakeDib(5, 5, 32);
  ASSERT_TRUE(TileBackground(deep, canvas32, failure));
  EXPECT_EQ(GetPixel(canvas32.get(), 3, 3), (Rgba{255, 0, 128, 255}));
}

TEST_F(TileBackgroundTest, ReportsTilesThatCannotBeUsed) {
  Dib canvas = MakeDib(8, 8, 24);
  std::string failure;
  // A missing file reports the load's failure text. A float canvas fails at the paste onto 0,0.
  // With Quitting set, even a good tile and canvas fail.
  EXPECT_FALSE(TileBackground(dir / "missing.png", canvas, failure));
  EXPECT_EQ(failure, "LoadIntoDIB Error - could not get DIB");
  const std::string tile = WriteTile("t.png", 2, 2);
  Dib odd(FreeImage_AllocateT(FIT_FLOAT, 8, 8));
  EXPECT_FALSE(TileBackground(tile, odd, failure));
  EXPECT_EQ(failure, "Tilebackground : Pasting error onto 0,0");
  Quitting = true;
  EXPECT_FALSE(TileBackground(tile, canvas, failure));
}

}  // namespace
}  // namespace glim
