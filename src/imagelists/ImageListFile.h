#pragma once
// The image-list file (".yil"): a banner, the keyed header (TITLE and PATH
// with their values on the next line, COUNT, LOCALORWEB, LASTSCAN,
// SCANINTERVAL, five OPTION slots), the line "IMAGES", then the "IMAGE>",
// "TITLE>" and "DESCR>" lines of the last scan.
//
// Two readers take a file apart by different rules and both must keep
// working on what the other side writes: the show's reader (header values
// for loading and rescanning) and the settings dialog's reader (the row of
// its table). The dialog writes whole files; the show only rewrites COUNT,
// LASTSCAN and the image lines after a rescan of its own.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Conventions.h"
#include "services/StringList.h"

namespace glim {

inline constexpr const char* kImageListBanner = "Imagelist for Tovo's Glimmerly";
inline constexpr const char* kImageListSeparator = "------------------------------";
// The image files the folder scanner lists and the cache pruning looks at.
inline constexpr const char* kImageFilePatterns = "*.JPG;*.BMP;*.GIF;*.TIF;*.TIFF;*.JPEG;*.PNG";
// Above this many days the show never rescans a list.
inline constexpr double kRescanOffAbove = 1000;

// Number of lines whose first four characters are "IMAG" (letter case as
// written): the list's COUNT.
std::size_t CountImageLines(const StringList& lines);
std::size_t CountImageLines(const std::vector<std::string>& lines);

// ---- The show's reader -----------------------------------------------------

// What the show takes from a list file's header.
struct ShowListHeader {
  std::string ListTitle;
  std::string ListPath;
  std::string Kind;  // LOCALORWEB
  // LASTSCAN as read; a missing or unreadable one counts as long past.
  std::optional<Date> LastScan;
  bool HasInterval = false;
  double Interval = 0;  // SCANINTERVAL, days
  bool RescanOff = false;
  // Computed when the SCANINTERVAL line is read, from the last scan read so far.
  std::chrono::sys_days NextScan{};
  bool RECURSE = false;
  bool EXCLUDEGIF = false;
  bool PAGEIMAGES = false;
  bool LINKIMAGES = false;
  std::string PERPAGE;
  std::string USER_NSID;
  std::string GROUP_NSID;
  // The header ended with an "IMAGES" line; the image lines start after it.
  bool HasImagesLine = false;
  std::size_t FirstImageLine = 0;
};

// Reads the header of a list file's lines by the show's rules. With `log`
// it writes the loader's debug lines for what it reads.
ShowListHeader ReadShowListHeader(const std::vector<std::string>& lines, bool log = false);
ShowListHeader ReadShowListHeader(const std::vector<std::string_view>& lines, bool log = false);
// The same from a file being read: the reader stops after the "IMAGES"
// line, where the image lines begin.
ShowListHeader ReadShowListHeader(TextLineReader& file, bool log = false);

// The rescan is due: not switched off, and a next scan date that is today or
// earlier (a file without SCANINTERVAL has none and is always due).
bool IsRescanDue(const ShowListHeader& header, Date today);

// Rewrites the list file after a successful rescan: the header is kept line
// for line (trimmed) but COUNT and LASTSCAN, which become the number of
// image lines of NewList and `today`; NewList replaces the old image lines.
// A file whose header cannot be read or has no "IMAGES" line is left alone.
// False when nothing was written.
bool ReWriteImageList(const std::string& theFILE, const StringList& NewList, Date today = LocalToday());

// ---- The settings dialog's reader and writer ---------------------------------

// One row of the dialog's table of image lists: columns 0 to 11 and the
// row's image lines.
struct ImageListRecord {
  std::string Title;         // column 0
  std::string Count;         // column 1
  std::string Path;          // column 2: folder, address or Flickr source
  std::string Kind;          // column 3: "Local", "Web" or "Flickr"
  std::string FileName;      // column 4: the list file's own path
  std::string LastScan;      // column 5
  std::string ScanInterval;  // column 6
  // Columns 7 to 11: the option texts "NAME==value", or "".
  std::array<std::string, 5> Options;
  // The lines after "IMAGES", trimmed, blank ones included.
  std::vector<std::string> Images;
  // Only the header was read: the image lines are still in the file, and
  // ReadPendingImages reads them when they are first needed.
  bool ImagesPending = false;
};

enum class ImageListReadResult {
  NoFile,        // nothing to read: no row, no message
  FailedNoRow,   // the first line could not be read: message, no row
  Loaded,        // a row with everything the file holds
  FailedWithRow  // a row with what was read before the failure, and a message
};

// The dialog's reader: fills `row` (column 4 = ilPath) from the file.
ImageListReadResult ReadImageListFile(const std::string& ilPath, ImageListRecord& row);
// The same reader for the header alone: it reads the file up to its
// "IMAGES" line and leaves the image lines there (ImagesPending), so that a
// list of a million lines costs its table row no more than a short one.
ImageListReadResult ReadImageListHeader(const std::string& ilPath, ImageListRecord& row);
// Reads the pending image lines of a row from its file, as the file holds
// them now. False, and still pending, when the file cannot be read.
bool ReadPendingImages(ImageListRecord& row);
// The message the dialog shows when reading fails.
std::string ImageListReadErrorText(const std::string& ilPath);

// The dialog's writer: recounts the "IMAG" lines into Count and writes the
// whole file to row.FileName. False when the file could not be written (the
// old file, if any, stays whole), or when the row's pending image lines
// could not be read: the file is not replaced by one without them.
bool WriteImageList(ImageListRecord& row);

}  // namespace glim
