#pragma once
// Rescanning one image list at once from the settings dialog: which scanner
// its kind and source call for, what the scanner is given from its option
// columns, and the row a successful scan leaves. The new row is built apart
// from the table, so that a failed write changes nothing.
#include <cstdint>
#include <string>

#include "imagelists/ImageListFile.h"
#include "services/Conventions.h"
#include "services/StringList.h"

namespace glim {

enum class RescanScanner { Folder, Web, FlickrInteresting, FlickrUser, FlickrGroup, None };

// "Local" is a folder; "Flickr" by its source ("Flickr-Interestingness",
// "Flickr-User-Public", "Flickr-Group-Public"; any other source is never
// scanned); any other kind is a web page or feed. Compared exactly.
RescanScanner RescanScannerFor(const ImageListRecord& row);
bool IsFlickrScanner(RescanScanner scanner);

// The value of an option column: the text after its first "==" ("" without
// one).
std::string OptionValue(const std::string& column);
// A Boolean option: its value, blanks around it ignored, reads "True" in
// any letter case. Anything else is False.
bool OptionIsTrue(const std::string& column);

// The scan's lines take the list's place: it was not aborted and, for
// Flickr, it brought back lines (a Flickr request that got no reply
// leaves none).
bool RescanKeepsLines(RescanScanner scanner, bool aborted, const StringList& lines);

// The row after a successful rescan: the scan's lines, today's date and,
// for a folder or web page, the scanner's count (the writer recounts it).
ImageListRecord RescannedRow(const ImageListRecord& row, RescanScanner scanner, const StringList& lines,
                             std::int64_t count, Date today);

}  // namespace glim
