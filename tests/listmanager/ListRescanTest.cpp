// What a rescan asks of which scanner, and the row it leaves.
#include <gtest/gtest.h>

#include "listmanager/ListRescan.h"

namespace glim {
namespace {

// "Local" picks the folder scanner. For "Flickr", the path must match one of the three source
// names exactly, or no scanner is chosen. Any other kind picks the web scanner.
TEST(ListRescan, TheScannerByKindAndSource) {
  struct Case {
    const char* kind;
    const char* path;
    RescanScanner scanner;
  };
  const Case cases[] = {
      {"Local", "/pics/", RescanScanner::Folder},
      {"Web", "http://x/", RescanScanner::Web},
      {"web", "http://x/", RescanScanner::Web},  // any other kind is a page
      {"Flickr", "Flickr-Interestingness", RescanScanner::FlickrInteresting},
      {"Flickr", "Flickr-User-Public", RescanScanner::FlickrUser},
      {"Flickr", "Flickr-Group-Public", RescanScanner::FlickrGroup},
      {"Flickr", "flickr-group-public", RescanScanner::None},
      {"Flickr", "http://x/", RescanScanner::None},
  };
  for (const Case& c : cases) {
    ImageListRecord row;
    row.Kind = c.kind;
    row.Path = c.path;
    EXPECT_EQ(RescanScannerFor(row), c.scanner) << c.kind << " " << c.path;
  }
}

// The value is everything after the first "==", spaces included. A value is true only when it
// reads "true" in any case after trimming, so "1" is false.
TEST(ListRescan, OptionValuesAndBooleans) {
  EXPECT_EQ(OptionValue("PERPAGE== 50 "), " 50 ");
  EXPECT_EQ(OptionValue("USER_NSID==a==b"), "a==b");
  EXPECT_EQ(OptionValue("RECURSE"), "");
  EXPECT_TRUE(OptionIsTrue("RECURSE==True"));
  EXPECT_TRUE(OptionIsTrue("EXCLUDEGIF== TRUE "));
  EXPECT_FALSE(OptionIsTrue("RECURSE==False"));
  EXPECT_FALSE(OptionIsTrue("RECURSE==1"));
  EXPECT_FALSE(OptionIsTrue(""));
}

// A web scan always keeps its result, even an empty one. A folder scan keeps it unless the second
// argument is true. A Flickr scan needs at least one line, and no scanner never keeps anything.
TEST(ListRescan, WhichScansReplaceTheLines) {
  StringList none, some;
  some.AddItem("IMAGE>x");
  EXPECT_TRUE(RescanKeepsLines(RescanScanner::Web, false, none));  // a page without images is a result
  EXPECT_TRUE(RescanKeepsLines(RescanScanner::Folder, false, some));
  EXPECT_FALSE(RescanKeepsLines(RescanScanner::Folder, true, some));
  EXPECT_FALSE(RescanKeepsLines(RescanScanner::FlickrUser, false, none));
  EXPECT_TRUE(RescanKeepsLines(RescanScanner::FlickrUser, false, some));
  EXPECT_FALSE(RescanKeepsLines(RescanScanner::None, false, some));
}

TEST(ListRescan, TheNewRowTakesTheLinesAndToday) {
  ImageListRecord row;
  row.Title = "Mine";
  row.Count = "9";
  row.LastScan = "2020-01-01";
  row.Options = {"PERPAGE==50", "USER_NSID==1@N01", "", "", ""};
  row.Images = {"IMAGE>old"};
  StringList lines;
  for (const char* l : {"IMAGE>a", "TITLE>t", "DESCR>d"}) lines.AddItem(l);
  const Date today{std::chrono::year{2024}, std::chrono::month{5}, std::chrono::day{6}};

  // The result is a copy of the row with the new lines and today's date written as year-month-day.
  // The passed count 7 is used for a web scan, but a Flickr row keeps its old count, and the
  // original row is left unchanged.
  const ImageListRecord flickr = RescannedRow(row, RescanScanner::FlickrUser, lines, 7, today);
  EXPECT_EQ(flickr.Count, "9");  // the writer recounts a Flickr list
  EXPECT_EQ(flickr.LastScan, "2024-05-06");
  EXPECT_EQ(flickr.Images, (std::vector<std::string>{"IMAGE>a", "TITLE>t", "DESCR>d"}));
  EXPECT_EQ(flickr.Options, row.Options);
  EXPECT_EQ(flickr.Title, "Mine");
  EXPECT_EQ(RescannedRow(row, RescanScanner::Web, lines, 7, today).Count, "7");
  EXPECT_EQ(row.Images, std::vector<std::string>{"IMAGE>old"});  // built apart
}

}  // namespace
}  // namespace glim
