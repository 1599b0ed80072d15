/*
 * Decides how one list is rescanned and what its row becomes afterwards. The row's kind and source
 * pick a scanner, option columns are read as "NAME==value", and RescannedRow returns an updated
 * copy of the row for the caller to write.
 */
#include "listmanager/ListRescan.h"

namespace glim {

RescanScanner RescanScannerFor(const ImageListRecord& row) {
  if (row.Kind == "Local") return RescanScanner::Folder;
  if (row.Kind != "Flickr") return RescanScanner::Web;
  if (row.Path == "Flickr-Interestingness") return RescanScanner::FlickrInteresting;
  if (row.Path == "Flickr-User-Public") return RescanScanner::FlickrUser;
  if (row.Path == "Flickr-Group-Public") return RescanScanner::FlickrGroup;
  return RescanScanner::None;
}

bool IsFlickrScanner(RescanScanner scanner) {
  return scanner == RescanScanner::FlickrInteresting || scanner == RescanScanner::FlickrUser ||
         scanner == RescanScanner::FlickrGroup;
}

std::string OptionValue(const std::string& column) {
  const std::size_t at = column.find("==");
  return at == std::string::npos ? std::string() : column.substr(at + 2);
}

bool OptionIsTrue(const std::string& column) { return EqualsNoCase(Trim(OptionValue(column)), "True"); }

bool RescanKeepsLines(RescanScanner scanner, bool aborted, const StringList& lines) {
  if (aborted || scanner == RescanScanner::None) return false;
  // A folder or web scan keeps even an empty result; a Flickr scan with no lines keeps the old
  // list.
  return !IsFlickrScanner(scanner) || !lines.empty();
}

ImageListRecord RescannedRow(const ImageListRecord& row, RescanScanner scanner, const StringList& lines,
                             std::int64_t count, Date today) {
  ImageListRecord next = row;
  // Flickr rows keep their previous count here.
  if (scanner == RescanScanner::Folder || scanner == RescanScanner::Web) next.Count = std::to_string(count);
  next.LastScan = FormatDate(today);
  next.Images.clear();
  // The row now owns its lines, so they are no longer read from its file.
  next.ImagesPending = false;
  next.Images.reserve(lines.ListCount());
  for (const StringListItem& item : lines) next.Images.push_back(item.text);
  return next;
}

}  // namespace glim
