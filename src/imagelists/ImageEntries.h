#pragma once
// How the show's lists name one photo: a local path, or a web entry
// "web::<list name>::<address>::<list title>" for an image of a web or Flickr
// list; the caption that travels beside a queued photo; and the lookup of a
// photo's title or description by its image id.
#include <cstdint>
#include <string>
#include <string_view>

#include "services/StringList.h"

namespace glim {

// "web::" & listName & "::" & address & "::" & listTitle.
std::string WebEntry(std::string_view listName, std::string_view address, std::string_view listTitle);
// Field 2 of a web entry (split at every "::"), trimmed: the image's address.
std::string GetURLfromEntry(std::string_view entry);
// Field 3 of a web entry, trimmed: the list's title.
std::string GetTitleFromEntry(std::string_view entry);
// The random-folder key of a web entry: "web::", its second field and "::".
std::string WebFolderOf(std::string_view entry);

// The first entry of whatList (ImageTitles or ImageDescriptions) tagged XRef:
// its text with "&amp;quot;" and "&quot;" turned into '"' goes to theInfo and
// the result is True (also for an empty text); else theInfo is "" and False.
bool ExtraInfo(std::int32_t XRef, const StringList& whatList, std::string& theInfo);

// The status-panel text of the photo being composed: its title ("(blank
// title)" for an empty one), else the queue entry itself. A built-in picture
// shows its own entry: its tag 0 is no image id.
std::string GetTitleOrFilename(const std::string& localFile, std::int32_t Idata, const StringList& ImageTitles);

// The file name begins with "background" in any letter case: such a file is
// a background of its folder, not a photo.
bool IsBackgroundImage(std::string_view bImage);

// The caption of a queued photo: its path or web address, and its folder's
// name or its list's title. The two halves are kept apart, so a "|" inside a
// path or title cannot move the split.
struct CaptionEntry {
  std::string PathPart;
  std::string FolderPart;

  // The text form "path|folder".
  std::string Text() const { return PathPart + "|" + FolderPart; }
  // Reads the text form at its first "|"; no "|" leaves the folder part empty.
  static CaptionEntry FromText(std::string_view text);
  bool operator==(const CaptionEntry&) const = default;
};

// The caption of the built-in logo, " | ".
inline CaptionEntry LogoCaption() { return {" ", " "}; }
// The queue entry of the built-in logo picture.
inline constexpr const char* kLogoEntry = "INTERNAL:0";

}  // namespace glim
