/*
 * Holds the window-free rules of the image-list table: the column headers and widths, a list's
 * icon by its kind, the record built from an add dialog's values, and a record's text by column
 * index. ColumnText follows the order of kImageListColumns, with columns 7 to 11 being the five
 * options. DeleteRemainingLists reports the files it could not remove instead of failing.
 */
#include "listmanager/ImageListRows.h"

#include <filesystem>
#include <system_error>

#include "listmanager/ListFileNames.h"
#include "services/Common.h"
#include "services/Conventions.h"
#include "services/FileListing.h"

namespace glim {

// The widths add up to 41 tenths, so the columns together span about 4.1 table widths and the
// table scrolls sideways.
const std::array<ListColumn, 12> kImageListColumns{{
    {"Image List", 8.5},
    {"Images", 1.5},
    {"Location", 7},
    {"Local or Web", 5},
    {"filename", 5},
    {"last scan", 2},
    {"scan interval", 2},
    {"Recurse / Ignore GIF", 2},
    {" / Use Page Images", 2},
    {" / Use Image Links", 2},
    {"(reserved)", 2},
    {"(reserved)", 2},
}};

const char* IconKey(ListIcon icon) {
  switch (icon) {
    case ListIcon::Folder:
      return "folder";
    case ListIcon::Web:
      return "web";
    case ListIcon::Flickr:
      return "flickr";
    case ListIcon::None:
      // None has no key and falls through to the empty string.
      break;
  }
  return "";
}

ListIcon IconForAddedKind(const std::string& kind) {
  if (kind == "Local") return ListIcon::Folder;
  // An empty or unknown kind that lacks the "Flickr" prefix falls to Web.
  if (kind.starts_with("Flickr")) return ListIcon::Flickr;
  return ListIcon::Web;
}

ListIcon IconForLoadedKind(const std::string& kind) {
  const std::string k = Trim(kind);
  if (k == "Local") return ListIcon::Folder;
  if (k == "Web") return ListIcon::Web;
  // Unlike IconForAddedKind, the default here is Flickr, so an unknown kind read from a file gets
  // the Flickr icon.
  return ListIcon::Flickr;
}

std::vector<std::string> ImageListFileNames(const std::string& folder) {
  FileList files("*.yil");
  files.SetPath(folder);
  return files.Names();
}

ImageListRecord NewImageListRecord(const std::string& sTitle, const std::string& LocalOrWeb,
                                   const std::string& FolderPath, const std::string& NumOfImages,
                                   const std::string& fFileName, const std::string& LastScanDate,
                                   std::int32_t ScanInterval, const ScanOptionTable& ScanOptions,
                                   const StringList& NewListOfImages) {
  // Outside text (a page title, a path, an NSID from a reply) may hold line
  // breaks; each header field must stay one line of the file.
  ImageListRecord row;
  row.Title = OneLine(sTitle);
  row.Count = OneLine(NumOfImages);
  row.Path = OneLine(FolderPath);
  row.Kind = OneLine(LocalOrWeb);
  // The file name is the only field kept as given, without OneLine.
  row.FileName = fFileName;
  row.LastScan = OneLine(LastScanDate);
  // Every field of the record is text, so the interval is stored in decimal.
  row.ScanInterval = std::to_string(ScanInterval);
  for (std::size_t k = 0; k < ScanOptions.size(); ++k)
    row.Options[k] = OneLine(ScanOptions[k][0] + "==" + ScanOptions[k][1]);
  row.Images.reserve(NewListOfImages.ListCount());
  for (const auto& item : NewListOfImages) row.Images.push_back(item.text);
  return row;
}

const std::string& ColumnText(const ImageListRecord& row, int column) {
  // An out-of-range column returns a reference to this static empty string, so the reference stays
  // valid after the call.
  static const std::string none;
  switch (column) {
    case 0:
      return row.Title;
    case 1:
      return row.Count;
    case 2:
      return row.Path;
    case 3:
      return row.Kind;
    case 4:
      return row.FileName;
    case 5:
      return row.LastScan;
    case 6:
      return row.ScanInterval;
    default:
      if (column >= 7 && column <= 11) return row.Options[static_cast<std::size_t>(column - 7)];
      return none;
  }
}

std::vector<std::string> DeleteRemainingLists(const std::string& installPath) {
  std::vector<std::string> left;
  for (const char* name : {"remain.lst", "remain-t.lst", "remain-d.lst"}) {
    const std::string path = JoinPath(installPath, name);
    std::error_code ec;
    // The error from remove is ignored; only whether the path still exists decides the result.
    std::filesystem::remove(path, ec);
    // symlink_status checks the path itself, so a dangling link that is left behind still counts
    // as left.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) left.push_back(path);
  }
  return left;
}

}  // namespace glim
