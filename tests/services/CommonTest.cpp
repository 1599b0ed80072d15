/*
 * Checks the path helpers from services/Common.h: splitting a path or web address into file name,
 * folder and parent folder, reading a quoted value out of a line, and testing whether a path
 * exists. Most tests run a table of inputs through each helper and tag any failure with its input.
 */
#include "services/Common.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace glim {
namespace {

// A text with no separator has no file name; GetFolderPath then returns the whole text while
// GetFolderFromPath returns empty, so "a.jpg" and "(end of playlist)" are where the two differ.
TEST(PathHelpers, SplitPathsAndAddresses) {
  struct Case {
    std::string path, fileName, folderPath, folderFromPath, parent;
  } cases[] = {
      {"/photos/a.jpg", "a.jpg", "/photos/", "/photos/", "photos"},
      {"C:\\Photos\\2006\\a.jpg", "a.jpg", "C:\\Photos\\2006\\", "C:\\Photos\\2006\\", "2006"},
      {"C:\\a.jpg", "a.jpg", "C:\\", "C:\\", "C:"},
      {"http://x.org/gallery/x.jpg", "x.jpg", "http://x.org/gallery/", "http://x.org/gallery/", "gallery"},
      {"/photos/", "", "/photos/", "/photos/", "photos"},
      {"a.jpg", "", "a.jpg", "", ""},
      {"", "", "", "", ""},
      {"(end of playlist)", "", "(end of playlist)", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileName(c.path), c.fileName) << c.path;
    EXPECT_EQ(GetFolderPath(c.path), c.folderPath) << c.path;
    EXPECT_EQ(GetFolderFromPath(c.path), c.folderFromPath) << c.path;
    EXPECT_EQ(GetParentFolder(c.path), c.parent) << c.path;
  }
}

// 249 characters is the longest name GetFileName returns; at 250 the result is empty, as if no
// name were there.
TEST(PathHelpers, FileNamesLongerThan249CharactersAreNotFound) {
  const std::string n249(249, 'n'), n250(250, 'n');
  EXPECT_EQ(GetFileName("/p/" + n249), n249);
  EXPECT_EQ(GetFileName("/p/" + n250), "");
}

// Starts are a 0-based find position plus one, so 1 is the first character; zero and negative
// starts give empty text.
TEST(PathHelpers, GetQuotedValue) {
  const std::string line = R"(<photo id="123" secret="" owner=")";
  struct Case {
    std::int64_t start;
    std::string value;
  } cases[] = {
      {1, "123"},                                              // first pair after the start
      {static_cast<std::int64_t>(line.find("secret") + 1), ""},  // two adjacent quotes
      {static_cast<std::int64_t>(line.find("owner") + 1), ""},   // a single quote to the end
      {static_cast<std::int64_t>(line.size() + 5), ""},          // past the end
      {0, ""},                                                 // a failed search: no error
      {-3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetQuotedValue(line, c.start), c.value) << c.start;
}

// FileExists is true for a folder as well as a file.
TEST(PathHelpers, FileExistsForFilesAndFolders) {
  test::TempDir dir;
  const std::string f = dir.Write("a.txt", "x");
  EXPECT_TRUE(FileExists(f));
  EXPECT_TRUE(FileExists(dir.path()));
  EXPECT_FALSE(FileExists(dir / "missing"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(std::string(5000, 'x')));  // the file system refuses; no throw
}

}  // namespace
}  // namespace glim
