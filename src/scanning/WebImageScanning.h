#pragma once
// Finding image addresses in the text of a web page or RSS feed: double-quoted
// link targets and image sources, and feed "<url>" elements, that end in an
// image extension. Page images and feed items go to one list as "IMAGE>"
// lines (feed items with their "TITLE>" and "DESCR>" lines), linked images to
// another. The scan reads the text one character at a time; its rules are
// deliberately simple and are kept as they are, since the image lists the
// users already have were made by them.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "services/StringList.h"

namespace glim {

// Sets a status label and repaints it at once.
using StatusText = std::function<void(const std::string&)>;

// Fills lstPage with the images shown on the page and the feed items, and
// lstLinks with the images the page links to; both are cleared first.
// BaseURL is the address the text came from, after any redirection: links
// are read against it as a browser reads them (a "<base href>" of the page
// honoured), their character references decoded first. The status it ends
// with counts the images of each list (a feed item's title and description
// lines aside).
void ScanHTML(std::string_view Text, const std::string& BaseURL, bool ExcludeGIF, const StatusText& lblStatus,
              StringList& lstPage, StringList& lstLinks);

// True when the list holds an item equal to `item` (letter case counts).
bool IsInList(std::string_view item, const StringList& list);

// The first complete title (description) after position `start` (0-based)
// and before the next "<url>" element, cleaned. False when there is none.
bool GetRSSTitle(std::string_view text, std::size_t start, std::string& title);
bool GetRSSDescription(std::string_view text, std::size_t start, std::string& description);

// The text of a feed item's title or description as TextOfEscapedHtml
// reads it, with every "&" doubled into the "&&" the captions expect (and
// lists filed before hold), cut to `limit` characters followed by " ..."
// when longer.
std::string CleanRSSText(std::string_view text, std::size_t limit);

// The text a reader sees of an element of a feed or a Flickr reply whose
// content is HTML escaped as XML: encoded tags removed (StripEncodedTags),
// CDATA sections unwrapped, XML's character references decoded once, and
// then the HTML read by TextOfHtml (its tags out, its references decoded
// once, its white space folded). "Tom &amp;amp; Jerry" is "Tom & Jerry".
std::string TextOfEscapedHtml(std::string_view content);

// The text cut to `limit` characters (a UTF-8 sequence counts as one) and
// followed by " ..." when it was longer.
std::string ShortenText(const std::string& text, std::size_t limit);

// Removes every encoded tag: a stretch from an "&lt;" that opens a tag (see
// OpensTag) to the next "&gt;" (any letter case), both included; a comment
// ("&lt;!--") runs to its "--&gt;" when it has one. Any other "&lt;" is text
// and stays. An encoded tag without a "&gt;" after it ends the stripping and
// is kept with the rest of the text.
void StripEncodedTags(std::string& text);

// The extension test: the last three characters, in capitals, are JPG, BMP
// or TIF, or GIF or PNG unless excluded.
bool HasImageExtension(std::string_view address, bool ExcludeGIF);

// An address as a browser takes it from a page or feed: white space and
// control characters at either end left out, and those inside it
// percent-encoded ("big five.jpg" is "big%20five.jpg"), so that it can stand
// on a line of an image list and be fetched.
std::string AddressAsFound(std::string_view address);

// Title and description limits of the callers.
inline constexpr std::size_t kRSSTitleLimit = 200;
inline constexpr std::size_t kRSSDescriptionLimit = 500;

}  // namespace glim
