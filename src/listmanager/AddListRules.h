#pragma once
// The rules of the three add dialogs (a folder, a web page or feed, a
// Flickr source) that need no window: their interval choices, their status
// and question texts, what a web page's Ok accepts and saves, and the three
// kinds of Flickr source.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/StringList.h"

namespace glim {

// ---- Rescan intervals -----------------------------------------------------------

// Days between automatic rescans, in the order of the dialogs' choices; 4000
// stands for none.
inline constexpr std::array<std::int16_t, 5> kScanIntervalDays{4000, 1, 7, 14, 30};
extern const std::array<const char*, 5> kFolderIntervalChoices;
// The web-page and Flickr dialogs' choices; they open on the fifth.
extern const std::array<const char*, 5> kWebIntervalChoices;
// The days of choice `index`; the first choice's for an index out of range.
std::int16_t ScanIntervalAt(int index);

// ---- Add a folder ---------------------------------------------------------------

// What the folder box holds when the desktop names no pictures folder.
inline constexpr const char* kNoPicturesFolder = "(can't find your Pictures folder)";
// Why the folder box's text is not scanned, as the status says it: the box
// holds no folder (it is empty or blank once trimmed, or still says
// kNoPicturesFolder), or `isFolder` is False (no folder of that name is
// there); "" when it may be scanned.
std::string FolderScanProblem(const std::string& typed, bool isFolder);
// The status after a folder scan.
std::string FolderScanStatus(bool aborted, std::int64_t count);

// ---- Add a web page -------------------------------------------------------------

inline constexpr const char* kUsePageImagesCaption = "Use Images Found At This URL";
inline constexpr const char* kUseImageLinksCaption = "Use Images Linked From This URL";

// The address's path (its query and fragment aside) ends in a file name with
// an extension that no page or feed is served under (".jpg", ".zip", but not
// ".htm", ".php", ".xml" or ".rss"): the address may name a file rather than
// a page. A host alone, a folder and a name without extension are pages.
bool URLmightBeADirectLink(std::string_view address);
// The folder of such an address (its query and fragment aside), up to and
// including its last "/"; the address scanned instead when the user agrees.
std::string DirectLinkFolder(std::string_view address);
// The question asked before such an address is scanned.
std::string DirectLinkQuestion(const std::string& address);
// The page's or feed's title: the text between the last "<title>" before
// the first "</title>" (any letter case) and that tag, as a reader sees it:
// CDATA unwrapped, character references decoded once, white space folded to
// single blanks. A feed's (a title after a "<channel>") is HTML escaped as
// XML, and is read as its items' titles are (TextOfEscapedHtml). The address
// when the page has no such pair, or the title is empty or nothing but
// white space.
std::string PageTitle(std::string_view page, const std::string& address);

// What stands in the way of saving the page's list, as the message Ok shows;
// "" when it may be saved.
std::string AddURLProblem(const std::string& address, bool pageLoaded, const StringList& found, const StringList& links,
                          bool usePageImages, bool useImageLinks);
// The lines a web-page list saves: the page's images, the linked images, or
// the page's followed by the linked ones.
StringList SavedURLLines(const StringList& found, const StringList& links, bool usePageImages, bool useImageLinks);

// ---- Add a Flickr source -----------------------------------------------------------

struct FlickrSourceKind {
  const char* caption;     // the option button
  const char* path;        // PATH of the list
  const char* startTitle;  // the title label at the start
  const char* nsidOption;  // option 2's name, or nullptr
};
extern const std::array<FlickrSourceKind, 3> kFlickrKinds;  // interestingness, group, user

// The title label of kind k after a successful scan of `name`.
std::string FlickrTitleAfterScan(int kind, const std::string& name);
// Three lines per photo: the number of photos in the lines.
std::int64_t FlickrPhotoCount(const StringList& lines);

}  // namespace glim
