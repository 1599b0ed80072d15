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
  // Untrimmed, so that the key stays a part of the entry it came from.
  const std::vector<std::string> fields = Split(entry, "::");
  return "web::" + (fields.size() > 1 ? fields[1] : std::string()) + "::";
}

bool ExtraInfo(std::int32_t XRef, const StringList& whatList, std::string& theInfo) {
  theInfo.clear();
  for (const StringListItem& item : whatList) {
    if (item.tag != XRef) continue;
    theInfo = ReplaceAll(ReplaceAll(item.text, "&amp;quot;", "\""), "&quot;", "\"");
    return true;
  }
  return false;
}

std::string GetTitleOrFilename(const std::string& localFile, std::int32_t Idata, const StringList& ImageTitles) {
  if (localFile.rfind("INTERNAL", 0) == 0) return localFile;
  std::string title;
  if (!ExtraInfo(Idata, ImageTitles, title)) return localFile;
  return Trim(title).empty() ? "(blank title)" : title;
}

bool IsBackgroundImage(std::string_view bImage) {
  return ToLowerAscii(GetFileName(bImage).substr(0, 10)) == "background";
}

CaptionEntry CaptionEntry::FromText(std::string_view text) {
  const std::size_t bar = text.find('|');
  if (bar == std::string_view::npos) return {std::string(text), ""};
  return {std::string(text.substr(0, bar)), std::string(text.substr(bar + 1))};
}

}  // namespace glim
