/*
 * Tests FileList, which lists the files of one folder matching a semicolon-separated pattern list,
 * and FolderList, which lists sub-folders by full path; both fail on a missing folder.
 */
#include "services/FileListing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace glim {
namespace {

// Hidden files and folders are left out even when they match, names sort case-blind with upper
// case first on a tie, and a trailing separator on the path is dropped.
TEST(FileListing, ListsMatchingFilesSortedAndSkipsHiddenOnes) {
  test::TempDir dir;
  for (const char* n : {"b.JPG", "a.jpg", "C.png", "notes.txt", ".hidden.jpg", "A.jpg"}) dir.Write(n, "x");
  dir.MakeDir("sub.jpg");  // a folder is not a file

  FileList list("*.JPG;*.PNG");
  ASSERT_TRUE(list.SetPath(dir.path() + "/"));
  EXPECT_EQ(list.Path(), dir.path());
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"A.jpg", "a.jpg", "b.JPG", "C.png"}));
  EXPECT_EQ(list.ListCount(), 4u);

  dir.Write("d.jpeg", "x");
  list.SetPattern("*.jpeg");
  // Refresh lists the folder again, taking in both the new file and the new pattern.
  ASSERT_TRUE(list.Refresh());
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"d.jpeg"}));
}

TEST(FileListing, AMissingFolderFails) {
  test::TempDir dir;
  FileList list("*");
  EXPECT_FALSE(list.SetPath(dir / "missing"));
  EXPECT_EQ(list.ListCount(), 0u);
  FolderList folders;
  EXPECT_FALSE(folders.SetPath(dir / "missing"));
}

TEST(FileListing, RootKeepsItsSeparator) {
  FileList list("*");
  EXPECT_TRUE(list.SetPath("/"));
  EXPECT_EQ(list.Path(), "/");
}

TEST(FolderListing, ListsSubFoldersByFullPathWithoutFollowingLinks) {
  test::TempDir dir;
  dir.MakeDir("beta");
  dir.MakeDir("Alpha/inner");
  dir.MakeDir(".git");
  dir.Write("file.jpg", "x");
  // The loop link points back at the folder itself; only real, direct, visible sub-folders appear,
  // so neither the link, .git nor Alpha/inner is listed.
  std::filesystem::create_directory_symlink(dir.path(), dir / "loop");

  FolderList folders;
  ASSERT_TRUE(folders.SetPath(dir.path()));
  ASSERT_EQ(folders.ListCount(), 2u);
  EXPECT_EQ(folders.List(0), dir / "Alpha");
  EXPECT_EQ(folders.List(1), dir / "beta");
}

}  // namespace
}  // namespace glim
