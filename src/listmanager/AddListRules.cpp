#include "listmanager/AddListRules.h"

#include "scanning/CharacterReferences.h"
#include "scanning/MarkupText.h"
#include "services/Common.h"
#include "services/Conventions.h"

namespace glim {

const std::array<const char*, 5> kFolderIntervalChoices{"(no automatic re-scan)", "Once a Day", "Once a week",
                                                        "Once every 2 weeks", "Once a Month"};
const std::array<const char*, 5> kWebIntervalChoices{"(Don't scan this URL again)", "Scan this URL once a day",
                                                     "Scan this URL once a week", "Scan this URL once every 2 weeks",
                                                     "Scan this URL once a month"};

std::int16_t ScanIntervalAt(int index) {
  if (index < 0 || index >= static_cast<int>(kScanIntervalDays.size())) return kScanIntervalDays[0];
  return kScanIntervalDays[static_cast<std::size_t>(index)];
}

std::string FolderScanStatus(bool aborted, std::int64_t count) {
  if (aborted) return "The scan was aborted. (I found " + std::to_string(count) + " images before the abort)";
  return "Found " + std::to_string(count) + " images.";
}

bool URLmightBeADirectLink(std::string_view address) {
  if (address.size() >= 3 && ToUpperAscii(address.substr(address.size() - 3)) == "RSS") return false;
  return address.size() >= 4 && address[address.size() - 4] == '.';
}

std::string DirectLinkQuestion(const std::string& address) {
  return "It looks like the URL you typed:\r\n\r\n" + address +
         "\r\n\r\npoints directly to an image or non-HTML file.  Do you want to scan :\r\n\r\n" +
         GetFolderFromPath(address) + "\r\n\r\ninstead ?";
}

std::string PageTitle(std::string_view page, const std::string& address) {
  const std::size_t end = FindNoCase(page, "</title>");
  if (end == std::string_view::npos) return address;
  std::size_t start = std::string_view::npos;
  for (std::size_t at = FindNoCase(page, "<title>"); at < end; at = FindNoCase(page, "<title>", at + 1)) start = at + 7;
  if (start == std::string_view::npos) return address;
  return FoldWhiteSpace(UnwrapCdata(page.substr(start, end - start), DecodeHtmlReferences));
}

std::string AddURLProblem(const std::string& address, bool pageLoaded, const StringList& found, const StringList& links,
                          bool usePageImages, bool useImageLinks) {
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
  if (!usePageImages) return links;
  StringList lines = found;
  if (useImageLinks)
    for (const StringListItem& item : links) lines.AddItem(item.text);
  return lines;
}

const std::array<FlickrSourceKind, 3> kFlickrKinds{{
    {"\"Interestingness\"", "Flickr-Interestingness", "Interestingness", nullptr},
    {"Groups / Image Pools", "Flickr-Group-Public", "Group Photos", "GROUP_NSID"},
    {"User Photos", "Flickr-User-Public", "User Photos", "USER_NSID"},
}};

std::string FlickrTitleAfterScan(int kind, const std::string& name) {
  if (kind == 0) return "Flickr Interestingness";
  if (kind == 1) return name + " (Flickr Group)";
  return name + "'s Flickr Photos";
}

std::int64_t FlickrPhotoCount(const StringList& lines) { return static_cast<std::int64_t>(lines.ListCount() / 3); }

}  // namespace glim
