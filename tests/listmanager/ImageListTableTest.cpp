// The settings dialog's table of image lists over real list files.
#include <gtest/gtest.h>

#include <filesystem>

#include "listmanager/ImageListTable.h"
#include "services/Common.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// Builds a list file's text with CRLF line ends: a signature line and a dashed line, TITLE and
// PATH each followed by its value on the next line, then comma fields, five OPTION lines (the last
// three empty), IMAGES, and the raw image text. COUNT is always 2, whatever the images hold.
std::string ListFile(const std::string& title, const std::string& kind, const std::string& images) {
  return "Imagelist for Tovo's Glimmerly\r\n------------------------------\r\nTITLE\r\n" + title +
         "\r\nPATH\r\n/pics/" + title + "/\r\nCOUNT,2\r\nLOCALORWEB," + kind +
         "\r\nLASTSCAN,2024-02-03\r\nSCANINTERVAL,7\r\nOPTION,RECURSE==True\r\nOPTION,none==none\r\nOPTION,\r\n"
         "OPTION,\r\nOPTION,\r\nIMAGES\r\n" +
         images;
}

// Every test gets a 317 by 240 table with its headers added. ReportFailure is replaced to collect
// messages, and NukeRemList to count its calls.
class ImageListTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.resize(317, 240);
    table.Add_ColumnHeaders();
    table.ReportFailure = [this](const std::string& m) { messages.push_back(m); };
    table.NukeRemList = [this] { ++nukes; };
  }
  // Row numbers start at 1: row 1 is topLevelItem(0).
  std::vector<std::string> Lines(int row) { return table.ImageLines(row); }

  test::TempDir dir;
  ImageListTable table;
  std::vector<std::string> messages;
  int nukes = 0;
};

// "a-first.yil" is written second but loads first, because loading follows file-name order.
TEST_F(ImageListTableTest, ListsLoadInNameOrderWithIconAndColumns) {
  dir.Write("Imagelists/b-second.yil", ListFile("Second", "Web", "IMAGE>http://h/x.jpg\r\nTITLE>x\r\n"));
  dir.Write("Imagelists/a-first.yil", ListFile("First", "Local", "IMAGE>/pics/1.jpg\r\n\r\nIMAGE>/pics/2.jpg\r\n"));
  table.ScanAndLoadImageLists(dir / "Imagelists");
  ASSERT_EQ(table.RowCount(), 2);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(table.columnCount(), 12);
  EXPECT_EQ(table.headerItem()->text(4), "filename");
  EXPECT_EQ(table.columnWidth(0), 269);  // 8.5 tenths of 317

  EXPECT_EQ(table.Row(1).Title, "First");
  EXPECT_EQ(table.IconOf(1), "folder");
  EXPECT_EQ(table.Row(2).Title, "Second");
  EXPECT_EQ(table.IconOf(2), "web");
  const QTreeWidgetItem* first = table.topLevelItem(0);
  // Column 4 holds the list's full path under the temporary folder, so it is compared on its own
  // below. The empty "OPTION," lines leave columns 8 to 11 empty.
  const char* const columns[] = {"First", "2", "/pics/First/", "Local", "", "2024-02-03", "7", "RECURSE==True", "", "",
                                 "",      ""};
  for (int c = 0; c < 12; ++c) {
    if (c != 4) {
      EXPECT_EQ(first->text(c).toStdString(), columns[c]) << c;
    }
  }
  EXPECT_EQ(first->text(4).toStdString(), dir / "Imagelists/a-first.yil");
  // Blank lines stay as lines of their own.
  EXPECT_EQ(Lines(1), (std::vector<std::string>{"IMAGE>/pics/1.jpg", "", "IMAGE>/pics/2.jpg"}));
  EXPECT_EQ(Lines(2), (std::vector<std::string>{"IMAGE>http://h/x.jpg", "TITLE>x"}));

  // A missing folder or file adds nothing and says nothing.
  table.ScanAndLoadImageLists(dir / "nowhere");
  table.LoadImageList(dir / "Imagelists/gone.yil");
  EXPECT_EQ(table.RowCount(), 2);
  EXPECT_TRUE(messages.empty());
}

// An empty file adds no row. A file that fails after its header has started keeps a row holding
// what was read: the count of 3 stays when the title's line is missing. A file without an IMAGES
// section loads silently with no lines. A COUNT with no comma gives a row and a message.
TEST_F(ImageListTableTest, DamagedFilesAreReportedAndTheTableStaysUsable) {
  struct Case {
    const char* name;
    const char* text;
    bool row;
    bool message;
  };
  const Case cases[] = {
      {"1-empty.yil", "", false, true},
      {"2-title-last.yil", "Imagelist for Tovo's Glimmerly\r\nCOUNT,3\r\nTITLE\r\n", true, true},
      {"3-no-images.yil", "Imagelist for Tovo's Glimmerly\r\nTITLE\r\nBare\r\nCOUNT,5\r\nLOCALORWEB,Local\r\n", true,
       false},
      {"4-count-without-comma.yil", "Imagelist for Tovo's Glimmerly\r\nCOUNT\r\n", true, true},
  };
  for (const Case& c : cases) dir.Write(std::string("Imagelists/") + c.name, c.text);
  table.ScanAndLoadImageLists(dir / "Imagelists");

  // One message per failing file, in name order, each naming the file's full path.
  std::vector<std::string> expectedMessages;
  int rows = 0;
  for (const Case& c : cases) {
    if (c.row) ++rows;
    if (c.message) expectedMessages.push_back("Error loading image list:\n" + dir / "Imagelists" + "/" + c.name);
  }
  EXPECT_EQ(messages, expectedMessages);
  ASSERT_EQ(table.RowCount(), rows);
  EXPECT_EQ(table.Row(1).Count, "3");  // what was read before the failure stays
  EXPECT_EQ(table.Row(2).Title, "Bare");
  EXPECT_TRUE(Lines(2).empty());
  // The kind "Local" was read before the failure, so the icon is a folder.
  EXPECT_EQ(table.IconOf(2), "folder");

  // A new list after them keeps its own lines and its own file.
  StringList lines;
  lines.AddItem("IMAGE>/pics/a.jpg");
  ASSERT_TRUE(table.AddNewImageFile(
      "New", "Local", "/pics/", "9", dir / "Imagelists/new_1.yil", "2024-03-04", 4000,
      {{{"RECURSE", "False"}, {"none", "none"}, {"none", "none"}, {"none", "none"}, {"none", "none"}}}, lines));
  ASSERT_EQ(table.RowCount(), rows + 1);
  EXPECT_EQ(Lines(rows + 1), std::vector<std::string>{"IMAGE>/pics/a.jpg"});
  EXPECT_TRUE(Lines(2).empty());
  // The file lookup is exact and case-sensitive, so "NEW_1.yil" is not found.
  EXPECT_TRUE(table.InFolderList(dir / "Imagelists/new_1.yil"));
  EXPECT_FALSE(table.InFolderList(dir / "Imagelists/NEW_1.yil"));
}

// The count argument "50" is not what gets stored. The file and the row count the image entries,
// giving 2, although there are six lines. Adding a list also calls NukeRemList once.
TEST_F(ImageListTableTest, ANewListIsWrittenWithItsCountAndEndsTheUnfinishedPass) {
  dir.MakeDir("Imagelists");
  StringList lines;
  for (const char* l : {"IMAGE>http://h/1.jpg", "TITLE>one", "DESCR>", "IMAGE>http://h/2.jpg", "TITLE>", "DESCR>d"})
    lines.AddItem(l);
  const std::string file = dir / "Imagelists/flickr-int_1.yil";
  ASSERT_TRUE(table.AddNewImageFile(
      "Flickr Interestingness", "Flickr", "Flickr-Interestingness", "50", file, "2024-03-04", 30,
      {{{"PERPAGE", "50"}, {"none", "none"}, {"none", "none"}, {"none", "none"}, {"none", "none"}}}, lines));
  EXPECT_EQ(nukes, 1);
  EXPECT_EQ(table.IconOf(1), "flickr");
  EXPECT_EQ(table.Row(1).Count, "2");
  EXPECT_EQ(table.topLevelItem(0)->text(1), "2");
  // "none==none" options are written as given here; only the reload below changes them.
  EXPECT_EQ(test::ReadFile(file),
            "Imagelist for Tovo's Glimmerly\r\n------------------------------\r\nTITLE\r\nFlickr Interestingness\r\n"
            "PATH\r\nFlickr-Interestingness\r\nCOUNT,2\r\nLOCALORWEB,Flickr\r\nLASTSCAN,2024-03-04\r\n"
            "SCANINTERVAL,30\r\nOPTION,PERPAGE==50\r\nOPTION,none==none\r\nOPTION,none==none\r\n"
            "OPTION,none==none\r\nOPTION,none==none\r\nIMAGES\r\nIMAGE>http://h/1.jpg\r\nTITLE>one\r\nDESCR>\r\n"
            "IMAGE>http://h/2.jpg\r\nTITLE>\r\nDESCR>d\r\n");

  // Read back at the next start, the unused option lines become bare; the
  // image lines, not read until then, are written back whole.
  ImageListTable again;
  again.LoadImageList(file);
  ASSERT_EQ(again.RowCount(), 1);
  EXPECT_EQ(again.IconOf(1), "flickr");
  ASSERT_TRUE(again.WriteImageList(1));
  EXPECT_NE(
      test::ReadFile(file).find("OPTION,PERPAGE==50\r\nOPTION,\r\nOPTION,\r\nOPTION,\r\nOPTION,\r\nIMAGES\r\n"
                                "IMAGE>http://h/1.jpg\r\nTITLE>one\r\nDESCR>\r\nIMAGE>http://h/2.jpg\r\nTITLE>\r\n"
                                "DESCR>d\r\n"),
      std::string::npos);

  // A row whose lines can no longer be read is not written without them.
  ImageListTable third;
  third.ReportFailure = [this](const std::string& m) { messages.push_back(m); };
  third.LoadImageList(file);
  // The file is removed after loading but before its lines were ever read, so the write has
  // nothing to copy. It returns false, creates no file, and reports a write error.
  std::filesystem::remove(file);
  EXPECT_FALSE(third.WriteImageList(1));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(messages, std::vector<std::string>{"Error writing image list:\n" + file});
}

TEST_F(ImageListTableTest, ImageLinesAreReadFromTheFileWhenFirstShown) {
  // The start reads the headers alone: a table over a list of 100,000
  // lines holds none of them until they are asked for.
  std::string images;
  // 100,000 image lines, while the header still says COUNT,2.
  for (int i = 0; i < 100000; ++i) images += "IMAGE>/pics/p" + std::to_string(i) + ".jpg\r\n";
  const std::string file = dir.Write("Imagelists/big.yil", ListFile("Big", "Local", images));
  table.ScanAndLoadImageLists(dir / "Imagelists");
  ASSERT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.topLevelItem(0)->text(1), "2");  // COUNT as the file says
  EXPECT_TRUE(table.Row(1).ImagesPending);
  // A capacity of 0 shows that no image storage was even reserved at load time.
  EXPECT_EQ(table.Row(1).Images.capacity(), 0u);

  // What the file holds when the lines are first asked for is what shows:
  // they were not read before.
  dir.Write("Imagelists/big.yil", ListFile("Big", "Local", images + "IMAGE>/pics/added.jpg\r\n"));
  const std::vector<std::string>& lines = table.ImageLines(1);
  ASSERT_EQ(lines.size(), 100001u);
  EXPECT_EQ(lines[0], "IMAGE>/pics/p0.jpg");
  EXPECT_EQ(lines[100000], "IMAGE>/pics/added.jpg");
  EXPECT_FALSE(table.Row(1).ImagesPending);
  EXPECT_TRUE(messages.empty());

  // A list file gone by then gives no lines, and says so.
  table.LoadImageList(file);
  std::filesystem::remove(file);
  // Row 2 is a second load of the same file, whose lines are still pending when the file goes. The
  // request returns nothing and reports a loading error.
  EXPECT_TRUE(table.ImageLines(2).empty());
  EXPECT_EQ(messages, std::vector<std::string>{"Error loading image list:\n" + file});
}

TEST_F(ImageListTableTest, AListThatCannotBeWrittenLeavesNoRow) {
  // The folder does not exist, so the write fails. No row is kept, either in the records or in the
  // tree, NukeRemList is not called, and one write error is reported.
  ASSERT_FALSE(table.AddNewImageFile("Lost", "Web", "http://h/", "0", dir / "no-such-folder/x_1.yil", "2024-03-04", 1,
                                     {}, StringList()));
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_EQ(table.topLevelItemCount(), 0);
  EXPECT_EQ(nukes, 0);
  EXPECT_EQ(messages, std::vector<std::string>{"Error writing image list:\n" + dir / "no-such-folder/x_1.yil"});
}

}  // namespace
}  // namespace glim
