// The names of new list files and the header texts of new lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "listmanager/ListFileNames.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// The stem is the folder's last name with leading dots and characters such as ":", "|" and "?"
// removed, or "list" when nothing is left. It is cut to at most 200 bytes: the "é" takes bytes 199
// and 200, so keeping it would make 201, and the cut stops at 199.
TEST(ListFileNames, FolderStemIsTheFolderItselfMadeSafe) {
  const std::string longName(300, 'a');
  const std::string longMultibyte = std::string(199, 'b') + "\xC3\xA9" + "tail";  // é across byte 200
  struct Case {
    std::string folder;
    std::string stem;
  };
  const Case cases[] = {
      {"/home/ann/Holiday/", "Holiday"},
      {"/home/ann/Holiday", "Holiday"},
      {"/home/ann/.photos/", "photos"},  // never a hidden list
      {"/home/ann/..hidden/", "hidden"},
      {"/", "list"},  // the root has no name
      {"", "list"},
      {"/data/..", "list"},
      {"C:\\", "C"},  // a drive's colon is refused
      {"/pics/a:b|c?/", "abc"},
      {"/pics/Ferien in Köln/", "Ferien in Köln"},
      {"/pics/" + longName + "/", std::string(200, 'a')},
      {"/pics/" + longMultibyte + "/", std::string(199, 'b')},  // cut before the character, not inside it
  };
  for (const Case& c : cases) EXPECT_EQ(FolderListStem(c.folder), c.stem) << c.folder;
}

TEST(ListFileNames, WebStemCountsCharactersAndKeepsNothingTheCacheRefuses) {
  struct Case {
    const char* address;
    const char* stem;
  };
  const Case cases[] = {
      {"http://www.example.com/pics/", "wwwexample"},
      {"HTTP://Example.COM/Pics/", "examplecom"},  // capitals lower-cased before the scheme goes
      {"https://example.com/feed.rss", "examplecom"},
      {"https://a.b", "ab"},
      {"ftp://x.y/z", "xyz"},
      {"http://[::1]:8080/photos", "[1]8080pho"},
      {"http://user@host/~me/%20#top$*", "userhostme"},
      {"http://bücher.de/ärger/", "bücherdeär"},  // ten characters, more bytes
      {"http://日本語のページ.jp/写真/", "日本語のページjp写"},
      {"http://x/a?b=1&c=<2>|\"", "xab=1&c=2"},
      {"Flickr-Interestingness", "flickr-int"},
      {"Flickr-Group-Public", "flickr-gro"},
      {"Flickr-User-Public", "flickr-use"},
      {"http://", "web"},
  };
  for (const Case& c : cases) EXPECT_EQ(WebListStem(c.address), c.stem) << c.address;
}

// Numbering starts at 1 and skips any number whose file exists or whose name the check reports as
// held by a row. A null check is accepted and only files are consulted.
TEST(ListFileNames, TheFirstNumberThatNamesNeitherAFileNorARow) {
  test::TempDir install;
  const std::string lists = install / "Imagelists";
  std::vector<std::string> rows;
  const InTableCheck inTable = [&rows](const std::string& f) {
    return std::find(rows.begin(), rows.end(), f) != rows.end();
  };
  EXPECT_EQ(BuildImageListFileName(install.path(), "/x/Pics/", inTable), lists + "/Pics_1.yil");
  install.Write("Imagelists/Pics_1.yil", "");
  EXPECT_EQ(BuildImageListFileName(install.path(), "/y/Pics/", inTable), lists + "/Pics_2.yil");
  rows.push_back(lists + "/Pics_2.yil");  // a row whose file is gone still holds its name
  EXPECT_EQ(BuildImageListFileName(install.path(), "/z/Pics/", inTable), lists + "/Pics_3.yil");
  EXPECT_EQ(BuildWebImageFileName(install.path(), "Flickr-Interestingness", inTable), lists + "/flickr-int_1.yil");
  EXPECT_EQ(BuildWebImageFileName(install.path(), "https://a.b/c", nullptr), lists + "/abc_1.yil");
}

// The arguments after the text are the home folder and then the working folder. A relative text is
// joined to the working folder and normalized. "~" and "~/" expand to home, but "~ann" is taken
// literally. The listed form adds one trailing slash, and empty text stays empty.
TEST(ListFileNames, ARelativeFolderIsMadeAbsolute) {
  struct Case {
    const char* text;
    const char* absolute;
    const char* listed;
  };
  const Case cases[] = {
      {"/srv/pics", "/srv/pics", "/srv/pics/"},
      {"/srv/pics/", "/srv/pics/", "/srv/pics/"},
      {"Pics", "/work/Pics", "/work/Pics/"},
      {"./Pics/../Fotos", "/work/Fotos", "/work/Fotos/"},
      {"~", "/home/ann", "/home/ann/"},
      {"~/Pics", "/home/ann/Pics", "/home/ann/Pics/"},
      {"~ann/Pics", "/work/~ann/Pics", "/work/~ann/Pics/"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AbsoluteFolder(c.text, "/home/ann", "/work"), c.absolute) << c.text;
    EXPECT_EQ(FolderPathForList(c.text, "/home/ann", "/work"), c.listed) << c.text;
  }
}

TEST(ListFileNames, HeaderFieldsStayOneLine) {
  // Each CR and each LF becomes one space: the leading "\n" gives one space, "\r\n" gives two, and
  // the final "\r" gives one.
  EXPECT_EQ(OneLine("\n  My\r\nPage\r"), "   My  Page ");
  EXPECT_EQ(OneLine("plain"), "plain");
}

}  // namespace
}  // namespace glim
