#pragma once
// The texts of the details panel for one image list: where its images come
// from, how many there are, when it was last scanned and when the show will
// rescan it, and up to three of its options in words.
#include <array>
#include <string>

#include "imagelists/ImageListFile.h"

namespace glim {

struct FileDetailsTexts {
  std::string Location;                // lblLocation, and its tooltip
  std::string ImageCount;              // lblImageCount
  std::string LastScan;                // lblLastScan
  std::string NextScan;                // lblNextScan
  std::array<std::string, 3> Options;  // lblOption 1 to 3
};

FileDetailsTexts FileDetailsFor(const ImageListRecord& row);

// "Next Scan: " and the last scan plus the interval's days, or "(no
// automatic rescan)" for an interval of 1000 days and more. A last scan that
// is no date gives "Next Scan: (unknown)".
std::string NextScanText(const std::string& lastScan, const std::string& scanInterval);

// An option column ("NAME==value") in words; "" for an empty column, one
// blank for "none", the column itself for a name the panel does not know.
std::string OptionText(const std::string& column);

}  // namespace glim
