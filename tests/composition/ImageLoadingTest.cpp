#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

#include "ExifFixture.h"
#include "TestImages.h"
#include "composition/BuiltinPictures.h"
#include "composition/ImageLoading.h"
#include "composition/RefusedPictures.h"
#include "platform/RowDecoders.h"
#include "services/DebugLog.h"
#include "startup/ProcessState.h"
#include "support/LogRecorder.h"
#include "support/ProcessMemory.h"
#include "support/TempDir.h"

namespace glim {
namespace {

using test::GetPixel;
using test::Rgba;

class ImageLoadingTest : public ::testing::Test {
 protected:
  ImageLoadingTest() {
    monitors.MonWidth[0] = monitors.MonWidth[1] = 1920;
    monitors.MonHeight[0] = monitors.MonHeight[1] = 1080;
    monitors.MonitorEnabled[1] = true;
    cs.ExifIniFolder = dir.path();
  }
  void Queue(const std::string& entry) {
    queue.Clear();
    queue.AddItem(entry);
  }
  // Loads the queue head and sizes it for the box.
  bool LoadAndSize(int boxW, int boxH, bool noXAR = true, bool forceFit = false) {
    image.reset();
    bool noMask = false;
    if (!LoadNextImageIntoDIB(cs, image, noMask)) return false;
    return ResizeDIBImage(cs, image, boxW, boxH, noXAR, forceFit);
  }

  test::QuitGuard guard;
  test::TempDir dir;
  ShowSettings settings;
  MonitorTable monitors;
  StringList queue;
  test::StatusRecorder status;
  CompositionState cs{settings, monitors, &status, nullptr, &queue};
  Dib image;
};

struct SizeCase {
  const char* what;
  std::int64_t w, h;
  bool scrollPanos, forceVertical, ignoreXAR, forceFit;
  float xAR;
  std::int32_t newW, newH;
  bool changed, fills;
};

TEST_F(ImageLoadingTest, NewDimensionsNeverEnlargesAndKeepsPanoramas) {
  const SizeCase cases[] = {
      {"fits", 800, 600, true, false, true, false, 1.0f, 800, 600, false, false},
      {"vertical panorama", 1000, 3000, true, false, true, false, 1.0f, 1000, 3000, false, false},
      {"under 15 % over: fitted", 1000, 1200, true, false, true, false, 1.0f, 900, 1080, true, false},
      {"horizontal panorama", 6000, 1000, true, false, true, false, 1.0f, 6000, 1000, false, false},
      {"landscape, width dominates", 4000, 3000, true, false, true, false, 1.0f, 1440, 1080, true, false},
      {"landscape, height dominates", 2000, 1900, true, false, true, false, 1.0f, 1137, 1080, true, false},
      {"landscape beyond the box", 2400, 1000, true, false, true, false, 1.0f, 2400, 1000, false, false},
      {"panorama just under 15 %", 2200, 1000, true, false, true, false, 1.0f, 1920, 873, true, false},
      {"panorama at 15 %", 2208, 1000, true, false, true, false, 1.0f, 2208, 1000, false, false},
      {"covers the screen", 2400, 1350, true, false, true, false, 1.0f, 1920, 1080, true, true},
      {"ForceVertical, AR 0.83", 2000, 2400, true, true, true, false, 1.0f, 900, 1080, true, false},
      {"ForceVertical, AR 0.58", 1400, 2400, true, true, true, false, 1.0f, 1400, 2400, false, false},
      {"ForceVertical, wider than the box", 2400, 2800, true, true, true, false, 1.0f, 926, 1080, true, false},
      {"vertical panorama wider than the box", 2100, 3000, true, false, true, false, 1.0f, 1920, 2743, true, true},
      {"no scrolling: fitted", 6000, 1000, false, false, true, false, 1.0f, 1920, 320, true, false},
      {"no scrolling: portrait", 1000, 3000, false, false, true, false, 1.0f, 360, 1080, true, false},
      {"ForceFit", 1000, 3000, true, false, true, true, 1.0f, 360, 1080, true, false},
      {"widescreen", 800, 600, true, false, false, false, 1.334375f, 600, 600, true, false},
      // Squeezed to 2998 x 3000, it counts as a portrait panorama.
      {"widescreen, large", 4000, 3000, true, false, false, false, 1.334375f, 1439, 1440, true, false},
      {"a side of 0 becomes 1", 100000, 10, false, false, true, false, 1.0f, 1920, 1, true, false},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    settings.ScrollPanos = c.scrollPanos;
    settings.ForceVertical = c.forceVertical;
    settings.xAR = c.xAR;
    std::int32_t w = -1, h = -1;
    EXPECT_EQ(NewDimensionsForSize(cs, c.w, c.h, 1920, 1080, c.ignoreXAR, c.forceFit, w, h), c.changed);
    EXPECT_EQ(w, c.newW);
    EXPECT_EQ(h, c.newH);
    EXPECT_EQ(cs.ImageFillsScreen, c.fills);
    EXPECT_EQ(cs.DimensionsText[1], std::to_string(c.w) + " x " + std::to_string(c.h));
  }
}

TEST_F(ImageLoadingTest, NewDimensionsReadsTheBitmapAndTheSlot) {
  Dib dib = test::MakeDib(4000, 3000, 24);
  cs.NextFrameSlot = 0;
  std::int32_t w = 0, h = 0;
  EXPECT_TRUE(NewDimensions(cs, dib, 1920, 1080, true, false, 6, w, h));
  EXPECT_EQ(w, 1440);
  EXPECT_EQ(cs.DimensionsText[0], "4000 x 3000");
  EXPECT_EQ(cs.DimensionsText[1], "");
  // No height: no size can be worked out, and the box is taken.
  EXPECT_FALSE(NewDimensionsForSize(cs, 10, 0, 1920, 1080, true, false, w, h));
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
}

TEST(PanoramaTests, Boundaries) {
  struct Case {
    std::int32_t w, h, sw, sh;
    bool horizontal, vertical;
  } cases[] = {
      {3000, 1000, 1600, 1200, true, false},  {1800, 1000, 1600, 1200, false, false},
      {1840, 1000, 1600, 1200, true, false},                                          // exactly 15 % over
      {1839, 1000, 1600, 1200, false, false}, {4000, 1500, 1600, 1200, true, false},  // 3200 wide at screen height
      {2200, 1500, 1600, 1200, false, false},                                         // 1760 wide at screen height
      {1600, 1000, 1600, 1200, false, false},                                         // not wider than the screen
      {2000, 2500, 1600, 1200, false, false},                                         // overflows more in height
      {500, 1500, 1600, 1200, false, true},   {800, 1380, 1600, 1200, false, true},   // exactly 15 % over
      {800, 1379, 1600, 1200, false, false},  {900, 1500, 1600, 1200, false, false},  // 0.6 is not below 0.6
      {500, 1200, 1600, 1200, false, false},                                          // not higher than the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " on " << c.sw << "x" << c.sh);
    EXPECT_EQ(NextDIBIsAnHPano(c.w, c.h, c.sw, c.sh), c.horizontal);
    EXPECT_EQ(NextDIBIsAVPano(c.w, c.h, c.sw, c.sh), c.vertical);
  }
}

// The picture as a camera with orientation `o` stores the upright `d`.
Dib StoredFor(FIBITMAP* d, int o) {
  const int W = static_cast<int>(FreeImage_GetWidth(d)), H = static_cast<int>(FreeImage_GetHeight(d));
  const bool turned = o >= 5 && o <= 8;
  Dib s = test::MakeDib(turned ? H : W, turned ? W : H, static_cast<int>(FreeImage_GetBPP(d)));
  for (int y = 0; y < (turned ? W : H); ++y)
    for (int x = 0; x < (turned ? H : W); ++x) {
      int dx = x, dy = y;
      switch (o) {
        case 2:
          dx = W - 1 - x;
          break;
        case 3:
          dx = W - 1 - x, dy = H - 1 - y;
          break;
        case 4:
          dy = H - 1 - y;
          break;
        case 5:
          dx = y, dy = x;
          break;
        case 6:
          dx = W - 1 - y, dy = x;
          break;
        case 7:
          dx = W - 1 - y, dy = H - 1 - x;
          break;
        case 8:
          dx = y, dy = H - 1 - x;
          break;
        default:
          break;
      }
      test::SetPixel(s.get(), x, y, GetPixel(d, dx, dy));
    }
  return s;
}

TEST_F(ImageLoadingTest, EveryOrientationIsTurnedUpright) {
  Dib upright = test::MakeDib(6, 4, 24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      test::SetPixel(upright.get(), x, y, {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60), 9});
  for (std::int16_t o = 0; o <= 9; ++o) {
    SCOPED_TRACE(o);
    Dib dib = StoredFor(upright.get(), o);
    EXPECT_TRUE(ApplyEXIFOrientationToDIB(cs, dib, o));
    ASSERT_EQ(FreeImage_GetWidth(dib.get()), 6u);
    ASSERT_EQ(FreeImage_GetHeight(dib.get()), 4u);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(GetPixel(dib.get(), x, y), GetPixel(upright.get(), x, y)) << x << "," << y;
  }
  EXPECT_EQ(status.lines.back(), "Rotating image based on EXIF tag ... ");
}

TEST_F(ImageLoadingTest, JpegsAreLoadedTurnedAndSized) {
  Dib upright = test::MakeQuarters(64, 48, 24);
  const std::vector<Rgba> quarters = test::QuarterColours(upright.get());
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE(o);
    Dib stored = StoredFor(upright.get(), o);
    test::ExifBuilder exif(o % 2 == 0);
    exif.Ifd0(exif.Short(274, static_cast<std::uint16_t>(o)));
    const std::string path = dir.Write(std::to_string(o) + "-turned.jpg",
                                       exif.Jpeg(test::Encode(stored.get(), FIF_JPEG, JPEG_QUALITYSUPERB)));
    Queue(path);
    ASSERT_TRUE(LoadAndSize(1920, 1080));
    EXPECT_EQ(cs.EXIFOrientation, o);
    EXPECT_EQ(cs.ImageW, o >= 5 ? 48 : 64);
    EXPECT_EQ(cs.ImageH, o >= 5 ? 64 : 48);
    EXPECT_EQ(cs.DimensionsText[1], "64 x 48");
    ASSERT_EQ(FreeImage_GetWidth(image.get()), 64u);
    ASSERT_EQ(FreeImage_GetHeight(image.get()), 48u);
    EXPECT_EQ(FreeImage_GetBPP(image.get()), 32u);
    const std::vector<Rgba> got = test::QuarterColours(image.get());
    for (int q = 0; q < 4; ++q) EXPECT_TRUE(test::Near(got[q], quarters[q], 24)) << "quarter " << q;
  }
}

TEST_F(ImageLoadingTest, LargeJpegsAreDecodedReducedButNotBelowTheTarget) {
  Dib upright = test::MakeQuarters(1600, 1200, 24);
  const std::vector<Rgba> quarters = test::QuarterColours(upright.get());
  struct Case {
    int orientation;
    int boxW, boxH;
    unsigned w, h;
  } cases[] = {
      {1, 400, 300, 400, 300},                               // a quarter is exactly the size
      {1, 500, 300, 400, 300},     {1, 700, 500, 667, 500},  // a half, then shrunk
      {6, 1920, 1080, 1440, 1080},                           // whole, turned, then shrunk
      {8, 300, 400, 533, 400},                               // a half, turned, then shrunk
      {5, 400, 300, 400, 300},     {7, 400, 300, 400, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orientation << " in " << c.boxW << "x" << c.boxH);
    Dib stored = StoredFor(upright.get(), c.orientation);
    test::ExifBuilder exif(true);
    exif.Ifd0(exif.Short(274, static_cast<std::uint16_t>(c.orientation)));
    Queue(dir.Write("big.jpg", exif.Jpeg(test::Encode(stored.get(), FIF_JPEG))));
    status.lines2.clear();
    SetBootStatus2(cs, "photo");
    ASSERT_TRUE(LoadAndSize(c.boxW, c.boxH));
    EXPECT_EQ(FreeImage_GetWidth(image.get()), c.w);
    EXPECT_EQ(FreeImage_GetHeight(image.get()), c.h);
    EXPECT_EQ(FreeImage_GetBPP(image.get()), 32u);
    EXPECT_EQ(cs.ImageW, static_cast<std::int32_t>(FreeImage_GetWidth(stored.get())));
    EXPECT_EQ(cs.DimensionsText[1], "1600 x 1200");
    EXPECT_EQ(status.lines2.back(), "photo ... resized to (" + std::to_string(c.w) + "x" + std::to_string(c.h) + ")");
    const std::vector<Rgba> got = test::QuarterColours(image.get());
    for (int q = 0; q < 4; ++q) EXPECT_TRUE(test::Near(got[q], quarters[q], 24)) << "quarter " << q;
  }
}

TEST_F(ImageLoadingTest, AJpegIsLoadedAsItsSizeAlone) {
  // Its frame header gives the size; no scan is decoded until the size it
  // is shown at is known, a progressive file's included.
  Dib picture = test::MakeQuarters(640, 480, 24);
  for (const int flags : {0, JPEG_PROGRESSIVE}) {
    SCOPED_TRACE(flags);
    Queue(dir.Write("photo.jpg", test::Encode(picture.get(), FIF_JPEG, flags)));
    Dib dib;
    bool noMask = false;
    ASSERT_TRUE(LoadNextImageIntoDIB(cs, dib, noMask));
    EXPECT_FALSE(FreeImage_HasPixels(dib.get()));
    EXPECT_EQ(cs.ImageW, 640);
    EXPECT_EQ(cs.ImageH, 480);
    ASSERT_TRUE(ResizeDIBImage(cs, dib, 320, 240, true, false));
    EXPECT_TRUE(FreeImage_HasPixels(dib.get()));
    EXPECT_EQ(FreeImage_GetWidth(dib.get()), 320u);
  }
}

TEST_F(ImageLoadingTest, PngsOfEveryKindAreLoadedAsTheirSizeAloneAndDecodedRowByRow) {
  // No whole picture is made of a 16-bit, palette or grey PNG: its rows
  // are decoded only once the size they are needed at is known.
  Dib picture = test::MakeQuarters(300, 200, 24);
  Dib deep(FreeImage_ConvertToType(picture.get(), FIT_RGB16));
  Dib palette(FreeImage_ColorQuantizeEx(picture.get(), FIQ_NNQUANT, 16));
  Dib grey(FreeImage_ConvertToGreyscale(picture.get()));
  struct Case {
    const char* name;
    FIBITMAP* dib;
    int flags;
  } cases[] = {
      {"16-bit.png", deep.get(), 0},
      {"palette.png", palette.get(), 0},
      {"interlaced-palette.png", palette.get(), PNG_INTERLACED},
      {"grey.png", grey.get(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Queue(dir.Write(c.name, test::Encode(c.dib, FIF_PNG, c.flags)));
    bool noMask = false;
    ASSERT_TRUE(LoadNextImageIntoDIB(cs, image, noMask));
    EXPECT_FALSE(FreeImage_HasPixels(image.get()));
    ASSERT_TRUE(ResizeDIBImage(cs, image, 150, 100, true, false));
    ASSERT_EQ(FreeImage_GetWidth(image.get()), 150u);
    EXPECT_EQ(FreeImage_GetBPP(image.get()), 32u);
    Dib expected(FreeImage_ConvertTo32Bits(c.dib));
    const std::vector<Rgba> got = test::QuarterColours(image.get()), want = test::QuarterColours(expected.get());
    for (int q = 0; q < 4; ++q) EXPECT_EQ(got[q], want[q]) << "quarter " << q;
  }
}

TEST_F(ImageLoadingTest, OtherFormatsLoadWholeAndReportTheSteps) {
  Dib picture = test::MakeQuarters(300, 200, 24);
  Queue(dir.Write("pic.png", test::Encode(picture.get(), FIF_PNG)));
  ASSERT_TRUE(LoadAndSize(150, 100));
  EXPECT_EQ(FreeImage_GetWidth(image.get()), 150u);
  EXPECT_EQ(FreeImage_GetHeight(image.get()), 100u);
  EXPECT_EQ(cs.EXIFOrientation, 1);
  EXPECT_FALSE(cs.LoadingImage);
  EXPECT_EQ(status.lines,
            (std::vector<std::string>{"Loading image ...", "Rotating image based on EXIF tag ... ", "Resizing..."}));
  // Not resized: only made 32-bit, and nothing added to the second line.
  status.lines2.clear();
  ASSERT_TRUE(LoadAndSize(1920, 1080));
  EXPECT_EQ(FreeImage_GetBPP(image.get()), 32u);
  EXPECT_TRUE(status.lines2.empty());
}

TEST_F(ImageLoadingTest, WhatThePictureCheckPassesIsShown) {
  // The content decides, as for the picture check: a web address ending in
  // .jpg that served a PNG, a 16-bit grey PNG or TIFF, a progressive JPEG.
  Dib picture = test::MakeQuarters(300, 200, 24);
  Dib deep(FreeImage_AllocateT(FIT_UINT16, 300, 200));
  for (int y = 0; y < 200; ++y) {
    auto* line = reinterpret_cast<std::uint16_t*>(FreeImage_GetScanLine(deep.get(), y));
    for (int x = 0; x < 300; ++x) line[x] = 0x80FF;
  }
  struct Case {
    const char* name;
    std::string bytes;
    Rgba topLeft;
  } cases[] = {
      {"served.jpg", test::Encode(picture.get(), FIF_PNG), {255, 0, 0}},
      {"grey16.png", test::Encode(deep.get(), FIF_PNG), {0x80, 0x80, 0x80}},
      {"grey16.tif", test::Encode(deep.get(), FIF_TIFF), {0x80, 0x80, 0x80}},
      {"progressive.jpg", test::Encode(picture.get(), FIF_JPEG, JPEG_PROGRESSIVE | JPEG_QUALITYSUPERB), {255, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write(c.name, c.bytes);
    ASSERT_TRUE(IsPictureFile(path));
    Queue(path);
    ASSERT_TRUE(LoadAndSize(150, 100));
    EXPECT_EQ(FreeImage_GetWidth(image.get()), 150u);
    EXPECT_EQ(FreeImage_GetBPP(image.get()), 32u);
    EXPECT_TRUE(test::Near(GetPixel(image.get(), 5, 5), c.topLeft, 8));
  }
}

TEST_F(ImageLoadingTest, APngDamagedAfterItsLastRowIsShownWhole) {
  // As libpng and FreeImage show it, and other readers one whose copy was
  // cut short after its rows: the same as the undamaged file.
  const test::HandMadePng png = test::FilteredRows(640, 400, 8, 2, 11);
  const std::string file = test::PngFile(png, 8192);
  Queue(dir.Write("whole.png", file));
  ASSERT_TRUE(LoadAndSize(320, 200));
  const Dib whole = std::move(image);
  auto cut = [&](std::size_t bytes) { return file.substr(0, file.size() - bytes); };
  const std::pair<const char*, std::string> endings[] = {
      {"damaged image data", test::PngFileDamagedAfterItsRows(png, 8192)},
      {"IEND cut off", cut(12)},
      {"IEND and part of the last CRC cut off", cut(13)},
      {"IEND and the last CRC cut off", cut(16)},
      {"cut into the image data's checksum", cut(18)},
      {"junk after the image data", cut(12) + std::string(100, '\x5A')},
  };
  for (const auto& [what, bytes] : endings) {
    SCOPED_TRACE(what);
    Queue(dir.Write("ended.png", bytes));
    ASSERT_TRUE(LoadAndSize(320, 200));
    ASSERT_EQ(FreeImage_GetHeight(image.get()), 200u);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        ASSERT_EQ(GetPixel(image.get(), x, y), GetPixel(whole.get(), x, y)) << x << "," << y;
  }
  // Rows lost: the picture is refused.
  test::LogRecorder log;
  Queue(dir.Write("cut.png", cut(file.size() / 2)));
  EXPECT_FALSE(LoadAndSize(320, 200));
  EXPECT_EQ(log.Count("LoadIntoDIB Error - could not get DIB"), 1u);
}

TEST_F(ImageLoadingTest, ItemsThatDoNotLoad) {
  const std::string text = dir.Write("text.jpg", "not a picture");
  for (const std::string& entry :
       {std::string(), text, dir / "missing.png", std::string("INTERNAL"), std::string("INTERNAL:4"),
        std::string("INTERNAL:-1"), std::string("INTERNAL:99999"), std::string("internal:0")}) {
    SCOPED_TRACE(entry);
    queue.Clear();
    if (!entry.empty()) queue.AddItem(entry);
    Dib dib;
    bool noMask = false;
    EXPECT_FALSE(LoadNextImageIntoDIB(cs, dib, noMask));
    EXPECT_FALSE(dib);
    EXPECT_FALSE(noMask);
    EXPECT_FALSE(cs.LoadingImage);
  }
}

TEST_F(ImageLoadingTest, BuiltInPictures) {
  struct Case {
    const char* entry;
    unsigned w, h;
    bool noMask;
  } cases[] = {{"INTERNAL:0", 400, 100, true}, {"INTERNAL: 2 ", 640, 480, false}, {"INTERNAL:3.9", 640, 480, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Queue(c.entry);
    cs.EXIFOrientation = 6;
    Dib dib;
    bool noMask = false;
    ASSERT_TRUE(LoadNextImageIntoDIB(cs, dib, noMask));
    EXPECT_EQ(noMask, c.noMask);
    EXPECT_EQ(cs.EXIFOrientation, 1);
    EXPECT_EQ(FreeImage_GetWidth(dib.get()), c.w);
    EXPECT_EQ(FreeImage_GetHeight(dib.get()), c.h);
    EXPECT_EQ(cs.ImageW, static_cast<std::int32_t>(c.w));
    EXPECT_EQ(status.lines.back(), "Loading image. ");
  }
  Dib mask = LoadFloatingLogoMask();
  ASSERT_TRUE(mask);
  EXPECT_EQ(FreeImage_GetWidth(mask.get()), static_cast<unsigned>(kLogoWidth));
  EXPECT_EQ(FreeImage_GetHeight(mask.get()), static_cast<unsigned>(kLogoHeight));
  EXPECT_EQ(FreeImage_GetBPP(mask.get()), 8u);
  EXPECT_EQ(test::GetIndex(mask.get(), 200, 50), 255);
  EXPECT_EQ(test::GetIndex(mask.get(), 0, 0), 0);
}

TEST_F(ImageLoadingTest, AFailedRescaleIsAFailure) {
  // A bitmap without pixels cannot be rescaled.
  Dib picture = test::MakeDib(300, 200, 24);
  const std::string path = dir.Write("pic.png", test::Encode(picture.get(), FIF_PNG));
  Dib empty(FreeImage_Load(FIF_PNG, path.c_str(), FIF_LOAD_NOPIXELS));
  ASSERT_TRUE(empty);
  FIBITMAP* before = empty.get();
  EXPECT_FALSE(ResizeDIBImage(cs, empty, 150, 100, true, false));
  EXPECT_EQ(empty.get(), before);
}

TEST_F(ImageLoadingTest, QuittingWhileLoadingStopsTheLoad) {
  Dib picture = test::MakeQuarters(30, 20, 24);
  Queue(dir.Write("pic.png", test::Encode(picture.get(), FIF_PNG)));
  SetDoEventsHandler([] { Quitting = true; });
  Dib dib;
  bool noMask = false;
  EXPECT_FALSE(LoadNextImageIntoDIB(cs, dib, noMask));
  EXPECT_FALSE(cs.LoadingImage);
}

TEST_F(ImageLoadingTest, AStopAsAPictureKeptWholeIsDecodedLeavesItsMemoryAlone) {
  // An interlaced PNG of 16000 x 16000 is decoded into a picture of its own,
  // 1 GB of new memory that is faulted in before the first row: seconds of
  // work. Esc raised as that work begins ends it there, with most of the
  // memory never touched.
  Dib picture = test::MakeQuarters(16, 16, 24);
  Queue(dir.Write("interlaced.png",
                  test::WithPngSize(test::Encode(picture.get(), FIF_PNG, PNG_INTERLACED), 16000, 16000)));
  bool noMask = false;
  ASSERT_TRUE(LoadNextImageIntoDIB(cs, image, noMask));
  // The next yield is the wait for the work.
  SetDoEventsHandler([] { Quitting = true; });
  ASSERT_TRUE(test::ResetPeakResident());
  const std::uint64_t before = test::ResidentBytes();
  EXPECT_FALSE(ResizeDIBImage(cs, image, 1920, 1080, true, false));
  EXPECT_LT(test::PeakResidentBytes(), before + (256u << 20));
}

TEST_F(ImageLoadingTest, PicturesPastTheMemoryBudgetAreRefusedBeforeAnythingIsAllocated) {
  // Files whose headers declare more than one picture may cost, and files
  // as large as real photos come. The scans of the declared files cover a
  // corner only: what is allocated for them is what their header asks for.
  test::LogRecorder log;
  Dib colour = test::MakeQuarters(16, 16, 24);
  Dib grey(FreeImage_ConvertToGreyscale(colour.get()));
  const std::string progressiveGrey = test::Encode(grey.get(), FIF_JPEG, JPEG_PROGRESSIVE);
  const std::string progressive = test::Encode(colour.get(), FIF_JPEG, JPEG_PROGRESSIVE);
  Dib wide = test::MakeQuarters(12000, 16, 24);
  std::string bmp = test::Encode(colour.get(), FIF_BMP);
  const std::int32_t huge = 30000;
  std::memcpy(bmp.data() + 18, &huge, 4);  // its width and height, little-endian
  std::memcpy(bmp.data() + 22, &huge, 4);
  const std::string tooLarge =
      "LoadIntoDIB Error - picture too large: it would need more memory than one picture may take";
  const std::string tooManyScans = "LoadIntoDIB Error - JPEG with more scans than any encoder writes";
  const struct {
    const char* what;
    std::string bytes;
    std::string line;  // empty: shown
  } cases[] = {
      {"progressive grey 24000 x 24000: 1.15 GB of coefficients", test::WithJpegSize(progressiveGrey, 24000, 24000),
       tooLarge},
      {"progressive 4:2:0 20000 x 20000: 1.2 GB", test::WithJpegSize(progressive, 20000, 20000), tooLarge},
      {"interlaced PNG 30000 x 30000, decoded whole",
       test::WithPngSize(test::Encode(colour.get(), FIF_PNG, PNG_INTERLACED), 30000, 30000), tooLarge},
      {"BMP 30000 x 30000, FreeImage's", bmp, tooLarge},
      {"PNG panorama 1000000 x 1100, kept that wide to scroll",
       test::WithPngSize(test::Encode(colour.get(), FIF_PNG), 1000000, 1100), tooLarge},
      {"PNG 200000 x 200000 shrunk to the screen: the rows its bands read at once",
       test::WithPngSize(test::Encode(colour.get(), FIF_PNG), 200000, 200000), tooLarge},
      {"ink with 2000 scans", test::WithLastScanRepeated(test::CmykJpeg(64, 48, false, true, 1), 2000), tooManyScans},
      // Their data covers their first block row: a file cut there is shown.
      {"baseline 12000 x 8000", test::WithJpegSize(test::Encode(wide.get(), FIF_JPEG), 12000, 8000), ""},
      {"progressive 4:2:0 8000 x 6000",
       test::WithJpegSize(
           test::Encode(Dib(FreeImage_Copy(wide.get(), 0, 0, 8000, 16)).get(), FIF_JPEG, JPEG_PROGRESSIVE), 8000, 6000),
       ""},
  };
  ASSERT_TRUE(test::ResetPeakResident());
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A file of its own: the show remembers the refusals of a file.
    Queue(dir.Write("declared" + std::to_string(++n), c.bytes));
    log.lines.clear();
    test::ResetPeakResident();
    const std::uint64_t before = test::ResidentBytes();
    const bool shown = LoadAndSize(1920, 1080);
    EXPECT_EQ(shown, c.line.empty());
    if (shown) continue;
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), c.line), log.lines.end());
    EXPECT_LT(test::PeakResidentBytes(), before + (64u << 20));
    EXPECT_FALSE(cs.Pending.header);
  }
}

TEST_F(ImageLoadingTest, AJpegWhoseDataEndsBeforeItsFirstRowIsRefusedAndOneCutInItsRowsIsShown) {
  // Cut in its rows, a JPEG shows its top part and the rest grey, as an
  // interrupted download shows; with no row at all it would be nothing but
  // grey (and a large one would take seconds to fill).
  test::LogRecorder log;
  Dib picture = test::MakeQuarters(512, 512, 24);
  const std::string baseline = test::Encode(picture.get(), FIF_JPEG, JPEG_QUALITYSUPERB);
  const std::size_t header = test::CutAfterFirstScanHeader(baseline).size();
  const std::string endsBeforeItsRows = "LoadIntoDIB Error - the file's data ends before its first row";
  const std::string arithmetic = test::LibjpegEncode(picture.get(), {.quality = 95, .arithmetic = true});
  // A restart marker after every block row, and 40 bytes (about a third)
  // lost from the middle of the first row's data: the decode meets the
  // marker early.
  const std::string damaged =
      test::WithBytesLostInInterval(test::LibjpegEncode(picture.get(), {.quality = 95, .restartRows = 1}), 0, 40);
  const Rgba blue{0, 0, 255};
  const struct {
    const char* what;
    std::string bytes;
    bool shown;
    // Low in the picture, where shown (arithmetic-coded data decodes to no
    // set colour past its end).
    std::optional<Rgba> below = Rgba{128, 128, 128};
  } cases[] = {
      {"baseline, cut after its scan header", test::CutAfterFirstScanHeader(baseline), false},
      {"progressive, cut after its first scan header",
       test::CutAfterFirstScanHeader(test::Encode(picture.get(), FIF_JPEG, JPEG_PROGRESSIVE)), false},
      {"declaring 60000 x 60000, cut after its scan header",
       test::CutAfterFirstScanHeader(test::WithJpegSize(baseline, 60000, 60000)), false},
      {"declaring 60000 x 60000, its data ending at its end marker",
       test::CutAfterFirstScanHeader(test::WithJpegSize(baseline, 60000, 60000)) + "\xFF\xD9", false},
      {"baseline, cut in its rows", baseline.substr(0, header + (baseline.size() - header) * 2 / 5), true},
      {"baseline, cut in its rows, then its end marker",
       baseline.substr(0, header + (baseline.size() - header) * 2 / 5) + "\xFF\xD9", true},
      {"arithmetic-coded, cut after its scan header", test::CutAfterFirstScanHeader(arithmetic), false},
      {"arithmetic-coded, declaring 12000 x 9000, its data ending at its end marker",
       test::CutAfterFirstScanHeader(test::WithJpegSize(arithmetic, 12000, 9000)) + "\xFF\xD9", false},
      {"arithmetic-coded, cut in its rows", arithmetic.substr(0, arithmetic.size() / 2), true, std::nullopt},
      {"restart-marked, data lost in its first row", damaged, true, blue},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Queue(dir.Write("ended" + std::to_string(++n) + ".jpg", c.bytes));
    log.lines.clear();
    const bool shown = LoadAndSize(512, 512);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(log.Count(endsBeforeItsRows), c.shown ? 0u : 1u);
    if (!shown || !c.shown) continue;
    EXPECT_TRUE(test::Near(GetPixel(image.get(), 64, 8), {255, 0, 0}, 24));
    if (c.below) {
      EXPECT_TRUE(test::Near(GetPixel(image.get(), 64, 500), *c.below, 8));
    }
  }
  // One block row high, its rows all there and its end marker missing: the
  // decode meets the file's end in its only row, and it is shown whole.
  // (Grain makes its data end where the decoder reads past it.)
  Dib strip = test::MakeQuarters(1200, 8, 24);
  std::mt19937 rng(5);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 1200; ++x) {
      Rgba p = GetPixel(strip.get(), x, y);
      const auto grain = static_cast<std::uint8_t>(rng() % 24);
      p.g = p.g ? p.g - grain : grain;
      p.b = p.b ? p.b - grain : grain;
      test::SetPixel(strip.get(), x, y, p);
    }
  const std::string whole = test::Encode(strip.get(), FIF_JPEG, JPEG_SUBSAMPLING_444 | 90);
  Queue(dir.Write("strip.jpg", whole.substr(0, whole.size() - 2)));
  log.lines.clear();
  ASSERT_TRUE(LoadAndSize(1200, 8));
  EXPECT_EQ(log.Count(endsBeforeItsRows), 0u);
  EXPECT_TRUE(test::Near(GetPixel(image.get(), 100, 1), {255, 12, 12}, 24));
  EXPECT_TRUE(test::Near(GetPixel(image.get(), 1100, 7), {255, 243, 243}, 24));
}

// The JPEG decoder's reads of one file give its first `bytes` bytes, then
// an I/O error, as a bad sector or a network folder that drops gives;
// every other file reads as it is.
class FailingJpegReads {
 public:
  FailingJpegReads(const std::string& path, std::size_t bytes) {
    path_ = path;
    bytes_ = bytes;
    SetJpegFileOpener(Open);
  }
  ~FailingJpegReads() { SetJpegFileOpener(nullptr); }
  FailingJpegReads(const FailingJpegReads&) = delete;
  FailingJpegReads& operator=(const FailingJpegReads&) = delete;

 private:
  struct Reads {
    std::FILE* file;
    std::size_t left;
  };
  static std::FILE* Open(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file || path != path_) return file;
    static const cookie_io_functions_t io{
        [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
          auto* reads = static_cast<Reads*>(cookie);
          if (reads->left == 0) {
            errno = EIO;
            return -1;
          }
          const std::size_t got = std::fread(buffer, 1, std::min(size, reads->left), reads->file);
          reads->left -= got;
          return static_cast<ssize_t>(got);
        },
        nullptr, nullptr,
        [](void* cookie) {
          auto* reads = static_cast<Reads*>(cookie);
          std::fclose(reads->file);
          delete reads;
          return 0;
        }};
    return fopencookie(new Reads{file, bytes_}, "rb", io);
  }
  static inline std::string path_;
  static inline std::size_t bytes_ = 0;
};

TEST_F(ImageLoadingTest, APictureRefusedForAFaultOfItsFileIsReadOnce) {
  // Read again, it would be refused again: some cost seconds of processor
  // time on every pass. A failure that may pass is tried again.
  test::LogRecorder log;
  Dib colour = test::MakeQuarters(64, 48, 24);
  Dib grey(FreeImage_ConvertToGreyscale(colour.get()));
  std::string bmp = test::Encode(colour.get(), FIF_BMP);
  const std::int32_t huge = 30000;
  std::memcpy(bmp.data() + 18, &huge, 4);  // its width and height, little-endian
  std::memcpy(bmp.data() + 22, &huge, 4);
  const std::string png = test::Encode(colour.get(), FIF_PNG);
  Dib photo = test::MakeQuarters(512, 512, 24);
  const std::string jpeg = test::Encode(photo.get(), FIF_JPEG, JPEG_QUALITYSUPERB);
  const std::size_t header = test::CutAfterFirstScanHeader(jpeg).size();
  const struct {
    const char* what;
    std::string bytes;  // empty: no file
    bool remembered;
    std::optional<std::size_t> readsFailAfter = {};  // bytes, where the decoder's reads fail
  } cases[] = {
      {"more scans than accepted",
       test::WithScans(test::Encode(grey.get(), FIF_JPEG, JPEG_PROGRESSIVE), kMostJpegScans + 1), true},
      {"past the budget when opened",
       test::WithJpegSize(test::Encode(colour.get(), FIF_JPEG, JPEG_PROGRESSIVE), 20000, 20000), true},
      {"past the budget in FreeImage's decode", bmp, true},
      {"unknown content", "not a picture", true},
      {"a format the show does not read", test::Encode(colour.get(), FIF_WEBP), true},
      {"data that ends before its first row", test::CutAfterFirstScanHeader(test::Encode(colour.get(), FIF_JPEG)),
       true},
      {"data that ends at a marker before its first row",
       test::CutAfterFirstScanHeader(test::Encode(colour.get(), FIF_JPEG)) + "\xFF\xD9", true},
      {"arithmetic-coded data that ends before its first row",
       test::CutAfterFirstScanHeader(test::LibjpegEncode(colour.get(), {.arithmetic = true})), true},
      {"Huffman-coded data of restart markers alone",
       test::CutAfterFirstScanHeader(test::LibjpegEncode(colour.get(), {.restartRows = 1})) + "\xFF\xD0", true},
      {"not there", "", false},
      // Another read may well succeed.
      {"a read that fails in its header", jpeg, false, 100},
      {"a read that fails in its first block row", jpeg, false, header + 40},
      {"a read that fails in a later row", jpeg, false, header + (jpeg.size() - header) / 2},
      // A smaller frame may take it.
      {"past the budget at the size it is shown", test::WithPngSize(png, 1000000, 1100), false},
      {"cut in its rows", png.substr(0, png.size() / 2), false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / ("refused" + std::to_string(++n));
    if (!c.bytes.empty()) dir.Write("refused" + std::to_string(n), c.bytes);
    std::optional<FailingJpegReads> failing;
    if (c.readsFailAfter) failing.emplace(path, *c.readsFailAfter);
    Queue(path);
    log.lines.clear();
    EXPECT_FALSE(LoadAndSize(1920, 1080));
    EXPECT_FALSE(LoadAndSize(1920, 1080));
    EXPECT_EQ(log.Count("  >> " + path), c.remembered ? 1u : 2u);
    EXPECT_EQ(log.Count("Refused before and unchanged since, not read again : " + path), c.remembered ? 1u : 0u);
    if (c.readsFailAfter) {
      EXPECT_EQ(log.Count("LoadIntoDIB Error - could not get DIB"), 2u);
    }
  }
  // A read that fails while the content is checked (an I/O error, as on a
  // network folder that drops for a moment) says nothing of the file: it
  // is tried again. This process's memory read from its start is such a
  // file: there, and every read of it an I/O error.
  const std::string failing = "/proc/self/mem";
  ASSERT_TRUE(StampOf(failing));
  Queue(failing);
  log.lines.clear();
  EXPECT_FALSE(LoadAndSize(1920, 1080));
  EXPECT_FALSE(LoadAndSize(1920, 1080));
  EXPECT_EQ(log.Count("  >> " + failing), 2u);
  EXPECT_EQ(log.Count("LoadIntoDIB Error - could not get DIB"), 2u);
}

TEST_F(ImageLoadingTest, ARefusedPictureIsReadAgainOnceItsFileChangesOrANewShowBegins) {
  test::LogRecorder log;
  const std::string path = dir / "changing.jpg";
  auto reads = [&] { return log.Count("  >> " + path); };
  Dib picture = test::MakeQuarters(64, 48, 24);
  const std::string photo = test::Encode(picture.get(), FIF_JPEG);
  Queue(path);
  // Not there yet, then there.
  EXPECT_FALSE(LoadAndSize(320, 240));
  dir.Write("changing.jpg", photo);
  EXPECT_TRUE(LoadAndSize(320, 240));
  // Refused, then read again once its time changes, and shown once its
  // content is a photo again.
  dir.Write("changing.jpg", test::WithScans(test::Encode(picture.get(), FIF_JPEG, JPEG_PROGRESSIVE), 2000));
  EXPECT_FALSE(LoadAndSize(320, 240));
  EXPECT_FALSE(LoadAndSize(320, 240));
  EXPECT_EQ(reads(), 3u);
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(1));
  EXPECT_FALSE(LoadAndSize(320, 240));
  EXPECT_FALSE(LoadAndSize(320, 240));
  EXPECT_EQ(reads(), 4u);
  // A new show forgets what the last one refused.
  cs.ResetForShow();
  EXPECT_FALSE(LoadAndSize(320, 240));
  EXPECT_EQ(reads(), 5u);
  dir.Write("changing.jpg", photo);
  EXPECT_TRUE(LoadAndSize(320, 240));
  EXPECT_EQ(FreeImage_GetWidth(image.get()), 64u);
}

TEST_F(ImageLoadingTest, FreeDIBReleases) {
  Dib dib = test::MakeDib(2, 2, 24);
  EXPECT_EQ(FreeDIB(dib), 0);
  EXPECT_FALSE(dib);
}

}  // namespace
}  // namespace glim
