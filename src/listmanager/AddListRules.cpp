/*
 * Holds the window-free rules behind the add-list dialogs: the interval tables and their lookup,
 * the folder-scan and Ok-button messages, the direct-link test for typed addresses, title
 * extraction from a fetched page or feed, and the Flickr kind table. The functions keep no state;
 * the dialogs pass in what their controls hold and show the strings returned, where "" means
 * nothing stands in the way.
 */
#include "listmanager/AddListRules.h"

#include "scanning/CharacterReferences.h"
#include "scanning/MarkupText.h"
#include "scanning/WebImageScanning.h"
#include "services/Common.h"
#include "services/Conventions.h"

namespace glim {

// Both lists match kScanIntervalDays index by index, so a dialog's selected index goes straight to
// ScanIntervalAt.
const std::array<const char*, 5> kFolderIntervalChoices{"(no automatic re-scan)", "Once a Day", "Once a week",
                                                        "Once every 2 weeks", "Once a Month"};
const std::array<const char*, 5> kWebIntervalChoices{"(Don't scan this URL again)", "Scan this URL once a day",
                                                     "Scan this URL once a week", "Scan this URL once every 2 weeks",
                                                     "Scan this URL once a month"};

std::int16_t ScanIntervalAt(int index) {
  // An index such as -1 or 5 gives 4000, the no-rescan value.
  if (index < 0 || index >= static_cast<int>(kScanIntervalDays.size())) return kScanIntervalDays[0];
  return kScanIntervalDays[static_cast<std::size_t>(index)];
}

std::string FolderScanProblem(const std::string& typed, bool isFolder) {
  const std::string folder = Trim(typed);
  // The text is trimmed first, so "  " counts as empty, and the kNoPicturesFolder placeholder
  // counts as no folder.
  if (folder.empty() || folder == kNoPicturesFolder) return "Type or choose a folder first.";
  if (!isFolder) return "The folder " + folder + " does not exist.";
  return "";
}

std::string FolderScanStatus(bool aborted, std::int64_t count) {
  if (aborted) return "The scan was aborted. (I found " + std::to_string(count) + " images before the abort)";
  return "Found " + std::to_string(count) + " images.";
}

namespace {

// The path of an address, without its query and fragment, and without the
// scheme and host; "" for a host alone ("http://example.com"). An address
// without "://" is read as starting with its host, as a browser reads one.
std::string_view AddressPath(std::string_view address) {
  // Query and fragment are cut before the path search, so a '/' inside them never starts the path.
  address = address.substr(0, address.find_first_of("?#"));
  const std::size_t scheme = address.find("://");
  const std::size_t host = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t path = address.find_first_of("/\\", host);
  return path == std::string_view::npos ? std::string_view() : address.substr(path);
}

// Extensions of addresses that answer with a page or a feed.
constexpr std::array<std::string_view, 12> kPageExtensions{"htm", "html", "php",   "asp", "aspx", "jsp",
                                                           "cgi", "pl",   "shtml", "xml", "rss",  "atom"};

// Whether the text at `at` follows the opening of an RSS feed's channel
// ("<channel>", or "<channel" and its attributes).
bool InFeedChannel(std::string_view page, std::size_t at) {
  // Only openings before `at` count; a miss gives npos, which is never below `at`, so the loop
  // ends.
  for (std::size_t open = FindNoCase(page, "<channel"); open < at; open = FindNoCase(page, "<channel", open + 1)) {
    // The character after the eight letters of "<channel" is checked, so a longer tag name such as
    // "<channelx" does not count.
    const char next = open + 8 < page.size() ? page[open + 8] : '\0';
    if (next == '>' || next == '/' || IsSpaceOrControl(next)) return true;
  }
  return false;
}

}  // namespace

bool URLmightBeADirectLink(std::string_view address) {
  const std::string_view path = AddressPath(address);
  // With no separator, npos + 1 wraps to 0 and the whole path is the name; an empty path gives an
  // empty name.
  const std::string_view name = path.substr(path.find_last_of("/\\") + 1);
  const std::size_t dot = name.rfind('.');
  // No dot, or a trailing dot, means no extension, e.g. "/img/photo" or "/a."; such addresses are
  // taken as pages.
  if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
  const std::string_view extension = name.substr(dot + 1);
  // Compared without case, so ".HTML" is a page and ".JPG" a direct link.
  for (std::string_view page : kPageExtensions)
    if (EqualsNoCase(extension, page)) return false;
  return true;
}

std::string DirectLinkFolder(std::string_view address) {
  // Query and fragment go first, so GetFolderFromPath cuts at the path's last '/' rather than one
  // inside the query.
  return GetFolderFromPath(address.substr(0, address.find_first_of("?#")));
}

std::string DirectLinkQuestion(const std::string& address) {
  return "It looks like the URL you typed:\r\n\r\n" + address +
         "\r\n\r\npoints directly to an image or non-HTML file.  Do you want to scan :\r\n\r\n" +
         DirectLinkFolder(address) + "\r\n\r\ninstead ?";
}

std::string PageTitle(std::string_view page, const std::string& address) {
  const std::size_t end = FindNoCase(page, "</title>");
  if (end == std::string_view::npos) return address;
  std::size_t start = std::string_view::npos;
  // Keeps the last "<title>" opening before the first "</title>", so an earlier unclosed tag is
  // skipped; start lies seven characters past it, the tag's length.
  for (std::size_t at = FindNoCase(page, "<title>"); at < end; at = FindNoCase(page, "<title>", at + 1)) start = at + 7;
  if (start == std::string_view::npos) return address;
  const std::string_view raw = page.substr(start, end - start);
  // A feed's title, as its items' titles, is HTML escaped as XML (or held in
  // CDATA), and is read as they are; a page's is HTML, read once.
  std::string title =
      InFeedChannel(page, start) ? TextOfEscapedHtml(raw) : FoldWhiteSpace(UnwrapCdata(raw, DecodeHtmlReferences));
  return title.empty() ? address : title;
}

std::string AddURLProblem(const std::string& address, bool pageLoaded, const StringList& found, const StringList& links,
                          bool usePageImages, bool useImageLinks) {
  // The checks run in order and the first that applies wins; e.g. an empty address is reported
  // even when a page did load.
  if (address.empty()) return "You need to specify a web address (URL)";
  if (!pageLoaded) return "No web page found.  Please check the address and press Scan For Images again.";
  if (found.empty() && links.empty()) return "There were no images found on that web page.  No images to add.";
  if (!usePageImages && !useImageLinks)
    return std::string("You need to select at least one of the following : \r- ") + kUsePageImagesCaption + "\r- " +
           kUseImageLinksCaption;
  if (!usePageImages && links.empty())
    return "You do not have any images marked to add to the image list\r"
           "(you have selected only Use Image Links but there are none on this page)";
  if (!useImageLinks && found.empty())
    return "You do not have any images marked to add to the image list\r"
           "(you have selected only Use Page Images but there are none on this page)";
  return "";
}

StringList SavedURLLines(const StringList& found, const StringList& links, bool usePageImages, bool useImageLinks) {
  // Without page images only the links are saved, even when useImageLinks is also false;
  // AddURLProblem refuses that case before anything is saved.
  if (!usePageImages) return links;
  StringList lines = found;
  if (useImageLinks)
    for (const StringListItem& item : links) lines.AddItem(item.text);
  return lines;
}

// The array index is the kind argument of FlickrTitleAfterScan: 0 interestingness, 1 group, 2
// user.
const std::array<FlickrSourceKind, 3> kFlickrKinds{{
    {"\"Interestingness\"", "Flickr-Interestingness", "Interestingness", nullptr},
    {"Groups / Image Pools", "Flickr-Group-Public", "Group Photos", "GROUP_NSID"},
    {"User Photos", "Flickr-User-Public", "User Photos", "USER_NSID"},
}};

std::string FlickrTitleAfterScan(int kind, const std::string& name) {
  // Any kind other than 0 or 1 gets the user title.
  if (kind == 0) return "Flickr Interestingness";
  if (kind == 1) return name + " (Flickr Group)";
  return name + "'s Flickr Photos";
}

// Integer division drops a partial trailing group, e.g. 7 lines count as 2 photos.
std::int64_t FlickrPhotoCount(const StringList& lines) { return static_cast<std::int64_t>(lines.ListCount() / 3); }

}  // namespace glim
