#pragma once
// The rules of the settings dialog's image-list table that need no window:
// its columns, the icon of a row by the list's kind, the order in which the
// list files of a folder become rows, and the row of a new list.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imagelists/ImageListFile.h"
#include "services/StringList.h"

namespace glim {

struct ListColumn {
  const char* header;
  double widthTenths;  // of the table's width when the columns are made
};
extern const std::array<ListColumn, 12> kImageListColumns;

// The row icons of the icon list: "folder", "web" and "flickr".
enum class ListIcon { None, Folder, Web, Flickr };
const char* IconKey(ListIcon icon);
// A row made for a new list: "Local" is a folder, a kind beginning with
// "Flickr" is Flickr, anything else is the web.
ListIcon IconForAddedKind(const std::string& kind);
// A row read from a file: "Local" is a folder, "Web" the web, any other
// kind Flickr (kinds compared trimmed, letter case included).
ListIcon IconForLoadedKind(const std::string& kind);

// The names of the folder's list files ("*.yil"), in the order in which they
// become rows; empty when the folder does not exist.
std::vector<std::string> ImageListFileNames(const std::string& folder);

// The options of a new list: option k (1 to 5) at index k - 1, its name and
// its value.
using ScanOptionTable = std::array<std::array<std::string, 2>, 5>;

// The row of a new list as the add dialogs describe it; its image lines are
// copies of NewListOfImages.
ImageListRecord NewImageListRecord(const std::string& sTitle, const std::string& LocalOrWeb,
                                   const std::string& FolderPath, const std::string& NumOfImages,
                                   const std::string& fFileName, const std::string& LastScanDate,
                                   std::int32_t ScanInterval, const ScanOptionTable& ScanOptions,
                                   const StringList& NewListOfImages);

// Column c (0 to 11) of a row.
const std::string& ColumnText(const ImageListRecord& row, int column);

// Deletes remain.lst, remain-t.lst and remain-d.lst of the install folder,
// so that the next show starts a fresh pass over all lists. Returns the
// paths of those still there (a failed delete).
std::vector<std::string> DeleteRemainingLists(const std::string& installPath);

}  // namespace glim
