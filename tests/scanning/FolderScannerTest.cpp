/*
 * Runs ScanFolderForList and ScanFolderTree over a temporary tree built by Tree and checks the
 * lines they append to a StringList. Each image found becomes an "IMAGE>" line with its full path.
 * The tests pin the listing order, the extensions that count, which folders are skipped or fail,
 * how the found count and the aborted flag are set, and how an observer can stop the scan after a
 * folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "scanning/FolderScanner.h"
#include "support/TempDir.h"

namespace glim {
namespace {

using test::TempDir;

std::vector<std::string> Texts(const StringList& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item.text);
  return out;
}

// root: b.jpg A.JPG notes.txt x.jpe y.jfif .hidden.jpg, sub2/c.Jpeg,
// sub1/d.png, sub1/deeper/e.TIF, .git/f.jpg
struct Tree {
  TempDir dir;
  std::string root;
  Tree() {
    root = dir.path();
    for (const char* f : {"b.jpg", "A.JPG", "notes.txt", "x.jpe", "y.jfif", ".hidden.jpg", "sub2/c.Jpeg", "sub1/d.png",
                          "sub1/deeper/e.TIF", ".git/f.jpg"})
      dir.Write(f, "x");
    dir.MakeDir("empty");
  }
  // Builds the line expected for a path relative to the root.
  std::string Line(const std::string& rel) const { return "IMAGE>" + root + "/" + rel; }
};

TEST(FolderScan, ListsBreadthFirstInNameOrderWithAndWithoutSubFolders) {
  Tree t;
  StringList list;
  std::int64_t found = -1;
  bool aborted = true;
  // The trailing slash on the root does not show in the lines. The top folder's files come first
  // in name order, then the files one level down, then deeper ones; .txt, .jpe, .jfif, hidden
  // files and the .git folder are left out.
  ScanFolderForList(t.root + "/", true, list, found, aborted);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{t.Line("A.JPG"), t.Line("b.jpg"), t.Line("sub1/d.png"),
                                                   t.Line("sub2/c.Jpeg"), t.Line("sub1/deeper/e.TIF")}));
  // found is overwritten with the number of lines in the list, not added to the -1 it held.
  EXPECT_EQ(found, 5);

  StringList flat;
  ScanFolderForList(t.root, false, flat, found, aborted);
  EXPECT_EQ(Texts(flat), (std::vector<std::string>{t.Line("A.JPG"), t.Line("b.jpg")}));
  EXPECT_EQ(found, 2);
}

TEST(FolderScan, KeepsAndCountsWhatTheListHeldBefore) {
  Tree t;
  StringList list;
  list.AddItem("IMAGE>/earlier/one.jpg");
  std::int64_t found = 0;
  bool aborted = true;
  // found counts every line of the list, including the one added before: 1 after the empty folder,
  // 2 once sub2 adds c.Jpeg.
  ScanFolderForList(t.root + "/empty", true, list, found, aborted);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(found, 1);
  ScanFolderForList(t.root + "/sub2", true, list, found, aborted);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"IMAGE>/earlier/one.jpg", t.Line("sub2/c.Jpeg")}));
  EXPECT_EQ(found, 2);
}

TEST(FolderScan, AMissingFolderReportsAnAbortAndLeavesTheCount) {
  TempDir dir;
  StringList list;
  std::int64_t found = 77;
  bool aborted = false;
  // A folder that does not exist, or a path that is a file, sets aborted and leaves found and the
  // list as they were.
  ScanFolderForList(dir / "missing", true, list, found, aborted);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(found, 77);
  ScanFolderForList(dir.Write("file.jpg", "x"), true, list, found, aborted);
  EXPECT_TRUE(aborted);
  EXPECT_TRUE(list.empty());
}

TEST(FolderScan, LinksToFoldersAreNotFollowedSoALoopEnds) {
  Tree t;
  // The loop link points back at the root; links to folders are not followed, so the scan ends
  // with six files, and the file link is listed right after c.Jpeg in name order.
  std::filesystem::create_directory_symlink(t.root, t.root + "/sub1/loop");
  std::filesystem::create_symlink(t.root + "/b.jpg", t.root + "/sub2/link.jpg");  // a linked file is listed
  StringList list;
  EXPECT_EQ(ScanFolderTree(t.root, true, list), FolderScanStatus::Complete);
  EXPECT_EQ(list.ListCount(), 6u);
  EXPECT_EQ(list.List(3), t.Line("sub2/c.Jpeg"));
  EXPECT_EQ(list.List(4), t.Line("sub2/link.jpg"));
}

TEST(FolderScan, SkipsUnreadableSubFoldersButFailsOnAnUnreadableTop) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  Tree t;
  // With every permission removed, sub1 hides d.png and deeper/e.TIF but the scan still completes;
  // starting at that folder fails.
  std::filesystem::permissions(t.root + "/sub1", std::filesystem::perms::none);
  StringList list;
  EXPECT_EQ(ScanFolderTree(t.root, true, list), FolderScanStatus::Complete);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{t.Line("A.JPG"), t.Line("b.jpg"), t.Line("sub2/c.Jpeg")}));
  StringList none;
  EXPECT_EQ(ScanFolderTree(t.root + "/sub1", true, none), FolderScanStatus::Failed);
}

TEST(FolderScan, NamesWithLineBreaksCannotBecomeListLines) {
  Tree t;
  // A name with a line break would split into two list lines; no line may hold \r or \n, and the
  // count of 5 shows both such names are left out.
  t.dir.Write("sub2/two\nIMAGE>lines.jpg", "x");
  t.dir.Write("bad\rfolder/g.jpg", "x");
  StringList list;
  ScanFolderTree(t.root, true, list);
  for (const auto& item : list) EXPECT_EQ(item.text.find_first_of("\r\n"), std::string::npos) << item.text;
  EXPECT_EQ(list.ListCount(), 5u);
}

TEST(FolderScan, AnAbortAfterAFolderKeepsItsLines) {
  struct StopAfterFirst : FolderScanObserver {
    std::vector<std::pair<std::string, std::size_t>> started;
    void FolderStarted(const std::string& folder, std::size_t hits) override { started.emplace_back(folder, hits); }
    bool FolderDone() override { return false; }
  } observer;
  Tree t;
  StringList list;
  list.AddItem("IMAGE>/earlier.jpg");
  std::int64_t found = 0;
  bool aborted = false;
  // FolderDone returning false aborts after the first folder, yet its lines stay: the earlier line
  // plus A.JPG and b.jpg make found 3. FolderStarted got the root without its trailing slash and
  // 1, the number of lines the list held then.
  ScanFolderForList(t.root + "/", true, list, found, aborted, &observer);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(found, 3);
  EXPECT_EQ(observer.started, (std::vector<std::pair<std::string, std::size_t>>{{t.root, 1}}));
}

}  // namespace
}  // namespace glim
