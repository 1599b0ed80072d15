/*
 * Reads and writes image-list files: a header of keyed lines (TITLE and PATH with their value on
 * the next line, then COUNT, LOCALORWEB, LASTSCAN, SCANINTERVAL and OPTION lines), an "IMAGES"
 * line, then the image lines. Two readers share this layout: ReadHeaderFrom fills a ShowListHeader
 * for the show and records where the images begin, while ReadDialogList fills an ImageListRecord
 * for the dialog, either with its image lines or marking them pending for ReadPendingImages. Both
 * take a `next` callable, so one parse runs over a vector of lines, over views into a single read
 * of the file, or over a TextLineReader. ReWriteImageList keeps a file's header with fresh COUNT
 * and LASTSCAN values and replaces its images; WriteImageList writes a whole record back.
 */
#include "imagelists/ImageListFile.h"

#include <algorithm>
#include <cmath>

#include "services/Common.h"
#include "services/DebugLog.h"

namespace glim {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// The date that stands for "long past" when LASTSCAN is missing or unreadable.
constexpr Date kLongPast{std::chrono::year{1899}, std::chrono::month{12}, std::chrono::day{30}};

// A line the list's COUNT counts.
bool IsImageLine(const std::string& line) { return line.starts_with("IMAG"); }

// The key of a header line: the text before its first comma.
std::string KeyOf(const std::string& trimmedLine) { return trimmedLine.substr(0, trimmedLine.find(',')); }

// The second comma field, trimmed, or "" when there is none.
std::string SecondField(const std::string& trimmedLine) {
  // Example: "COUNT, 12" gives "12"; "COUNT" with no comma gives "".
  const std::vector<std::string> fields = Split(trimmedLine, ",");
  return fields.size() > 1 ? Trim(fields[1]) : std::string();
}

// Whole days from a read interval, kept within a range that date arithmetic
// can carry.
long long IntervalDays(double interval) {
  // Halves round to even: 7.5 gives 8 and 6.5 gives 6.
  const double r = RoundHalfEven(interval);
  // A NaN fails both comparisons and so gets the negative bound.
  if (!std::isfinite(r)) return r > 0 ? 3650000 : -3650000;
  return static_cast<long long>(std::clamp(r, -3650000.0, 3650000.0));
}

void OptionFromLine(const std::string& trimmedLine, ShowListHeader& h) {
  // The name starts after the first seven characters, the length of "OPTION,":
  // "OPTION,RECURSE==True" gives name "RECURSE" and value "True". Unknown names leave the header
  // unchanged.
  const std::vector<std::string> parts = Split(trimmedLine, "==");
  const std::string name = parts[0].size() > 7 ? parts[0].substr(7) : std::string();
  const std::string value = parts.size() > 1 ? Trim(parts[1]) : std::string();
  // A value that is not a readable boolean sets the flag to false.
  auto flag = [&value](bool& target) { target = ParseBool(value).value_or(false); };
  if (name == "RECURSE")
    flag(h.RECURSE);
  else if (name == "EXCLUDEGIF")
    flag(h.EXCLUDEGIF);
  else if (name == "PAGEIMAGES")
    flag(h.PAGEIMAGES);
  else if (name == "LINKIMAGES")
    flag(h.LINKIMAGES);
  else if (name == "PERPAGE")
    h.PERPAGE = FormatDouble(Val(value));
  else if (name == "USER_NSID")
    h.USER_NSID = value;
  else if (name == "GROUP_NSID")
    h.GROUP_NSID = value;
}

}  // namespace

// Only lines beginning with "IMAG" count toward COUNT.
std::size_t CountImageLines(const StringList& lines) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [](const StringListItem& item) { return IsImageLine(item.text); }));
}

std::size_t CountImageLines(const std::vector<std::string>& lines) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), IsImageLine));
}

namespace {

// The show's reader over the file's lines, `next` giving them in turn
// (nullopt at the end); it stops after the "IMAGES" line.
template <typename NextLine>
ShowListHeader ReadHeaderFrom(NextLine next, bool log) {
  ShowListHeader h;
  std::size_t read = 0;
  // Every line taken counts, including TITLE and PATH value lines and the "IMAGES" line itself, so
  // FirstImageLine is the index of the first image line: banner, separator, TITLE, its value,
  // "IMAGES" give 5.
  while (const auto line = next()) {
    ++read;
    const std::string t = Trim(*line);
    if (t == "IMAGES") {
      h.HasImagesLine = true;
      break;
    }
    const std::string key = KeyOf(t);
    if (key == "TITLE" || key == "PATH") {
      // The value stands on the next line and is never read as a key.
      const auto valueLine = next();
      // A TITLE or PATH on the last line ends the read with that field unset.
      if (!valueLine) break;
      ++read;
      const std::string value = Trim(*valueLine);
      if (key == "TITLE") {
        h.ListTitle = value;
        if (log) BugLog("         the title is " + value);
      } else {
        h.ListPath = value;
        if (log) BugLog("              path is " + value);
      }
    } else if (key == "COUNT") {
      if (log) BugLog("              should have " + SecondField(t) + " images in it");
    } else if (key == "LOCALORWEB") {
      h.Kind = SecondField(t);
    } else if (key == "LASTSCAN") {
      const std::string text = SecondField(t);
      // An unreadable date leaves LastScan empty, and the next-scan sum then counts from
      // kLongPast.
      h.LastScan = ParseDate(text);
      if (log) BugLog("              last scan date: " + text);
    } else if (key == "SCANINTERVAL") {
      h.HasInterval = true;
      h.Interval = Val(SecondField(t));
      h.RescanOff = h.Interval > kRescanOffAbove;
      // Computed when the SCANINTERVAL line is read, so a LASTSCAN line that comes after it is not
      // part of this sum. Example: a last scan on day d with interval 7 gives d + 7 days.
      h.NextScan = sys_days(h.LastScan.value_or(kLongPast)) + days(IntervalDays(h.Interval));
      if (log) {
        if (h.RescanOff) BugLog("              Rescan is disabled");
        BugLog("              interval = " + FormatDouble(h.Interval));
        BugLog("              next scan date: " + FormatDate(Date(h.NextScan)));
      }
    } else if (key == "OPTION") {
      OptionFromLine(t, h);
    }
  }
  h.FirstImageLine = read;
  return h;
}

template <typename Line>
ShowListHeader ReadHeaderOf(const std::vector<Line>& lines, bool log) {
  std::size_t i = 0;
  return ReadHeaderFrom(
      [&]() -> std::optional<std::string_view> {
        if (i >= lines.size()) return std::nullopt;
        return std::string_view(lines[i++]);
      },
      log);
}

}  // namespace

ShowListHeader ReadShowListHeader(const std::vector<std::string>& lines, bool log) { return ReadHeaderOf(lines, log); }

ShowListHeader ReadShowListHeader(const std::vector<std::string_view>& lines, bool log) {
  return ReadHeaderOf(lines, log);
}

ShowListHeader ReadShowListHeader(TextLineReader& file, bool log) {
  return ReadHeaderFrom([&file] { return file.Next(); }, log);
}

// A list with no SCANINTERVAL line is due on every check; with one it is due from its NextScan day
// onward, and never once RescanOff is set.
bool IsRescanDue(const ShowListHeader& header, Date today) {
  if (header.RescanOff) return false;
  return !header.HasInterval || header.NextScan <= sys_days(today);
}

bool ReWriteImageList(const std::string& theFILE, const StringList& NewList, Date today) {
  const auto lines = ReadTextLines(theFILE);
  if (!lines) return false;
  std::vector<std::string> out;
  bool found = false;
  bool nextIsValue = false;
  for (const std::string& line : *lines) {
    // Every header line is written back trimmed.
    std::string t = Trim(line);
    // A TITLE or PATH value is kept as it is, whatever it reads like.
    if (nextIsValue) {
      nextIsValue = false;
      out.push_back(std::move(t));
      continue;
    }
    const std::string key = KeyOf(t);
    nextIsValue = key == "TITLE" || key == "PATH";
    // Set afresh on each line, so it is true only when the line that ends the loop is "IMAGES".
    found = t == "IMAGES";
    // Matched by prefix, so a bare "COUNT" or "LASTSCAN" line is rewritten as well; COUNT is taken
    // from the new images, not from the old file.
    if (t.starts_with("COUNT"))
      t = "COUNT," + std::to_string(CountImageLines(NewList));
    else if (t.starts_with("LASTSCAN"))
      t = "LASTSCAN," + FormatDate(today);
    out.push_back(std::move(t));
    if (found) break;
  }
  // Without its "IMAGES" line we cannot tell header from images: keep the file.
  if (!found) return false;

  // The new image lines follow the header exactly as given; whatever followed "IMAGES" in the old
  // file is dropped.
  out.reserve(out.size() + NewList.ListCount());
  for (const auto& item : NewList) out.push_back(item.text);
  if (!WriteTextLines(theFILE, out)) {
    ReportWriteFailure(WriteFailureText("** could not rewrite ", theFILE));
    return false;
  }
  if (Logging()) BugLog("Re-Wrote >> " + theFILE);
  return true;
}

namespace {

// The dialog's reader over the file's lines, `next` giving them in turn
// (nullopt at the end). With `images` false it stops at the "IMAGES" line and
// leaves the image lines pending.
template <typename NextLine>
ImageListReadResult ReadDialogList(NextLine next, const std::string& ilPath, ImageListRecord& row, bool images) {
  // The first line, the banner, is skipped unread; an empty file fails here and leaves `row` as
  // the caller passed it.
  if (!next()) return ImageListReadResult::FailedNoRow;
  row = ImageListRecord();
  row.FileName = ilPath;
  while (const std::optional<std::string_view> line = next()) {
    const std::string t = Trim(*line);
    const std::vector<std::string> fields = Split(t, ",");
    const std::string& key = fields[0];
    if (key == "TITLE" || key == "PATH") {
      const std::optional<std::string_view> value = next();
      // A TITLE or PATH on the last line fails with the row filled up to that point.
      if (!value) return ImageListReadResult::FailedWithRow;
      (key == "TITLE" ? row.Title : row.Path) = Trim(*value);
      continue;
    }
    if (key == "IMAGES") {
      // With `images` false the image lines stay on disk, and ImagesPending tells
      // ReadPendingImages and WriteImageList to read them before use.
      row.ImagesPending = !images;
      if (images)
        while (const std::optional<std::string_view> l = next()) row.Images.emplace_back(TrimView(*l));
      break;
    }
    std::string* column = key == "COUNT"          ? &row.Count
                          : key == "LOCALORWEB"   ? &row.Kind
                          : key == "LASTSCAN"     ? &row.LastScan
                          : key == "SCANINTERVAL" ? &row.ScanInterval
                                                  : nullptr;
    // Lines whose key is neither known nor OPTION are skipped, but a known key with no comma fails
    // the whole read.
    if (!column && key != "OPTION") continue;  // the banner's dashes, unknown keys
    if (fields.size() < 2) return ImageListReadResult::FailedWithRow;
    if (column) {
      *column = Trim(fields[1]);
      continue;
    }
    // An option goes to a slot by its name and stores the text after the comma untrimmed:
    // "OPTION,RECURSE==True" goes to slot 0 as "RECURSE==True". A later option of the same slot
    // overwrites an earlier one.
    const std::string head = t.substr(0, t.find("=="));
    const std::string name = head.size() > 7 ? head.substr(7) : std::string();
    int slot = -1;
    if (name == "PERPAGE" || name == "RECURSE" || name == "EXCLUDEGIF")
      slot = 0;
    else if (name == "GROUP_NSID" || name == "USER_NSID" || name == "PAGEIMAGES")
      slot = 1;
    else if (name == "LINKIMAGES")
      slot = 2;
    if (slot >= 0) row.Options[static_cast<std::size_t>(slot)] = fields[1];
  }
  return ImageListReadResult::Loaded;
}

}  // namespace

ImageListReadResult ReadImageListFile(const std::string& ilPath, ImageListRecord& row) {
  if (!FileExists(ilPath)) return ImageListReadResult::NoFile;
  // One read and views into it: the image lines are the only copies made.
  const auto text = ReadWholeFile(ilPath);
  if (!text) return ImageListReadResult::FailedNoRow;
  // The views point into `text`, which lives until the parse returns; only the image lines are
  // copied into the record.
  const std::vector<std::string_view> lines = SplitLineViews(*text);
  std::size_t i = 0;
  auto next = [&]() -> std::optional<std::string_view> {
    if (i >= lines.size()) return std::nullopt;
    return lines[i++];
  };
  return ReadDialogList(next, ilPath, row, true);
}

ImageListReadResult ReadImageListHeader(const std::string& ilPath, ImageListRecord& row) {
  if (!FileExists(ilPath)) return ImageListReadResult::NoFile;
  TextLineReader file(ilPath);
  const ImageListReadResult result = ReadDialogList([&file] { return file.Next(); }, ilPath, row, false);
  // A read error of the line reader turns any row result into FailedWithRow, since the row may be
  // incomplete; FailedNoRow is kept.
  if (!file.Failed()) return result;
  return result == ImageListReadResult::FailedNoRow ? result : ImageListReadResult::FailedWithRow;
}

bool ReadPendingImages(ImageListRecord& row) {
  if (!row.ImagesPending) return true;
  ImageListRecord now;
  // The file is read again into a scratch record, so the header fields edited in `row` survive and
  // only the images are taken over.
  if (ReadImageListFile(row.FileName, now) != ImageListReadResult::Loaded) return false;
  row.Images = std::move(now.Images);
  row.ImagesPending = false;
  return true;
}

std::string ImageListReadErrorText(const std::string& ilPath) { return "Error loading image list:\n" + ilPath; }

bool WriteImageList(ImageListRecord& row) {
  if (!ReadPendingImages(row)) return false;
  // COUNT is recomputed from the images, replacing whatever value was read or edited.
  row.Count = std::to_string(CountImageLines(row.Images));
  // The banner is the first line, which ReadDialogList skips without reading.
  std::vector<std::string> out = {kImageListBanner,
                                  kImageListSeparator,
                                  "TITLE",
                                  row.Title,
                                  "PATH",
                                  row.Path,
                                  "COUNT," + row.Count,
                                  "LOCALORWEB," + row.Kind,
                                  "LASTSCAN," + row.LastScan,
                                  "SCANINTERVAL," + row.ScanInterval};
  // Each stored option is written back after "OPTION,", so a read-then-write pass returns the same
  // option lines.
  for (const std::string& option : row.Options) out.push_back("OPTION," + option);
  out.push_back("IMAGES");
  out.insert(out.end(), row.Images.begin(), row.Images.end());
  return WriteTextLines(row.FileName, out);
}

}  // namespace glim
