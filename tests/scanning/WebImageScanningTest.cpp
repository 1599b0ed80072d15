/*
 * Checks the scanner that pulls image addresses out of HTML pages and RSS feeds, together with the
 * address resolution and character-reference decoding it relies on. Scan runs ScanHTML once and
 * keeps its two output lists, images shown on the page and images that links point to, plus each
 * status line it reported. The tables pin how a found value is decoded, trimmed, percent-encoded
 * and read against the page or base address, which extensions count, how repeats and unquoted
 * values are handled, and how feed items add TITLE> and DESCR> lines after their IMAGE> line. The
 * last tests feed about 10 MiB of text each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scanning/CharacterReferences.h"
#include "scanning/WebAddresses.h"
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
  // The constructor runs the whole scan; status keeps each message passed to the callback, in
  // order.
  Scan(std::string_view text, const std::string& base, bool excludeGif = false) {
    ScanHTML(
        text, base, excludeGif, [&](const std::string& s) { status.push_back(s); }, page, links);
  }
};

using V = std::vector<std::string>;

TEST(ScanHTML, LinksAreReadAgainstThePageAddressAsABrowserReadsThem) {
  struct Case {
    const char* page;  // the address the page came from
    const char* head;  // what stands before the image
    const char* src;
    const char* expected;
  };
  // Relative paths are read against the page's folder, '..' never climbs above the host, the
  // page's query is dropped, and references in the value are decoded once; a base href, itself
  // read against the page, replaces the page address, while a base without href, a javascript:
  // href and basefont are passed over.
  const Case cases[] = {
      {"http://site.com/album/index.html", "", "pics/w1.jpg", "http://site.com/album/pics/w1.jpg"},
      {"http://site.com/album/", "", "pics/w1.jpg", "http://site.com/album/pics/w1.jpg"},
      {"http://site.com", "", "pic.jpg", "http://site.com/pic.jpg"},
      {"http://site.com/album/index.html", "", "../other/w2.jpg", "http://site.com/other/w2.jpg"},
      {"http://site.com/album/", "", "../other/w2.jpg", "http://site.com/other/w2.jpg"},
      {"http://site.com/a/b/index.html", "", "../../../up.jpg", "http://site.com/up.jpg"},
      {"http://site.com/album/index.html", "", "./w3.jpg", "http://site.com/album/w3.jpg"},
      {"http://site.com/album/index.html", "", "/img/a.jpg", "http://site.com/img/a.jpg"},
      {"https://site.com/album/index.html", "", "//cdn.org/x/b.jpg", "https://cdn.org/x/b.jpg"},
      {"http://site.com/album/index.html", "", "HTTP://other.org/B.JPG", "HTTP://other.org/B.JPG"},
      {"http://site.com/album/", "", "ftp://other.org/c.jpg", "ftp://other.org/c.jpg"},
      {"http://site.com/album/index.html?page=2", "", "p.jpg", "http://site.com/album/p.jpg"},
      {"http://site.com/album/index.html", "", "show.php?id=1&amp;f=w3.jpg",
       "http://site.com/album/show.php?id=1&f=w3.jpg"},
      {"http://site.com/album/", "", "show.php?id=1&#38;s=2&#x26;f=w4.jpg",
       "http://site.com/album/show.php?id=1&s=2&f=w4.jpg"},
      {"http://site.com/album/", "", "caf&eacute;.jpg", "http://site.com/album/caf\xC3\xA9.jpg"},
      {"http://site.com/album/", "", "a&amp;amp;b.jpg", "http://site.com/album/a&amp;b.jpg"},
      {"http://site.com/album/index.html", "<base href=\"http://cdn.org/set/\">", "w5.jpg",
       "http://cdn.org/set/w5.jpg"},
      {"http://site.com/album/index.html", "<BASE target=_top><base HREF='../shared/x.html'>", "w6.jpg",
       "http://site.com/shared/w6.jpg"},
      {"http://site.com/album/index.html", "<base href=/root/>", "../w7.jpg", "http://site.com/w7.jpg"},
      {"http://site.com/album/index.html", "<base href=\"javascript:void(0)/\">", "w8.jpg",
       "http://site.com/album/w8.jpg"},
      {"http://site.com/album/index.html", "<basefont href=\"http://cdn.org/\">", "w9.jpg",
       "http://site.com/album/w9.jpg"},
  };
  // Only src is double-quoted, since only double-quoted values are collected; the unquoted alt
  // adds nothing.
  for (const Case& c : cases) {
    Scan s(std::string("<html><head>") + c.head + "</head><p><img alt=x src=\"" + c.src + "\"></p>", c.page);
    EXPECT_EQ(Lines(s.page), V{std::string("IMAGE>") + c.expected}) << c.page << " + " << c.head << c.src;
  }
}

// Each reference is resolved against the base of the RFC 3986 examples; in the last one the first
// segment holds a blank, so its ':' marks no scheme and the whole is taken as a path.
TEST(ResolveReference, TheExamplesOfRFC3986) {
  const std::pair<const char*, const char*> cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"g#s/./x", "http://a/b/c/g#s/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
      {"http:g", "http:g"},
      // Not among them: a first segment with a ":" that is no scheme.
      {"my pic:1.jpg", "http://a/b/c/my pic:1.jpg"},
  };
  for (const auto& [reference, target] : cases)
    EXPECT_EQ(ResolveReference("http://a/b/c/d;p?q", reference), target) << '"' << reference << '"';
}

TEST(CharacterReferences, AreDecodedOnceAndInvalidOnesStay) {
  struct Case {
    const char* in;
    const char* xml;
    const char* html;
  };
  // XML decoding knows only its five names and numeric references; HTML decoding knows every HTML
  // name, reads some older names without ';' and turns references to no character into U+FFFD.
  const Case cases[] = {
      {"Cats &amp; Dogs", "Cats & Dogs", "Cats & Dogs"},
      {"&lt;&gt;&quot;&apos;", "<>\"'", "<>\"'"},
      {"&#38;&#x26;&#X26;&#0065;", "&&&A", "&&&A"},
      {"&#233;&#x20AC;&#x1F600;", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"&amp;lt; &amp;amp;", "&lt; &amp;", "&lt; &amp;"},
      {"caf&eacute; &nbsp;&copy;&yuml;", "caf&eacute; &nbsp;&copy;&yuml;", "caf\xC3\xA9 \xC2\xA0\xC2\xA9\xC3\xBF"},
      // Letter case counts: HTML knows "AMP" and "Eacute", but not "eAcute" or "HELLIP".
      {"&AMP; &Eacute; &eAcute; &HELLIP;", "&AMP; &Eacute; &eAcute; &HELLIP;", "& \xC3\x89 &eAcute; &HELLIP;"},
      // Every name of HTML, not only those of Latin-1; some stand for two characters.
      {"Don&rsquo;t [&hellip;] &ldquo;&mdash;&rdquo; &euro;&trade;&bull;",
       "Don&rsquo;t [&hellip;] &ldquo;&mdash;&rdquo; &euro;&trade;&bull;",
       "Don\xE2\x80\x99t [\xE2\x80\xA6] \xE2\x80\x9C\xE2\x80\x94\xE2\x80\x9D \xE2\x82\xAC\xE2\x84\xA2\xE2\x80\xA2"},
      {"&NotEqualTilde;&CounterClockwiseContourIntegral;&fjlig;",
       "&NotEqualTilde;&CounterClockwiseContourIntegral;&fjlig;",
       "\xE2\x89\x82\xCC\xB8\xE2\x88\xB3"
       "fj"},
      // The older names also without ";", the longest that fits; numbers never.
      {"&unknown; &amp &#38 &#x26 &", "&unknown; &amp &#38 &#x26 &", "&unknown; & &#38 &#x26 &"},
      {"&copy2020 &notit; &notin; &ampx &frac34s &Frac12;", "&copy2020 &notit; &notin; &ampx &frac34s &Frac12;",
       "\xC2\xA9"
       "2020 \xC2\xACit; \xE2\x88\x89 &x \xC2\xBEs &Frac12;"},
      // References to no character: XML has none, browsers read U+FFFD.
      {"&#0; &#x0; &#xD800; &#57343; &#x110000; &#99999999999999999999;",
       "&#0; &#x0; &#xD800; &#57343; &#x110000; &#99999999999999999999;",
       "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
      // 128-159 as pages and feeds written on Windows mean them. The five
      // that code page leaves out stay those code points.
      {"Bob&#146;s &#147;cat&#148; &#150; &#151; &#128;5 &#x92;&#X85;&#159;",
       "Bob\xE2\x80\x99s \xE2\x80\x9C"
       "cat\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 \xE2\x82\xAC"
       "5 "
       "\xE2\x80\x99\xE2\x80\xA6\xC5\xB8",
       "Bob\xE2\x80\x99s \xE2\x80\x9C"
       "cat\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 \xE2\x82\xAC"
       "5 "
       "\xE2\x80\x99\xE2\x80\xA6\xC5\xB8"},
      {"&#129;&#141;&#143;&#144;&#157; &#127;&#160;", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D \x7F\xC2\xA0",
       "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D \x7F\xC2\xA0"},
      {"&#; &#x; &#-1; &# 38; &#x2G;", "&#; &#x; &#-1; &# 38; &#x2G;", "&#; &#x; &#-1; &# 38; &#x2G;"},
      {"&#x10FFFF;&&amp;;", "\xF4\x8F\xBF\xBF&&;", "\xF4\x8F\xBF\xBF&&;"},
      {"", "", ""},
  };
  // Every input goes through both decoders, so each case shows where XML and HTML reading differ.
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeXmlReferences(c.in), c.xml) << c.in;
    EXPECT_EQ(DecodeHtmlReferences(c.in), c.html) << c.in;
  }
  // In an attribute value an older name without ";" stays before "=", a
  // letter or a digit, as in a link's query; elsewhere it is read.
  EXPECT_EQ(DecodeHtmlAttributeReferences("a.jpg?x=1&copy=2&not3&amp;y=&rsquo;&reg&lt&#146;&#0;"),
            "a.jpg?x=1&copy=2&not3&y=\xE2\x80\x99\xC2\xAE<\xE2\x80\x99\xEF\xBF\xBD");
  // Outside an attribute the same "&copy" and "&not" are decoded even before '=' or a digit.
  EXPECT_EQ(DecodeHtmlReferences("&copy=2&not3"),
            "\xC2\xA9=2\xC2\xAC"
            "3");
}

TEST(ScanHTML, ImagesOnThePageAndLinkedImagesGoToTheirOwnLists) {
  Scan s("<a HREF=\"big/one.jpg\"><IMG SRC=\"small/one.jpg\"></a> <a href=\"page2.html\">next</a>",
         "http://site.com/gallery/");
  // The image inside the link goes to page by its src and to links by its href; page2.html is no
  // image and is left out. The last status line gives both counts, split by a carriage return.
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
  // Only .jpg, .bmp, .tif, .gif and .png count, in any letter case; excluding drops .gif and .png
  // too, and a query after the extension or a longer form like .jpeg never counts.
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

// Each list drops repeats of its own entries, but the same address may stand in both lists.
TEST(ScanHTML, DuplicatesAreListedOncePerList) {
  Scan s("<img src=\"a.jpg\"><img src=\"a.jpg\"><a href=\"a.jpg\">x</a><a href=\"a.jpg\">y</a><img src=\"b.jpg\">",
         "http://h/");
  EXPECT_EQ(Lines(s.page), (V{"IMAGE>http://h/a.jpg", "IMAGE>http://h/b.jpg"}));
  EXPECT_EQ(Lines(s.links), V{"IMAGE>http://h/a.jpg"});
}

TEST(ScanHTML, OnlyDoubleQuotedValuesAreCollected) {
  // Single-quoted values are never taken, in src or in href.
  Scan single("<img src='a.jpg'><a href='b.jpg'>x</a>", "http://h/");
  EXPECT_TRUE(single.page.empty());
  EXPECT_TRUE(single.links.empty());

  // An unquoted link leaves its flag set: the next double-quoted value is
  // taken as a link, and as a page image since an image tag came in between.
  Scan unquoted("<a href=b.jpg>x</a> <img src=c.gif> <span title=\"d.jpg\">", "http://h/");
  EXPECT_EQ(Lines(unquoted.links), V{"IMAGE>http://h/d.jpg"});
  EXPECT_EQ(Lines(unquoted.page), V{"IMAGE>http://h/d.jpg"});
}

// Blanks and control characters inside an address are percent-encoded, as a
// browser sends them; those around it are left out.
TEST(ScanHTML, FoundAddressesAreTakenAsABrowserTakesThem) {
  struct Case {
    const char* written;
    const char* listed;
  };
  // An existing %20 is not encoded again, and bytes above 127 stay as they are.
  const Case cases[] = {
      {"photos/big five.jpg", "http://h/g/photos/big%20five.jpg"},
      {"a\tb.jpg", "http://h/g/a%09b.jpg"},
      {"line\r\nbreak.jpg", "http://h/g/line%0D%0Abreak.jpg"},
      {"x\x01y\x7Fz.jpg", "http://h/g/x%01y%7Fz.jpg"},
      {"big%20five.jpg", "http://h/g/big%20five.jpg"},
      {"  \n padded.jpg \t", "http://h/g/padded.jpg"},
      {"ok.jpg", "http://h/g/ok.jpg"},
      {"http://i.org/my pics/a b.JPG", "http://i.org/my%20pics/a%20b.JPG"},
      {"caf\xC3\xA9 au lait.png", "http://h/g/caf\xC3\xA9%20au%20lait.png"},
  };
  // Each value is tried in all three places an address is found, a link, an image and a feed url,
  // and must be listed the same way in each.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string expected = std::string("IMAGE>") + c.listed;
    Scan link("<a href=\"" + std::string(c.written) + "\">x</a>", "http://h/g/index.html");
    EXPECT_EQ(Lines(link.links), V{expected});
    Scan image("<img src=\"" + std::string(c.written) + "\">", "http://h/g/index.html");
    EXPECT_EQ(Lines(image.page), V{expected});
    Scan feed("<rss><item><url>" + std::string(c.written) + "</url></item></rss>", "http://h/g/feed.xml");
    EXPECT_EQ(Lines(feed.page), V{expected});
  }
  // A link of nothing but blanks names no image.
  Scan blank("<a href=\" \t \">x</a><img src=\"\">", "http://h/g/index.html");
  EXPECT_TRUE(blank.links.empty());
  EXPECT_TRUE(blank.page.empty());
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
  // Lines come only from items with a url: the item before it, the channel title and the repeated
  // one.jpg add nothing, a url nested in media still counts, and the title and description after
  // the url are cleaned as CleanRSSText does.
  EXPECT_EQ(Lines(s.page),
            (V{"IMAGE>http://img.org/one.jpg", "TITLE>First && best", "DESCR>Line one line two",
               "IMAGE>http://img.org/two.JPG", "TITLE>Second", "IMAGE>http://img.org/three.jpg", "TITLE>Padded"}));
  // The images are counted, not their titles and descriptions.
  EXPECT_EQ(s.status.back(), "Images found on page: 3\rDirect Links to images: 0");
}

TEST(ScanHTML, FeedAddressesAreReadAgainstTheFeedAddress) {
  Scan s(
      "<rss><item><url>images/one.jpg</url></item><item><url>../two.jpg</url></item>"
      "<item><url>http://img.org/get?a=1&amp;f=three.jpg</url></item></rss>",
      "http://feeds.org/rss/feed.xml");
  // Feed addresses are read against the feed's own address, and &amp; in a query is decoded once.
  EXPECT_EQ(Lines(s.page), (V{"IMAGE>http://feeds.org/rss/images/one.jpg", "IMAGE>http://feeds.org/two.jpg",
                              "IMAGE>http://img.org/get?a=1&f=three.jpg"}));
}

TEST(ScanHTML, FeedTitlesAreLoggedOnlyWithTheDebugSwitch) {
  struct Sink : DebugLogSink {
    std::vector<std::string> lines;
    void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
    void ReportDebugLogError(const std::string&) override {}
  } sink;
  // The sink is removed again before the checks, so the log no longer points at this local sink
  // once the test returns.
  TheDebugLog().SetSink(&sink);
  const char* feed = "<url>http://i/a.jpg</url><title>T</title><description>D</description>";
  // Only the scan run while PrefsDebugLog is true logs; the switch is turned off again right after
  // it.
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
  // The scan must end on about 10 MiB of link values whose quotes never close, and list nothing
  // from them.
  Scan links(huge, "http://h/");
  EXPECT_TRUE(links.page.empty());

  std::string feed;
  while (feed.size() < (10u << 20)) feed += "<url>http://h/a" + std::to_string(feed.size()) + ".jpg<title>";
  Scan items(feed, "http://h/");
  EXPECT_GT(items.page.ListCount(), 100000u);

  // Fragments cut off mid-tag or mid-value, with an empty page address, give no links.
  for (const char* text : {"<img src=\"", "<url>", "<url>a.jpg", "\"\"\"", "<img src=\"a.jpg", "&lt;", "HREF"}) {
    Scan s(text, "");
    EXPECT_TRUE(s.links.empty()) << text;
  }
}

TEST(GetRSSTitle, TakesTheFirstCompleteTitleBeforeTheNextUrl) {
  std::string t;
  // The search starts at the given offset and matches tag names in any letter case; it fails when
  // another url comes first or the title never closes.
  EXPECT_TRUE(GetRSSTitle("</url><TITLE>A</Title><title>B</title>", 0, t));
  EXPECT_EQ(t, "A");
  EXPECT_FALSE(GetRSSTitle("</url><url>x.jpg</url><title>B</title>", 0, t));
  EXPECT_FALSE(GetRSSTitle("</url></title><title>B</title>", 0, t))
      << "a close tag without an open tag ends the search";
  EXPECT_FALSE(GetRSSTitle("</url><title>never closed", 0, t));
  std::string d;
  // An empty description is found and returned empty, so true means the element is there, not that
  // it has text.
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
  // Line breaks, tabs and runs of blanks become one blank and the ends are trimmed; references are
  // decoded twice, with '&' written as "&&" in the result; encoded tags go but a '<' that never
  // closes stays; CDATA is unwrapped; text over the limit is cut to that many characters, a
  // multi-byte UTF-8 sequence counting as one, plus " ...".
  const Case cases[] = {
      {"plain", 500, "plain"},
      {"a\r\nb\rc\nd", 500, "a b c d"},
      {" \r\n\t two  words \n", 500, "two words"},
      {"Tom &amp;amp; Jerry", 500, "Tom && Jerry"},
      {"Tom &amp; Jerry", 500, "Tom && Jerry"},
      {"say &amp;quot;hi&amp;quot;", 500, "say \"hi\""},
      {"&quot;said&quot; &lt;b&gt;bold&lt;/B&gt; &LT;i&GT;", 500, "\"said\" bold"},
      {"before &lt;a href=x&gt;link&lt;/a&gt; after &lt;unterminated", 500, "before link after <unterminated"},
      {"<![CDATA[Salt & Pepper]]> &amp; <![CDATA[&lt;kept&gt;]]>", 500, "Salt && Pepper && <kept>"},
      {"<![CDATA[never closed &amp;", 500, "never closed &&"},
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
  // Each complete encoded tag is removed; an &lt; with no &gt; after it is kept with the rest.
  StripEncodedTags(s);
  EXPECT_EQ(s, "ac&lt;d");
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "&lt;";
  StripEncodedTags(many);
  // 100000 openings that never close stay whole, all 400000 bytes.
  EXPECT_EQ(many.size(), 400000u);
}

}  // namespace
}  // namespace glim
