/*
 * Builds and takes apart the "::"-separated web entries of the pool, looks up titles and
 * descriptions by image id, and splits caption text. Field splits an entry at every "::" and trims
 * the asked field, so GetURLfromEntry and GetTitleFromEntry share one parse; WebFolderOf cuts its
 * key in place instead, without trimming.
 */
#include "imagelists/ImageEntries.h"

#include <vector>

#include "services/Common.h"
#include "services/Conventions.h"

namespace glim {

namespace {
std::string Field(std::string_view entry, std::size_t n) {
  const std::vector<std::string> fields = Split(entry, "::");
  return n < fields.size() ? Trim(fields[n]) : std::string();
}
}  // namespace

std::string WebEntry(std::string_view listName, std::string_view address, std::string_view listTitle) {
  std::string e = "web::";
  e.append(listName).append("::").append(address).append("::").append(listTitle);
  return e;
}

std::string GetURLfromEntry(std::string_view entry) { return Field(entry, 2); }
std::string GetTitleFromEntry(std::string_view entry) { return Field(entry, 3); }

std::string WebFolderOf(std::string_view entry) {
  // Asked for every entry of the pool while a random folder is looked for:
  // the second field is cut out in place. Untrimmed, so that the key stays a
  // part of the entry it came from.
  std::string_view listName;
  // Example: "web::L::a::b" has its first "::" at 3, leaving "L::a::b", which is cut at its next
  // "::" to "L" and gives the key "web::L::"; an entry without "::" gives "web::::".
  if (const std::size_t first = entry.find("::"); first != std::string_view::npos) {
    listName = entry.substr(first + 2);
    listName = listName.substr(0, listName.find("::"));
  }
  std::string key = "web::";
  key.append(listName).append("::");
  return key;
}

bool ExtraInfo(std::int32_t XRef, const StringList& whatList, std::string& theInfo) {
  theInfo.clear();
  for (const StringListItem& item : whatList) {
    if (item.tag != XRef) continue;
    // Only the first item with the tag counts; later items with the same tag are never read.
    theInfo = ReplaceAll(ReplaceAll(item.text, "&amp;quot;", "\""), "&quot;", "\"");
    return true;
  }
  return false;
}

std::string GetTitleOrFilename(const std::string& localFile, std::int32_t Idata, const StringList& ImageTitles) {
  // Checked before the lookup, so a built-in picture's tag 0 can never pick up a title tagged 0.
  if (localFile.rfind("INTERNAL", 0) == 0) return localFile;
  std::string title;
  if (!ExtraInfo(Idata, ImageTitles, title)) return localFile;
  // A title of only spaces counts as blank, but a title with text is returned untrimmed.
  return Trim(title).empty() ? "(blank title)" : title;
}

bool IsBackgroundImage(std::string_view bImage) { return StartsWithNoCase(GetFileName(bImage), "background"); }

CaptionEntry CaptionEntry::FromText(std::string_view text) {
  // Only the first "|" splits: "a|b|c" gives path "a" and folder part "b|c".
  const std::size_t bar = text.find('|');
  if (bar == std::string_view::npos) return {std::string(text), ""};
  return {std::string(text.substr(0, bar)), std::string(text.substr(bar + 1))};
}

}  // namespace glim
