// Which folder is a list's cache, and deleting it: nothing outside the cache
// goes, whatever links or folders it holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "listmanager/ListCache.h"
#include "support/TempDir.h"

namespace glim {
namespace {

namespace fs = std::filesystem;

// The cache is the list file's path with ".yil" dropped, where the extension may be in any case.
// It exists only for a file directly inside the lists folder and with a stem other than "" or ".".
// Subfolders, "..", other folders and an empty path all give "". A trailing slash on the lists
// folder is accepted.
TEST(ListCache, OnlyAListFileDirectlyInImagelistsHasACache) {
  const std::string lists = "/inst/Imagelists";
  struct Case {
    std::string file;
    std::string cache;
  };
  const Case cases[] = {
      {"/inst/Imagelists/web_1.yil", "/inst/Imagelists/web_1"},
      {"/inst/Imagelists/Web_2.YIL", "/inst/Imagelists/Web_2"},
      {"/inst/Imagelists/notes.txt", ""},
      {"/inst/Imagelists/web_1", ""},
      {"/inst/Imagelists/.yil", ""},  // would name Imagelists itself
      {"/inst/Imagelists/..yil", ""},
      {"/inst/Imagelists/sub/web_1.yil", ""},
      {"/inst/Imagelists/../web_1.yil", ""},
      {"/inst/other/web_1.yil", ""},
      {"/home/ann.yil", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ListCacheFolder(c.file, lists), c.cache) << c.file;
  EXPECT_EQ(ListCacheFolder("/inst/Imagelists/web_1.yil", "/inst/Imagelists/"), "/inst/Imagelists/web_1");
}

class KillCacheTest : public ::testing::Test {
 protected:
  // The lists folder is "Imagelists" inside the temporary folder.
  std::string Lists() const { return dir / "Imagelists"; }
  test::TempDir dir;
};

// Hidden files go too. A second call on a cache that is already gone still returns true.
TEST_F(KillCacheTest, RemovesTheFilesAndTheFolder) {
  dir.Write("Imagelists/web_1/a.jpg", "a");
  dir.Write("Imagelists/web_1/.hidden", "h");
  dir.Write("Imagelists/web_1.yil", "list");
  EXPECT_TRUE(KillCacheFolder(dir / "Imagelists/web_1.yil", Lists()));
  EXPECT_FALSE(fs::exists(dir / "Imagelists/web_1"));
  EXPECT_TRUE(fs::exists(dir / "Imagelists/web_1.yil"));                // the list file is not the cache's to delete
  EXPECT_TRUE(KillCacheFolder(dir / "Imagelists/web_1.yil", Lists()));  // nothing left: nothing to do
}

// For web_1, the cache is itself a link to a folder, and only the link is removed. For web_2, the
// cache is a real folder holding a link to a file; the folder and the link go, while "outside.jpg"
// stays.
TEST_F(KillCacheTest, ALinkedCacheLosesTheLinkNotItsTargetsFiles) {
  dir.Write("elsewhere/precious.jpg", "p");
  dir.MakeDir("Imagelists");
  fs::create_directory_symlink(dir / "elsewhere", dir / "Imagelists/web_1");
  dir.Write("outside.jpg", "o");
  dir.MakeDir("Imagelists/web_2");
  fs::create_symlink(dir / "outside.jpg", dir / "Imagelists/web_2/link.jpg");

  EXPECT_TRUE(KillCacheFolder(dir / "Imagelists/web_1.yil", Lists()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "Imagelists/web_1")));
  EXPECT_TRUE(fs::exists(dir / "elsewhere/precious.jpg"));

  EXPECT_TRUE(KillCacheFolder(dir / "Imagelists/web_2.yil", Lists()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "Imagelists/web_2")));
  EXPECT_TRUE(fs::exists(dir / "outside.jpg"));
}

// Files beside a subfolder are deleted, but the subfolder, and so the cache folder, remain, and
// the call returns false.
TEST_F(KillCacheTest, ASubFolderStaysAndSoDoesTheCache) {
  dir.Write("Imagelists/web_1/a.jpg", "a");
  dir.Write("Imagelists/web_1/keep/b.jpg", "b");
  EXPECT_FALSE(KillCacheFolder(dir / "Imagelists/web_1.yil", Lists()));
  EXPECT_FALSE(fs::exists(dir / "Imagelists/web_1/a.jpg"));
  EXPECT_TRUE(fs::exists(dir / "Imagelists/web_1/keep/b.jpg"));
}

// When the rule names no cache, the call returns true and deletes nothing. This includes a plain
// file sitting where a cache folder would be.
TEST_F(KillCacheTest, NothingHappensOutsideTheRule) {
  dir.Write("Imagelists/notes/a.jpg", "a");
  dir.Write("photos/a.jpg", "a");
  dir.Write("Imagelists/plain", "a file, not a cache");
  EXPECT_TRUE(KillCacheFolder(dir / "Imagelists/notes.txt", Lists()));
  EXPECT_TRUE(KillCacheFolder(dir / "photos.yil", Lists()));
  EXPECT_TRUE(KillCacheFolder(dir / "Imagelists/plain.yil", Lists()));
  EXPECT_TRUE(fs::exists(dir / "Imagelists/notes/a.jpg"));
  EXPECT_TRUE(fs::exists(dir / "photos/a.jpg"));
  EXPECT_TRUE(fs::exists(dir / "Imagelists/plain"));
}

}  // namespace
}  // namespace glim
