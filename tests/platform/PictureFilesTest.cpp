#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "TestImages.h"
#include "platform/BitmapPool.h"
#include "platform/JpegHeader.h"
#include "platform/PlainPngRows.h"
#include "platform/RowDecoders.h"
#include "support/ProcessMemory.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// Soft gradients with some grain: what photos are made of.
Dib Photo(int w, int h, int bpp = 24) {
  Dib dib = test::MakeDib(w, h, bpp);
  std::mt19937 rng(5);
  const int bytes = bpp / 8;
  for (int y = 0; y < h; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib.get(), y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < bytes; ++c)
        line[x * bytes + c] = static_cast<BYTE>((x * (c + 1) * 3 + y * 2 + static_cast<int>(rng() % 24)) % 256);
  }
  return dib;
}

// What FreeImage makes of the file (at `size` when set), at 32 bits.
Dib FreeImageLoad(const std::string& path, FREE_IMAGE_FORMAT format, int size = 0) {
  Dib loaded = LoadPicture(format, path, size << 16);
  return loaded ? Dib(FreeImage_ConvertTo32Bits(loaded.get())) : nullptr;
}

// What the decoder makes of it, as a 32-bit bitmap; also checks that the
// rows are reported in order and to the end.
Dib Decoded(RowDecoder& decoder) {
  Dib dib = PooledBitmap(decoder.Width(), decoder.Height(), 32);
  const int h = decoder.Height();
  int reported = 0;
  PlainRowTarget target(FreeImage_GetScanLine(dib.get(), h - 1),
                        -static_cast<std::ptrdiff_t>(FreeImage_GetPitch(dib.get())), [&](int rows) {
                          EXPECT_GT(rows, reported);
                          reported = rows;
                          return true;
                        });
  const bool ok = decoder.Decode(target);
  EXPECT_EQ(reported, h);
  return ok ? std::move(dib) : nullptr;
}

// A picture to encode, and how.
struct Encoding {
  const char* what;
  FIBITMAP* dib;
  int flags;
};

bool SamePixels(FIBITMAP* a, FIBITMAP* b) {
  if (!a || !b || FreeImage_GetWidth(a) != FreeImage_GetWidth(b) || FreeImage_GetHeight(a) != FreeImage_GetHeight(b))
    return false;
  for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y)
    if (std::memcmp(FreeImage_GetScanLine(a, static_cast<int>(y)), FreeImage_GetScanLine(b, static_cast<int>(y)),
                    FreeImage_GetWidth(a) * 4) != 0)
      return false;
  return true;
}

TEST(JpegHeader, TheFrameHeaderGivesTheSizeWithoutAnyScan) {
  test::TempDir dir;
  Dib photo = Photo(333, 217);
  const std::string baseline = test::Encode(photo.get(), FIF_JPEG);
  const std::string progressive = test::Encode(photo.get(), FIF_JPEG, JPEG_PROGRESSIVE);
  // A large metadata segment before the frame header.
  std::string big = baseline.substr(0, 2) + "\xFF\xE2" + "\xFF\xF0" + std::string(0xFFF0 - 2, 'x') + baseline.substr(2);
  struct Case {
    const char* what;
    std::string bytes;
    JpegHeaderResult result;
  } cases[] = {
      {"baseline", baseline, JpegHeaderResult::Found},
      {"progressive", progressive, JpegHeaderResult::Found},
      {"a large segment first", big, JpegHeaderResult::Found},
      {"fill bytes and stray bytes", "\xFF\xD8junk\xFF\xFF" + baseline.substr(2), JpegHeaderResult::Found},
      {"cut inside the segments", baseline.substr(0, 30), JpegHeaderResult::NeedMore},
      {"cut inside a length", big.substr(0, 5), JpegHeaderResult::NeedMore},
      {"no JPEG", "GIF89a", JpegHeaderResult::NotJpeg},
      {"the end before a frame", std::string("\xFF\xD8\xFF\xD9", 4), JpegHeaderResult::NotJpeg},
      {"a scan before a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), JpegHeaderResult::NotJpeg},
      {"a length below 2", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), JpegHeaderResult::NotJpeg},
      {"a frame header too short", std::string("\xFF\xD8\xFF\xC0\x00\x05\x08\x00\x10\x00", 10),
       JpegHeaderResult::NotJpeg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JpegFrame frame;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    EXPECT_EQ(ReadJpegFrame(bytes, c.bytes.size(), frame), c.result);
    if (c.result == JpegHeaderResult::Found) {
      EXPECT_EQ(frame.width, 333u);
      EXPECT_EQ(frame.height, 217u);
      EXPECT_EQ(frame.components, 3);
      EXPECT_EQ(frame.progressive, std::string(c.what) == "progressive");
    }
    JpegFrame fromFile;
    EXPECT_EQ(ReadJpegFrameOfFile(dir.Write("f.jpg", c.bytes), fromFile), c.result == JpegHeaderResult::Found);
  }
  // A frame whose height a later marker would give is not taken.
  JpegFrame frame;
  const std::string noHeight("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x00\x00\x10\x01\x01\x11\x00", 15);
  EXPECT_FALSE(ReadJpegFrameOfFile(dir.Write("h.jpg", noHeight), frame));
  EXPECT_FALSE(ReadJpegFrameOfFile(dir / "missing.jpg", frame));
}

TEST(PictureCheck, TheContentDecidesAndTheHeaderMustGiveASize) {
  test::TempDir dir;
  Dib photo = Photo(40, 30);
  const std::string jpeg = test::Encode(photo.get(), FIF_JPEG);
  Dib deep(FreeImage_AllocateT(FIT_UINT16, 8, 8));
  Dib palette(FreeImage_ColorQuantize(photo.get(), FIQ_WUQUANT));
  struct Case {
    const char* name;
    std::string bytes;
    bool picture;
  } cases[] = {
      {"photo.jpg", jpeg, true},
      {"progressive.jpg", test::Encode(photo.get(), FIF_JPEG, JPEG_PROGRESSIVE), true},
      {"png-served-as.jpg", test::Encode(photo.get(), FIF_PNG), true},
      {"named-nothing", test::Encode(palette.get(), FIF_GIF), true},
      {"photo.bmp", test::Encode(photo.get(), FIF_BMP), true},
      {"photo.tif", test::Encode(photo.get(), FIF_TIFF), true},
      {"grey16.png", test::Encode(deep.get(), FIF_PNG), true},
      {"photo.webp", test::Encode(photo.get(), FIF_WEBP), false},  // not one the show displays
      {"error-page.jpg", "<html>Not found</html>", false},
      {"no-frame.jpg", jpeg.substr(0, 20), false},
      {"empty.png", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsPictureFile(dir.Write(c.name, c.bytes)), c.picture);
    EXPECT_EQ(IsPictureBytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), c.picture);
  }
  EXPECT_FALSE(IsPictureFile(dir / "missing.jpg"));
  EXPECT_FALSE(IsPictureBytes(nullptr, 0));
}

TEST(PictureCheck, AGifIsCheckedByItsHeaderWithoutDecodingIt) {
  // A GIF of a few bytes: its screen and its one image declare w x h, its
  // image data is a clear code and the end.
  auto gif = [](std::uint16_t w, std::uint16_t h, bool image) {
    const auto lo = [](std::uint16_t v) { return static_cast<char>(v & 0xFF); };
    const auto hi = [](std::uint16_t v) { return static_cast<char>(v >> 8); };
    std::string bytes =
        std::string("GIF89a") + lo(w) + hi(w) + lo(h) + hi(h) + std::string("\x80\0\0\0\0\0\xFF\xFF\xFF", 9);
    if (image)
      bytes += std::string("\x2C\0\0\0\0", 5) + lo(w) + hi(w) + lo(h) + hi(h) + std::string("\0\x02\x02\x4C\x01\0", 6);
    return bytes + "\x3B";
  };
  test::TempDir dir;
  const struct {
    const char* what;
    std::string bytes;
    bool picture;
  } cases[] = {
      {"30000 x 30000", gif(30000, 30000, true), true},
      {"no image", gif(64, 64, false), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test::ResetPeakResident());
    const std::uint64_t before = test::ResidentBytes();
    EXPECT_EQ(IsPictureFile(dir.Write("f.gif", c.bytes)), c.picture);
    EXPECT_EQ(IsPictureBytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), c.picture);
    // FreeImage reads no GIF's header alone: its load decodes the picture.
    EXPECT_LT(test::PeakResidentBytes(), before + (32u << 20));
  }
}

TEST(RowDecoders, JpegsComeOutAsFreeImageLoadsThem) {
  test::TempDir dir;
  Dib photo = Photo(333, 217);
  Dib grey(FreeImage_ConvertToGreyscale(photo.get()));
  const std::pair<const char*, std::string> files[] = {
      {"4:2:0", test::Encode(photo.get(), FIF_JPEG, 90)},
      {"4:2:2", test::Encode(photo.get(), FIF_JPEG, JPEG_SUBSAMPLING_422 | 90)},
      {"4:4:4", test::Encode(photo.get(), FIF_JPEG, JPEG_SUBSAMPLING_444 | 90)},
      {"progressive", test::Encode(photo.get(), FIF_JPEG, JPEG_PROGRESSIVE | 90)},
      {"grey", test::Encode(grey.get(), FIF_JPEG, 90)},
      // Ink, as print work comes: made RGB as FreeImage makes it.
      {"cmyk", test::CmykJpeg(333, 217, false, false, 1)},
      {"ycck", test::CmykJpeg(333, 217, true, false, 2)},
      {"progressive cmyk", test::CmykJpeg(333, 217, false, true, 3)},
  };
  for (const auto& [what, bytes] : files) {
    const std::string path = dir.Write(std::string(what) + ".jpg", bytes);
    for (int reduction : {1, 2, 4, 8}) {
      SCOPED_TRACE(testing::Message() << what << " at 1/" << reduction);
      auto decoder = OpenJpegRows(path, reduction);
      ASSERT_TRUE(decoder);
      EXPECT_EQ(decoder->Width(), (333 + reduction - 1) / reduction);
      EXPECT_EQ(decoder->Height(), (217 + reduction - 1) / reduction);
      Dib ours = Decoded(*decoder);
      const int size = reduction == 1 ? 0 : 333 / reduction;
      Dib theirs = FreeImageLoad(path, FIF_JPEG, size);
      EXPECT_TRUE(SamePixels(ours.get(), theirs.get()));
      // The show's loader gives FreeImage's own bitmap, made by the decoder.
      Dib loaded = LoadPicture(FIF_JPEG, path, size << 16);
      Dib freeImage(FreeImage_Load(FIF_JPEG, path.c_str(), size << 16));
      ASSERT_TRUE(loaded && freeImage);
      EXPECT_EQ(FreeImage_GetBPP(loaded.get()), FreeImage_GetBPP(freeImage.get()));
      EXPECT_EQ(FreeImage_GetColorType(loaded.get()), FreeImage_GetColorType(freeImage.get()));
      EXPECT_TRUE(SamePixels(Dib(FreeImage_ConvertTo32Bits(loaded.get())).get(), theirs.get()));
    }
  }
  EXPECT_FALSE(OpenJpegRows(dir.Write("text.jpg", "not a picture"), 1));
  EXPECT_FALSE(OpenJpegRows(dir / "missing.jpg", 1));
  EXPECT_FALSE(OpenJpegRows(dir / "4:2:0.jpg", 3));
  // A file cut short decodes all the same (its end grey), as FreeImage's.
  const std::string whole = test::ReadFile(dir / "4:2:0.jpg");
  const std::string cut = dir.Write("cut.jpg", whole.substr(0, whole.size() / 2));
  auto decoder = OpenJpegRows(cut, 1);
  ASSERT_TRUE(decoder);
  EXPECT_TRUE(SamePixels(Decoded(*decoder).get(), FreeImageLoad(cut, FIF_JPEG).get()));
}

// A progressive JPEG whose last scan is repeated until it has `scans` scans.
std::string WithScans(int scans) {
  Dib grey(FreeImage_ConvertToGreyscale(Photo(64, 48).get()));
  return test::WithScans(test::Encode(grey.get(), FIF_JPEG, JPEG_PROGRESSIVE), scans);
}

// A target that counts the rows asked for.
struct CountingTarget : PlainRowTarget {
  explicit CountingTarget(FIBITMAP* dib, const std::atomic<bool>* stop = nullptr)
      : PlainRowTarget(FreeImage_GetBits(dib), FreeImage_GetPitch(dib), {}, stop) {}
  std::uint8_t* RowAt(int t) override {
    ++rowsAsked;
    return PlainRowTarget::RowAt(t);
  }
  int rowsAsked = 0;
};

TEST(RowDecoders, AJpegWithMoreScansThanEncodersWriteIsRefused) {
  test::TempDir dir;
  const struct {
    int scans;
    bool decodes;
  } cases[] = {{kMostJpegScans, true}, {kMostJpegScans + 1, false}, {20000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scans);
    const std::string path = dir.Write("scans.jpg", WithScans(c.scans));
    auto decoder = OpenJpegRows(path, 1);
    ASSERT_TRUE(decoder);
    Dib dib = PooledBitmap(decoder->Width(), decoder->Height(), 32);
    CountingTarget target(dib.get());
    EXPECT_EQ(decoder->Decode(target), c.decodes);
    if (c.decodes) continue;
    // Refused among the scans, before any row.
    EXPECT_EQ(decoder->Failure(), DecodeFailure::TooManyScans);
    EXPECT_EQ(target.rowsAsked, 0);
    DecodeFailure failure = DecodeFailure::None;
    EXPECT_FALSE(LoadPicture(FIF_JPEG, path, 0, nullptr, &failure));
    EXPECT_EQ(failure, DecodeFailure::TooManyScans);
  }
}

TEST(RowDecoders, AJpegWhoseDataEndsBeforeItsFirstRowIsRefusedThere) {
  // libjpeg would fill every row grey, seconds of work for a picture of
  // 60000 x 60000: the decode ends where its data does (at the file's end
  // or at a marker), before any row is handed over but those of the empty
  // restart intervals it passes on its way, and the backgrounds' and masks'
  // loader refuses it too.
  test::TempDir dir;
  Dib photo = Photo(64, 48);
  const std::string baseline = test::Encode(photo.get(), FIF_JPEG);
  const std::string progressive = test::Encode(photo.get(), FIF_JPEG, JPEG_PROGRESSIVE);
  const std::string baselineHead = test::CutAfterFirstScanHeader(baseline);
  const std::string progressiveHead = test::CutAfterFirstScanHeader(progressive);
  const std::string huge = test::CutAfterFirstScanHeader(test::WithJpegSize(baseline, 60000, 60000));
  const std::string arithmetic = test::LibjpegEncode(photo.get(), {.arithmetic = true});
  const std::string arithmeticHead = test::CutAfterFirstScanHeader(arithmetic);
  const std::string arithmeticHuge = test::CutAfterFirstScanHeader(test::WithJpegSize(arithmetic, 12000, 9000));
  const std::string arithmeticStrip =
      test::CutAfterFirstScanHeader(test::LibjpegEncode(Photo(640, 8).get(), {.arithmetic = true}));
  const std::string endMarker = "\xFF\xD9";
  // Huffman-coded with a restart marker after every block row: each
  // interval codes a byte at least, so data of restart markers alone is
  // none, whatever row the decoder reaches through them.
  const std::string restarts = test::CutAfterFirstScanHeader(test::LibjpegEncode(photo.get(), {.restartRows = 1}));
  const std::string restartsHuge = test::CutAfterFirstScanHeader(
      test::WithJpegSize(test::LibjpegEncode(Photo(12000, 16).get(), {.restartRows = 1}), 12000, 9000));
  const struct {
    const char* what;
    std::string bytes;
    // The rows of the empty restart intervals before its end: the decoder
    // may hand those over first, as it passes through them.
    int emptyRows = 0;
  } cases[] = {
      {"baseline", baselineHead},
      {"progressive", progressiveHead},
      {"declaring 60000 x 60000", huge},
      // The data ends at a marker rather than at the file's end.
      {"baseline, then its end marker", baselineHead + endMarker},
      {"progressive, then its end marker", progressiveHead + endMarker},
      {"declaring 60000 x 60000, then its end marker", huge + endMarker},
      {"declaring 60000 x 60000, then a comment", huge + std::string("\xFF\xFE\x00\x04hi", 6) + endMarker},
      {"declaring 60000 x 60000, then a restart marker", huge + "\xFF\xD0"},
      {"baseline, a few bytes of its data, then its end marker",
       baselineHead + baseline.substr(baselineHead.size(), 4) + endMarker},
      // Arithmetic-coded data may end at a marker by its rules: it was cut
      // where no byte of it came first, or where the file ends with rows to
      // come.
      {"arithmetic-coded", arithmeticHead},
      {"arithmetic-coded, then its end marker", arithmeticHead + endMarker},
      {"arithmetic-coded, declaring 12000 x 9000", arithmeticHuge},
      {"arithmetic-coded, declaring 12000 x 9000, then its end marker", arithmeticHuge + endMarker},
      {"arithmetic-coded progressive, then its end marker",
       test::CutAfterFirstScanHeader(test::LibjpegEncode(photo.get(), {.arithmetic = true, .progressive = true})) +
           endMarker},
      {"arithmetic-coded, one block row high, then its end marker", arithmeticStrip + endMarker},
      {"arithmetic-coded, cut in its first row", arithmetic.substr(0, arithmeticHead.size() + 40)},
      {"restart-marked, then a restart marker", restarts + "\xFF\xD0", 16},
      {"restart-marked, then a restart marker and its end marker", restarts + "\xFF\xD0" + endMarker, 16},
      {"restart-marked, then two restart markers and its end marker", restarts + "\xFF\xD0\xFF\xD1" + endMarker,
       32},
      {"restart-marked progressive, then a restart marker and its end marker",
       test::CutAfterFirstScanHeader(test::LibjpegEncode(photo.get(), {.progressive = true, .restartRows = 1})) +
           "\xFF\xD0" + endMarker,
       16},
      {"restart-marked, declaring 12000 x 9000, then a restart marker", restartsHuge + "\xFF\xD0", 16},
  };
  // Every row into one row of memory: the large one needs no more.
  struct OneRow : RowTarget {
    explicit OneRow(int width) : row(4u * static_cast<std::size_t>(width)) {}
    std::uint8_t* RowAt(int) override { return row.data(); }
    bool Delivered(int rows) override {
      delivered = rows;
      return true;
    }
    std::vector<std::uint8_t> row;
    int delivered = 0;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("ended.jpg", c.bytes);
    auto decoder = OpenJpegRows(path, 1);
    ASSERT_TRUE(decoder);
    OneRow target(decoder->Width());
    EXPECT_FALSE(decoder->Decode(target));
    EXPECT_EQ(decoder->Failure(), DecodeFailure::NoRows);
    EXPECT_LE(target.delivered, c.emptyRows);
    if (decoder->Width() > 64) continue;  // past the budget of a whole picture
    DecodeFailure failure = DecodeFailure::None;
    EXPECT_FALSE(LoadPicture(FIF_JPEG, path, 0, nullptr, &failure));
    EXPECT_EQ(failure, DecodeFailure::NoRows);
  }
}

TEST(RowDecoders, AJpegWhoseRowsAreAllThereIsDecodedWholeWithoutItsEndMarker) {
  // libjpeg reads a little past the data it decodes: a picture one block row
  // high meets the file's end while its only row is still being decoded,
  // and is whole all the same. A file cut in its rows shows its top part,
  // whether a marker follows the cut or not.
  test::TempDir dir;
  Dib tall = Photo(64, 256);
  const std::string tallJpeg = test::Encode(tall.get(), FIF_JPEG);
  const std::string tallCut = tallJpeg.substr(0, tallJpeg.size() * 3 / 5);
  const std::string endMarker = "\xFF\xD9";
  // Whether the decoder meets the end in the row or after it depends on
  // where the data's last bits fall: a few sizes and qualities of each.
  Dib wide = Photo(640, 16), strip = Photo(1200, 8), panorama = Photo(20000, 16);
  Dib grey(FreeImage_ConvertToGreyscale(Photo(640, 8).get()));
  std::vector<std::pair<std::string, std::string>> files;
  for (int quality : {75, 90, 100}) {
    const std::string q = " at quality " + std::to_string(quality);
    files.emplace_back("640 x 16, 4:2:0" + q, test::Encode(wide.get(), FIF_JPEG, JPEG_SUBSAMPLING_420 | quality));
    files.emplace_back("640 x 8, grey" + q, test::Encode(grey.get(), FIF_JPEG, quality));
    files.emplace_back("1200 x 8, 4:4:4" + q, test::Encode(strip.get(), FIF_JPEG, JPEG_SUBSAMPLING_444 | quality));
    files.emplace_back("20000 x 16" + q, test::Encode(panorama.get(), FIF_JPEG, quality));
    files.emplace_back("640 x 16, progressive" + q, test::Encode(wide.get(), FIF_JPEG, JPEG_PROGRESSIVE | quality));
    // Arithmetic-coded data meets the file's end wherever its last bytes
    // fall, even in a taller picture: its coder drops the zero bytes it
    // would end with.
    files.emplace_back("640 x 16, arithmetic-coded" + q, test::LibjpegEncode(wide.get(), {quality, true}));
    files.emplace_back("640 x 8, grey, arithmetic-coded progressive" + q,
                       test::LibjpegEncode(grey.get(), {quality, true, true}));
    files.emplace_back("64 x 256, arithmetic-coded" + q, test::LibjpegEncode(tall.get(), {quality, true}));
  }
  for (const auto& [what, whole] : files) {
    SCOPED_TRACE(what);
    ASSERT_EQ(whole.substr(whole.size() - 2), endMarker);
    const std::string unended = dir.Write("unended.jpg", whole.substr(0, whole.size() - 2));
    const std::string complete = dir.Write("complete.jpg", whole);
    auto decoder = OpenJpegRows(unended, 1);
    ASSERT_TRUE(decoder);
    Dib ours = Decoded(*decoder);
    EXPECT_EQ(decoder->Failure(), DecodeFailure::None);
    auto reference = OpenJpegRows(complete, 1);
    ASSERT_TRUE(reference);
    EXPECT_TRUE(SamePixels(ours.get(), Decoded(*reference).get()));
  }
  // Whole, with data that ends in the first row by the arithmetic coder's
  // rules: rows below it that code to nothing.
  Dib flat = test::MakeDib(640, 480, 24), mark = test::MakeDib(640, 480, 24);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      test::SetPixel(flat.get(), x, y, {40, 90, 200});
      test::SetPixel(mark.get(), x, y, x < 40 && y < 12 ? test::Rgba{0, 0, 0} : test::Rgba{255, 255, 255});
    }
  for (const auto& [what, dib, far] : {std::tuple{"one colour", flat.get(), test::Rgba{40, 90, 200}},
                                       std::tuple{"a mark on white", mark.get(), test::Rgba{255, 255, 255}}}) {
    for (const bool progressive : {false, true}) {
      SCOPED_TRACE(testing::Message() << what << (progressive ? ", progressive" : ""));
      const std::string path =
          dir.Write("early.jpg", test::LibjpegEncode(dib, {.arithmetic = true, .progressive = progressive}));
      auto decoder = OpenJpegRows(path, 1);
      ASSERT_TRUE(decoder);
      Dib ours = Decoded(*decoder);
      ASSERT_TRUE(ours);
      EXPECT_TRUE(test::Near(test::GetPixel(ours.get(), 600, 400), far, 2));
      EXPECT_TRUE(test::Near(test::GetPixel(ours.get(), 8, 4), test::GetPixel(dib, 8, 4), 8));
    }
  }
  for (const std::string& cut : {tallCut, tallCut + endMarker}) {
    const std::string path = dir.Write("cut.jpg", cut);
    auto decoder = OpenJpegRows(path, 1);
    ASSERT_TRUE(decoder);
    Dib ours = Decoded(*decoder);
    ASSERT_TRUE(ours);
    EXPECT_TRUE(SamePixels(ours.get(), FreeImageLoad(path, FIF_JPEG).get()));
  }
}

TEST(RowDecoders, ARestartIntervalThatLostBytesIsDamageInsideThePicture) {
  // Its data meets the restart marker before its blocks are all decoded:
  // libjpeg fills the rest of the interval, resyncs at the marker and
  // decodes on, and the rows below come out as in the whole file. So in
  // the first block row too, and where whole intervals are lost: there,
  // too, the data goes on.
  test::TempDir dir;
  Dib photo = Photo(1400, 1000);
  for (const bool arithmetic : {false, true}) {
    const std::string whole = test::LibjpegEncode(photo.get(), {.arithmetic = arithmetic, .restartRows = 1});
    auto reference = OpenJpegRows(dir.Write("whole.jpg", whole), 1);
    ASSERT_TRUE(reference);
    Dib expected = Decoded(*reference);
    ASSERT_TRUE(expected);
    const struct {
      const char* what;
      std::string bytes;
      int intervals;     // damaged, from the first
      std::size_t lost;  // bytes lost from the middle of the last of them
    } damages[] = {
        {"bytes lost in interval 0", test::WithBytesLostInInterval(whole, 0, 272), 1, 272},
        {"bytes lost in interval 1", test::WithBytesLostInInterval(whole, 1, 272), 2, 272},
        {"interval 0 lost whole", test::WithIntervalsLost(whole, 1), 1, 0},
        {"intervals 0 and 1 lost whole", test::WithIntervalsLost(whole, 2), 2, 0},
    };
    for (const auto& damage : damages) {
      SCOPED_TRACE(testing::Message() << (arithmetic ? "arithmetic-coded, " : "Huffman-coded, ") << damage.what);
      if (damage.lost) {
        ASSERT_EQ(damage.bytes.size(), whole.size() - damage.lost);
      }
      auto decoder = OpenJpegRows(dir.Write("damaged.jpg", damage.bytes), 1);
      ASSERT_TRUE(decoder);
      Dib ours = Decoded(*decoder);
      ASSERT_TRUE(ours);
      EXPECT_EQ(decoder->Failure(), DecodeFailure::None);
      // An interval is a block row of 16 rows: those below the damaged ones
      // are the whole file's.
      int differing = 0;
      for (int y = 16 * damage.intervals; y < 1000; ++y)
        if (std::memcmp(FreeImage_GetScanLine(ours.get(), 999 - y), FreeImage_GetScanLine(expected.get(), 999 - y),
                        1400 * 4) != 0)
          ++differing;
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST(RowDecoders, AStopRaisedWhileTheScansAreReadEndsTheDecode) {
  // The decoder asks whether to stop while it reads every scan before the
  // first row: the first time it asks, it waits here while another thread
  // raises the stop flag.
  struct StoppedFromElsewhere : CountingTarget {
    using CountingTarget::CountingTarget;
    bool Stopping() override {
      std::unique_lock lock(mutex);
      if (++asked == 1) {
        waiting.notify_all();
        waiting.wait_for(lock, std::chrono::seconds(60), [&] { return raised; });
      }
      return PlainRowTarget::Stopping();
    }
    std::mutex mutex;
    std::condition_variable waiting;
    int asked = 0;
    bool raised = false;
  };
  test::TempDir dir;
  const std::string path = dir.Write("slow.jpg", WithScans(kMostJpegScans));
  auto decoder = OpenJpegRows(path, 1);
  ASSERT_TRUE(decoder);
  Dib dib = PooledBitmap(decoder->Width(), decoder->Height(), 32);
  std::atomic<bool> stop{false};
  StoppedFromElsewhere target(dib.get(), &stop);
  std::thread other([&] {
    std::unique_lock lock(target.mutex);
    if (!target.waiting.wait_for(lock, std::chrono::seconds(60), [&] { return target.asked > 0; })) return;
    stop = true;
    target.raised = true;
    target.waiting.notify_all();
  });
  const bool decoded = decoder->Decode(target);
  other.join();
  EXPECT_FALSE(decoded);
  EXPECT_EQ(decoder->Failure(), DecodeFailure::Stopped);
  EXPECT_EQ(target.rowsAsked, 0);
  EXPECT_EQ(target.asked, 1);
  // FreeImage's own decodes stop reading once the flag is up.
  DecodeFailure failure = DecodeFailure::None;
  EXPECT_FALSE(LoadPicture(FIF_JPEG, path, 0, &stop, &failure));
  EXPECT_EQ(failure, DecodeFailure::Stopped);
  Dib deep(FreeImage_AllocateT(FIT_RGB16, 40, 30));
  EXPECT_FALSE(LoadPicture(FIF_PNG, dir.Write("deep.png", test::Encode(deep.get(), FIF_PNG)), 0, &stop, &failure));
  EXPECT_EQ(failure, DecodeFailure::Stopped);
}

// libjpeg keeps every coefficient of a progressive JPEG while it reads it,
// a large block per colour. Once the file is read they go back to the
// system, also when a larger picture read before has freed larger blocks
// (which by default makes the C library keep blocks up to that size in its
// heap: a show would keep each picture's coefficients in its worker's heap).
TEST(RowDecoders, TheCoefficientsOfAProgressiveJpegGoBackOnceItIsRead) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's allocator holds freed blocks back, whatever the C library's would do";
#endif
  GiveLargeFreedBlocksBack();
  test::TempDir dir;
  auto write = [&](int side) {
    return dir.Write(std::to_string(side) + ".jpg",
                     test::Encode(Photo(side, side).get(), FIF_JPEG, JPEG_PROGRESSIVE | JPEG_SUBSAMPLING_444 | 90));
  };
  const std::string larger = write(2400), smaller = write(1600);  // blocks of 11.5 and of 5.1 MB
  auto read = [&](const std::string& path) {
    auto decoder = OpenJpegRows(path, 1);
    ASSERT_TRUE(decoder);
    // Every row into one row of memory: only the decoder's own counts.
    std::vector<std::uint8_t> row(4u * static_cast<std::size_t>(decoder->Width()));
    PlainRowTarget target(row.data(), 0);
    EXPECT_TRUE(decoder->Decode(target));
  };
  // What earlier work left free in the heap goes first: the coefficients
  // must not be read into memory that is resident already.
  malloc_trim(0);
  const std::uint64_t resident = test::ResidentBytes();
  read(larger);
  read(smaller);
  EXPECT_LT(test::ResidentBytes(), resident + (6u << 20));
}

// ---- PNG files written here, every row with a filter of its own --------------------

using test::BigEndian;
using test::FilteredRows;
using test::HandMadePng;
using test::PngFile;
const auto Chunk = test::PngChunk;

TEST(RowDecoders, PlainPngsAreReadWithoutLibpngAsLibpngReadsThem) {
  // Every filter type on every kind of pixel, at widths that end the rows
  // anywhere: the rows as written (16-bit samples by their high byte), as
  // libpng reads them and as FreeImage loads them.
  test::TempDir dir;
  const std::string srgb = Chunk("sRGB", std::string(1, '\0')), gamma = Chunk("gAMA", BigEndian(45455));
  for (const int depth : {8, 16})
    for (const int colour : {0, 2, 4, 6})
      for (const int w : {1, 2, 3, 5, 17, 64}) {
        SCOPED_TRACE(testing::Message() << w << " pixels of colour type " << colour << ", " << depth << " bits");
        const HandMadePng png = FilteredRows(w, 12, depth, colour, static_cast<unsigned>(w * 7 + colour + depth));
        // The colour space of most photos: sRGB and its gamma, which libpng
        // leaves as it is.
        const std::string chunks = Chunk("tEXt", std::string("Title\0x", 7)) + (w % 2 ? srgb : gamma);
        const std::string path = dir.Write("plain.png", PngFile(png, w > 17 ? 100 : 7, chunks));
        auto decoder = OpenPlainPngRows(path);
        ASSERT_TRUE(decoder);
        const bool alpha = colour == 4 || colour == 6;
        EXPECT_EQ(decoder->Opaque(), !alpha);
        Dib ours = Decoded(*decoder);
        ASSERT_TRUE(ours);
        EXPECT_TRUE(SamePixels(ours.get(), FreeImageLoad(path, FIF_PNG).get()));
        EXPECT_TRUE(SamePixels(ours.get(), Decoded(*OpenPngRowsWithLibpng(path)).get()));
        const int colours = colour & 2 ? 3 : 1;
        for (int y = 0; y < 12; ++y)
          for (int x = 0; x < w; ++x) {
            auto level = [&](int s) { return static_cast<std::uint8_t>(png.Sample(x, y, s) >> (depth - 8)); };
            const test::Rgba want{level(0), level(colours == 3 ? 1 : 0), level(colours == 3 ? 2 : 0),
                                  alpha ? level(colours) : std::uint8_t{255}};
            ASSERT_EQ(test::GetPixel(ours.get(), x, y), want) << x << "," << y;
          }
      }

  // Files that change colours, or that libpng reads its own way, are left
  // to it; so is a chunk whose CRC does not hold before the image data.
  const HandMadePng png = FilteredRows(33, 20, 8, 2, 1);
  const std::string good = PngFile(png, 64);
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("gamma.png", PngFile(png, 64, Chunk("gAMA", BigEndian(100000))))));
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("no-gamma.png", PngFile(png, 64, Chunk("gAMA", BigEndian(0))))));
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("trns.png", PngFile(png, 64, Chunk("tRNS", std::string(6, '\0'))))));
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("critical.png", PngFile(png, 64, Chunk("XYZW", "?")))));
  const std::string plte = Chunk("PLTE", std::string(6, '\x7F'));
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("palette.png", PngFile(FilteredRows(9, 9, 1, 3, 1), 64, plte))));
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("4-bit.png", PngFile(FilteredRows(9, 9, 4, 0, 1), 64))));
  std::string badHeaderCrc = good;
  badHeaderCrc[8 + 8 + 13] ^= 1;
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("header-crc.png", badHeaderCrc)));
  // A length past the end of the file is never taken at its word.
  const std::string huge = BigEndian(0x7FFFFFF0u);
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("long-text.png", PngFile(png, 64, huge + "tEXtTitle"))));
  Dib interlaced = Photo(33, 20);
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("interlaced.png", test::Encode(interlaced.get(), FIF_PNG, PNG_INTERLACED))));
  EXPECT_FALSE(OpenPlainPngRows(dir.Write("text.png", "not a picture")));
  EXPECT_FALSE(OpenPlainPngRows(dir / "missing.png"));

  // Broken image data fails the decode: a CRC that does not hold further
  // on, a file cut short, a filter type that does not exist, too few rows.
  std::string badCrc = good;
  const std::size_t third = 8 + 25 + (12 + 64) + 12;  // the third IDAT, past an empty one
  badCrc[third + 8 + 10] ^= 1;
  std::string longData = good;
  longData.replace(third, 4, huge);
  HandMadePng badFilter = png;
  badFilter.filtered[10 * (1 + 33 * 3)] = 5;
  HandMadePng short_ = png;
  short_.filtered.resize(15 * (1 + 33 * 3));
  const std::pair<const char*, std::string> broken[] = {
      {"crc", badCrc},
      {"length", longData},
      {"cut", good.substr(0, good.size() / 2)},
      {"filter", PngFile(badFilter, 64)},
      {"short", PngFile(short_, 64)},
  };
  for (const auto& [what, bytes] : broken) {
    SCOPED_TRACE(what);
    auto decoder = OpenPlainPngRows(dir.Write("broken.png", bytes));
    ASSERT_TRUE(decoder);
    Dib dib = PooledBitmap(33, 20, 32);
    PlainRowTarget target(FreeImage_GetBits(dib.get()), FreeImage_GetPitch(dib.get()));
    EXPECT_FALSE(decoder->Decode(target));
  }

  // Damage after the last row is no failure: every row is handed over, the
  // last ones too, which the inflater had inflated ahead before it met the
  // damage. Libpng reads such a file all the same.
  const HandMadePng big = FilteredRows(301, 97, 8, 2, 3);
  const std::string whole = dir.Write("whole.png", PngFile(big, 8192));
  for (const std::size_t align : {1, 8192}) {
    SCOPED_TRACE(align);
    const std::string damaged = dir.Write("damaged.png", test::PngFileDamagedAfterItsRows(big, align));
    auto decoder = OpenPlainPngRows(damaged);
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(SamePixels(Decoded(*decoder).get(), FreeImageLoad(whole, FIF_PNG).get()));
    // The reader it hands over to when it fails: libpng, which sees the
    // damage as late as its pieces of 8192 bytes let it.
    auto other = decoder->OtherReader();
    ASSERT_TRUE(other);
    if (align == 8192) {
      EXPECT_TRUE(SamePixels(Decoded(*other).get(), FreeImageLoad(damaged, FIF_PNG).get()));
    }
  }

  // So is a file whose image data end after the last row: cut short by an
  // interrupted copy (its IEND gone, and part or all of its last chunk's
  // CRC, or the end of the data's checksum too), or with junk after its
  // image data. Libpng reads it too, an interlaced palette one as well (its
  // last row one the last pass leaves alone). A file cut inside its rows
  // fails.
  Dib photo = Photo(301, 97);
  Dib quantized(FreeImage_ColorQuantize(photo.get(), FIQ_WUQUANT));
  const std::string palette = dir.Write("palette.png", test::Encode(quantized.get(), FIF_PNG, PNG_INTERLACED));
  const Dib wholePlain = FreeImageLoad(whole, FIF_PNG), wholePalette = Decoded(*OpenPngRows(palette));
  ASSERT_TRUE(wholePalette);
  const struct {
    const char* what;
    std::size_t cut;
    std::string tail;
  } endings[] = {
      {"cut by 12 bytes", 12, ""}, {"cut by 13 bytes", 13, ""},
      {"cut by 16 bytes", 16, ""}, {"cut by 17 bytes", 17, ""},
      {"cut by 18 bytes", 18, ""}, {"junk after the image data", 12, std::string(40, '\xA7')},
  };
  for (const auto& e : endings) {
    SCOPED_TRACE(e.what);
    auto ended = [&](const std::string& path) {
      const std::string file = test::ReadFile(path);
      return dir.Write("ended.png", file.substr(0, file.size() - e.cut) + e.tail);
    };
    const std::string plain = ended(whole);
    auto decoder = OpenPlainPngRows(plain);
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(SamePixels(Decoded(*decoder).get(), wholePlain.get()));
    EXPECT_TRUE(SamePixels(Decoded(*OpenPngRowsWithLibpng(plain)).get(), wholePlain.get()));
    EXPECT_TRUE(SamePixels(Decoded(*OpenPngRows(ended(palette))).get(), wholePalette.get()));
  }
  for (const std::string& path : {whole, palette}) {
    SCOPED_TRACE(path);
    const std::string file = test::ReadFile(path);
    const std::string cut = dir.Write("cut.png", file.substr(0, file.size() - 2000));
    for (auto open : {OpenPngRows, OpenPngRowsWithLibpng}) {
      auto decoder = open(cut);
      ASSERT_TRUE(decoder);
      Dib dib = PooledBitmap(decoder->Width(), decoder->Height(), 32);
      PlainRowTarget target(FreeImage_GetBits(dib.get()), FreeImage_GetPitch(dib.get()));
      EXPECT_FALSE(decoder->Decode(target));
    }
  }
}

TEST(RowDecoders, PngsComeOutAsFreeImageLoadsThem) {
  test::TempDir dir;
  Dib photo = Photo(97, 61);
  Dib withAlpha = Photo(97, 61, 32);
  Dib grey(FreeImage_ConvertToGreyscale(photo.get()));
  const Encoding cases[] = {
      {"rgb", photo.get(), 0},
      {"rgba", withAlpha.get(), 0},
      {"grey", grey.get(), 0},
      {"interlaced", photo.get(), PNG_INTERLACED},
  };
  for (const Encoding& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write(std::string(c.what) + ".png", test::Encode(c.dib, FIF_PNG, c.flags));
    auto decoder = OpenPngRows(path);
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(SamePixels(Decoded(*decoder).get(), FreeImageLoad(path, FIF_PNG).get()));
  }

  // A file gamma other than the screen's is corrected, as FreeImage does.
  const std::string rgb = test::ReadFile(dir / "rgb.png");
  const std::size_t afterHeader = 8 + 25;
  const std::string gama("\x00\x00\x00\x04gAMA\x00\x01\x86\xA0\x31\xE8\x96\x5F", 16);
  const std::string gamma = dir.Write("gamma.png", rgb.substr(0, afterHeader) + gama + rgb.substr(afterHeader));
  auto decoder = OpenPngRows(gamma);
  ASSERT_TRUE(decoder);
  Dib corrected = Decoded(*decoder);
  EXPECT_TRUE(SamePixels(corrected.get(), FreeImageLoad(gamma, FIF_PNG).get()));
  EXPECT_FALSE(SamePixels(corrected.get(), FreeImageLoad(dir / "rgb.png", FIF_PNG).get()));

  EXPECT_FALSE(OpenPngRows(dir.Write("text.png", "not a picture")));
  // A decode that is told to stop, stops.
  decoder = OpenPngRows(dir / "rgb.png");
  Dib dib = PooledBitmap(97, 61, 32);
  PlainRowTarget stopping(FreeImage_GetBits(dib.get()), FreeImage_GetPitch(dib.get()), [](int) { return false; });
  EXPECT_FALSE(decoder->Decode(stopping));
}

TEST(RowDecoders, PngsOfEveryKindComeOutAsFreeImageLoadsThem) {
  // 16-bit samples (their high bytes), palettes of every depth, with and
  // without transparent entries, and the chunks ImageMagick writes, in rows
  // as written and interlaced.
  test::TempDir dir;
  // ImageMagick's chunks: a gamma and chromaticities (before any palette),
  // a background of the file's kind and a text.
  const std::string colourSpace =
      Chunk("gAMA", BigEndian(45455)) +
      Chunk("cHRM", BigEndian(31270) + BigEndian(32900) + BigEndian(64000) + BigEndian(33000) + BigEndian(30000) +
                        BigEndian(60000) + BigEndian(15000) + BigEndian(6000));
  const std::string text = Chunk("tEXt", std::string("date:create\0002024-01-01T00:00:00", 30));
  auto magick = [&](int colour) {
    return colourSpace + Chunk("bKGD", std::string(colour == 2 ? 6 : 2, '\xFF')) + text;
  };
  auto palette = [](int entries, int transparent) {
    std::string colours, alphas;
    for (int i = 0; i < entries; ++i)
      colours += {static_cast<char>(i * 37), static_cast<char>(i * 91), static_cast<char>(255 - i)};
    for (int i = 0; i < transparent; ++i) alphas += static_cast<char>(i * 53);
    return Chunk("PLTE", colours) + (transparent > 0 ? Chunk("tRNS", alphas) : "");
  };
  struct Case {
    const char* what;
    int depth, colour;
    std::string chunks;
    int paletteSize = 0;
  } cases[] = {
      {"16-bit RGB as ImageMagick writes it", 16, 2, magick(2)},
      {"16-bit RGBA", 16, 6, ""},
      {"16-bit grey", 16, 0, magick(0)},
      {"16-bit grey and alpha", 16, 4, ""},
      {"8-bit grey and alpha", 8, 4, magick(0)},
      {"1-bit palette", 1, 3, palette(2, 0), 2},
      {"1-bit palette, a transparent entry", 1, 3, palette(2, 1), 2},
      {"2-bit palette", 2, 3, palette(4, 0), 4},
      {"2-bit palette, transparent entries", 2, 3, palette(4, 3), 4},
      {"4-bit palette", 4, 3, palette(16, 0), 16},
      {"4-bit palette, transparent entries", 4, 3, palette(16, 9), 16},
      {"8-bit palette", 8, 3, palette(256, 0), 256},
      {"8-bit palette, transparent entries", 8, 3, colourSpace + palette(200, 150) + Chunk("bKGD", "\x07") + text, 200},
      {"8-bit palette, indices past its end", 8, 3, palette(100, 20)},
      {"1-bit grey", 1, 0, ""},
      {"4-bit grey", 4, 0, magick(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HandMadePng png =
        FilteredRows(37, 19, c.depth, c.colour, static_cast<unsigned>(c.depth * 10 + c.colour), c.paletteSize);
    const std::string path = dir.Write("kind.png", PngFile(png, 64, c.chunks));
    Dib theirs = FreeImageLoad(path, FIF_PNG);
    // Read as the show reads it (without libpng where it can), and by libpng.
    for (auto open : {OpenPngRows, OpenPngRowsWithLibpng}) {
      auto decoder = open(path);
      ASSERT_TRUE(decoder);
      EXPECT_FALSE(decoder->NeedsWholePicture());
      EXPECT_TRUE(SamePixels(Decoded(*decoder).get(), theirs.get()));
      EXPECT_EQ(decoder->Opaque(), FreeImage_GetColorType(theirs.get()) != FIC_RGBALPHA);
    }

    // The same picture interlaced, as FreeImage writes it.
    Dib loaded(FreeImage_Load(FIF_PNG, path.c_str(), 0));
    const std::string interlaced = dir.Write("interlaced.png", test::Encode(loaded.get(), FIF_PNG, PNG_INTERLACED));
    auto decoder = OpenPngRows(interlaced);
    ASSERT_TRUE(decoder);
    EXPECT_TRUE(decoder->NeedsWholePicture());
    EXPECT_TRUE(SamePixels(Decoded(*decoder).get(), FreeImageLoad(interlaced, FIF_PNG).get()));
  }

  // A gamma other than the screen's is corrected; FreeImage does that its
  // own way on 16-bit samples and on its own palettes, and keeps them.
  const std::string linear = Chunk("gAMA", BigEndian(100000));
  EXPECT_FALSE(OpenPngRows(dir.Write("16.png", PngFile(FilteredRows(9, 9, 16, 2, 1), 64, linear))));
  EXPECT_FALSE(OpenPngRows(dir.Write("p.png", PngFile(FilteredRows(9, 9, 8, 3, 1, 4), 64, linear + palette(4, 0)))));
  EXPECT_FALSE(OpenPngRows(dir.Write("g4.png", PngFile(FilteredRows(9, 9, 4, 0, 1), 64, linear))));
  const std::string ga = dir.Write("ga.png", PngFile(FilteredRows(9, 9, 8, 4, 1), 64, linear));
  auto decoder = OpenPngRows(ga);
  ASSERT_TRUE(decoder);
  EXPECT_TRUE(SamePixels(Decoded(*decoder).get(), FreeImageLoad(ga, FIF_PNG).get()));
}

TEST(RowDecoders, ATransparentGreyOrColourIsTransparentAsThePngRulesSay) {
  // The pixels of the transparent grey or colour (compared as stored,
  // before any gamma correction) get alpha 0, all others 255; colours are
  // FreeImage's. FreeImage's own transparency is right for 16-bit and
  // colour files and for an 8-bit grey left uncorrected; it misses greys of
  // fewer bits (it does not widen the transparent grey with the others) and
  // corrected greys.
  test::TempDir dir;
  struct Case {
    const char* what;
    int depth, colour;
    std::vector<int> value;  // the transparent grey or colour
    std::string more;
    bool likeFreeImage;
  } cases[] = {
      {"8-bit grey", 8, 0, {128}, "", true},
      {"8-bit RGB", 8, 2, {128, 64, 32}, "", true},
      {"16-bit grey", 16, 0, {0x8001}, "", true},
      {"16-bit RGB", 16, 2, {0x8001, 0x4002, 0x2003}, "", true},
      {"1-bit grey", 1, 0, {1}, "", false},
      {"2-bit grey", 2, 0, {2}, "", false},
      {"4-bit grey", 4, 0, {9}, "", false},
      {"8-bit grey, corrected", 8, 0, {128}, Chunk("gAMA", BigEndian(100000)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandMadePng png = FilteredRows(37, 19, c.depth, c.colour, 7);
    std::string trns;
    for (std::size_t s = 0; s < c.value.size(); ++s) {
      trns += BigEndian(static_cast<std::uint32_t>(c.value[s])).substr(2);
      for (int k = 0; k < 37 * 19; k += 5) png.SetSample(k % 37, k / 37, static_cast<int>(s), c.value[s]);
    }
    png.Filter();
    const std::string path = dir.Write("t.png", PngFile(png, 64, c.more + Chunk("tRNS", trns)));
    auto decoder = OpenPngRows(path);
    ASSERT_TRUE(decoder);
    EXPECT_FALSE(decoder->Opaque());
    Dib ours = Decoded(*decoder);
    Dib theirs = FreeImageLoad(path, FIF_PNG);
    EXPECT_EQ(SamePixels(ours.get(), theirs.get()), c.likeFreeImage);
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 37; ++x) {
        bool transparent = true;
        for (std::size_t s = 0; s < c.value.size(); ++s)
          transparent = transparent && png.Sample(x, y, static_cast<int>(s)) == c.value[s];
        const test::Rgba mine = test::GetPixel(ours.get(), x, y);
        ASSERT_EQ(mine.a, transparent ? 0 : 255) << x << "," << y;
        ASSERT_TRUE(test::Near(mine, test::GetPixel(theirs.get(), x, y), 0)) << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace glim
