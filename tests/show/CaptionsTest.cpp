// Captions without a window: the caption fields, FormatDate, the
// camera-prefix filter, the lines of each box, the box geometry, and
// UpdateCaption driving a recording box view.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "ShowFakes.h"
#include "listmanager/AddListRules.h"
#include "scanning/FlickrScanning.h"
#include "scanning/WebImageScanning.h"
#include "services/Conventions.h"
#include "show/CaptionBoxes.h"
#include "show/Captions.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// ---- FormatDate -----------------------------------------------------------------

TEST(FormatDate, DatesAndNonDates) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"2006:07:04 10:15:00", "July 04, 2006"},
      {"2006:11:30 18:02:11", "November 30, 2006"},
      {"1999:01:01 00:00:00", "January 01, 1999"},
      {"2021:12:31", "December 31, 2021"},
      {"0000:00:00 00:00:00", ""},
      {"", ""},
      {"                   ", ""},
      {"2006:13:30 18:02:11", ""},  // month 13: no half date " 30, 2006"
      {"2006:00:30 18:02:11", ""},
      {"2006:ab:30 18:02:11", ""},
      {"20o6:07:04 10:15:00", ""},
      {"2006:07:00 10:15:00", ""},
      {"2006:07:32 10:15:00", ""},
      {"notEXIF", ""},
      {"file-open-problem", ""},
      {"2006:07", ""},
      {"2006:7:04 10:15:00", ""},
      {"2006007004 10:15:00", ""},
      // The places count, not the separators: a date written with other
      // separators, or with something else after it, is still a date.
      {"2006-07-04 10:15:00", "July 04, 2006"},
      {"2006:07:04x", "July 04, 2006"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDate(c.in), c.out) << "'" << c.in << "'";
}

// ---- camera prefixes, extensions, local or web ---------------------------------

TEST(CaptionFilter, CameraPrefixes) {
  const std::vector<std::string> prefixes{"dsc", "IMG_"};
  EXPECT_TRUE(DSCFiltered("DSC01432", true, prefixes));
  EXPECT_TRUE(DSCFiltered("dsc01432", true, prefixes));
  EXPECT_TRUE(DSCFiltered("img_0001", true, prefixes));
  EXPECT_FALSE(DSCFiltered("IMG0001", true, prefixes));
  EXPECT_FALSE(DSCFiltered("Holiday", true, prefixes));
  EXPECT_FALSE(DSCFiltered("DS", true, prefixes));
  EXPECT_FALSE(DSCFiltered("DSC01432", false, prefixes));  // filter off
  // An empty or blank prefix never matches: one stray item must not blank
  // every caption.
  EXPECT_FALSE(DSCFiltered("Holiday", true, {""}));
  EXPECT_FALSE(DSCFiltered("Holiday", true, {"  "}));
  EXPECT_TRUE(DSCFiltered("DSC1", true, {"", "dsc"}));
}

TEST(CaptionFilter, ExtensionsCutAtTheLastDot) {
  EXPECT_EQ(CutExtension("IMG_0001.JPG"), "IMG_0001");
  EXPECT_EQ(CutExtension("photo.jpeg"), "photo");
  EXPECT_EQ(CutExtension("archive.tar.gz"), "archive.tar");
  EXPECT_EQ(CutExtension("/photos/Holidays/DSC01432.JPG"), "/photos/Holidays/DSC01432");
  EXPECT_EQ(CutExtension("http://example.org/a/b.png"), "http://example.org/a/b");
  // Without an extension, or short, the name stays whole.
  EXPECT_EQ(CutExtension("README"), "README");
  EXPECT_EQ(CutExtension("a.b"), "a.b");
  EXPECT_EQ(CutExtension("ab"), "ab");
  EXPECT_EQ(CutExtension(""), "");
  EXPECT_EQ(CutExtension(".hidden"), ".hidden");
  EXPECT_EQ(CutExtension("/my.photos/picture"), "/my.photos/picture");
}

TEST(CaptionFilter, LocalOrWeb) {
  const std::string lists = "/opt/glim/Imagelists";
  EXPECT_FALSE(IsWebPhoto("/home/ann/Photos/a.jpg", "/home/ann/Photos/a.jpg", lists));
  EXPECT_FALSE(IsWebPhoto("C:\\Photos\\a.jpg", "C:\\Photos\\a.jpg", lists));
  EXPECT_TRUE(IsWebPhoto("http://example.org/a.jpg", "/opt/glim/Imagelists/feed_1/a.jpg", lists));
  EXPECT_TRUE(IsWebPhoto("HTTPS://example.org/a.jpg", "/opt/glim/Imagelists/feed_1/a.jpg", lists));
  // The cached file of a web or Flickr list, whatever its caption path says.
  EXPECT_TRUE(IsWebPhoto("", "/opt/glim/Imagelists/flickr_2/123.jpg", lists));
  EXPECT_TRUE(IsWebPhoto("", "/opt/glim/Imagelists/flickr_2/123.jpg", lists + "/"));
  EXPECT_FALSE(IsWebPhoto("", "/opt/glim/Imagelists/list.yil", lists));
  EXPECT_FALSE(IsWebPhoto("", "/opt/glim/Imagelistsx/a/b.jpg", lists));
}

// ---- the caption field table ------------------------------------------------------

struct FieldCase {
  const char* what;
  bool web;
  std::map<std::int32_t, std::string> titles, descriptions;
  bool extensions;
  bool filter;
  bool folderInstead;
  std::vector<std::string> prefixes;
  // expected
  std::string name, fullName, folder, fullFolder, description;
};

CaptionPhoto LocalPhoto() {
  return {"/photos/Holidays/DSC01432.JPG", "/photos/Holidays/DSC01432.JPG", "Holidays", 7, "4000 x 3000"};
}
CaptionPhoto WebPhoto() {
  return {"/inst/Imagelists/feed_1/sunset.jpg", "http://example.org/img/sunset.jpg", "Evening feed", 9, "800 x 600"};
}

TEST(CaptionFields, Table) {
  // clang-format off
  const std::vector<FieldCase> cases = {
      {"local, extensions off", false, {}, {}, false, false, false, {},
       "DSC01432", "/photos/Holidays/DSC01432", "in folder Holidays", "/photos/Holidays/", "exif words"},
      {"local, extensions on", false, {}, {}, true, false, false, {},
       "DSC01432.JPG", "/photos/Holidays/DSC01432.JPG", "in folder Holidays", "/photos/Holidays/", "exif words"},
      {"local, title filed", false, {{7, "At the beach"}}, {{7, "Filed words"}}, false, false, false, {},
       "At the beach", "At the beach", "in folder Holidays", "/photos/Holidays/", "Filed words"},
      {"local, title filed but empty", false, {{7, ""}}, {{7, ""}}, false, false, false, {},
       "", "", "in folder Holidays", "/photos/Holidays/", ""},
      {"local, a title of another image", false, {{8, "Not mine"}}, {}, false, false, false, {},
       "DSC01432", "/photos/Holidays/DSC01432", "in folder Holidays", "/photos/Holidays/", "exif words"},
      {"local, prefix filtered, folder instead", false, {}, {}, false, true, true, {"dsc"},
       "in folder Holidays", "in folder Holidays", "in folder Holidays", "/photos/Holidays/", "exif words"},
      {"local, prefix filtered, blank", false, {}, {}, false, true, false, {"DSC"},
       "", "", "in folder Holidays", "/photos/Holidays/", "exif words"},
      {"local, prefix filter, letter case", false, {}, {}, true, true, false, {"dSc0"},
       "", "", "in folder Holidays", "/photos/Holidays/", "exif words"},
      {"local, empty prefix", false, {}, {}, false, true, false, {""},
       "DSC01432", "/photos/Holidays/DSC01432", "in folder Holidays", "/photos/Holidays/", "exif words"},
      {"local, prefix not matching", false, {}, {}, false, true, true, {"IMG"},
       "DSC01432", "/photos/Holidays/DSC01432", "in folder Holidays", "/photos/Holidays/", "exif words"},
      {"local, filter off", false, {}, {}, false, false, true, {"DSC"},
       "DSC01432", "/photos/Holidays/DSC01432", "in folder Holidays", "/photos/Holidays/", "exif words"},
      {"web, no title", true, {}, {}, false, false, false, {},
       "sunset", "http://example.org/img/sunset", "Evening feed", "Evening feed", "exif words"},
      {"web, no title, extensions on", true, {}, {}, true, false, false, {},
       "sunset.jpg", "http://example.org/img/sunset.jpg", "Evening feed", "Evening feed", "exif words"},
      {"web, title filed", true, {{9, "Red sky.jpg"}}, {{9, "A feed's words"}}, false, false, false, {},
       "Red sky.jpg", "Red sky.jpg", "Evening feed", "Evening feed", "A feed's words"},
      {"web, a feed's doubled & shown single, a lone & kept", true, {{9, "Cats && Dogs"}}, {{9, "R&B && soul"}},
       false, false, false, {}, "Cats & Dogs", "Cats & Dogs", "Evening feed", "Evening feed", "R&B & soul"},
      {"web, title filed but empty", true, {{9, ""}}, {}, false, false, false, {},
       "", "", "Evening feed", "Evening feed", "exif words"},
      {"web, prefix filtered, folder instead", true, {}, {}, false, true, true, {"sun"},
       "from Evening feed", "from Evening feed", "Evening feed", "Evening feed", "exif words"},
  };
  // clang-format on
  for (const FieldCase& c : cases) {
    ShowSettings settings;
    settings.ShowFileExtension = c.extensions;
    settings.DSCFilterOn = c.filter;
    settings.DSCShowFolderInstead = c.folderInstead;
    CaptionLookups lookups;
    auto find = [](const std::map<std::int32_t, std::string>& m) {
      return [m](std::int32_t id, std::string& info) {
        const auto it = m.find(id);
        info = it == m.end() ? "" : it->second;
        return it != m.end();
      };
    };
    lookups.title = find(c.titles);
    lookups.description = find(c.descriptions);
    std::string exifFile;
    lookups.exif = [&](const std::string& file, std::string& date, std::string& description) {
      exifFile = file;
      date = "2006:11:30 18:02:11";
      description = "exif words";
    };
    lookups.prefixes = [&] { return c.prefixes; };
    lookups.imagelistsFolder = [] { return std::string("/inst/Imagelists"); };
    const CaptionPhoto photo = c.web ? WebPhoto() : LocalPhoto();
    const CaptionFields f = WorkOutCaptionFields(photo, settings, lookups);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.web, c.web);
    EXPECT_EQ(f.name, c.name);
    EXPECT_EQ(f.fullName, c.fullName);
    EXPECT_EQ(f.folder, c.folder);
    EXPECT_EQ(f.fullFolder, c.fullFolder);
    EXPECT_EQ(f.date, "November 30, 2006");
    EXPECT_EQ(f.size, photo.DimensionsText);
    EXPECT_EQ(f.description, c.description);
    EXPECT_EQ(exifFile, photo.CurrentImagePath);  // the file on screen, the cached one for a web photo
  }
}

// Titles and descriptions from pages, feeds and Flickr, from the text the
// source holds to what the captions show: the text a reader of the source
// sees, never its markup.
TEST(CaptionFields, TextFromTheWebIsShownAsAReaderOfItsSourceSeesIt) {
  struct Case {
    const char* written;
    const char* feedItem;  // a feed item's title and description
    const char* title;     // the title of a page or feed, which names its list (null: not one)
    const char* flickr;    // a Flickr photo's description
  };
  // clang-format off
  const Case cases[] = {
      {"<![CDATA[Salt & Pepper]]>", "Salt & Pepper", "Salt & Pepper", "Salt & Pepper"},
      {"Caf&#233; &lt;3", "Caf\xC3\xA9 <3", "Caf\xC3\xA9 <3", "Caf\xC3\xA9 <3"},
      {"Caf&#xE9;", "Caf\xC3\xA9", "Caf\xC3\xA9", "Caf\xC3\xA9"},
      {"Pets &amp; Friends", "Pets & Friends", "Pets & Friends", "Pets & Friends"},
      // HTML escaped as XML: a feed's and Flickr's text; a page title is read once.
      {"Tom &amp;amp; Jerry, caf&amp;#233;, 1 &amp;lt; 2", "Tom & Jerry, caf\xC3\xA9, 1 < 2",
       "Tom &amp; Jerry, caf&#233;, 1 &lt; 2", "Tom & Jerry, caf\xC3\xA9, 1 < 2"},
      {"&lt;b&gt;Bold&lt;/b&gt; move", "Bold move", "<b>Bold</b> move", "Bold move"},
      {"\n  Sunset\r\n\tover   the sea &#10;\n", "Sunset over the sea", "Sunset over the sea", "Sunset over the sea"},
      // Every name of HTML, as a WordPress feed or page writes them; a
      // feed's CDATA holds HTML, and so does its escaped text.
      {"Don&rsquo;t stop", "Don\xE2\x80\x99t stop", "Don\xE2\x80\x99t stop", "Don\xE2\x80\x99t stop"},
      {"<![CDATA[Morning walk [&hellip;]]]>", "Morning walk [\xE2\x80\xA6]", nullptr, "Morning walk [\xE2\x80\xA6]"},
      {"Don&amp;rsquo;t &amp;hellip;", "Don\xE2\x80\x99t \xE2\x80\xA6", "Don&rsquo;t &hellip;",
       "Don\xE2\x80\x99t \xE2\x80\xA6"},
      {"A&mdash;B, &euro;5&trade;", "A\xE2\x80\x94" "B, \xE2\x82\xAC" "5\xE2\x84\xA2",
       "A\xE2\x80\x94" "B, \xE2\x82\xAC" "5\xE2\x84\xA2", "A\xE2\x80\x94" "B, \xE2\x82\xAC" "5\xE2\x84\xA2"},
      {"x &NotEqualTilde; y", "x \xE2\x89\x82\xCC\xB8 y", "x \xE2\x89\x82\xCC\xB8 y", "x \xE2\x89\x82\xCC\xB8 y"},
      {"&HELLIP; &Rsquo;", "&HELLIP; &Rsquo;", "&HELLIP; &Rsquo;", "&HELLIP; &Rsquo;"},
      {"&copy 2026 Ann", "\xC2\xA9 2026 Ann", "\xC2\xA9 2026 Ann", "\xC2\xA9 2026 Ann"},
      // A comparison is text; only what is a tag goes.
      {"Kids &lt; 5 and adults &gt; 18", "Kids < 5 and adults > 18", "Kids < 5 and adults > 18",
       "Kids < 5 and adults > 18"},
      {"Price &lt; 10 &amp;amp; tax &gt; 0", "Price < 10 & tax > 0", "Price < 10 &amp; tax > 0", "Price < 10 & tax > 0"},
      {"&lt;p&gt;Hello &lt;b&gt;world&lt;/b&gt;&lt;/p&gt;", "Hello world", "<p>Hello <b>world</b></p>", "Hello world"},
      // A comment ends at its own end, whatever ">" it holds.
      {"&lt;!-- note &gt; x --&gt;Visible text", "Visible text", "<!-- note > x -->Visible text", "Visible text"},
      {"<![CDATA[<!-- a > b -->Seen <!---->too]]>", "Seen too", nullptr, "Seen too"},
      // Numbers 128-159 as pages and feeds written on Windows mean them.
      {"Bob&amp;#146;s cat", "Bob\xE2\x80\x99s cat", "Bob&#146;s cat", "Bob\xE2\x80\x99s cat"},
      {"Bob&#146;s &#147;cat&#148; &#150; &#128;5",
       "Bob\xE2\x80\x99s \xE2\x80\x9C" "cat\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC" "5",
       "Bob\xE2\x80\x99s \xE2\x80\x9C" "cat\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC" "5",
       "Bob\xE2\x80\x99s \xE2\x80\x9C" "cat\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC" "5"},
      {"<![CDATA[Anna&rsquo;s walks]]>", "Anna\xE2\x80\x99s walks", nullptr, "Anna\xE2\x80\x99s walks"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string w = c.written;
    StringList page, links;
    const std::string feed = "<rss><channel><title>" + w + "</title><item><url>http://f.org/a.jpg</url><title>" + w +
                             "</title><description>" + w + "</description></item></channel></rss>";
    ScanHTML(feed, "http://f.org/feed.xml", false, {}, page, links);
    ASSERT_EQ(page.ListCount(), 3u);
    const std::map<std::int32_t, std::string> titles{{9, page.List(1).substr(6)}};
    const std::map<std::int32_t, std::string> descriptions{{9, page.List(2).substr(6)}};
    const std::optional<std::string> flickr =
        DescriptionFromReply("<rsp stat=\"ok\"><photo id=\"1\"><description>" + w + "</description></photo></rsp>");
    ASSERT_TRUE(flickr);

    CaptionLookups lookups;
    lookups.title = [&](std::int32_t id, std::string& info) { return (info = titles.at(id), true); };
    lookups.description = [&](std::int32_t id, std::string& info) { return (info = descriptions.at(id), true); };
    lookups.imagelistsFolder = [] { return std::string("/inst/Imagelists"); };
    CaptionPhoto photo = WebPhoto();
    photo.CaptionFolderPart = PageTitle("<html><head><title>" + w + "</title></head>", "http://p.org/");
    const CaptionFields f = WorkOutCaptionFields(photo, ShowSettings{}, lookups);
    EXPECT_EQ(f.name, c.feedItem);
    EXPECT_EQ(f.description, c.feedItem);
    if (c.title) {
      EXPECT_EQ(f.folder, c.title);
    }
    // A feed's own title, which names its list, reads as its items' titles.
    EXPECT_EQ(PageTitle(feed, "http://f.org/feed.xml"), c.feedItem);

    lookups.description = [&](std::int32_t, std::string& info) { return (info = *flickr, true); };
    EXPECT_EQ(WorkOutCaptionFields(photo, ShowSettings{}, lookups).description, c.flickr);
  }
  // A feed's "&" is filed as the "&&" its lists have always held, so a list
  // filed before reads and shows the same.
  StringList page, links;
  ScanHTML("<url>http://f.org/a.jpg</url><title>Cats &amp; Dogs</title>", "http://f.org/", false, {}, page, links);
  EXPECT_EQ(page.List(1), "TITLE>Cats && Dogs");
}

// A web photo's name is shown as a browser's address bar shows its address:
// escapes decoded where they make UTF-8, other than "/" and controls. The
// name of a local file is its own, escapes and all.
TEST(CaptionFields, AWebPhotosNameIsShownWithItsEscapesDecoded) {
  struct Case {
    const char* file;
    const char* shown;
  };
  const Case cases[] = {
      {"big%20five.jpg", "big five.jpg"},
      {"caf%C3%A9.jpg", "caf\xC3\xA9.jpg"},
      {"caf%c3%a9%E2%82%AC.jpg", "caf\xC3\xA9\xE2\x82\xAC.jpg"},
      {"100%25.jpg", "100%.jpg"},
      {"100%25%32%35.jpg", "100%25.jpg"},  // decoded once
      {"bad%FF.jpg", "bad%FF.jpg"},
      {"caf%C3%A9%FF%C3.jpg", "caf\xC3\xA9%FF%C3.jpg"},
      {"over%C0%AFlong%ED%A0%80.jpg", "over%C0%AFlong%ED%A0%80.jpg"},  // an overlong "/", a surrogate
      {"a%2Fb%2f.jpg", "a%2Fb%2f.jpg"},
      {"line%0Abreak%7F%C2%85.jpg", "line%0Abreak%7F%C2%85.jpg"},
      {"half%2.jpg%", "half%2.jpg%"},
      // What cannot be seen, or changes the lines or the direction of the
      // text, stays escaped; its neighbours in Unicode do not.
      {"line%E2%80%A8break%E2%80%A9.jpg", "line%E2%80%A8break%E2%80%A9.jpg"},
      {"abc%E2%80%AEgpj.exe.jpg", "abc%E2%80%AEgpj.exe.jpg"},
      {"%E2%80%8E%E2%80%8F%D8%9C%E2%80%AA%E2%80%AD%E2%81%A6%E2%81%A9.jpg",
       "%E2%80%8E%E2%80%8F%D8%9C%E2%80%AA%E2%80%AD%E2%81%A6%E2%81%A9.jpg"},
      {"zero%E2%80%8Bwidth%E2%80%8C%E2%80%8D%E2%81%A0%EF%BB%BF.jpg",
       "zero%E2%80%8Bwidth%E2%80%8C%E2%80%8D%E2%81%A0%EF%BB%BF.jpg"},
      {"caf%C3%A9%E2%80%8B%E2%80%A6%E2%80%90%E2%80%AF%E2%80%A7.jpg",
       "caf\xC3\xA9%E2%80%8B\xE2\x80\xA6\xE2\x80\x90\xE2\x80\xAF\xE2\x80\xA7.jpg"},
  };
  ShowSettings settings;
  settings.ShowFileExtension = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CaptionPhoto photo = WebPhoto();
    photo.CaptionPathPart = std::string("http://example.org/img/") + c.file;
    const CaptionFields f = WorkOutCaptionFields(photo, settings, {});
    EXPECT_EQ(f.name, c.shown);
    EXPECT_EQ(f.fullName, std::string("http://example.org/img/") + c.shown);
  }
  settings.ShowFileExtension = false;
  CaptionPhoto photo = WebPhoto();
  photo.CaptionPathPart = "http://example.org/img/big%20five.jpg";
  EXPECT_EQ(WorkOutCaptionFields(photo, settings, {}).name, "big five");
  const CaptionPhoto local{"/photos/Holidays/my%20pic.jpg", "/photos/Holidays/my%20pic.jpg", "Holidays", 7, "1 x 1"};
  EXPECT_EQ(WorkOutCaptionFields(local, settings, {}).name, "my%20pic");
}

TEST(CaptionFields, ShortNameStaysWholeAndTheUpdateGoesOn) {
  ShowSettings settings;
  settings.ShowFileExtension = false;
  const CaptionPhoto photo{"/p/a.b", "/p/a.b", "p", 1, "1 x 1"};
  const CaptionFields f = WorkOutCaptionFields(photo, settings, {});
  EXPECT_EQ(f.name, "a.b");
  EXPECT_EQ(f.fullName, "/p/a");  // the path is long enough to lose its extension
}

// ---- lines of a box -------------------------------------------------------------------

TEST(CaptionLines, FirstNonEmptyFieldTakesTheFirstLine) {
  CaptionFields f;
  f.name = "DSC01432";
  f.folder = "in folder Holidays";
  f.date = "July 04, 2006";
  f.size = "640 x 480";
  f.description = "words";
  ShowSettings s;
  s.CapFileName = {true, false};
  s.CapFolderName = {true, true};
  s.CapEXIFDate = {true, false};
  s.CapDimensions = {true, false};
  s.CapEXIFDescription = {false, true};
  const CaptionTexts a = BoxTexts(f, s, 0);
  EXPECT_EQ(a.top, "DSC01432");
  EXPECT_EQ(a.caption, "in folder Holidays\r\nJuly 04, 2006\r\n640 x 480");
  EXPECT_EQ(a.description, "");
  const CaptionTexts b = BoxTexts(f, s, 1);
  EXPECT_EQ(b.top, "in folder Holidays");
  EXPECT_EQ(b.caption, "");
  EXPECT_EQ(b.description, "words");
  // A blanked name: the folder line moves up.
  f.name.clear();
  EXPECT_EQ(BoxTexts(f, s, 0).top, "in folder Holidays");
  std::int16_t n = 0;
  CaptionTexts t;
  AddToCaptionBlock(t, "", n);
  EXPECT_EQ(n, 0);
}

// ---- box geometry -----------------------------------------------------------------------

CaptionLabelSizes Labels(double topW, double capW, double descW, double lineH = 16) {
  CaptionLabelSizes l;
  l.topWidth = topW;
  l.topHeight = topW > 0 ? lineH : 0;
  l.topEmpty = topW <= 0;
  l.captionWidth = capW;
  l.captionHeight = capW > 0 ? lineH : 0;
  l.captionEmpty = capW <= 0;
  l.descriptionWidth = descW;
  l.descriptionHeight = descW > 0 ? lineH : 0;
  l.descriptionEmpty = descW <= 0;
  return l;
}
// A description of `descW` pixels on one line wraps into lines of 16 pixels.
std::function<double(int)> Wrap(double descW) {
  return [descW](int width) { return 16.0 * std::ceil(descW / width); };
}

TEST(CaptionBoxes, LongDescriptionOnA1280x1024Monitor) {
  const ScreenRect screen{0, 0, 1280, 1024};
  const CaptionBoxLayout b = PositionCaptionBox(Labels(120, 90, 1500), Wrap(1500), true, 4, screen);
  EXPECT_TRUE(b.visible);
  EXPECT_TRUE(b.border);
  EXPECT_EQ(b.width, 415);  // 400 + 15
  EXPECT_EQ(b.labelWidth, 400);
  EXPECT_EQ(b.descriptionHeight, 64);  // wrapped within 400 pixels
  EXPECT_EQ(b.height, 16 + 16 + 64 + 4 + 2);
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top + b.height, 1024 - 10);  // 10 pixels above the bottom
  EXPECT_EQ(b.align, CaptionAlign::Left);
  EXPECT_EQ(b.topLabel.top, 0);
  EXPECT_EQ(b.captionLabel.top, 16);
  EXPECT_EQ(b.descriptionLabel.top, 16 + 16 + 2 + 2);
  EXPECT_EQ(b.descriptionLabel.left, 5);
}

TEST(CaptionBoxes, WidthRules) {
  const ScreenRect screen{0, 0, 1280, 1024};
  // Lines wider than 400: the box takes them, the description wraps there.
  CaptionBoxLayout b = PositionCaptionBox(Labels(520, 90, 900), Wrap(900), false, 1, screen);
  EXPECT_EQ(b.labelWidth, 520);
  EXPECT_EQ(b.width, 535);
  EXPECT_EQ(b.descriptionHeight, 32);
  // A description narrower than the lines keeps the lines' width.
  b = PositionCaptionBox(Labels(300, 90, 120), Wrap(120), false, 1, screen);
  EXPECT_EQ(b.labelWidth, 300);
  // A description between the lines and 400 widens the box to itself.
  b = PositionCaptionBox(Labels(100, 90, 250), Wrap(250), false, 1, screen);
  EXPECT_EQ(b.labelWidth, 250);
  // Non-floating: no border, flush with the edges.
  EXPECT_FALSE(b.border);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
  // Only a description: 2 pixels below the top.
  b = PositionCaptionBox(Labels(0, 0, 100), Wrap(100), false, 1, screen);
  EXPECT_TRUE(b.visible);
  EXPECT_FALSE(b.topLabel.placed);
  EXPECT_EQ(b.descriptionLabel.top, 2);
  EXPECT_EQ(b.height, 16 + 4 + 2);
  // The first line only: the description 2 pixels below it.
  b = PositionCaptionBox(Labels(50, 0, 100), Wrap(100), false, 1, screen);
  EXPECT_EQ(b.descriptionLabel.top, 18);
}

TEST(CaptionBoxes, CentreRoundsHalfToEven) {
  // A difference of 101 between screen and box: left 50 at left 0, 52 at left 1.
  CaptionBoxLayout b = PositionCaptionBox(Labels(85, 0, 0), {}, false, 2, {0, 0, 201, 300});
  EXPECT_EQ(b.width, 100);
  EXPECT_EQ(b.left, 50);
  EXPECT_EQ(b.align, CaptionAlign::Centre);
  b = PositionCaptionBox(Labels(85, 0, 0), {}, false, 5, {1, 0, 201, 300});
  EXPECT_EQ(b.left, 52);
  EXPECT_EQ(b.top, 300 - b.height);
}

TEST(CaptionBoxes, SixPlacesAndTheFallback) {
  const ScreenRect m{1920, 100, 1280, 1024};  // a second monitor
  struct Case {
    std::int16_t position;
    int left, top;
    CaptionAlign align;
  };
  const int w = 115, h = 18;  // labels of 100 x 16 plus margins
  const Case cases[] = {
      {1, 1920 + 10, 100 + 10, CaptionAlign::Left},
      {2, 1920 + (1280 - w) / 2 + 0, 100 + 10, CaptionAlign::Centre},
      {3, 1920 + 1280 - w - 10, 100 + 10, CaptionAlign::Right},
      {4, 1920 + 10, 100 + 1024 - h - 10, CaptionAlign::Left},
      {5, 1920 + (1280 - w) / 2 + 0, 100 + 1024 - h - 10, CaptionAlign::Centre},
      {6, 1920 + 1280 - w - 10, 100 + 1024 - h - 10, CaptionAlign::Right},
      // 0 and 7: centred over the screen's width, but from the window's origin.
      {0, static_cast<int>(RoundHalfEven((1280 - w) / 2.0)), 10, CaptionAlign::Centre},
      {7, static_cast<int>(RoundHalfEven((1280 - w) / 2.0)), 10, CaptionAlign::Centre},
  };
  for (const Case& c : cases) {
    const CaptionBoxLayout b = PositionCaptionBox(Labels(100, 0, 0), {}, true, c.position, m);
    EXPECT_EQ(b.width, w);
    EXPECT_EQ(b.height, h);
    EXPECT_EQ(b.left, c.left) << c.position;
    EXPECT_EQ(b.top, c.top) << c.position;
    EXPECT_EQ(b.align, c.align) << c.position;
  }
}

TEST(CaptionBoxes, EmptyBoxIsHiddenAtZeroSize) {
  const CaptionBoxLayout b = PositionCaptionBox(Labels(0, 0, 0), {}, true, 4, {0, 0, 1280, 1024});
  EXPECT_FALSE(b.visible);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.width, 0);
  EXPECT_EQ(b.height, 0);
  // Blanks only count as empty.
  CaptionLabelSizes blanks = Labels(8, 0, 0);
  blanks.topEmpty = true;
  EXPECT_FALSE(PositionCaptionBox(blanks, {}, true, 4, {0, 0, 1280, 1024}).visible);
}

TEST(CaptionBoxes, WiderThanItsScreenIsNeitherClippedNorShrunk) {
  const ScreenRect small{0, 0, 300, 200};
  CaptionBoxLayout b = PositionCaptionBox(Labels(385, 0, 0, 250), {}, false, 6, small);
  EXPECT_EQ(b.width, 400);
  EXPECT_EQ(b.height, 252);
  EXPECT_EQ(b.left, -100);
  EXPECT_EQ(b.top, -52);
  b = PositionCaptionBox(Labels(385, 0, 0), {}, false, 2, small);
  EXPECT_EQ(b.left, -50);
}

// ---- UpdateCaption with a recording view ------------------------------------------------------

class RecordingBoxes : public CaptionBoxView {
 public:
  std::array<CaptionTexts, 2> texts;
  std::array<CaptionBoxLayout, 2> placed;
  std::array<bool, 2> visible{};
  std::array<CaptionStyle, 2> styles;
  int writes = 0;

  CaptionLabelSizes WriteCaptionBox(int box, const CaptionTexts& t, const CaptionStyle& style) override {
    ++writes;
    texts[box] = t;
    styles[box] = style;
    auto width = [](const std::string& s) { return 7.0 * static_cast<double>(s.size()); };
    CaptionLabelSizes l;
    l.topWidth = width(t.top);
    l.topHeight = 16;
    l.captionWidth = width(t.caption);
    l.captionHeight = 16;
    l.descriptionWidth = width(t.description);
    l.descriptionHeight = 16;
    l.topEmpty = Trim(t.top).empty();
    l.captionEmpty = Trim(t.caption).empty();
    l.descriptionEmpty = Trim(t.description).empty();
    return l;
  }
  int WrappedDescriptionHeight(int, int) override { return 16; }
  void PlaceCaptionBox(int box, const CaptionBoxLayout& layout) override {
    placed[box] = layout;
    visible[box] = true;
  }
  void HideCaptionBox(int box) override { visible[box] = false; }
};

class StatusLines : public StatusPanel {
 public:
  std::string status;
  void SetBootStatus(const std::string& t) override { status = t; }
  void SetBootStatus2(const std::string&) override {}
};

struct CaptionRig {
  ShowState state;
  RecordingBoxes boxes;
  StatusLines status;
  std::vector<std::string> prefixes{"DSC"};
  int exifReads = 0;
  std::unique_ptr<ShowCaptions> captions;

  CaptionRig() {
    state.mon = GetScreenSize({{0, 0, 1280, 1024, true, true}, {1280, 0, 1024, 768, true, false}}, true, false,
                              {0, 0, 1280, 1024});
    CaptionLookups lookups;
    lookups.exif = [this](const std::string&, std::string& date, std::string& description) {
      ++exifReads;
      date = "2006:07:04 10:15:00";
      description = "";
    };
    lookups.prefixes = [this] { return prefixes; };
    captions = std::make_unique<ShowCaptions>(state, boxes, status, std::move(lookups));
    ShowSettings& s = state.settings;
    s.CaptionPosition = {4, 6};
    s.CapFileName = {true, false};
    s.CapFolderName = {true, false};
    s.CapEXIFDate = {false, false};
    s.CapDimensions = {false, false};
    s.CapEXIFDescription = {false, false};
    s.DSCFilterOn = false;
    state.CurrentImagePath = "/photos/Holidays/DSC01432.JPG";
    state.CaptionPathPart = state.CurrentImagePath;
    state.CaptionFolderPart = "Holidays";
    state.DimensionsText = {"640 x 480", ""};
  }
};

TEST(UpdateCaption, OnlyCaptionBHasFields) {
  CaptionRig rig;
  rig.state.settings.CapFileName = {false, true};
  rig.state.settings.CapFolderName = {false, true};
  rig.captions->UpdateCaption();
  EXPECT_EQ(rig.status.status, "Updating Caption");
  EXPECT_FALSE(rig.boxes.visible[0]);
  EXPECT_TRUE(rig.boxes.visible[1]);
  EXPECT_EQ(rig.boxes.texts[1].top, "DSC01432");
  EXPECT_EQ(rig.boxes.texts[1].caption, "in folder Holidays");
  EXPECT_EQ(rig.boxes.placed[1].align, CaptionAlign::Right);
}

TEST(UpdateCaption, TheBoxesFollowThePhotosScreenAndStyle) {
  CaptionRig rig;
  rig.state.settings.CaptionFontName = "Serif";
  rig.state.settings.CaptionBackColor = RGB(0, 128, 0);
  rig.state.CurrentScreen = 2;  // the photo is on the second monitor
  rig.captions->UpdateCaption();
  ASSERT_TRUE(rig.boxes.visible[0]);
  EXPECT_EQ(rig.boxes.placed[0].left, 1280);
  EXPECT_EQ(rig.boxes.placed[0].top + rig.boxes.placed[0].height, 768);
  EXPECT_EQ(rig.boxes.styles[0].fontName, "Serif");
  EXPECT_EQ(rig.boxes.styles[0].backColor, RGB(0, 128, 0));
}

TEST(UpdateCaption, CaptionsOffNightLogoAndEarlierScreens) {
  CaptionRig rig;
  rig.captions->UpdateCaption();
  EXPECT_TRUE(rig.boxes.visible[0]);
  // Off: hidden at once.
  rig.state.settings.ShowCaptions = false;
  rig.captions->UpdateCaption();
  EXPECT_FALSE(rig.boxes.visible[0]);
  // An earlier screen or the logo: the boxes stay as they are.
  rig.state.settings.ShowCaptions = true;
  rig.state.BackIndex = 0;
  const int writes = rig.boxes.writes;
  rig.captions->UpdateCaption();
  EXPECT_FALSE(rig.boxes.visible[0]);
  EXPECT_EQ(rig.boxes.writes, writes);
  rig.state.BackIndex = -1;
  rig.state.CurrentImagePath = "INTERNAL:0";
  rig.captions->UpdateCaption();
  EXPECT_FALSE(rig.boxes.visible[0]);
  // ... but night hides them even then.
  rig.state.CurrentImagePath = "/photos/Holidays/DSC01432.JPG";
  rig.captions->UpdateCaption();
  EXPECT_TRUE(rig.boxes.visible[0]);
  rig.state.CurrentImagePath = "INTERNAL:0";
  rig.state.NightModeOn = true;
  rig.captions->UpdateCaption();
  EXPECT_FALSE(rig.boxes.visible[0]);
  EXPECT_FALSE(rig.boxes.visible[1]);
}

TEST(UpdateCaption, ThePrefixListIsReadAtEveryCaption) {
  CaptionRig rig;
  rig.state.settings.DSCFilterOn = true;
  rig.captions->UpdateCaption();
  EXPECT_EQ(rig.boxes.texts[0].top, "in folder Holidays");  // the name is blanked, the folder moves up
  rig.prefixes = {"IMG"};
  rig.captions->UpdateCaption();
  EXPECT_EQ(rig.boxes.texts[0].top, "DSC01432");
  EXPECT_EQ(rig.exifReads, 2);  // read at every update of the live photo
}

TEST(UpdateCaption, AllFieldsEmptyHidesTheBox) {
  CaptionRig rig;
  rig.state.settings.CapFileName = {false, false};
  rig.state.settings.CapFolderName = {false, false};
  rig.state.settings.CapEXIFDescription = {true, false};  // but there is no description
  rig.captions->UpdateCaption();
  EXPECT_FALSE(rig.boxes.visible[0]);
  EXPECT_FALSE(rig.boxes.visible[1]);
}

// The caption key in the running show: C hides the boxes, C again brings
// them back; night hides them, and they return with the first photo after.
TEST(UpdateCaption, ThroughTheShowEngine) {
  test::TempDir dir;
  Quitting = false;
  InstallPath = dir.path();
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  test::ShowRig rig;
  RecordingBoxes boxes;
  StatusLines status;
  ShowCaptions captions(rig.state, boxes, status,
                        {{}, {}, [](const std::string&, std::string&, std::string&) {}, {}, {}});
  rig.Rebuild([&](ShowParts& parts) { parts.captions = &captions; });
  rig.intake.settings.CapFileName = {true, false};
  rig.intake.settings.CapFolderName = {false, false};
  rig.intake.settings.CapEXIFDescription = {false, false};
  rig.intake.settings.CapEXIFDate = {false, false};
  rig.intake.settings.CapDimensions = {false, false};
  rig.intake.settings.DSCFilterOn = false;
  rig.e().StartShow();
  rig.clock.now = rig.s().NextChangeTime + 1;
  rig.e().MainTimer_Timer();
  ASSERT_EQ(rig.s().CurrentImagePath, "/photos/p0.jpg");
  EXPECT_TRUE(boxes.visible[0]);
  EXPECT_EQ(boxes.texts[0].top, "p0");
  EXPECT_EQ(boxes.placed[0].top + boxes.placed[0].height, 1080);
  rig.e().Form_KeyDown(vk::C);
  EXPECT_FALSE(boxes.visible[0]);
  rig.e().Form_KeyDown(vk::C);
  EXPECT_TRUE(boxes.visible[0]);
  rig.e().Form_KeyDown(vk::N);
  EXPECT_TRUE(rig.s().NightModeOn);
  rig.e().Form_KeyDown(vk::C);  // off
  rig.e().Form_KeyDown(vk::C);  // on again, but it is night
  EXPECT_FALSE(boxes.visible[0]);
  rig.e().Form_KeyDown(vk::N);
  EXPECT_FALSE(rig.s().NightModeOn);
  EXPECT_EQ(rig.s().CurrentImagePath, "/photos/p1.jpg");
  EXPECT_TRUE(boxes.visible[0]);
  EXPECT_EQ(boxes.texts[0].top, "p1");
  rig.e().Form_KeyDown(vk::Escape);
  InstallPath.clear();
}

}  // namespace
}  // namespace glim
