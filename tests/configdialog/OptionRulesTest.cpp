// The option pages' rules without a window: sliders and their balancing, the
// night-mode bar, the source a list row opens, camera prefixes, previews,
// the caption font list and the pickers' filters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>

#include "configdialog/OptionRules.h"
#include "configdialog/PreviewPicture.h"
#include "configdialog/SkyBarRules.h"
#include "configdialog/SliderRules.h"
#include "configdialog/SourceLinks.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// Both ends of the track come from the offset 30 and the width 220, leaving a 208-pixel span for
// shares 0 to 100. Shares outside 0..100 and lefts outside the span are clamped. Both directions
// round down: left 237 is 207 pixels in, which reads 99, and only 238 reads 100.
TEST(LayoutSliders, KnobPlaceAndShareRoundDownWithinTheTrack) {
  const SliderTrack track = SliderTrackFor(30, 220);
  EXPECT_EQ(track.MinLeft, 30);
  EXPECT_EQ(track.MaxLeft, 238);
  EXPECT_EQ(KnobLeftForShare(0, track), 30);
  EXPECT_EQ(KnobLeftForShare(100, track), 238);
  EXPECT_EQ(KnobLeftForShare(130, track), 238);
  EXPECT_EQ(KnobLeftForShare(-5, track), 30);
  EXPECT_EQ(ShareForKnobLeft(30, track), 0);
  EXPECT_EQ(ShareForKnobLeft(237, track), 99);
  EXPECT_EQ(ShareForKnobLeft(238, track), 100);
  EXPECT_EQ(ShareForKnobLeft(400, track), 100);
  // Both directions round down: a knob placed for 57 reads 56, which is why
  // a knob released where it was pressed keeps its share.
  EXPECT_EQ(ShareForKnobLeft(KnobLeftForShare(57, track), track), 56);

  // The drag was pressed with the pointer at 1000 while the knob's left was 100. The knob follows
  // the pointer's offset from that press, so pointer 1025 puts it at 125, clamped to 30..238.
  KnobDrag drag{true, 1000, 100, 57};
  EXPECT_EQ(DraggedLeft(drag, 1000, 30, 238), 100);
  EXPECT_EQ(DraggedLeft(drag, 1025, 30, 238), 125);
  EXPECT_EQ(DraggedLeft(drag, 0, 30, 238), 30);
  EXPECT_EQ(DraggedLeft(drag, 5000, 30, 238), 238);
}

// Each case gives the starting shares, which layouts are on, and the layout just moved or
// switched. The expected row is the shares after BalanceLayoutSettings. The moved layout keeps its
// value and the other layouts take up the rest.
TEST(LayoutSliders, BalancingTable) {
  using Shares = std::array<float, 3>;
  using On = std::array<std::int16_t, 3>;
  struct Case {
    const char* what;
    Shares start;
    On on;
    int index;
    Shares expected;
  } cases[] = {
      {"all on, layout 0 moved to 1", {1, 0, 0}, {1, 1, 1}, 0, {1, 49, 49}},
      {"all on, 33 against 50 and 50", {33, 50, 50}, {1, 1, 1}, 0, {33, 34, 34}},
      {"layout 2 switched off at 20", {50, 30, 0}, {1, 1, 0}, 2, {60, 40, 0}},
      {"of two on, layout 1 switched off", {60, 0, 0}, {1, 0, 0}, 1, {100, 0, 0}},
      {"one on gets everything", {10, 20, 30}, {0, 0, 1}, 2, {0, 0, 100}},
      {"none on: nothing changes", {10, 20, 30}, {0, 0, 0}, 1, {10, 20, 30}},
      {"already balanced", {100, 0, 0}, {1, 1, 0}, 1, {100, 0, 0}},
      // A layout that is off holds a share no turn can make up for: the
      // turns must still end.
      {"stuck: knob 0 dragged to 80, layout 2 off at 60", {80, 20, 60}, {1, 1, 0}, 0, {80, 0, 60}},
      {"stuck: file line LAYOUT,2,0,60, knob 1 at 70", {30, 70, 60}, {1, 1, 0}, 1, {0, 70, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The array has 13 slots but only the first three hold layout shares. Slot 10 is set to 25 so
    // the test can check that balancing leaves other slots alone.
    std::array<float, 13> shares{};
    std::copy(c.start.begin(), c.start.end(), shares.begin());
    shares[10] = 25;
    BalanceLayoutSettings(shares, c.on, c.index);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(shares[k], c.expected[k]) << "layout " << k;
      EXPECT_FALSE(std::signbit(shares[k])) << "layout " << k;  // never written as "-0"
      // Each share must come out as a whole number, even when the starting shares did not split
      // evenly.
      EXPECT_EQ(shares[k], std::round(shares[k]));
    }
    // Balancing must not touch any slot past the three layouts.
    EXPECT_EQ(shares[10], 25.0f);
  }
}

TEST(NightModeBar, MasksForTheNightRange) {
  // The dialog's bar: 350 wide at (24, 72), 28 high, tabs 12 wide.
  const BarRect bar{24, 72, 350, 28};
  // The tab's left edge runs from 18 (24 − 12/2) to 368 (24 + 350 − 12/2), so the tab's centre
  // spans the bar from its left edge to its right edge.
  const TabTrack track = TabTrackFor(bar.x, bar.w, 12);
  EXPECT_EQ(track.LeftX, 18);
  EXPECT_EQ(track.RightX, 368);
  // Each case gives the start and end quarter hours, where their tabs land, and the shading masks
  // expected from those tabs.
  struct Case {
    int start, end;
    int startLeft, endLeft;
    BarRect mask0;
    bool mask1Shown;
    BarRect mask1;
  } cases[] = {
      {88, 28, 339, 120, {345, 72, 29, 28}, true, {24, 72, 102, 28}},  // over midnight
      {4, 20, 33, 91, {39, 72, 58, 28}, false, {}},
      {40, 40, 164, 164, {170, 72, 0, 28}, false, {}},  // nothing shaded
      {0, 96, 18, 368, {24, 72, 350, 28}, false, {}},   // the whole bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "/" + std::to_string(c.end));
    // Quarters map to tab lefts by rounding to the nearest pixel over 96 quarters. For example, 88
    // gives 18 + 88 × 350 / 96 ≈ 338.8, which is 339.
    const int s = TabLeftForQuarter(c.start, track);
    const int e = TabLeftForQuarter(c.end, track);
    EXPECT_EQ(s, c.startLeft);
    EXPECT_EQ(e, c.endLeft);
    // Masks start at tab centres. Start 339 + 6 = 345 runs to the bar's end at 374, a width of 29.
    // When the end comes before the start, the range crosses midnight and a second mask covers 24
    // up to 120 + 6 = 126, a width of 102.
    const SkyMasks m = SkyBarMasks(s, e, 12, bar);
    EXPECT_EQ(m.mask0, c.mask0);
    EXPECT_EQ(m.mask1Shown, c.mask1Shown);
    if (c.mask1Shown) {
      EXPECT_EQ(m.mask1, c.mask1);
    }
    // Each tab left placed for a quarter must read back as that same quarter.
    EXPECT_EQ(QuarterForTabLeft(s, track), c.start);
    EXPECT_EQ(QuarterForTabLeft(e, track), c.end);
  }
  // Values only a damaged file holds go to the nearer end.
  EXPECT_EQ(TabLeftForQuarter(200, track), 368);
  EXPECT_EQ(TabLeftForQuarter(-4, track), 18);
}

TEST(NightModeBar, TabQuarterAtBothEndsAndAtATie) {
  const TabTrack track{100, 292};  // 192 pixels: two per quarter hour
  EXPECT_EQ(QuarterForTabLeft(100, track), 0);
  // Lefts before the track's start read as quarter 0; lefts past its end read as 96.
  EXPECT_EQ(QuarterForTabLeft(40, track), 0);
  EXPECT_EQ(QuarterForTabLeft(292, track), 96);
  EXPECT_EQ(QuarterForTabLeft(900, track), 96);
  EXPECT_EQ(QuarterForTabLeft(101, track), 0);  // 0.5: ties to the even one
  EXPECT_EQ(QuarterForTabLeft(103, track), 2);  // 1.5
  EXPECT_EQ(QuarterForTabLeft(104, track), 2);
}

TEST(SourceLinks, WhatARowOpens) {
  test::TempDir dir;
  dir.MakeDir("photos");
  // The test writes a file that a desktop would run. Cases below check that it opens nothing,
  // whether listed as a Local or a Web source.
  dir.Write("run.desktop", "[Desktop Entry]\nExec=xterm\n");
  const std::string folder = dir.path() + "/photos/";
  struct Case {
    const char* kind;
    std::string source;
    std::string option;
    // Only an existing folder opens as Local. Web targets must use http or https, in any letter
    // case, and contain no spaces. Flickr names must match exactly. The option's value after "=="
    // is trimmed and percent-encoded, so "@" becomes %40 and "/" becomes %2F. An option with no
    // "==" or only blanks after it opens nothing, and so does any other kind.
    std::string expected;  // "" opens nothing
  } cases[] = {
      {"Local", folder, "RECURSE==True", folder},
      {"Local", dir.path() + "/missing/", "", ""},
      {"Local", dir.path() + "/run.desktop", "", ""},
      {"Local", "", "", ""},
      {"Web", "https://example.com/gallery.html", "", "https://example.com/gallery.html"},
      {"Web", "HTTP://example.com/feed", "", "HTTP://example.com/feed"},
      {"Web", "file:///etc/passwd", "", ""},
      {"Web", "/usr/bin/xterm", "", ""},
      {"Web", dir.path() + "/run.desktop", "", ""},
      {"Web", "https://example.com/a b", "", ""},
      {"Flickr", "Flickr-Interestingness", "PERPAGE==100", "https://www.flickr.com/explore/interesting/"},
      {"Flickr", "Flickr-User-Public", " USER_NSID==  12345678@N01 ", "https://www.flickr.com/people/12345678%40N01"},
      {"Flickr", "Flickr-Group-Public", "GROUP_NSID==987@N20", "https://www.flickr.com/groups/987%40N20"},
      {"Flickr", "Flickr-User-Public", "USER_NSID", ""},
      {"Flickr", "Flickr-User-Public", "USER_NSID==  ", ""},
      {"Flickr", "Flickr-User-Public", "USER_NSID==a/../b?c=1", "https://www.flickr.com/people/a%2F..%2Fb%3Fc%3D1"},
      {"Flickr", "flickr-interestingness", "", ""},
      {"Flickr", "https://evil.example/", "", ""},
      {"Other", "https://example.com/", "", ""},
  };
  for (const Case& c : cases) {
    const SourceTarget t = ListSourceTarget(c.kind, c.source, c.option);
    EXPECT_EQ(t.target, c.expected) << c.kind << " " << c.source << " " << c.option;
    // Every row that opens nothing must also return a reason to show the user.
    if (c.expected.empty()) {
      EXPECT_FALSE(t.refusal.empty()) << c.source;
    }
  }
  // Help targets are trimmed of spaces and hold to the same web-only rule: a file URL gives
  // nothing.
  EXPECT_EQ(HelpWebTarget(""), "");
  EXPECT_EQ(HelpWebTarget(" https://help.example.org/glimmerly/ "), "https://help.example.org/glimmerly/");
  EXPECT_EQ(HelpWebTarget("file:///usr/share/doc"), "");
}

TEST(CameraPrefixes, TextOfANewPrefix) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"dsc*", "DSC"},    {"*IMG*", "IMG"},      {"  p100 ", "P100"},   {"a b", "A B"},
      {"", std::nullopt}, {"***", std::nullopt}, {"   ", std::nullopt}, {" * ", std::nullopt},
  };
  // Surrounding spaces and asterisks are dropped and the rest is upper-cased, while an inner space
  // is kept. Input with nothing left after that gives no prefix.
  for (const auto& [typed, expected] : cases) EXPECT_EQ(CameraPrefixText(typed), expected) << "'" << typed << "'";
}

TEST(Previews, DrawnSizeInTheBox) {
  struct Case {
    double w, h, boxW, boxH, drawnW, drawnH;
  } cases[] = {
      {400, 300, 65, 65, 65, 48.75}, {300, 400, 65, 65, 48.75, 65}, {100, 100, 65, 65, 65, 65},
      {300, 400, 79, 69, 51.75, 69}, {0, 10, 65, 65, 0, 0},
  };
  for (const Case& c : cases) {
    // The picture is scaled by the smaller of the box-to-picture ratios and may grow as well as
    // shrink. For 300 × 400 in 79 × 69, the ratio is min(0.263, 0.1725) = 0.1725, giving 51.75 ×
    // 69. A zero side gives 0 × 0.
    const PreviewSize s = PreviewSizeFor(c.w, c.h, c.boxW, c.boxH);
    EXPECT_DOUBLE_EQ(s.w, c.drawnW) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(s.h, c.drawnH) << c.w << "x" << c.h;
  }
}

// A picture file of the given size written through FreeImage.
void WritePicture(const std::string& path, int w, int h, FREE_IMAGE_FORMAT fif) {
  EnsureFreeImage();
  Dib dib(FreeImage_Allocate(w, h, 24));
  ASSERT_TRUE(dib);
  // RGBQUAD stores blue, green, red, then reserved, so this fills the picture with pure red.
  RGBQUAD red{0, 0, 255, 0};
  FreeImage_FillBackground(dib.get(), &red, 0);
  if (fif == FIF_GIF) dib.reset(FreeImage_ColorQuantize(dib.get(), FIQ_WUQUANT));  // GIF holds 8 bits
  ASSERT_TRUE(dib && FreeImage_Save(fif, dib.get(), path.c_str(), 0));
}

// A 16-bit greyscale picture (as ImageMagick writes a gradient): black at the
// left to white at the right.
void WriteGrey16(const std::string& path, int w, int h, FREE_IMAGE_FORMAT fif) {
  EnsureFreeImage();
  Dib dib(FreeImage_AllocateT(FIT_UINT16, w, h));
  ASSERT_TRUE(dib);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint16_t*>(FreeImage_GetScanLine(dib.get(), y));
    // Each row ramps from 0 at the first column to 65535 at the last. For a width of 200, column
    // 199 gives 199 × 65535 / 199.
    for (int x = 0; x < w; ++x) row[x] = static_cast<std::uint16_t>(x * 65535 / (w - 1));
  }
  ASSERT_TRUE(FreeImage_Save(fif, dib.get(), path.c_str(), 0));
}

// These write a value's low bytes first, 16 and 32 bits wide, to build raw file headers by hand.
std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(long v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>((v >> 16) & 0xFFFF)); }

TEST(Previews, OnlyPicturesOfADecodableSizeAreReadAndThenReduced) {
  test::TempDir dir;
  WritePicture(dir.path() + "/wide.jpg", 400, 300, FIF_JPEG);
  WritePicture(dir.path() + "/tall.png", 300, 400, FIF_PNG);
  WritePicture(dir.path() + "/small.gif", 20, 10, FIF_GIF);
  WriteGrey16(dir.path() + "/gradient.png", 200, 100, FIF_PNG);
  WriteGrey16(dir.path() + "/gradient.tif", 100, 200, FIF_TIFF);
  dir.Write("notes.jpg", "These are not the pixels you are looking for.\n");
  dir.MakeDir("folder.jpg");
  // A named pipe given a picture's name must be refused like the text file and the folder.
  ASSERT_EQ(mkfifo((dir.path() + "/pipe.jpg").c_str(), 0600), 0);
  // Headers that claim 60000 x 60000 pixels over a few bytes.
  dir.Write("giant.bmp", "BM" + Le32(70) + Le32(0) + Le32(54) + Le32(40) + Le32(60000) + Le32(60000) + Le16(1) +
                             Le16(24) + Le32(0) + Le32(0) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0) +
                             std::string(16, '\0'));
  dir.Write("giant.gif", "GIF89a" + Le16(60000) + Le16(60000) + std::string("\0\0\0", 3) + "\x2C" + Le16(0) + Le16(0) +
                             Le16(60000) + Le16(60000) + std::string(1, '\0') + "\x02\x02\x4C\x01\x00\x3B");

  // A refused file reads as 0 × 0. Any bitmap that is loaded must come back as 32 bits per pixel.
  const auto size = [&](const std::string& name, int boxW, int boxH) {
    const Dib dib = LoadPreviewBitmap(dir.path() + "/" + name, boxW, boxH);
    if (!dib) return std::pair<int, int>(0, 0);
    EXPECT_EQ(FreeImage_GetBPP(dib.get()), 32u) << name;
    return std::pair<int, int>(FreeImage_GetWidth(dib.get()), FreeImage_GetHeight(dib.get()));
  };
  // The drawn size is rounded: 400 × 300 into 65 gives 65 × 48.75, which is 49. The small GIF
  // grows to 65 × 32.5, which is 33, and the tall TIFF shrinks to 34.5 × 69, which is 35.
  EXPECT_EQ(size("wide.jpg", 65, 65), (std::pair<int, int>(65, 49)));
  EXPECT_EQ(size("tall.png", 79, 69), (std::pair<int, int>(52, 69)));
  EXPECT_EQ(size("small.gif", 65, 65), (std::pair<int, int>(65, 33)));
  EXPECT_EQ(size("gradient.png", 65, 65), (std::pair<int, int>(65, 33)));
  EXPECT_EQ(size("gradient.tif", 79, 69), (std::pair<int, int>(35, 69)));
  // Refused inputs include text under a .jpg name, a folder, a pipe, headers claiming oversized
  // pictures, a missing file and an empty path.
  for (const char* refused : {"notes.jpg", "folder.jpg", "pipe.jpg", "giant.bmp", "giant.gif", "missing.jpg", ""})
    EXPECT_EQ(size(refused, 65, 65), (std::pair<int, int>(0, 0))) << refused;

  // The 16-bit grey picture shows as grey, dark at the left, light at the right.
  const Dib gradient = LoadPreviewBitmap(dir.path() + "/gradient.png", 65, 65);
  ASSERT_TRUE(gradient);
  RGBQUAD left{}, right{};
  // These are the first and last columns of the 65-wide preview, taken on a middle row.
  ASSERT_TRUE(FreeImage_GetPixelColor(gradient.get(), 0, 16, &left));
  ASSERT_TRUE(FreeImage_GetPixelColor(gradient.get(), 64, 16, &right));
  EXPECT_LT(left.rgbRed, 20);
  EXPECT_GT(right.rgbRed, 235);
  for (const RGBQUAD& c : {left, right}) {
    // Equal channels mean the 16-bit grey came through as grey rather than as a tint.
    EXPECT_EQ(c.rgbGreen, c.rgbRed);
    EXPECT_EQ(c.rgbBlue, c.rgbRed);
  }
}

TEST(CaptionFonts, ListedFamilies) {
  const std::vector<std::string> families{"C059 [UKWN]", "C059 [urw]",         "DejaVu Sans", " ",          "",
                                          "Foo, Bar",    "Nimbus Sans [UKWN]", " Spaced",     "DejaVu Sans"};
  // A bracketed suffix is dropped and only the first of any repeated name is kept, in first-seen
  // order. Blank names and names holding a comma are left out, while a leading space is kept.
  EXPECT_EQ(FontListEntries(families), (std::vector<std::string>{"C059", "DejaVu Sans", "Nimbus Sans", " Spaced"}));
}

TEST(FilePickers, FiltersAsTheFileDialogTakesThem) {
  // Each "description|patterns" pair becomes "description (patterns)" with the patterns
  // space-separated, and pairs are joined by ";;" as Qt's file dialog reads them. "*.*" becomes
  // "*", and an empty pattern left by a trailing ";" is dropped.
  EXPECT_EQ(FileDialogFilter("Image Files|*.JPG;*.BMP;*.GIF;*.TIF;*.TIFF;*.JPEG;*.PNG|All Files (*.*)|*.*"),
            "Image Files (*.JPG *.BMP *.GIF *.TIF *.TIFF *.JPEG *.PNG);;All Files (*.*) (*)");
  EXPECT_EQ(FileDialogFilter("Sound Files|*.WAV;*.MP3;*.MID;|All Files (*.*)|*.*"),
            "Sound Files (*.WAV *.MP3 *.MID);;All Files (*.*) (*)");
  EXPECT_EQ(FileDialogFilter("M3U playlist|*.M3U"), "M3U playlist (*.M3U)");
  EXPECT_EQ(FileDialogFilter(""), "");
}

}  // namespace
}  // namespace glim
