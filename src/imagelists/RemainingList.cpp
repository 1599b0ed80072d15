// The remaining-list files: the unfinished pass of one show, carried into
// the next. remain.lst holds the photo on screen, the random folder and
// every entry still to be shown as "<tag>||<text>"; remain-t.lst and
// remain-d.lst hold the titles and descriptions in the same form.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "imagelists/ImagePool.h"
#include "services/DebugLog.h"

namespace glim {

namespace {

std::string RemainingEntry(std::int32_t tag, const std::string& text) { return std::to_string(tag) + "||" + text; }

// Writes the list's entries, or removes the file when there are none, so
// that titles of an older pass never attach to this pass's image ids.
bool WriteEntriesOrRemove(const std::string& path, const StringList& list) {
  std::error_code ec;
  if (list.empty()) {
    std::filesystem::remove(path, ec);
    return !ec;
  }
  std::vector<std::string> lines;
  lines.reserve(list.ListCount());
  for (const auto& item : list) lines.push_back(RemainingEntry(item.tag, item.text));
  if (WriteTextLines(path, lines)) return true;
  ReportWriteFailure(WriteFailureText("Could not write ", path));
  std::filesystem::remove(path, ec);
  return false;
}

// Appends the "<tag>||<text>" lines from `first` on to `target`; returns the
// number of lines read, blank ones included.
template <typename List>
std::size_t ReadEntries(const std::vector<std::string>& lines, std::size_t first, List& target) {
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::string t = Trim(lines[i]);
    const std::size_t bar = t.find("||");
    // A line without "||" was not written by us; it names nothing.
    if (t.empty() || bar == std::string::npos) continue;
    const std::int32_t tag = ToInt32(Val(std::string_view(t).substr(0, bar))).value_or(-1);
    target.AddItem(t.substr(bar + 2), tag);
  }
  return lines.size() > first ? lines.size() - first : 0;
}

}  // namespace

bool ImagePool::SaveRemainingList() {
  Status("Saving Remaining List...");
  if (Logging()) BugLog("Saving Remaining List(s)...");
  std::string shownId = std::to_string(ShownImageIndex);
  if (ShownImageIndex >= 0) shownId.insert(0, 1, ' ');  // the id is written with room for a sign
  std::vector<std::string> lines = {"CURRENTIMAGEPATH",  CurrentImagePath, CaptionFolderPart,
                                    CaptionPathPart,     shownId,          "CURRENTRANDOMFOLDER",
                                    CurrentRandomFolder, "REMAININGIMAGES"};
  lines.reserve(lines.size() + ShowList.ListCount() + RandomFolderFileList.ListCount() + ImageList.ListCount());
  for (const auto& item : ShowList)
    if (item.text != CurrentImagePath) lines.push_back(RemainingEntry(item.tag, item.text));
  for (const auto& item : RandomFolderFileList) lines.push_back(RemainingEntry(item.tag, item.text));
  ImageList.ForEach([&lines](const StringListItem& item) { lines.push_back(RemainingEntry(item.tag, item.text)); });

  bool ok = WriteTextLines(RemainListPath, lines);
  if (!ok) ReportWriteFailure(WriteFailureText("Could not write ", RemainListPath));
  ok = WriteEntriesOrRemove(RemainTitlesPath, ImageTitles) && ok;
  ok = WriteEntriesOrRemove(RemainDescriptionsPath, ImageDescriptions) && ok;
  TheDebugLog().CloseDebugLog();
  return ok;
}

void ImagePool::LoadRemainingList(const std::string& fromFile) {
  if (Logging()) BugLog("     LoadRemainingList ... from " + fromFile);
  const auto lines = ReadTextLines(fromFile);
  if (lines) {
    auto line = [&lines](std::size_t i) { return i < lines->size() ? Trim((*lines)[i]) : std::string(); };
    CurrentImagePath = line(1);
    CaptionFolderPart = line(2);
    CaptionPathPart = line(3);
    ShownImageIndex = ToInt32(Val(line(4))).value_or(0);
    CurrentRandomFolder = line(6);
    const std::size_t n = ReadEntries(*lines, 8, ImageList);
    if (Logging()) BugLog("     ( " + std::to_string(n) + " images )");
  }
  if (const auto t = ReadTextLines(RemainTitlesPath)) ReadEntries(*t, 0, ImageTitles);
  if (const auto d = ReadTextLines(RemainDescriptionsPath)) ReadEntries(*d, 0, ImageDescriptions);
}

}  // namespace glim
