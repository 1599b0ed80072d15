/*
 * Tests clsEXIF on blocks built by ExifBuilder, read either from memory through ReadBlock or from
 * a file through SetImageFile, in both byte orders. The checks cover the text decoded for each tag
 * type and the statuses: 1 when no block is found, 2 when the file cannot be read or a found block
 * cannot be decoded. They also cover the marker walk past editors' segments, the exif.ini
 * captions, IniFile's lookup rules, and truncated or crafted blocks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ExifFixture.h"
#include "composition/ExifReader.h"
#include "composition/IniFile.h"
#include "support/TempDir.h"

namespace glim {
namespace {

using test::ExifBuilder;
using test::ExifEntry;
using test::JpegSegment;

void Read(clsEXIF& reader, const std::string& bytes) {
  reader.ReadBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A reader with no exif.ini.
struct Reader {
  test::TempDir dir;
  clsEXIF exif{dir.path()};
};

class ExifByteOrder : public ::testing::TestWithParam<bool> {};
// Each TEST_P runs twice: Intel (true), then Motorola (false).
INSTANTIATE_TEST_SUITE_P(IntelAndMotorola, ExifByteOrder, ::testing::Values(true, false));

TEST_P(ExifByteOrder, AnswersTheShowsQuestionsFromBothDirectories) {
  ExifBuilder b(GetParam());
  b.Ifd0(b.Ascii(270, "Lake at dawn")).Ifd0(b.Short(274, 6));
  b.Exif(b.Ascii(36867, "2004:07:01 10:00:00"));
  Reader r;
  Read(r.exif, b.Jpeg());
  EXPECT_EQ(r.exif.EXIFStatus(), 0);
  EXPECT_EQ(r.exif.IntelByteAlignment(), GetParam());
  EXPECT_EQ(r.exif.GetOrientation(), 6);
  EXPECT_EQ(r.exif.GetDescription(), "Lake at dawn");
  EXPECT_EQ(r.exif.GetOrigDate(), "2004:07:01 10:00:00");
  std::string text;
  // MetaInfo returns an entry's raw value field as a number. For ExifOffset that is the Exif
  // directory's offset, 50 with three IFD0 entries.
  EXPECT_EQ(r.exif.MetaInfo(34665, text), 50);                      // 8 + (2 + 3 x 12 + 4)
  // The SHORT 6 sits left-aligned in the 4-byte field. Read as a 32-bit number, the bytes 00 06 00
  // 00 in Motorola order give 6 << 16 = 393216, and 06 00 00 00 in Intel order give 6.
  EXPECT_EQ(r.exif.MetaInfo(274, text), GetParam() ? 6 : 6 << 16);  // the raw value field
  EXPECT_EQ(text, "6");
  EXPECT_EQ(r.exif.MetaInfo(999, text), 0);
  EXPECT_EQ(text, "Tag 999 not found.");
  // Records are listed in read order, IFD0 before the Exif directory, each as "Name: text" ending
  // in CRLF.
  EXPECT_EQ(r.exif.ListInfo(),
            "ImageDescription: Lake at dawn\r\nOrientation: 6\r\nExifOffset: 50\r\n"
            "DateTimeOriginal: 2004:07:01 10:00:00\r\n");
}

TEST_P(ExifByteOrder, OrientationWithoutAnExifPointer) {
  ExifBuilder b(GetParam());
  b.Ifd0(b.Short(274, 8)).Ifd0(b.Ascii(270, "No exif directory"));
  Reader r;
  Read(r.exif, b.Jpeg());
  EXPECT_EQ(r.exif.EXIFStatus(), 0);
  EXPECT_EQ(r.exif.GetOrientation(), 8);
  EXPECT_EQ(r.exif.GetDescription(), "No exif directory");
  EXPECT_EQ(r.exif.GetOrigDate(), "");
}

struct DecodeCase {
  const char* name;
  std::function<ExifEntry(const ExifBuilder&)> entry;
  const char* text;
};

TEST_P(ExifByteOrder, DecodesEachTypeAndTag) {
  const bool intel = GetParam();
  auto bytes = [](std::initializer_list<int> v) {
    std::vector<std::uint8_t> out;
    for (int x : v) out.push_back(static_cast<std::uint8_t>(x));
    return out;
  };
  // ExposureTime 10/2500 is 1/250 and shows as "250". ApertureValue 5 gives sqrt(2)^5 = 5.66,
  // shown as "5.7". ShutterSpeedValue 8 gives 2^8 = 256. ExposureBiasValue -2/3 shows as "-0.7".
  const DecodeCase cases[] = {
      {"ExposureTime", [](const ExifBuilder& b) { return b.Rational(33434, 10, 2500); }, "250"},
      {"FNumber", [](const ExifBuilder& b) { return b.Rational(33437, 28, 10); }, "2.8"},
      {"XResolution", [](const ExifBuilder& b) { return b.Rational(282, 72, 1); }, "72.0"},
      {"ApertureValue", [](const ExifBuilder& b) { return b.Rational(37378, 5, 1); }, "5.7"},
      {"MaxApertureValue", [](const ExifBuilder& b) { return b.Rational(37381, 3, 1); }, "2.8"},
      {"FocalLength", [](const ExifBuilder& b) { return b.Rational(37386, 1, 4); }, "0.3"},  // 0.25 away from 0
      {"CompressedBitsPerPixel", [](const ExifBuilder& b) { return b.Rational(37122, 5, 2); }, "5/2"},
      {"WhitePoint",
       [](const ExifBuilder& b) {
         return b.Rationals(318, {{313, 1000}, {329, 1000}});
       },
       "0.313/0.329"},
      {"ShutterSpeedValue", [](const ExifBuilder& b) { return b.Rational(37377, 8, 1, 10); }, "256"},
      {"ShutterSpeedValue negative", [](const ExifBuilder& b) { return b.Rational(37377, 0xFFFFFFFF, 1, 10); }, "1"},
      {"ExposureBiasValue", [](const ExifBuilder& b) { return b.Rational(37380, 0xFFFFFFFE, 3, 10); }, "-0.7"},
      {"other SRATIONAL", [](const ExifBuilder& b) { return b.Rational(37379, 0xFFFFFFFB, 2, 10); }, "-5/2"},
      {"SBYTE",
       [&](const ExifBuilder&) {
         return ExifEntry{41495, 6, 1, bytes({0xFF})};
       },
       "-1"},
      {"SSHORT",
       [](const ExifBuilder& b) {
         return ExifEntry{41495, 8, 1, b.U16(65535)};
       },
       "-1"},
      {"SLONG",
       [](const ExifBuilder& b) {
         return ExifEntry{41495, 9, 1, b.U32(0xFFFFFFFE)};
       },
       "-2"},
      {"SHORT", [](const ExifBuilder& b) { return b.Short(40961, 1); }, "1"},
      {"LONG", [](const ExifBuilder& b) { return b.Long(40962, 4000); }, "4000"},
      {"BYTE",
       [&](const ExifBuilder&) {
         return ExifEntry{41495, 1, 1, bytes({200})};
       },
       "200"},
      {"ExifVersion", [](const ExifBuilder& b) { return b.Undefined(36864, "0221"); }, "2.21"},
      {"FlashPixVersion", [](const ExifBuilder& b) { return b.Undefined(40960, "0100"); }, "1.00"},
      {"ComponentsConfiguration",
       [&](const ExifBuilder&) {
         return ExifEntry{37121, 7, 4, bytes({1, 2, 3, 0})};
       },
       "YCbCr"},
      {"FileSource",
       [&](const ExifBuilder&) {
         return ExifEntry{41728, 7, 1, bytes({3})};
       },
       "3"},
      {"MakerNote", [](const ExifBuilder& b) { return b.Undefined(37500, std::string("Ab\x01\x1F\x7F\x80z", 7)); },
       "Ab\x7Fz"},
      {"UserComment", [](const ExifBuilder& b) { return b.Undefined(37510, std::string("ASCII\0\0\0Hi", 10)); },
       "ASCIIHi"},
      {"Make", [](const ExifBuilder& b) { return b.Ascii(271, "Canon"); }, "Canon"},
      {"short ASCII", [](const ExifBuilder& b) { return b.Ascii(272, "ab"); }, "ab"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExifBuilder b(intel);
    b.Exif(c.entry(b));
    Reader r;
    Read(r.exif, b.Jpeg());
    ASSERT_EQ(r.exif.EXIFStatus(), 0);
    ASSERT_EQ(r.exif.Records().size(), 3u);  // slot 0, ExifOffset, the entry
    EXPECT_EQ(r.exif.Records()[2].Text, c.text);
  }
}

TEST_P(ExifByteOrder, ResolutionAndTagNames) {
  ExifBuilder b(GetParam());
  b.Ifd0(b.Rational(282, 300, 1)).Ifd0(b.Rational(283, 144, 2)).Ifd0(b.Short(4242, 1));
  Reader r;
  Read(r.exif, b.Jpeg());
  // XResolution 300/1 and YResolution 144/2 give "300.0 x 72.0". Tag 4242 has no name, and it is
  // record 3 after slot 0 and the two resolutions.
  EXPECT_EQ(r.exif.GetDimensionsAsString(), "300.0 x 72.0");
  EXPECT_EQ(r.exif.Records()[3].Name, "Tag #4242");
  EXPECT_EQ(clsEXIF::GetTagName(41730), "CFAPattern");
  EXPECT_EQ(clsEXIF::GetTagName(0), "Tag #0");
}

TEST(ExifReader, EntriesThatCannotBeDecodedFailTheRead) {
  // Any one of these entries fails the whole read with status 2. Even IFD0's description is
  // dropped, and the getters fall back to "" and orientation 1.
  const std::function<ExifEntry(const ExifBuilder&)> bad[] = {
      [](const ExifBuilder& b) { return b.Rational(33434, 0, 1); },  // 1 / 0 exposure
      [](const ExifBuilder& b) {
        return b.Rationals(318, {{1, 0}, {2, 3}});
      },                                                                          // x / 0 in a list
      [](const ExifBuilder& b) { return b.Rational(37378, 0xFFFFFFFF, 1); },      // sqrt(2)^(2^32): infinite
      [](const ExifBuilder& b) { return b.Rational(37377, 0x7FFFFFFF, 1, 10); },  // 2^(2^31): infinite
      [](const ExifBuilder&) {
        return ExifEntry{37121, 7, 4, {1, 2, 7, 0}};
      },  // no component 7
      [](const ExifBuilder&) {
        return ExifEntry{271, 13, 1, {0, 0, 0, 0}};
      },  // no type 13
      [](const ExifBuilder& b) {
        // A rational needs 8 bytes, and a double does too, so four value bytes cannot be decoded.
        return ExifEntry{33434, 5, 0, b.U32(1)};
      },  // a rational in 4 bytes
      [](const ExifBuilder& b) {
        return ExifEntry{271, 12, 0, b.U32(1)};
      },  // a double in 4 bytes
  };
  for (std::size_t i = 0; i < std::size(bad); ++i) {
    SCOPED_TRACE(i);
    ExifBuilder b(true);
    b.Ifd0(b.Ascii(270, "kept"));
    b.Exif(bad[i](b));
    Reader r;
    Read(r.exif, b.Jpeg());
    EXPECT_EQ(r.exif.EXIFStatus(), 2);
    EXPECT_EQ(r.exif.GetDescription(), "");
    EXPECT_EQ(r.exif.GetOrientation(), 1);
    EXPECT_EQ(r.exif.ListInfo(), "Could not open the file.");
    EXPECT_EQ(r.exif.GetDimensionsAsString(), "file-open-problem");
  }
}

TEST(ExifReader, FilesWithoutABlockAndMissingFiles) {
  test::TempDir dir;
  clsEXIF exif(dir.path());
  ExifBuilder b(false);
  b.Ifd0(b.Ascii(270, "first"));
  // A Motorola-order file, so IntelByteAlignment reads false.
  exif.SetImageFile(dir.Write("a.jpg", b.Jpeg()));
  ASSERT_EQ(exif.EXIFStatus(), 0);
  EXPECT_FALSE(exif.IntelByteAlignment());

  exif.SetImageFile(dir.Write("plain.jpg", std::string(100, 'x')));
  EXPECT_EQ(exif.EXIFStatus(), 1);
  EXPECT_EQ(exif.ImageFile(), dir / "plain.jpg");
  EXPECT_EQ(exif.ListInfo(), "File is not in EXIF format.");
  EXPECT_EQ(exif.GetDimensionsAsString(), "notEXIF");
  EXPECT_EQ(exif.GetDescription(), "");
  std::string keep = "unchanged";
  EXPECT_EQ(exif.MetaInfo(270, keep), 0);
  EXPECT_EQ(keep, "unchanged");
  // After a status-1 read the getters report nothing, yet Records still holds slot 0 and the
  // description from a.jpg.
  EXPECT_EQ(exif.Records().size(), 2u);  // the earlier records stay, unreported

  exif.SetImageFile(dir / "missing.jpg");
  EXPECT_EQ(exif.EXIFStatus(), 2);
  exif.SetImageFile(dir.Write("empty.jpg", ""));
  EXPECT_EQ(exif.EXIFStatus(), 2);
}

// Bytes off a JPEG's marker path are searched for the block in the first
// 4096 bytes only, and a directory beyond both its segment and those bytes
// is not read.
TEST(ExifReader, BlocksOffTheMarkerPathAreLookedForInTheFirst4096BytesOnly) {
  test::TempDir dir;
  clsEXIF exif(dir.path());
  ExifBuilder b(true);
  b.Ifd0(b.Short(274, 3));
  // A block outside any segment is found only by search. It starts at byte 3002 here, inside the
  // first 4096 bytes, but at 5002 in the next file.
  exif.SetImageFile(dir.Write("early.jpg", "\xFF\xD8" + std::string(3000, '\0') + b.Block()));
  EXPECT_EQ(exif.GetOrientation(), 3);
  exif.SetImageFile(dir.Write("late.jpg", "\xFF\xD8" + std::string(5000, '\0') + b.Block()));
  EXPECT_EQ(exif.EXIFStatus(), 1);

  ExifBuilder far(true);
  // ExifOffset 6000 points past the block's own segment and past the first 4096 bytes, so the
  // found block fails with status 2.
  far.Ifd0(far.Long(34665, 6000));
  exif.SetImageFile(dir.Write("far.jpg", far.Jpeg(std::string(7000, 'x'))));
  EXPECT_EQ(exif.EXIFStatus(), 2);
}

// Editors put blocks of their own before the EXIF segment (Photoshop's
// APP13, XMP in an APP1 of its own): the marker walk finds it wherever it
// lies before the first scan and reads it whole, and no further than the
// lengths allow. The file and the same bytes in memory read alike.
TEST(ExifReader, FindsTheExifSegmentBehindTheBlocksOfEditors) {
  const auto entries = [](ExifBuilder& b, int fillers) {
    b.Ifd0(b.Ascii(270, "Anna, upright")).Ifd0(b.Short(274, 6));
    for (int i = 0; i < fillers; ++i) b.Ifd0(b.Short(40000, 0));
    b.Exif(b.Ascii(36867, "2004:07:01 10:00:00"));
  };
  ExifBuilder small(true), wide(false);
  entries(small, 0);
  // IFD0 has 303 entries, taking 2 + 12 x 303 + 4 = 3642 bytes, so the Exif directory starts at
  // 3650.
  entries(wide, 300);  // its Exif directory lies 3.6 KB behind its start
  const std::string exif = JpegSegment(0xE1, small.Block());
  const std::string photoshop = test::PhotoshopSegment(13000), xmp = test::XmpSegment(6000);
  const std::string jfif = JpegSegment(0xE0, std::string("JFIF\0\1\2\0\0\1\0\1\0\0", 14));
  const std::string soi = "\xFF\xD8", scan = "\xFF\xDA\x00\x02scan data\xFF\xD9";
  // Overwrites the segment's big-endian length, which sits at bytes 2 and 3 after 0xFF and the
  // marker.
  auto withLength = [](std::string segment, std::size_t length) {
    segment[2] = static_cast<char>(length >> 8);
    segment[3] = static_cast<char>(length & 0xFF);
    return segment;
  };
  const struct {
    const char* name;
    std::string file;
    // 0 when the walk reaches the segment before the first scan; 1 when it lies after the scan or
    // a bad length hides it; 2 when it is found but its length or the file ends before its
    // directories do.
    int status;
  } cases[] = {
      {"at the start", soi + exif + scan, 0},
      {"behind a 13 KB Photoshop block", soi + jfif + photoshop + exif + scan, 0},
      {"behind an XMP block", soi + xmp + exif + scan, 0},
      {"behind fill bytes", soi + photoshop + "\xFF\xFF\xFF" + exif + scan, 0},
      {"behind stray bytes after a 20 KB block",
       soi + jfif + test::PhotoshopSegment(20000) + "\x01\x02\x03\x04\x05" + exif + scan, 0},
      {"behind stray bytes holding a stuffed zero", soi + photoshop + std::string("\x01\xFF\x00\x02", 4) + exif + scan,
       0},
      {"across the first 4096 bytes", soi + JpegSegment(0xED, std::string(1000, 'p')) + JpegSegment(0xE1, wide.Block()),
       0},
      {"after the first scan", soi + photoshop + scan + exif, 1},
      {"behind a length below 2", soi + withLength(photoshop, 1) + exif, 1},
      {"behind a length that runs into it", soi + withLength(photoshop, photoshop.size() + 5) + exif, 1},
      {"behind a length beyond the file", soi + withLength(photoshop, 0xFFFF) + exif, 1},
      {"its length ending before the directory", soi + photoshop + withLength(exif, 20) + scan, 2},
      {"cut off by the end of the file", soi + photoshop + exif.substr(0, exif.size() - 30), 2},
  };
  test::TempDir dir;
  clsEXIF fromFile(dir.path()), fromMemory(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fromFile.SetImageFile(dir.Write("photo.jpg", c.file));
    Read(fromMemory, c.file);
    // The file and the in-memory bytes must give the same answers.
    for (const clsEXIF* exif : {&fromFile, &fromMemory}) {
      EXPECT_EQ(exif->EXIFStatus(), c.status);
      EXPECT_EQ(exif->GetOrientation(), c.status == 0 ? 6 : 1);
      EXPECT_EQ(exif->GetDescription(), c.status == 0 ? "Anna, upright" : "");
      EXPECT_EQ(exif->GetOrigDate(), c.status == 0 ? "2004:07:01 10:00:00" : "");
    }
  }
}

TEST(ExifReader, ExifIniMapsAndFormatsTexts) {
  test::TempDir dir;
  // Section and key names match regardless of case, a quoted value keeps its inner spaces, and
  // each @X in a format is replaced by the text.
  dir.Write("exif.ini",
            "; captions of our own\r\n"
            "[ORIENTATION]\r\n"
            "6 = Turned right\r\n"
            "[datetimeoriginal]\r\n"
            "FORMAT=Taken @X\r\n"
            "[Make]\r\n"
            "canon=\"  Canon Inc. \"\r\n"
            "format=@X (@X)\r\n");
  clsEXIF exif(dir.path());
  EXPECT_EQ(exif.IniPath(), dir.path() + "/exif.ini");
  ExifBuilder b(true);
  b.Ifd0(b.Ascii(271, "Canon")).Ifd0(b.Short(274, 6));
  b.Exif(b.Ascii(36867, "2004:07:01 10:00:00"));
  Read(exif, b.Jpeg());
  ASSERT_EQ(exif.EXIFStatus(), 0);
  EXPECT_EQ(exif.GetOrigDate(), "Taken 2004:07:01 10:00:00");
  // "Canon" maps to "  Canon Inc. ", which the format "@X (@X)" then uses twice.
  EXPECT_EQ(exif.Records()[1].Text, "  Canon Inc.  (  Canon Inc. )");
  // The mapped word is what is parsed: no number, orientation 0.
  EXPECT_EQ(exif.Records()[2].Text, "Turned right");
  EXPECT_EQ(exif.GetOrientation(), 0);
}

TEST(IniFile, LooksUpAsTheProfileFunctionsDo) {
  // The BOM is skipped, the first of two keys that differ only in case wins, and lines starting
  // with ";" or lacking "=" are ignored. Quotes are stripped and a repeated section is ignored.
  // The 2000-character value comes back cut to 1023.
  const IniFile ini = IniFile::Parse(
      "\xEF\xBB\xBF[One]\nKey = first \nkey=second\n;Skip=1\nnoequals\n[two]\r\nA='quoted'\r\n"
      "[ONE]\nLater=ignored\n[Three]\nlong=" +
      std::string(2000, 'v') + "\n");
  EXPECT_EQ(ini.Get("one", "KEY"), "first");
  EXPECT_EQ(ini.Get("One", "skip"), "");
  EXPECT_EQ(ini.Get("TWO", "a"), "quoted");
  EXPECT_EQ(ini.Get("one", "Later"), "");  // a repeated section is not looked at
  EXPECT_EQ(ini.Get("three", "long").size(), 1023u);
  EXPECT_EQ(ini.Get("one", ""), "");
  EXPECT_EQ(ini.Get("missing", "key"), "");
  EXPECT_TRUE(IniFile::Load("/nonexistent/exif.ini").empty());
}

// A folder where exif.ini should be reads as no file, and the reader is
// still made.
TEST(IniFile, AFolderInPlaceOfTheFileGivesNoEntries) {
  test::TempDir dir;
  dir.MakeDir("exif.ini");
  EXPECT_TRUE(IniFile::Load(dir / "exif.ini").empty());
  // With no entries the reader is still built and reports the default orientation 1.
  const clsEXIF reader(dir.path());
  EXPECT_EQ(reader.GetOrientation(), 1);
}

// Every cut of a valid block, and entries with crafted offsets, counts and
// types: the read never goes outside the bytes (the sanitizer builds check
// that) and ends in status 1 or 2.
TEST(ExifReader, TruncatedAndCraftedBlocksFailCleanly) {
  for (const bool intel : {true, false}) {
    ExifBuilder b(intel);
    b.Ifd0(b.Ascii(270, "A description long enough")).Ifd0(b.Short(274, 6)).Ifd0(b.Rational(282, 72, 1));
    b.Exif(b.Rationals(318, {{313, 1000}, {329, 1000}}))
        .Exif(b.Undefined(37121, std::string("\x01\x02\x03\x00", 4)))
        .Exif(b.Ascii(36867, "2004:07:01 10:00:00"));  // the last bytes of the block
    const std::string full = b.Block();
    Reader r;
    Read(r.exif, full);
    ASSERT_EQ(r.exif.EXIFStatus(), 0);
    // Every prefix shorter than the full block must end in status 1 or 2, never 0.
    for (std::size_t n = 0; n < full.size(); ++n) {
      Read(r.exif, full.substr(0, n));
      const int status = r.exif.EXIFStatus();
      ASSERT_TRUE(status == 1 || status == 2) << "cut at " << n;
    }

    // Zero and small values, values around the 4096 limit, the sign boundary and the top of the
    // 32-bit range.
    const std::uint32_t nasty[] = {0,      1,    3,    4,          5,          8,          0xFF,
                                   0xFFFF, 4090, 4096, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF};
    // Byte positions of every field of every entry of both directories.
    const std::size_t tiff = 6, ifd0 = tiff + 8, exifDir = ifd0 + 2 + 12 * 4 + 4;
    std::vector<std::size_t> entryStarts;
    for (int i = 0; i < 4; ++i) entryStarts.push_back(ifd0 + 2 + 12 * i);
    for (int i = 0; i < 3; ++i) entryStarts.push_back(exifDir + 2 + 12 * i);
    auto put = [&](std::string& s, std::size_t at, std::uint32_t v, int n) {
      for (int k = 0; k < n; ++k) {
        // put writes v into n bytes in the builder's byte order, in place.
        const int shift = intel ? 8 * k : 8 * (n - 1 - k);
        s[at + k] = static_cast<char>((v >> shift) & 0xFF);
      }
    };
    for (const std::uint32_t v : nasty) {
      // Directory counts and the IFD0 offset.
      for (const auto& [at, n] : {std::pair<std::size_t, int>{ifd0, 2}, {exifDir, 2}, {tiff + 4, 4}}) {
        std::string s = full;
        put(s, at, v, n);
        Read(r.exif, s);
        ASSERT_LE(r.exif.EXIFStatus(), 2);
      }
      for (const std::size_t e : entryStarts) {
        // Within each entry: the type at +2 (2 bytes), the count at +4 and the value or offset at
        // +8.
        for (const auto& [offset, n] : {std::pair<std::size_t, int>{2, 2}, {4, 4}, {8, 4}}) {
          std::string s = full;
          put(s, e + offset, v, n);
          Read(r.exif, s);
          ASSERT_LE(r.exif.EXIFStatus(), 2);
        }
      }
    }
    // Every type number from 0 to 20 in every entry, to cover both the known types and the unknown
    // ones.
    for (std::uint32_t type = 0; type <= 20; ++type) {
      for (const std::size_t e : entryStarts) {
        std::string s = full;
        put(s, e + 2, type, 2);
        Read(r.exif, s);
        ASSERT_LE(r.exif.EXIFStatus(), 2);
      }
    }
  }
}

}  // namespace
}  // namespace glim
