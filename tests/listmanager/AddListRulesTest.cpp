// The rules of the add dialogs: direct links, page titles, what Ok accepts
// and saves, the Flickr lookups' requests and replies.
#include <gtest/gtest.h>

#include "listmanager/AddListRules.h"
#include "listmanager/FlickrLookups.h"

namespace glim {
namespace {

// Adds each literal in order through AddItem, so a test can write a whole StringList inline.
StringList Lines(std::initializer_list<const char*> lines) {
  StringList list;
  for (const char* l : lines) list.AddItem(l);
  return list;
}

// Flattens a StringList to its item texts so EXPECT_EQ can compare two lists and print both on
// failure.
std::vector<std::string> Texts(const StringList& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item.text);
  return out;
}

// The cases show that the query and the fragment never supply the extension.
// "photo.jpg?size=large" counts as direct, but "gallery.php?show=photo.jpg" and "#photo.jpg" do
// not. A host with no path is never direct, because ".com" or ".org" there is a domain and not an
// extension.
TEST(AddListRules, OnlyAddressesOfFilesThatAreNoPageOrFeedAreAskedAbout) {
  struct Case {
    const char* address;
    bool direct;
  };
  const Case cases[] = {
      // Pictures and other files.
      {"http://x.org/photo.jpg", true},
      {"http://x.org/a/Photo.JPG", true},
      {"http://x.org/photo.jpeg", true},
      {"http://x.org/get/archive.zip", true},
      {"http://x.org/photo.jpg?size=large", true},
      // Pages and feeds, in any letter case.
      {"http://x.org/page.htm", false},
      {"http://x.org/index.HTML", false},
      {"http://x.org/gallery.php", false},
      {"http://x.org/gallery.php?id=3", false},
      {"http://x.org/gallery.php?show=photo.jpg", false},
      {"http://x.org/default.aspx", false},
      {"http://x.org/cgi-bin/album.pl", false},
      {"http://x.org/feed.xml", false},
      {"http://x.org/atom.xml#top", false},
      {"http://x.org/feed.rss", false},
      {"http://x.org/feed.RSS", false},
      {"http://x.org/news.atom", false},
      // No extension: a page or a folder.
      {"http://x.org/pics/", false},
      {"http://x.org/pics", false},
      {"http://x.org/feeds/rss", false},
      {"http://x.org/v1.2/", false},
      {"http://x.org/#photo.jpg", false},
      // A host alone: its top-level domain is no extension.
      {"http://example.com", false},
      {"http://example.org/", false},
      {"https://www.example.com:8080", false},
      {"www.example.com", false},
      {"abc", false},
      {"", false},
  };
  // Streaming the address into the failure message makes a failing case name itself.
  for (const Case& c : cases) EXPECT_EQ(URLmightBeADirectLink(c.address), c.direct) << c.address;
  EXPECT_EQ(DirectLinkQuestion("http://x.org/a/photo.jpg"),
            "It looks like the URL you typed:\r\n\r\nhttp://x.org/a/photo.jpg\r\n\r\npoints directly to an image or "
            "non-HTML file.  Do you want to scan :\r\n\r\nhttp://x.org/a/\r\n\r\ninstead ?");
  // The folder offered is the folder of the path, whatever the query holds.
  EXPECT_EQ(DirectLinkFolder("http://x.org/a/photo.jpg?from=http://y.org/b/"), "http://x.org/a/");
}

// Tags match in any letter case and entities are decoded. Runs of blanks and line breaks fold to
// one space and are trimmed from both ends. An empty, blank-only, unclosed or missing title falls
// back to the second argument.
TEST(AddListRules, PageTitles) {
  struct Case {
    const char* page;
    const char* title;
  };
  const Case cases[] = {
      {"<html><head><title>Holiday</title></head>", "Holiday"},
      {"<TITLE>one<Title>two</tItLe>", "two"},  // the last opening tag before the first closing one
      {"<title>\n  Spread\r\n over lines\n</title>", "Spread over lines"},
      {"<title>Fish &amp; chips</title>", "Fish & chips"},
      {"<title></title>", "http://addr/"},
      {"<title>\r\n \t&#10;\n</title>", "http://addr/"},
      {"<title>never closed", "http://addr/"},
      {"</title><title>late", "http://addr/"},
      {"no title at all", "http://addr/"},
      {"", "http://addr/"},
  };
  for (const Case& c : cases) EXPECT_EQ(PageTitle(c.page, "http://addr/"), c.title) << c.page;
}

// Each call breaks one condition of the accepted call at the end, so each refusal is reached. The
// order shows that an empty address is reported even when everything else would pass. The last two
// arguments are the page-images box and the links box: a chosen box whose list is empty is refused
// only when it is the sole box chosen.
TEST(AddListRules, WhatOkRefusesInOrder) {
  const StringList none;
  const StringList three = Lines({"IMAGE>a", "IMAGE>b", "IMAGE>c"});
  const StringList two = Lines({"IMAGE>x", "IMAGE>y"});
  EXPECT_EQ(AddURLProblem("", true, three, two, true, true), "You need to specify a web address (URL)");
  EXPECT_EQ(AddURLProblem("http://a/", false, three, two, true, true),
            "No web page found.  Please check the address and press Scan For Images again.");
  EXPECT_EQ(AddURLProblem("http://a/", true, none, none, true, true),
            "There were no images found on that web page.  No images to add.");
  EXPECT_EQ(AddURLProblem("http://a/", true, three, two, false, false),
            "You need to select at least one of the following : \r- Use Images Found At This URL\r- Use Images "
            "Linked From This URL");
  EXPECT_EQ(AddURLProblem("http://a/", true, three, none, false, true),
            "You do not have any images marked to add to the image list\r(you have selected only Use Image Links but "
            "there are none on this page)");
  EXPECT_EQ(AddURLProblem("http://a/", true, none, two, true, false),
            "You do not have any images marked to add to the image list\r(you have selected only Use Page Images but "
            "there are none on this page)");
  // An empty string means Ok is accepted.
  EXPECT_EQ(AddURLProblem("http://a/", true, three, two, true, false), "");
}

// Page images come first, then links. Duplicates are kept, so "IMAGE>a" appears twice in the first
// result.
TEST(AddListRules, SavedLinesPageFirst) {
  const StringList page = Lines({"IMAGE>a", "IMAGE>b", "IMAGE>c"});
  const StringList links = Lines({"IMAGE>x", "IMAGE>a"});
  EXPECT_EQ(Texts(SavedURLLines(page, links, true, true)),
            (std::vector<std::string>{"IMAGE>a", "IMAGE>b", "IMAGE>c", "IMAGE>x", "IMAGE>a"}));
  // With only one box chosen, the other list is left out entirely.
  EXPECT_EQ(Texts(SavedURLLines(page, links, true, false)), Texts(page));
  EXPECT_EQ(Texts(SavedURLLines(page, links, false, true)), Texts(links));
}

TEST(AddListRules, StatusTextsAndIntervals) {
  EXPECT_EQ(FolderScanStatus(false, 12), "Found 12 images.");
  EXPECT_EQ(FolderScanStatus(true, 3), "The scan was aborted. (I found 3 images before the abort)");
  EXPECT_EQ(ScanIntervalAt(0), 4000);
  EXPECT_EQ(ScanIntervalAt(4), 30);
  // An index below the range gives the same value as index 0.
  EXPECT_EQ(ScanIntervalAt(-1), 4000);
  // The first argument chooses the title form: 1 adds the group suffix, and 2 makes the name
  // possessive.
  EXPECT_EQ(FlickrTitleAfterScan(1, "Cats"), "Cats (Flickr Group)");
  EXPECT_EQ(FlickrTitleAfterScan(2, "ann"), "ann's Flickr Photos");
  // Four lines count as one photo.
  EXPECT_EQ(FlickrPhotoCount(Lines({"1", "2", "3", "4"})), 1);
}

// The cases show that attribute names match in any case and in any order, and that entities are
// decoded. An element with a missing or empty nsid, or with no name, is dropped without lending
// its values to the next one. A quoted ">" does not end the element, and a cut-off element adds
// nothing.
TEST(FlickrLookups, GroupsAreReadInsideTheirOwnElement) {
  struct Case {
    const char* name;
    std::string reply;
    std::vector<std::string> names, nsids;
  };
  const Case cases[] = {
      {"three groups in order",
       "<rsp stat=\"ok\"><groups page=\"1\" total=\"3\">"
       "<group nsid=\"1@N01\" name=\"Cats\" eighteenplus=\"0\" />\n"
       "<GROUP NAME=\"Dogs\" NSID=\"2@N01\"/>\n"
       "<group nsid=\"3@N01\" name=\"Birds &amp; Bees\" />"
       "</groups></rsp>",
       {"Cats", "Dogs", "Birds & Bees"},
       {"1@N01", "2@N01", "3@N01"}},
      {"an element without nsid is skipped, and lends none to the next",
       "<group name=\"Lonely\" />\n<group nsid=\"9@N01\" name=\"Kept\" />\n<group nsid=\"\" name=\"Empty\" />",
       {"Kept"},
       {"9@N01"}},
      {"an element without name is skipped",
       "<group nsid=\"5@N01\" /><group name=\"Late\" nsid=\"6@N01\">",
       {"Late"},
       {"6@N01"}},
      {"a quoted > does not end the element", "<group name=\"a > b\" nsid=\"7@N01\"/>", {"a > b"}, {"7@N01"}},
      {"the groups element alone is no group", "<rsp stat=\"ok\"><groups total=\"0\"></groups></rsp>", {}, {}},
      {"an error reply", "<rsp stat=\"fail\"><err code=\"100\" msg=\"Invalid API Key\" /></rsp>", {}, {}},
      {"a cut-off element", "<group nsid=\"8@N01\" name=\"Cut", {}, {}},
  };
  for (const Case& c : cases) {
    // Seeding each vector with one entry proves that parsing appends after earlier contents rather
    // than replacing them.
    std::vector<std::string> names{"earlier"}, nsids{"0@N00"};
    ParseForGroups(c.reply, names, nsids);
    std::vector<std::string> wantNames{"earlier"}, wantNsids{"0@N00"};
    wantNames.insert(wantNames.end(), c.names.begin(), c.names.end());
    wantNsids.insert(wantNsids.end(), c.nsids.begin(), c.nsids.end());
    EXPECT_EQ(names, wantNames) << c.name;
    EXPECT_EQ(nsids, wantNsids) << c.name;
  }
}

// "User not found" is recognised in any letter case and wins over an nsid-like text later in the
// reply. A missing, empty or unclosed nsid also gives kUserNotFound. Only an empty reply gives
// kLookupNoConnection.
TEST(FlickrLookups, TheNSIDOfAUserLookup) {
  struct Case {
    const char* reply;
    const char* nsid;
  };
  const Case cases[] = {
      {"<rsp stat=\"ok\"><user id=\"12@N01\" nsid=\"12@N01\"><username>ann</username></user></rsp>", "12@N01"},
      {"<rsp stat=\"ok\"><user NSID=\"34@N01\"/></rsp>", "34@N01"},
      {"<rsp stat=\"ok\"><user nsid=\"56&#64;N01\"/></rsp>", "56@N01"},
      {"<rsp stat=\"fail\"><err code=\"1\" msg=\"User not found\" /> nsid=\"x\"</rsp>", kUserNotFound},
      {"<rsp stat=\"fail\"><err msg=\"user NOT found\"/></rsp>", kUserNotFound},
      {"<rsp stat=\"ok\"><user/></rsp>", kUserNotFound},
      {"<rsp><user nsid=\"\"/></rsp>", kUserNotFound},
      {"<rsp><user nsid=\"unclosed", kUserNotFound},
      {"", kLookupNoConnection},
  };
  for (const Case& c : cases) EXPECT_EQ(NSIDFromReply(c.reply), c.nsid) << c.reply;
}

// Query values are percent-encoded, so a space becomes %20, "&" becomes %26 and "#" becomes %23. A
// value like "cats & dogs#1" therefore stays one parameter. The group search always asks for page
// 1 with 100 per page.
TEST(FlickrLookups, RequestsGoThroughTheRequestBuilder) {
  FlickrSettings s;
  s.ApiKey = "0123abcd";
  s.RestBase = "https://api.test";
  EXPECT_EQ(GroupSearchURL(s, "cats & dogs#1"),
            "https://api.test/services/rest/?method=flickr.groups.search&api_key=0123abcd&text=cats%20%26%20dogs%231"
            "&per_page=100&page=1");
  EXPECT_EQ(UserLookupURL(s, "a b&c"),
            "https://api.test/services/rest/?method=flickr.people.findbyusername&api_key=0123abcd&username=a%20b%26c");
}

}  // namespace
}  // namespace glim
