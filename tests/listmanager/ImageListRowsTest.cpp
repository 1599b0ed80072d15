/*
 * Checks the helpers behind image-list rows: the icon picked from a list's kind, the column table,
 * finding list files in a folder, building a row from a scan's results, and deleting leftover
 * remain lists. Each test calls the helpers directly, on plain values or on a temporary folder. No
 * state is shared between tests.
 */
#include <gtest/gtest.h>

#include "listmanager/ImageListRows.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// Both mappings agree on the exact kinds "Local", "Web" and "Flickr". They differ elsewhere: a
// freshly added " Local " or "local" gets Web, while a loaded " Local " gets Folder, so loading
// ignores surrounding spaces but not case ("local" still gives Flickr).
TEST(ImageListRows, IconByKindDiffersOnlyForUnusualKinds) {
  struct Case {
    const char* kind;
    ListIcon added, loaded;
  };
  for (const Case c :
       {Case{"Local", ListIcon::Folder, ListIcon::Folder}, Case{"Web", ListIcon::Web, ListIcon::Web},
        Case{"Flickr", ListIcon::Flickr, ListIcon::Flickr}, Case{"web", ListIcon::Web, ListIcon::Flickr},
        Case{"Flickr-ish", ListIcon::Flickr, ListIcon::Flickr}, Case{" Local ", ListIcon::Web, ListIcon::Folder},
        Case{"local", ListIcon::Web, ListIcon::Flickr}}) {
    EXPECT_EQ(IconForAddedKind(c.kind), c.added) << c.kind;
    EXPECT_EQ(IconForLoadedKind(c.kind), c.loaded) << c.kind;
  }
  EXPECT_STREQ(IconKey(ListIcon::Folder), "folder");
  EXPECT_STREQ(IconKey(ListIcon::Web), "web");
  EXPECT_STREQ(IconKey(ListIcon::Flickr), "flickr");
}

// The widths are shares of the table's width in tenths. The table test checks that 8.5 of them on
// a 317-pixel table give column 0 a width of 269.
TEST(ImageListRows, ColumnsAreFortyOneTenthsWide) {
  double sum = 0;
  for (const ListColumn& c : kImageListColumns) sum += c.widthTenths;
  EXPECT_DOUBLE_EQ(sum, 41);
  EXPECT_STREQ(kImageListColumns[0].header, "Image List");
  EXPECT_STREQ(kImageListColumns[8].header, " / Use Page Images");
}

// The extension test ignores case, so "c.YIL" is listed and "notes.txt" is not. A folder that does
// not exist gives an empty list rather than a failure.
TEST(ImageListRows, ListFilesInNameOrderOnlyYil) {
  test::TempDir dir;
  dir.Write("b.yil", "x");
  dir.Write("A.yil", "x");
  dir.Write("c.YIL", "x");
  dir.Write("notes.txt", "x");
  EXPECT_EQ(ImageListFileNames(dir.path()), (std::vector<std::string>{"A.yil", "b.yil", "c.YIL"}));
  EXPECT_TRUE(ImageListFileNames(dir / "missing").empty());
}

// The columns run title, count, path, kind, file, last scan and interval, then the five options as
// "name==value" in columns 7 to 11. The lines are copied into Images in their order.
TEST(ImageListRows, ANewRowTakesItsArgumentsAndCopiesTheLines) {
  StringList lines;
  lines.AddItem("IMAGE>http://x/a.jpg");
  lines.AddItem("TITLE>A");
  ScanOptionTable options{
      {{"PERPAGE", "50"}, {"USER_NSID", "12@N01"}, {"none", "none"}, {"none", "none"}, {"none", "none"}}};
  const ImageListRecord row = NewImageListRecord("Mine", "Flickr", "Flickr-User-Public", "99", "/x/flickr-user_1.yil",
                                                 "2024-05-06", 7, options, lines);
  EXPECT_EQ(ColumnText(row, 0), "Mine");
  EXPECT_EQ(ColumnText(row, 1), "99");
  EXPECT_EQ(ColumnText(row, 2), "Flickr-User-Public");
  EXPECT_EQ(ColumnText(row, 3), "Flickr");
  EXPECT_EQ(ColumnText(row, 4), "/x/flickr-user_1.yil");
  EXPECT_EQ(ColumnText(row, 5), "2024-05-06");
  EXPECT_EQ(ColumnText(row, 6), "7");
  EXPECT_EQ(ColumnText(row, 7), "PERPAGE==50");
  EXPECT_EQ(ColumnText(row, 8), "USER_NSID==12@N01");
  EXPECT_EQ(ColumnText(row, 11), "none==none");
  EXPECT_EQ(row.Images, (std::vector<std::string>{"IMAGE>http://x/a.jpg", "TITLE>A"}));

  // Outside text never splits a header line.
  options[1][1] = "12@N01\r\n";
  // Each CR and each LF becomes one space, so "\r\n" turns into two spaces, in the title, the path
  // and the option values alike.
  const ImageListRecord broken =
      NewImageListRecord("Two\nlines", "Web", "http://x/\r\npage", "1", "/x/a_1.yil", "2024-05-06", 7, options, lines);
  EXPECT_EQ(broken.Title, "Two lines");
  EXPECT_EQ(broken.Path, "http://x/  page");
  EXPECT_EQ(broken.Options[1], "USER_NSID==12@N01  ");
}

// An empty result means everything went. Only "remain.lst" and "remain-t.lst" are removed;
// "keep.lst" keeps its text.
TEST(ImageListRows, DeletingTheRemainingListsLeavesOtherFiles) {
  test::TempDir dir;
  dir.Write("remain-t.lst", "x");
  dir.Write("remain.lst", "x");
  dir.Write("keep.lst", "x");
  EXPECT_TRUE(DeleteRemainingLists(dir.path()).empty());
  EXPECT_EQ(test::ReadFile(dir / "remain.lst"), "");
  EXPECT_EQ(test::ReadFile(dir / "remain-t.lst"), "");
  EXPECT_EQ(test::ReadFile(dir / "keep.lst"), "x");

  // What will not go is named: a folder in a file's place, say.
  dir.Write("remain-d.lst/inside", "x");
  // A folder named "remain-d.lst" cannot be deleted as a file, so its full path is returned.
  EXPECT_EQ(DeleteRemainingLists(dir.path()), std::vector<std::string>{dir / "remain-d.lst"});
}

}  // namespace
}  // namespace glim
