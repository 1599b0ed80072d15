#include <gtest/gtest.h>

#include <vector>

#include "scanning/WebImageScanning.h"
#include "services/DebugLog.h"
#include "startup/ProcessState.h"

namespace glim {
namespace {

std::vector<std::string> Lines(const StringList& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item.text);
  return out;
}

struct Scan {
  StringList page, links;
  std::vector<std::string> status;
  Scan(std::string_view text, const std::string& base, bool excludeGif = false) {
    ScanHTML(
        text, base, excludeGif, [&](const std::string& s) { status.push_back(s); }, page, links);
  }
};

using V = std::vector<std::string>;

TEST(ScanHTML, ResolvesRelativeAndRootAddresses) {
  struct Case {
    const char* base;
    const char* src;
    const char* expected;
  };
  const Case cases[] = {
      {"http://site.com/dir/page.html", "pic.jpg", "IMAGE>http://site.com/dir/page.html/pic.jpg"},
      {"http://site.com/dir/", "pic.jpg", "IMAGE>http://site.com/dir/pic.jpg"},
      {"http://site.com/dir/page.html", "/img/a.jpg", "IMAGE>http://site.com/img/a.jpg"},
      {"http://site.com", "/img/a.jpg", "IMAGE>http://site.com/img/a.jpg"},
      {"http://site.com/dir/", "HTTP://other.org/B.JPG", "IMAGE>HTTP://other.org/B.JPG"},
      {"http://site.com/dir/", "ftp://other.org/c.jpg", "IMAGE>ftp://other.org/c.jpg"},
  };
  for (const Case& c : cases) {
    Scan s(std::string("<p><img alt=x src=\"") + c.src + "\"></p>", c.base);
    EXPECT_EQ(Lines(s.page), V{c.expected}) << c.base << " + " << c.src;
    EXPECT_TRUE(s.links.empty());
  }
}

TEST(ScanHTML, ImagesOnThePageAndLinkedImagesGoToTheirOwnLists) {
  Scan s("<a HREF=\"big/one.jpg\"><IMG SRC=\"small/one.jpg\"></a> <a href=\"page2.html\">next</a>",
         "http://site.com/gallery/");
  EXPECT_EQ(Lines(s.page), V{"IMAGE>http://site.com/gallery/small/one.jpg"});
  EXPECT_EQ(Lines(s.links), V{"IMAGE>http://site.com/gallery/big/one.jpg"});
  EXPECT_EQ(s.status.front(), "Scanning URL for images ... ");
  EXPECT_EQ(s.status.back(), "Images found on page: 1\rDirect Links to images: 1");
}

TEST(ScanHTML, ExtensionsLetterCaseAndTheGifPngExclusion) {
  struct Case {
    const char* name;
    bool kept;
    bool keptWhenExcluding;
  };
  const Case cases[] = {
      {"a.jpg", true, true},    {"a.JPG", true, true},       {"a.Jpg", true, true},    {"a.bmp", true, true},
      {"a.tif", true, true},    {"a.gif", true, false},      {"a.PNG", true, false},   {"a.jpeg", false, false},
      {"a.tiff", false, false}, {"a.jpg?w=2", false, false}, {"a.html", false, false}, {"a.webp", false, false},
  };
  for (const Case& c : cases) {
    for (bool exclude : {false, true}) {
      Scan s(std::string("<img src=\"http://h/") + c.name + "\">", "http://h/", exclude);
      EXPECT_EQ(s.page.ListCount(), (exclude ? c.keptWhenExcluding : c.kept) ? 1u : 0u)
          << c.name << " exclude=" << exclude;
    }
  }
}

TEST(ScanHTML, DuplicatesAreListedOncePerList) {
  Scan s("<img src=\"a.jpg\"><img src=\"a.jpg\"><a href=\"a.jpg\">x</a><a href=\"a.jpg\">y</a><img src=\"b.jpg\">",
         "http://h/");
  EXPECT_EQ(Lines(s.page), (V{"IMAGE>http://h/a.jpg", "IMAGE>http://h/b.jpg"}));
  EXPECT_EQ(Lines(s.links), V{"IMAGE>http://h/a.jpg"});
}

TEST(ScanHTML, OnlyDoubleQuotedValuesAreCollected) {
  Scan single("<img src='a.jpg'><a href='b.jpg'>x</a>", "http://h/");
  EXPECT_TRUE(single.page.empty());
  EXPECT_TRUE(single.links.empty());

  // An unquoted link leaves its flag set: the next double-quoted value is
  // taken as a link, and as a page image since an image tag came in between.
  Scan unquoted("<a href=b.jpg>x</a> <img src=c.gif> <span title=\"d.jpg\">", "http://h/");
  EXPECT_EQ(Lines(unquoted.links), V{"IMAGE>http://h/d.jpg"});
  EXPECT_EQ(Lines(unquoted.page), V{"IMAGE>http://h/d.jpg"});
}

TEST(ScanHTML, AddressesWithBlanksOrControlCharactersAreNotListed) {
  Scan s(
      "<img src=\"my photo.jpg\"><img src=\"a\tb.jpg\"><img src=\"line\r\nbreak.jpg\"><img src=\"ok.jpg\">"
      "<url> http://h/feed.jpg</url><url>http://h/x\x01y.jpg</url>",
      "http://h/");
  EXPECT_EQ(Lines(s.page), V{"IMAGE>http://h/ok.jpg"});
}

TEST(ScanHTML, FeedItemsCarryTheirTitleAndDescription) {
  const char* feed =
      "<rss><channel><title>Channel</title>"
      "<item><title>Before its url</title></item>"
      "<item><media><url>http://img.org/one.jpg</url></media>"
      "<title>First &amp;amp; best</title><description>Line one\r\nline two</description></item>"
      "<item><url>http://img.org/two.JPG</url><title>Second</title></item>"
      "<item><url>http://img.org/one.jpg</url><title>Repeated</title></item>"
      "<item><url>\n http://img.org/three.jpg \n</url><title>Padded</title></item>"
      "</channel></rss>";
  Scan s(feed, "http://feeds.org/rss.xml");
  EXPECT_EQ(Lines(s.page), (V{"IMAGE>http://img.org/one.jpg", "TITLE>First && best", "DESCR>Line one  line two",
                              "IMAGE>http://img.org/two.JPG", "TITLE>Second"}));
  EXPECT_EQ(s.status.back(), "Images found on page: 5\rDirect Links to images: 0");
}

TEST(ScanHTML, FeedTitlesAreLoggedOnlyWithTheDebugSwitch) {
  struct Sink : DebugLogSink {
    std::vector<std::string> lines;
    void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
    void ReportDebugLogError(const std::string&) override {}
  } sink;
  TheDebugLog().SetSink(&sink);
  const char* feed = "<url>http://i/a.jpg</url><title>T</title><description>D</description>";
  PrefsDebugLog = false;
  Scan quiet(feed, "http://i/");
  EXPECT_TRUE(sink.lines.empty());
  PrefsDebugLog = true;
  Scan loud(feed, "http://i/");
  PrefsDebugLog = false;
  TheDebugLog().SetSink(nullptr);
  EXPECT_EQ(sink.lines, (V{"Found <TITLE> = T", "Found <DESCR> = D"}));
}

TEST(ScanHTML, HostileTextEndsWithoutHarm) {
  std::string huge;
  huge.reserve(10u << 20);
  while (huge.size() < (10u << 20)) huge += "<a href=\"x";  // quotes that never close as links expect
  Scan links(huge, "http://h/");
  EXPECT_TRUE(links.page.empty());

  std::string feed;
  while (feed.size() < (10u << 20)) feed += "<url>http://h/a" + std::to_string(feed.size()) + ".jpg<title>";
  Scan items(feed, "http://h/");
  EXPECT_GT(items.page.ListCount(), 100000u);

  for (const char* text : {"<img src=\"", "<url>", "<url>a.jpg", "\"\"\"", "<img src=\"a.jpg", "&lt;", "HREF"}) {
    Scan s(text, "");
    EXPECT_TRUE(s.links.empty()) << text;
  }
}

TEST(GetURLRoot, IsThePartBeforeTheThirdSlash) {
  EXPECT_EQ(GetURLRoot("http://site.com/a/b.html"), "http://site.com");
  EXPECT_EQ(GetURLRoot("http://site.com"), "http://site.com");
  EXPECT_EQ(GetURLRoot("site.com/a/b/c"), "site.com/a/b");
  EXPECT_EQ(GetURLRoot(""), "");
}

TEST(GetRSSTitle, TakesTheFirstCompleteTitleBeforeTheNextUrl) {
  std::string t;
  EXPECT_TRUE(GetRSSTitle("</url><TITLE>A</Title><title>B</title>", 0, t));
  EXPECT_EQ(t, "A");
  EXPECT_FALSE(GetRSSTitle("</url><url>x.jpg</url><title>B</title>", 0, t));
  EXPECT_FALSE(GetRSSTitle("</url></title><title>B</title>", 0, t))
      << "a close tag without an open tag ends the search";
  EXPECT_FALSE(GetRSSTitle("</url><title>never closed", 0, t));
  std::string d;
  EXPECT_TRUE(GetRSSDescription("</url><description></description>", 0, d));
  EXPECT_EQ(d, "");
}

TEST(CleanRSSText, Table) {
  struct Case {
    std::string in;
    std::size_t limit;
    std::string out;
  };
  const std::string six(600, 'x');
  const Case cases[] = {
      {"plain", 500, "plain"},
      {"a\r\nb\rc\nd", 500, "a  b c d"},
      {"Tom &amp;amp; Jerry", 500, "Tom && Jerry"},
      {"Tom &amp; Jerry", 500, "Tom && Jerry"},
      {"say &amp;quot;hi&amp;quot;", 500, "say \"hi\""},
      {"&quot;kept&quot; &lt;b&gt;bold&lt;/B&gt; &LT;i&GT;", 500, "&quot;kept&quot; bold "},
      {"before &lt;a href=x&gt;link&lt;/a&gt; after &lt;unterminated", 500, "before link after &lt;unterminated"},
      {six, 500, std::string(500, 'x') + " ..."},
      {std::string(500, 'y'), 500, std::string(500, 'y')},
      {std::string(250, 't'), 200, std::string(200, 't') + " ..."},
      {std::string(3, 'a') + "\xC3\xA9\xC3\xA9", 4, "aaa\xC3\xA9 ..."},
      {"", 500, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanRSSText(c.in, c.limit), c.out) << c.in.substr(0, 60);
}

TEST(StripEncodedTags, EndsOnAnUnterminatedTag) {
  std::string s = "a&lt;b&gt;c&lt;d";
  StripEncodedTags(s);
  EXPECT_EQ(s, "ac&lt;d");
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "&lt;";
  StripEncodedTags(many);
  EXPECT_EQ(many.size(), 400000u);
}

}  // namespace
}  // namespace glim
