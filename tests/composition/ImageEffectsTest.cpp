/*
 * Tests the per-picture effect choices of frame assembly against scripted random draws: the chance
 * rules for border, black and white, mask and background, random masks held over an interval,
 * masks and backgrounds decoded from palette and 16-bit grey files, the decode cache, and what
 * composed frames show for missing or local backgrounds, the logo and bordered piles. Each test
 * sets `settings`, queues draws in `random.script`, then either calls an effect function directly
 * or composes a frame and reads pixels with CanvasAt. Because `random.draws` counts every draw, a
 * test can prove that a step drew nothing, or drew exactly once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "FrameKit.h"
#include "composition/BuiltinPictures.h"
#include "composition/ImageEffects.h"

namespace glim {
namespace {

using test::kBlue;
using test::kGreen;
using test::kGrey;
using test::kRed;
using test::Rgba;

// Adds helpers that write uniform grey masks and read back which mask UseAMask chose.
class ImageEffectsTest : public test::FrameTest {
 protected:
  // An 8-bit greyscale PNG of one level.
  std::string MaskFile(const std::string& name, int w, int h, std::uint8_t level) {
    // Each pixel holds `level` as its index, so the mask's grey level identifies the file it came
    // from.
    Dib mask = test::MakeDib(w, h, 8);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) test::SetIndex(mask.get(), x, y, level);
    return dir.Write(name, test::Encode(mask.get(), FIF_PNG));
  }
  // UseAMask for a 10 x 10 image: the mask's top-left level, or -1 for none.
  int MaskLevel() {
    Dib mask;
    // UseAMask returning false means no mask this time, reported as -1. Since every mask here is
    // uniform, its top-left index is enough to tell which file was used.
    if (!UseAMask(cs, mask, 10, 10)) return -1;
    EXPECT_EQ(FreeImage_GetBPP(mask.get()), 8u);
    return test::GetIndex(mask.get(), 0, 0);
  }
};

TEST_F(ImageEffectsTest, ChancesAtTheirEnds) {
  // Border and black and white draw 0 to 99, masks and backgrounds 1 to 100.
  enum Effect { Border, BW, Mask, Background };
  // This is the largest float below 1, the top end of the draw range; at 100 % every effect must
  // still fire on it.
  const float last = 0.99999994f;
  struct Case {
    Effect effect;
    int percent;
    float draw;
    bool fires;
  } cases[] = {
      {Border, 0, 0.0f, true},       {Border, 0, 0.01f, false},      {Border, 100, last, true},
      {Border, 50, 0.505f, true},    {Border, 50, 0.515f, false},    {BW, 0, 0.0f, true},
      {BW, 0, 0.01f, false},         {BW, 100, last, true},          {BW, 50, 0.505f, true},
      {Mask, 0, 0.0f, false},        {Mask, 0, last, false},         {Mask, 100, last, true},
      {Mask, 50, 0.495f, true},      {Mask, 50, 0.505f, false},      {Background, 0, 0.0f, false},
      {Background, 100, last, true}, {Background, 50, 0.495f, true}, {Background, 50, 0.505f, false},
  };
  settings.AddBorder = true;
  settings.BlackAndWhite = true;
  settings.UseImageMasks = true;
  // Level 200 marks this fixed mask, so the Mask cases count as fired only when this file was
  // applied.
  settings.ImageMaskFile = MaskFile("mask.png", 10, 10, 200);
  settings.UseLocalBackground = false;
  settings.BackgroundImage = Picture("bg.png", 4, 4, kBlue);
  // A border is only drawn on a pile, so the chance cases need ImageStack; FourUp is used further
  // down to show that no draw is made there.
  cs.CurrentLayout = ShowLayout::ImageStack;
  Dib canvas = test::MakeDib(8, 8, 24);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.effect << " at " << c.percent << " % on " << c.draw);
    // Each case gets exactly one scripted draw and a zeroed counter. At 50 %, a border fires on
    // 0.505 but not on 0.515, while a mask fires on 0.495 but not on 0.505, so the two ranges cut
    // in different places.
    random.script = {c.draw};
    random.draws = 0;
    bool fired = false;
    switch (c.effect) {
      case Border:
        settings.BorderPercent = c.percent;
        fired = GoingToAddBorder(cs);
        break;
      case BW:
        settings.BWPercent = c.percent;
        fired = UseBlackAndWhite(cs);
        break;
      case Mask:
        settings.MaskPercent = static_cast<float>(c.percent);
        fired = MaskLevel() == 200;
        break;
      case Background:
        settings.UseBackgroundImages = true;
        settings.BackgroundPercent = static_cast<std::int16_t>(c.percent);
        fired = ApplyBackgroundToDIB(cs, canvas);
        break;
    }
    EXPECT_EQ(fired, c.fires);
    // One draw per decision, whether or not the effect fires.
    EXPECT_EQ(random.draws, 1);
  }

  // Switched off, or a border outside a pile: no draw at all.
  settings.AddBorder = settings.BlackAndWhite = settings.UseImageMasks = false;
  random.draws = 0;
  EXPECT_FALSE(GoingToAddBorder(cs));
  EXPECT_FALSE(UseBlackAndWhite(cs));
  EXPECT_EQ(MaskLevel(), -1);
  settings.AddBorder = true;
  cs.CurrentLayout = ShowLayout::FourUp;
  EXPECT_FALSE(GoingToAddBorder(cs));
  // The three switched-off checks and the FourUp border check together made no draw.
  EXPECT_EQ(random.draws, 0);
}

// Three masks at levels 50, 150 and 250 are written in the order they are added, and a pick draw
// of 0.0, 0.5 or 0.9 selects the first, second or third.
TEST_F(ImageEffectsTest, ARandomMaskServesItsIntervalOfMaskedImages) {
  settings.UseImageMasks = true;
  settings.MaskPercent = 100;
  settings.RandomMasks = true;
  for (const std::uint8_t level : {50, 150, 250})
    masks.AddItem(MaskFile("m" + std::to_string(level) + ".png", 12, 12, level));
  struct Case {
    std::int16_t interval;
    std::vector<float> script;  // chance draws (0: always) and mask picks
    std::vector<int> levels;
  } cases[] = {
      {3, {0, 0.0f, 0, 0, 0, 0.5f, 0, 0, 0, 0.9f}, {50, 50, 50, 150, 150, 150, 250}},
      {1, {0, 0.0f, 0, 0.5f, 0, 0.9f, 0, 0.5f}, {50, 150, 250, 150}},
      {0, {0, 0.9f, 0, 0.0f}, {250, 50}},
  };
  // With interval 3, the first picture costs a chance draw plus a pick. The next two reuse that
  // mask at one chance draw each, so seven pictures take 2+1+1+2+1+1+2 = 10 draws. Intervals 1 and
  // 0 pick again for every picture.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval);
    // ResetForShow is called before each case so that no mask is carried over from the previous
    // case.
    cs.ResetForShow();
    settings.RandomMaskChangeInterval = c.interval;
    random.script.assign(c.script.begin(), c.script.end());
    random.draws = 0;
    for (const int level : c.levels) EXPECT_EQ(MaskLevel(), level);
    // The draws used match the script length exactly, so no unscripted fallback draw was taken.
    EXPECT_EQ(random.draws, static_cast<int>(c.script.size()));
  }

  // Each show starts with a new draw, whatever the last show left.
  settings.RandomMaskChangeInterval = 3;
  cs.ResetForShow();
  random.script = {0, 0.0f, 0};
  EXPECT_EQ(MaskLevel(), 50);
  EXPECT_EQ(MaskLevel(), 50);
  // This reset comes in the middle of a three-picture interval, yet the next picture still costs a
  // chance draw and a new pick.
  cs.ResetForShow();
  random.script = {0, 0.5f};
  EXPECT_EQ(MaskLevel(), 150);
}

TEST_F(ImageEffectsTest, PalettisedMasksGiveGreyLevels) {
  settings.UseImageMasks = true;
  settings.MaskPercent = 100;
  // Index 0 is white, 1 black, 2 pure green: as alpha, white is opaque.
  Dib pal(FreeImage_Allocate(10, 10, 8));
  // The palette written here is white, black and green. Green sits in the middle of the entry, so
  // it is green whatever the channel order.
  RGBQUAD* palette = FreeImage_GetPalette(pal.get());
  palette[0] = {255, 255, 255, 0};
  palette[1] = {0, 0, 0, 0};
  palette[2] = {0, 255, 0, 0};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) test::SetIndex(pal.get(), x, y, static_cast<std::uint8_t>(x % 3));
  // Both formats store the palette, and the mask must come out as grey levels taken from it rather
  // than as raw indices.
  for (const FREE_IMAGE_FORMAT format : {FIF_PNG, FIF_GIF}) {
    SCOPED_TRACE(format);
    settings.ImageMaskFile = dir.Write(format == FIF_PNG ? "pal.png" : "pal.gif", test::Encode(pal.get(), format));
    Dib mask;
    ASSERT_TRUE(UseAMask(cs, mask, 10, 10));
    EXPECT_EQ(test::GetIndex(mask.get(), 0, 0), 255);
    EXPECT_EQ(test::GetIndex(mask.get(), 1, 0), 0);
    EXPECT_NEAR(test::GetIndex(mask.get(), 2, 0), 182, 2);  // the green's brightness
  }
}

TEST_F(ImageEffectsTest, SixteenBitGreyMasksAndBackgroundsWork) {
  // What ImageMagick writes for a gradient by default: 16 bits of grey.
  Dib deep(FreeImage_AllocateT(FIT_UINT16, 10, 10));
  for (int y = 0; y < 10; ++y) {
    auto* line = reinterpret_cast<std::uint16_t*>(FreeImage_GetScanLine(deep.get(), y));
    // Every sample is 0xC8F0. Brought down to 8 bits it is expected to read 0xC8 (200), both as
    // the mask level and as the background colour.
    for (int x = 0; x < 10; ++x) line[x] = 0xC8F0;
  }
  settings.UseImageMasks = true;
  settings.MaskPercent = 100;
  settings.UseBackgroundImages = true;
  settings.BackgroundPercent = 100;
  settings.UseLocalBackground = false;
  for (const FREE_IMAGE_FORMAT format : {FIF_PNG, FIF_TIFF}) {
    SCOPED_TRACE(format);
    const std::string file = dir.Write(format == FIF_PNG ? "deep.png" : "deep.tif", test::Encode(deep.get(), format));
    settings.ImageMaskFile = file;
    EXPECT_EQ(MaskLevel(), 0xC8);
    settings.BackgroundImage = file;
    Dib canvas = test::MakeDib(30, 30, 24);
    EXPECT_TRUE(ApplyBackgroundToDIB(cs, canvas));
    // The 10 x 10 background still colours the far corner of the 30 x 30 canvas.
    EXPECT_EQ(test::GetPixel(canvas.get(), 29, 29), (Rgba{0xC8, 0xC8, 0xC8}));
  }
}

TEST_F(ImageEffectsTest, MasksAndBackgroundsAreDecodedOnceWhileUnchanged) {
  settings.UseImageMasks = true;
  settings.MaskPercent = 100;
  settings.ImageMaskFile = MaskFile("fixed.png", 20, 20, 90);
  settings.UseBackgroundImages = true;
  settings.BackgroundPercent = 100;
  settings.UseLocalBackground = false;
  settings.BackgroundImage = Picture("bg.png", 5, 5, kGreen);
  Dib canvas = test::MakeDib(30, 30, 24);

  EXPECT_EQ(MaskLevel(), 90);
  EXPECT_EQ(MaskLevel(), 90);
  EXPECT_TRUE(ApplyBackgroundToDIB(cs, canvas));
  EXPECT_TRUE(ApplyBackgroundToDIB(cs, canvas));
  // Two mask uses and two backgrounds cost only one decode per file.
  EXPECT_EQ(cs.Decoded.Decodes(), 2u);

  // Rewritten files are read again.
  const auto later = std::filesystem::last_write_time(settings.ImageMaskFile) + std::chrono::seconds(2);
  MaskFile("fixed.png", 20, 20, 160);
  std::filesystem::last_write_time(settings.ImageMaskFile, later);
  Picture("bg.png", 5, 5, kRed);
  std::filesystem::last_write_time(settings.BackgroundImage, later);
  EXPECT_EQ(MaskLevel(), 160);
  EXPECT_TRUE(ApplyBackgroundToDIB(cs, canvas));
  EXPECT_EQ(test::GetPixel(canvas.get(), 29, 29), kRed);
  // Only one new decode per changed file.
  EXPECT_EQ(cs.Decoded.Decodes(), 4u);
}

TEST_F(ImageEffectsTest, AMissingFixedBackgroundSwitchesBackgroundsOff) {
  settings.UseBackgroundImages = true;
  settings.BackgroundPercent = 100;
  settings.UseLocalBackground = false;
  settings.BackgroundImage = Picture("bg.png", 7, 7, kBlue);
  for (int k = 0; k < 3; ++k) choice.supply.push_back(Picture("p" + std::to_string(k) + ".png", 100, 80, kRed));

  // The three supplied 100 x 80 red pictures leave the canvas corner to the background.
  ASSERT_TRUE(Compose(ShowLayout::Normal));
  EXPECT_TRUE(test::Like(CanvasAt(0, 0), kBlue));
  ShowFrame();
  std::filesystem::remove(settings.BackgroundImage);
  ASSERT_TRUE(Compose(ShowLayout::Normal));
  // The fixed background is gone, so the frame falls back to the plain grey and background images
  // are switched off in the settings.
  EXPECT_TRUE(test::Like(CanvasAt(0, 0), kGrey));
  EXPECT_FALSE(settings.UseBackgroundImages);
  ShowFrame();

  // With backgrounds off, no background chance is drawn any more.
  random.draws = 0;
  ASSERT_TRUE(Compose(ShowLayout::Normal));
  EXPECT_TRUE(test::Like(CanvasAt(0, 0), kGrey));
  EXPECT_EQ(random.draws, 2);  // the position only
}

TEST_F(ImageEffectsTest, APhotosOwnBackgroundComesFirst) {
  settings.UseBackgroundImages = true;
  settings.BackgroundPercent = 100;
  settings.UseLocalBackground = true;
  // The fixed background is missing, yet backgrounds stay on because the photo's folder supplies
  // its own.
  settings.BackgroundImage = dir / "missing.png";
  const std::string photo = Picture("album/photo.png", 100, 80, kRed);
  const std::string sky = Picture("album/Background-sky.png", 6, 6, kGreen);
  Picture("album/other.png", 6, 6, kBlue);
  Picture("elsewhere/photo.png", 6, 6, kBlue);

  std::string bgPath;
  // Only a file named Background-… in the photo's own folder counts; other.png beside it and a
  // photo in another folder do not.
  EXPECT_TRUE(ThereIsALocalBackgroundImage(cs, photo, bgPath));
  EXPECT_EQ(bgPath, sky);
  EXPECT_FALSE(ThereIsALocalBackgroundImage(cs, dir / "elsewhere/photo.png", bgPath));
  // With no match, bgPath is set to "(none)", including for an entry that is not a path at all.
  EXPECT_EQ(bgPath, "(none)");
  EXPECT_FALSE(ThereIsALocalBackgroundImage(cs, "xxxx", bgPath));
  EXPECT_EQ(bgPath, "(none)");

  choice.supply = {photo};
  ASSERT_TRUE(Compose(ShowLayout::Normal));
  EXPECT_TRUE(test::Like(CanvasAt(0, 0), kGreen));
  EXPECT_TRUE(settings.UseBackgroundImages);
}

TEST_F(ImageEffectsTest, TheLogoAlwaysWearsItsOwnMask) {
  SetMonitors({{0, 0, 800, 600}});
  settings.UseImageMasks = false;
  settings.MaskPercent = 0;
  choice.noValidImages = true;
  queue.AddItem("INTERNAL:0");
  // With the logo at the origin, canvas and logo coordinates match pixel for pixel.
  random.script = {0.0f, 0.0f};  // the logo at (0, 0)
  ASSERT_TRUE(Compose(ShowLayout::Normal));
  EXPECT_TRUE(cs.NoMaskThisImage);

  Dib logo = LoadInternalImage(0);
  Dib mask = LoadFloatingLogoMask();
  ASSERT_TRUE(logo && mask);
  int clear = 0, solid = 0;
  // Every third pixel is sampled. Fully clear mask pixels must show the grey background, fully
  // solid ones the logo, and pixels at partial levels are not checked.
  for (int y = 0; y < kLogoHeight; y += 3)
    for (int x = 0; x < kLogoWidth; x += 3) {
      const int level = test::GetIndex(mask.get(), x, y);
      if (level == 0) {
        ++clear;
        ASSERT_TRUE(test::Like(CanvasAt(x, y), kGrey)) << x << "," << y;
      } else if (level == 255) {
        ++solid;
        ASSERT_TRUE(test::Like(CanvasAt(x, y), test::GetPixel(logo.get(), x, y))) << x << "," << y;
      }
    }
  // Both kinds must have been met, or the loop proved nothing.
  EXPECT_GT(clear, 0);
  EXPECT_GT(solid, 0);
}

TEST_F(ImageEffectsTest, BorderedPilesAreNeverMasked) {
  settings.AddBorder = true;
  settings.BorderPercent = 100;
  settings.BorderColour = RGB(0, 0, 255);
  settings.UseImageMasks = true;
  settings.MaskPercent = 100;
  // A level-0 mask would clear the whole picture, so a red pixel shows the mask was not applied.
  settings.ImageMaskFile = MaskFile("clear.png", 10, 10, 0);
  choice.supply = {Picture("a.png", 100, 80, kRed)};
  random.script = {0.0f, 0.0f, 0.0f};  // border, then X and Y
  ASSERT_TRUE(Compose(ShowLayout::ImageStack));
  EXPECT_TRUE(cs.BorderThisStack);
  EXPECT_EQ(random.draws, 3);  // no mask draw
  // The 100 x 80 picture with its border spans 140 x 120 from the corner: 20 pixels of blue on
  // each side, red starting at (20, 20), and grey beyond (139, 119).
  EXPECT_TRUE(test::Like(CanvasAt(0, 0), kBlue));
  EXPECT_TRUE(test::Like(CanvasAt(20, 20), kRed));
  EXPECT_TRUE(test::Like(CanvasAt(139, 119), kBlue));
  EXPECT_TRUE(test::Like(CanvasAt(140, 120), kGrey));
}

}  // namespace
}  // namespace glim
