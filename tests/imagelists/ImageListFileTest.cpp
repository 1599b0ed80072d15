/*
 * Tests the image-list file code against files written the way users and the settings dialog leave
 * them. ReWriteImageList replaces the image lines and updates only COUNT and LASTSCAN.
 * ReadShowListHeader parses the header the show uses, and IsRescanDue judges it against the fixed
 * date kToday. ReadImageListFile, ReadImageListHeader and ReadPendingImages fill an
 * ImageListRecord for the dialog, and WriteImageList saves one back. Join and Lines build file
 * text and StringLists from vectors of lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "imagelists/ImageListFile.h"
#include "support/TempDir.h"

namespace glim {
namespace {

using test::ReadFile;
using test::TempDir;

// A fixed date keeps both the rescan decisions and the LASTSCAN that gets written independent of
// the clock.
constexpr Date kToday{std::chrono::year{2024}, std::chrono::month{3}, std::chrono::day{5}};

std::string Join(const std::vector<std::string>& lines, const std::string& end) {
  std::string s;
  // The line end follows every line, including the last, so the built text ends with a line break.
  for (const auto& l : lines) s += l + end;
  return s;
}

StringList Lines(const std::vector<std::string>& lines) {
  StringList list;
  for (const auto& l : lines) list.AddItem(l);
  return list;
}

// A header a user could have: titles that look like keys, an unknown key
// from a later version, and bare option slots as the dialog rewrites them.
std::vector<std::string> AwkwardHeader(const std::string& title, const std::string& path) {
  // Entries 6 and 8 hold COUNT and LASTSCAN, which the rewrite test replaces by index; the values
  // after TITLE and PATH are kept as given even when they spell a key.
  return {"Imagelist for Tovo's Glimmerly",
          "------------------------------",
          "TITLE",
          title,
          "PATH",
          path,
          "COUNT,17",
          "LOCALORWEB,Web",
          "LASTSCAN,2020-01-01",
          "SCANINTERVAL,7",
          "FUTUREKEY,something, else",
          "OPTION,EXCLUDEGIF==False",
          "OPTION,",
          "OPTION,LINKIMAGES==True",
          "OPTION,",
          "OPTION,",
          "IMAGES"};
}

TEST(ReWriteImageList, ChangesOnlyCountAndLastScanWhateverTheLineEnds) {
  // Only the two IMAGE> lines count as images; the other lines are stored as written.
  const StringList fresh =
      Lines({"IMAGE>http://h/a.jpg", "TITLE>IMAGES", "DESCR>", "image>http://h/b.jpg", "IMAGE>http://h/c.jpg"});
  // Each title or path spells a key or the IMAGES marker, so the reader must take the line after
  // TITLE or PATH as a value and not as a key.
  for (const auto& [title, path] :
       {std::pair<std::string, std::string>{"IMAGES", "COUNT, LASTSCAN, a"}, {"COUNT, LASTSCAN, a", "LASTSCAN"}}) {
    for (const std::string end : {"\r\n", "\n"}) {
      SCOPED_TRACE(title + (end == "\n" ? " (LF)" : " (CR LF)"));
      TempDir dir;
      std::vector<std::string> header = AwkwardHeader(title, path);
      const std::string file =
          dir.Write("l.yil", Join(header, end) + Join({"IMAGE>http://old/1.jpg", "IMAGE>http://old/2.jpg"}, end));

      // The header reads correctly before the rewrite, whichever line end the file uses.
      const auto before = ReadShowListHeader(*ReadTextLines(file));
      EXPECT_EQ(before.ListTitle, title);
      EXPECT_EQ(before.ListPath, path);
      EXPECT_TRUE(before.HasImagesLine);
      EXPECT_TRUE(before.LINKIMAGES);

      ASSERT_TRUE(ReWriteImageList(file, fresh, kToday));
      header[6] = "COUNT,2";  // "image>" in lower case is no image line
      header[8] = "LASTSCAN,2024-03-05";
      std::vector<std::string> expected = header;
      for (const auto& item : fresh) expected.push_back(item.text);
      // Whatever line end the file had, it is written back with CR LF after every line, and the
      // header is unchanged apart from the two keys.
      EXPECT_EQ(ReadFile(file), Join(expected, "\r\n"));
    }
  }
}

TEST(ReWriteImageList, LeavesAFileWithoutItsImagesLineAlone) {
  TempDir dir;
  const std::string body = "Imagelist for Tovo's Glimmerly\r\nTITLE\r\nIMAGES\r\nCOUNT,3\r\n";  // "IMAGES" is a title
  const std::string file = dir.Write("l.yil", body);
  // Without an IMAGES line the rewrite refuses, and the file keeps every byte.
  EXPECT_FALSE(ReWriteImageList(file, Lines({"IMAGE>/a.jpg"}), kToday));
  EXPECT_EQ(ReadFile(file), body);
  // A file that does not exist is also refused.
  EXPECT_FALSE(ReWriteImageList(dir / "missing.yil", Lines({"IMAGE>/a.jpg"}), kToday));

  // A list the user made read-only is skipped.
  const std::string whole = Join(AwkwardHeader("Kept", "/photos/"), "\r\n") + "IMAGE>/photos/old.jpg\r\n";
  const std::string kept = dir.Write("kept.yil", whole);
  std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
  // Standard error is captured so the message naming the skipped file can be checked.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ReWriteImageList(kept, Lines({"IMAGE>/a.jpg"}), kToday));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("could not rewrite " + kept), std::string::npos);
  // The refused file's text is unchanged.
  EXPECT_EQ(ReadFile(kept), whole);
}

TEST(ShowListHeader, ReadsKindsOptionsAndTheFirstImageLine) {
  // Keys and titles carry spaces that the reader trims, and LOCALORWEB has an extra field after
  // its value.
  const std::vector<std::string> lines = {"Imagelist for Tovo's Glimmerly",
                                          "  TITLE  ",
                                          "  Trip, 2021  ",
                                          "PATH",
                                          "Flickr-User-Public",
                                          "LOCALORWEB, Flickr ,x",
                                          "OPTION,PERPAGE==120abc",
                                          "OPTION,USER_NSID== 12@N01 ",
                                          "OPTION,RECURSE==maybe",
                                          "OPTION,none==none",
                                          "OPTION,",
                                          "IMAGES",
                                          "IMAGE>x"};
  const ShowListHeader h = ReadShowListHeader(lines);
  EXPECT_EQ(h.ListTitle, "Trip, 2021");
  EXPECT_EQ(h.ListPath, "Flickr-User-Public");
  // Only the second field of LOCALORWEB is used, trimmed.
  EXPECT_EQ(h.Kind, "Flickr");
  // PERPAGE keeps the leading digits, so 120abc reads as 120.
  EXPECT_EQ(h.PERPAGE, "120");
  EXPECT_EQ(h.USER_NSID, "12@N01");
  EXPECT_FALSE(h.RECURSE);  // a value that does not read as a Boolean
  // FirstImageLine is the index just after the IMAGES line: IMAGES is at 11, so the images start
  // at 12.
  EXPECT_EQ(h.FirstImageLine, 12u);
  // There is no SCANINTERVAL line here.
  EXPECT_FALSE(h.HasInterval);
}

TEST(RescanDue, FollowsLastScanAndInterval) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    bool due;
  };
  // A list is due once the days since LASTSCAN reach the interval: from 2021-06-08 to 2024-03-05
  // is 1001 days, which meets 1000. Any interval above 1000 is never due. A missing, unreadable or
  // impossible date, a missing interval, or SCANINTERVAL placed before LASTSCAN all give due.
  const Case cases[] = {
      {"yesterday, interval 1", {"LASTSCAN,2024-03-04", "SCANINTERVAL,1"}, true},
      {"today, interval 1", {"LASTSCAN,2024-03-05", "SCANINTERVAL,1"}, false},
      {"a week ago, interval 7", {"LASTSCAN,2024-02-27", "SCANINTERVAL,7"}, true},
      {"long ago, interval 4000", {"LASTSCAN,1990-01-01", "SCANINTERVAL,4000"}, false},
      {"interval 1001", {"LASTSCAN,1990-01-01", "SCANINTERVAL,1001"}, false},
      {"interval 1000", {"LASTSCAN,2021-06-08", "SCANINTERVAL,1000"}, true},
      {"no LASTSCAN", {"SCANINTERVAL,30"}, true},
      {"unreadable LASTSCAN", {"LASTSCAN,05/03/2024", "SCANINTERVAL,30"}, true},
      {"impossible date", {"LASTSCAN,2024-02-30", "SCANINTERVAL,30"}, true},
      {"no SCANINTERVAL", {"LASTSCAN,2024-03-05"}, true},
      {"interval before the date", {"SCANINTERVAL,30", "LASTSCAN,2024-03-05"}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = c.keys;
    // The IMAGES line ends the header for the reader.
    lines.push_back("IMAGES");
    EXPECT_EQ(IsRescanDue(ReadShowListHeader(lines), kToday), c.due) << c.name;
  }
}

std::string AddedByDialog() {
  // This is a list as the dialog saves it: COUNT is stale at 99, unused option slots hold
  // none==none, and the image part contains a blank line, spaces and a second IMAGES.
  return Join({"Imagelist for Tovo's Glimmerly",
               "------------------------------",
               "TITLE",
               "Holiday, 2023",
               "PATH",
               "/photos/Holiday/",
               "COUNT,99",
               "LOCALORWEB,Local",
               "LASTSCAN,2024-01-02",
               "SCANINTERVAL,7",
               "OPTION,RECURSE==True",
               "OPTION,none==none",
               "OPTION,none==none",
               "OPTION,none==none",
               "OPTION,none==none",
               "IMAGES",
               "IMAGE>/photos/Holiday/a.jpg",
               "",
               "  IMAGE>/photos/Holiday/b.jpg  ",
               "IMAGES"},
              "\r\n");
}

TEST(DialogImageList, ReadsARowAndWritesBareSlotsThatTheShowStillReads) {
  TempDir dir;
  const std::string file = dir.Write("Holiday_1.yil", AddedByDialog());
  ImageListRecord row;
  ASSERT_EQ(ReadImageListFile(file, row), ImageListReadResult::Loaded);
  EXPECT_EQ(row.Title, "Holiday, 2023");
  EXPECT_EQ(row.Path, "/photos/Holiday/");
  EXPECT_EQ(row.Count, "99");
  EXPECT_EQ(row.Kind, "Local");
  EXPECT_EQ(row.FileName, file);
  EXPECT_EQ(row.LastScan, "2024-01-02");
  EXPECT_EQ(row.ScanInterval, "7");
  // A none==none slot reads as an empty column.
  EXPECT_EQ(row.Options, (std::array<std::string, 5>{"RECURSE==True", "", "", "", ""}));
  // Blank lines stay, and a second "IMAGES" is an ordinary line.
  EXPECT_EQ(row.Images,
            (std::vector<std::string>{"IMAGE>/photos/Holiday/a.jpg", "", "IMAGE>/photos/Holiday/b.jpg", "IMAGES"}));

  // The header alone gives the same columns and leaves the lines in the file
  // until they are asked for.
  ImageListRecord header;
  ASSERT_EQ(ReadImageListHeader(file, header), ImageListReadResult::Loaded);
  // The header reader stops at IMAGES and flags that the image lines have not been read yet.
  EXPECT_TRUE(header.ImagesPending);
  EXPECT_TRUE(header.Images.empty());
  const auto columns = [](const ImageListRecord& r) {
    return std::tie(r.Title, r.Count, r.Path, r.Kind, r.FileName, r.LastScan, r.ScanInterval, r.Options);
  };
  // Apart from the images, both readers fill the same columns.
  EXPECT_EQ(columns(header), columns(row));
  // Reading the pending lines gives exactly what the full read gave, and clears the flag.
  ASSERT_TRUE(ReadPendingImages(header));
  EXPECT_EQ(header.Images, row.Images);
  EXPECT_FALSE(header.ImagesPending);

  ASSERT_TRUE(WriteImageList(row));
  EXPECT_EQ(row.Count, "3");  // every line beginning with "IMAG"
  const auto lines = *ReadTextLines(file);
  // Empty slots are written back as a bare OPTION, which the show's header reader still accepts.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 16),
            (std::vector<std::string>{"COUNT,3", "LOCALORWEB,Local", "LASTSCAN,2024-01-02", "SCANINTERVAL,7",
                                      "OPTION,RECURSE==True", "OPTION,", "OPTION,", "OPTION,", "OPTION,", "IMAGES"}));
  const ShowListHeader h = ReadShowListHeader(lines);
  EXPECT_TRUE(h.RECURSE);
  EXPECT_EQ(h.ListTitle, "Holiday, 2023");
}

TEST(DialogImageList, OptionsGoToTheirColumnsByName) {
  TempDir dir;
  // The first line is not a key, and these lines end with LF only.
  const std::string file =
      dir.Write("f.yil", Join({"x", "OPTION,USER_NSID==1@N0,2", "OPTION,PERPAGE==50", "OPTION,none==none",
                               "OPTION,LINKIMAGES==True", "OPTION,SOMETHING==1", "IMAGES"},
                              "\n"));
  ImageListRecord row;
  ASSERT_EQ(ReadImageListFile(file, row), ImageListReadResult::Loaded);
  // A value with a comma keeps only the text before it.
  EXPECT_EQ(row.Options, (std::array<std::string, 5>{"PERPAGE==50", "USER_NSID==1@N0", "LINKIMAGES==True", "", ""}));
  // Nothing after IMAGES means no image lines.
  EXPECT_TRUE(row.Images.empty());
}

TEST(DialogImageList, ReportsFilesItCannotRead) {
  TempDir dir;
  ImageListRecord row;
  EXPECT_EQ(ReadImageListFile(dir / "none.yil", row), ImageListReadResult::NoFile);
  // An empty file fails before any field is read.
  EXPECT_EQ(ReadImageListFile(dir.Write("empty.yil", ""), row), ImageListReadResult::FailedNoRow);

  const std::string noComma = dir.Write("c.yil", "x\r\nTITLE\r\nKept\r\nCOUNT\r\nPATH\r\n/p\r\n");
  // A COUNT line without a comma makes the read fail after TITLE has been read.
  EXPECT_EQ(ReadImageListFile(noComma, row), ImageListReadResult::FailedWithRow);
  EXPECT_EQ(row.Title, "Kept");  // what was read before the failure stays
  EXPECT_EQ(row.Path, "");
  // TITLE as the last line, with no value line after it, also fails.
  EXPECT_EQ(ReadImageListFile(dir.Write("t.yil", "x\r\nTITLE"), row), ImageListReadResult::FailedWithRow);
  EXPECT_EQ(ReadImageListFile(dir.Write("o.yil", "x\r\nOPTION\r\n"), row), ImageListReadResult::FailedWithRow);
  // The header reader fails alike.
  for (const char* name : {"none.yil", "empty.yil", "c.yil", "t.yil", "o.yil"}) {
    ImageListRecord whole, header;
    // Both readers give the same result and the same title on each bad file.
    EXPECT_EQ(ReadImageListHeader(dir / name, header), ReadImageListFile(dir / name, whole)) << name;
    EXPECT_EQ(header.Title, whole.Title) << name;
  }
  // A folder with a list's name cannot be read as a file.
  EXPECT_EQ(ReadImageListHeader(dir.MakeDir("folder.yil"), row), ImageListReadResult::FailedNoRow);
  EXPECT_EQ(ImageListReadErrorText("/a.yil"), "Error loading image list:\n/a.yil");
}

}  // namespace
}  // namespace glim
