// The remaining-list files: the unfinished pass of one show, carried into
// the next. remain.lst holds the photo on screen, the random folder and
// every entry still to be shown as "<tag>||<text>"; remain-t.lst and
// remain-d.lst hold the titles and descriptions in the same form.
#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "imagelists/ImagePool.h"
#include "services/DebugLog.h"

namespace glim {

namespace {

// Appends one "<tag>||<text>" line with its CR LF. The pool may hold a
// million entries, so the file is built in one string without a line each.
void AppendEntry(std::string& out, std::int32_t tag, std::string_view text) {
  std::array<char, 16> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), tag).ptr;
  out.append(digits.data(), end);
  out += "||";
  out += text;
  out += "\r\n";
}

void AppendLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

std::size_t EntriesSize(const StringList& list) {
  std::size_t size = 0;
  for (const auto& item : list) size += item.text.size() + 16;
  return size;
}

std::string EntriesText(const StringList& list) {
  std::string text;
  text.reserve(EntriesSize(list));
  for (const auto& item : list) AppendEntry(text, item.tag, item.text);
  return text;
}

// Appends the "<tag>||<text>" lines from line `first` on to `target`;
// returns the number of lines read, blank ones included.
template <typename List>
std::size_t ReadEntries(const std::vector<std::string_view>& lines, std::size_t first, List& target) {
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::string_view t = TrimView(lines[i]);
    const std::size_t bar = t.find("||");
    // A line without "||" was not written by us; it names nothing.
    if (t.empty() || bar == std::string_view::npos) continue;
    const std::int32_t tag = ToInt32(Val(t.substr(0, bar))).value_or(-1);
    target.AddItem(std::string(t.substr(bar + 2)), tag);
  }
  return lines.size() > first ? lines.size() - first : 0;
}

template <typename List>
void ReadEntriesOf(const std::string& path, List& target) {
  if (const auto text = ReadWholeFile(path)) ReadEntries(SplitLineViews(*text), 0, target);
}

void ReportNotWritten(const std::string& path) { ReportWriteFailure(WriteFailureText("Could not write ", path)); }

}  // namespace

bool ImagePool::SaveRemainingList() {
  Status("Saving Remaining List...");
  if (Logging()) BugLog("Saving Remaining List(s)...");
  std::string shownId = std::to_string(ShownImageIndex);
  if (ShownImageIndex >= 0) shownId.insert(0, 1, ' ');  // the id is written with room for a sign
  std::string remain;
  std::size_t size = 256 + CurrentImagePath.size() + CaptionFolderPart.size() + CaptionPathPart.size() +
                     CurrentRandomFolder.size() + EntriesSize(ShowList) + EntriesSize(RandomFolderFileList);
  ImageList.ForEach([&size](const StringListItem& item) { size += item.text.size() + 16; });
  remain.reserve(size);
  for (const std::string_view line :
       {std::string_view("CURRENTIMAGEPATH"), std::string_view(CurrentImagePath), std::string_view(CaptionFolderPart),
        std::string_view(CaptionPathPart), std::string_view(shownId), std::string_view("CURRENTRANDOMFOLDER"),
        std::string_view(CurrentRandomFolder), std::string_view("REMAININGIMAGES")})
    AppendLine(remain, line);
  for (const auto& item : ShowList)
    if (item.text != CurrentImagePath) AppendEntry(remain, item.tag, item.text);
  for (const auto& item : RandomFolderFileList) AppendEntry(remain, item.tag, item.text);
  ImageList.ForEach([&remain](const StringListItem& item) { AppendEntry(remain, item.tag, item.text); });

  // The three files are one set: titles or descriptions of one pass must
  // never stand beside the images of another. Each new file is staged whole
  // first; only when all of them are staged do they go into place, in an
  // order that leaves a set that belongs together at every step, should the
  // program be killed between two of them: the old titles and descriptions
  // go first (the old list alone is a pass without titles), then the new
  // list comes, then its titles and descriptions. A list without entries
  // only removes its file, so that an older pass's titles cannot attach to
  // this pass's image ids.
  struct Part {
    const std::string& path;
    const StringList& list;
    StagedFile file;
  };
  std::array<Part, 2> parts{Part{RemainTitlesPath, ImageTitles, {}},
                            Part{RemainDescriptionsPath, ImageDescriptions, {}}};
  StagedFile main;
  bool ok = main.Stage(RemainListPath, remain);
  if (!ok) ReportNotWritten(RemainListPath);
  for (Part& part : parts) {
    if (!ok || part.list.empty()) continue;
    ok = part.file.Stage(part.path, EntriesText(part.list));
    if (!ok) ReportNotWritten(part.path);
  }
  auto proceed = [this, &ok] {
    if (ok && Services.BetweenSaveSteps && !Services.BetweenSaveSteps()) ok = false;
    return ok;
  };
  for (Part& part : parts) {
    if (!proceed()) break;
    std::error_code ec;
    // Behind a link, the file it leads to goes: the new one takes its place.
    std::filesystem::remove(part.file.Staged() ? part.file.Target() : part.path, ec);
    if (ec) {
      ReportNotWritten(part.path);
      ok = false;
    }
  }
  if (proceed() && !main.Commit()) {
    ReportNotWritten(RemainListPath);
    ok = false;
  }
  for (Part& part : parts) {
    if (!part.file.Staged() || !proceed()) continue;
    if (!part.file.Commit()) {
      ReportNotWritten(part.path);
      ok = false;
    }
  }
  TheDebugLog().CloseDebugLog();
  return ok;
}

void ImagePool::LoadRemainingList(const std::string& fromFile) {
  if (Logging()) BugLog("     LoadRemainingList ... from " + fromFile);
  if (const auto text = ReadWholeFile(fromFile)) {
    const std::vector<std::string_view> lines = SplitLineViews(*text);
    auto line = [&lines](std::size_t i) { return i < lines.size() ? Trim(lines[i]) : std::string(); };
    CurrentImagePath = line(1);
    CaptionFolderPart = line(2);
    CaptionPathPart = line(3);
    ShownImageIndex = ToInt32(Val(line(4))).value_or(0);
    CurrentRandomFolder = line(6);
    ImageList.Reserve(lines.size() > 8 ? lines.size() - 8 : 0);
    const std::size_t n = ReadEntries(lines, 8, ImageList);
    if (Logging()) BugLog("     ( " + std::to_string(n) + " images )");
  }
  ReadEntriesOf(RemainTitlesPath, ImageTitles);
  ReadEntriesOf(RemainDescriptionsPath, ImageDescriptions);
}

}  // namespace glim
