/*
 * Checks the helpers that build Flickr request and photo addresses and those that read its XML
 * replies. On the sending side the page size is clamped, hosts default to https and every value is
 * percent-encoded; on the reading side photo attributes are picked out of the reply text by plain
 * character rules, and each value's references are decoded once. Most tests are tables of input
 * and expected result, and several feed long or malformed text to show the parsing stays bounded.
 */
#include <gtest/gtest.h>

#include "scanning/FlickrScanning.h"

namespace glim {
namespace {

TEST(ClampPerPage, WritesBackAWholeNumberFromOneTo500) {
  const std::pair<const char*, const char*> cases[] = {
      {"600", "500"},          {"0", "1"},     {"", "1"},    {"abc", "1"},
      {"250", "250"},          {"500", "500"}, {"1", "1"},   {"-5", "1"},
      {"12.6 per page", "13"}, {"  40", "40"}, {"0.4", "1"}, {"500.4", "500"},
      {"1e9", "500"},
  };
  // ClampPerPage reads the leading number, rounds it and clamps it to 1..500, writing the result
  // back into its argument too: "12.6 per page" gives 13, "0.4" gives 1, "1e9" gives 500, and text
  // with no number gives 1.
  for (const auto& [in, out] : cases) {
    std::string perPage = in;
    EXPECT_EQ(ClampPerPage(perPage), out) << '"' << in << '"';
    EXPECT_EQ(perPage, out) << '"' << in << '"';
  }
}

TEST(FlickrRequests, HostsDefaultToHttpsAndValuesAreEncoded) {
  EXPECT_EQ(FlickrBase("", kDefaultFlickrRestHost), "https://api.flickr.com");
  EXPECT_EQ(FlickrBase(" api.example.org/ ", kDefaultFlickrRestHost), "https://api.example.org");
  EXPECT_EQ(FlickrBase("http://127.0.0.1:8080/", kDefaultFlickrRestHost), "http://127.0.0.1:8080");
  EXPECT_EQ(FlickrBase("HTTPS://photos.example.org", kDefaultFlickrPhotoHost), "HTTPS://photos.example.org");

  FlickrSettings s{"k&y", "https://api.example.org", "https://p.example.org"};
  // Every value, the key included, is percent-encoded, so '&', '@', '=', '#' and blanks inside a
  // value cannot add or cut parameters.
  EXPECT_EQ(FlickrRequestURL(s, "flickr.people.getPublicPhotos", {{"user_id", "12345@N01"}, {"per_page", "50"}}),
            "https://api.example.org/services/rest/?method=flickr.people.getPublicPhotos&api_key=k%26y"
            "&user_id=12345%40N01&per_page=50");
  EXPECT_EQ(FlickrRequestURL(s, "flickr.groups.pools.getPhotos", {{"group_id", "a b&page=9#x"}}),
            "https://api.example.org/services/rest/?method=flickr.groups.pools.getPhotos&api_key=k%26y"
            "&group_id=a%20b%26page%3D9%23x");

  EXPECT_EQ(OrigPhotoURL("https://p.example.org", "123", "owner", "abc", "65535"),
            "https://p.example.org/65535/123_abc_o.jpg");
  // OrigPhotoURL builds server/id_secret_o.jpg and encodes each part, slash included, so a part
  // like ../../x stays inside its own path segment.
  EXPECT_EQ(OrigPhotoURL("https://p.example.org", "1 2", "o", "../../x?y", "s/t"),
            "https://p.example.org/s%2Ft/1%202_..%2F..%2Fx%3Fy_o.jpg");
}

TEST(ParseRTBforPhotos, ReadsEachPhotoElement) {
  const char* reply =
      "<?xml version=\"1.0\"?><rsp stat=\"ok\"><photos page=\"1\" pages=\"1\" perpage=\"3\" total=\"3\">"
      "<photo id=\"11\" owner=\"o1@N01\" secret=\"aa\" server=\"101\" farm=\"1\" title=\"First\" ispublic=\"1\"/>"
      "<photo id=\"22\" owner=\"o2@N01\" secret=\"bb\" server=\"102\" farm=\"1\" ispublic=\"1\"/>"
      "<photo id=\"33\" owner=\"o3\" secret=\"cc\" server=\"103\" title=\"Salt &amp; pepper\nfish\"/>"
      "</photos></rsp>";
  const std::vector<FlickrPhoto> photos = ParseRTBforPhotos(reply);
  ASSERT_EQ(photos.size(), 3u);
  EXPECT_EQ(photos[0].id, "11");
  EXPECT_EQ(photos[0].owner, "o1@N01");
  EXPECT_EQ(photos[0].secret, "aa");
  EXPECT_EQ(photos[0].server, "101");
  EXPECT_EQ(photos[0].title, "First");
  EXPECT_EQ(photos[1].title, "");
  // Attribute values go through the same decoding as FlickrText: the entity is decoded and the
  // line break becomes a blank.
  EXPECT_EQ(photos[2].title, "Salt & pepper fish");
  EXPECT_TRUE(FlickrReplyOk(reply));
  EXPECT_FALSE(FlickrReplyOk("<rsp stat=\"fail\"><err code=\"100\" msg=\"Invalid API Key\"/></rsp>"));
  // A reply with no photo elements gives an empty list.
  EXPECT_TRUE(ParseRTBforPhotos("<rsp stat=\"ok\"><photos total=\"0\"></photos></rsp>").empty());
}

TEST(ParseRTBforPhotos, KeepsItsCharacterRules) {
  // The first ">" ends an element, names count inside other values, and
  // only "<photo " with its blank opens one.
  const auto photos = ParseRTBforPhotos(
      "<photos><photo title=\"a id=\"9\" id=\"1\"><x id=\"2\"/><photo\tid=\"3\"/>"
      "<photo id=\"4\" title=\"b > c\" server=\"5\"/>");
  ASSERT_EQ(photos.size(), 2u);
  EXPECT_EQ(photos[0].id, "1");
  EXPECT_EQ(photos[0].title, "a id=");
  // The '>' inside the last title ends that element early, so the server attribute after it is
  // never seen and stays empty.
  EXPECT_EQ(photos[1].id, "4");
  EXPECT_EQ(photos[1].server, "");

  int asked = 0;
  // The stop callback is polled during the parse; once it returns true, after ten calls here,
  // parsing ends and the list keeps only the photo read so far.
  const auto early = ParseRTBforPhotos("<photo id=\"1\"/><photo id=\"2\"/>", [&] { return ++asked > 10; });
  EXPECT_EQ(early.size(), 1u);

  // An element whose value never closes still yields a photo, with that value left empty.
  EXPECT_EQ(ParseRTBforPhotos("<photo id=\"unterminated").size(), 1u);
  EXPECT_EQ(ParseRTBforPhotos("<photo id=\"unterminated")[0].id, "");
}

TEST(ParseRTBforPhotos, LongRepeatedNamesInsideOneValueStayCheap) {
  std::string reply = "<photo title=\"";
  while (reply.size() < (10u << 20)) reply += " id= id= title= owner=";
  reply += "\"/>";
  const auto photos = ParseRTBforPhotos(reply);
  ASSERT_EQ(photos.size(), 1u);
  EXPECT_EQ(photos[0].id, "");  // after the last name only one quote is left
}

TEST(FlickrText, EveryValueOfAReplyIsDecodedOnce) {
  struct Case {
    const char* raw;
    const char* text;
    const char* description;  // HTML escaped as XML: read as HTML once more
  };
  // Text decodes references once, so "&amp;lt;" becomes "&lt;", and a description goes on to read
  // that as HTML; CR, LF, tab and control characters each become a blank in text, and a
  // description also folds runs of blanks into one.
  const Case cases[] = {
      {"Cats &amp; Dogs", "Cats & Dogs", "Cats & Dogs"},
      {"&quot;Old&quot; 3 &gt; 2 &apos;s", "\"Old\" 3 > 2 's", "\"Old\" 3 > 2 's"},
      {"Caf&#233; &#x2603;", "Caf\xC3\xA9 \xE2\x98\x83", "Caf\xC3\xA9 \xE2\x98\x83"},
      {"&amp;lt;b&amp;gt;", "&lt;b&gt;", "<b>"},
      {"Tom &amp;amp; Jerry, caf&amp;#233;, 1 &amp;lt; 2", "Tom &amp; Jerry, caf&#233;, 1 &lt; 2",
       "Tom & Jerry, caf\xC3\xA9, 1 < 2"},
      {"&eacute; &nbsp; &bogus; &amp &#0; &#xD800; &#x110000;", "&eacute; &nbsp; &bogus; &amp &#0; &#xD800; &#x110000;",
       // "&amp" read as a browser reads it; XML's references to no character
       // stay, and HTML reads them as U+FFFD.
       "\xC3\xA9 \xC2\xA0 &bogus; & \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD"},
      // 128-159 as text written on Windows means them, in XML or in HTML.
      {"Bob&#146;s &amp;#150;", "Bob\xE2\x80\x99s &#150;", "Bob\xE2\x80\x99s \xE2\x80\x93"},
      {"two&#13;&#10;lines\tand\x01more", "two  lines and more", "two lines and more"},
  };
  // Each raw string is checked three ways: through FlickrText, as the value of every attribute
  // ParseRTBforPhotos reads, and inside a description.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(FlickrText(c.raw), c.text);
    const std::string attribute = std::string("\"") + c.raw + "\"";
    const auto photos = ParseRTBforPhotos("<photo id=" + attribute + " owner=" + attribute + " secret=" + attribute +
                                          " server=" + attribute + " title=" + attribute + "/>");
    ASSERT_EQ(photos.size(), 1u);
    for (const std::string* field :
         {&photos[0].id, &photos[0].owner, &photos[0].secret, &photos[0].server, &photos[0].title})
      EXPECT_EQ(*field, c.text);
    EXPECT_EQ(DescriptionFromReply(std::string("<description>") + c.raw + "</description>"), c.description);
  }
  // Markup a description carries escaped goes before the references are read.
  EXPECT_EQ(DescriptionFromReply("<description>&lt;a href=&quot;x&quot;&gt;A &amp;lt;b&amp;gt; tag&lt;/a&gt;"
                                 "</description>"),
            "A <b> tag");
}

TEST(DescriptionFromReply, EmptyMissingAndCleaned) {
  // DescriptionFromReply gives nullopt when there is no open and close tag pair, an empty string
  // for an empty pair, and strips the markup escaped inside.
  EXPECT_EQ(DescriptionFromReply("<photo><title>t</title><description>A &lt;b&gt;bold&lt;/b&gt; one</description>"),
            "A bold one");
  EXPECT_EQ(DescriptionFromReply("<photo><description></description></photo>"), "");
  EXPECT_EQ(DescriptionFromReply("<photo><description /></photo>"), std::nullopt);
  EXPECT_EQ(DescriptionFromReply("</description>"), std::nullopt);
  EXPECT_EQ(DescriptionFromReply("<description>one<description>two</description>"), "one");
  EXPECT_EQ(DescriptionFromReply(""), std::nullopt);
}

}  // namespace
}  // namespace glim
