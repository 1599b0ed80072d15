#pragma once
// The folder scan: turns a folder, and optionally every folder below it,
// into the "IMAGE>" lines of a local image list. The walk is breadth-first:
// the image files of the folder in name order, then those of each of its
// sub-folders in name order, then the next level. Symbolic links to folders
// are not followed, so no walk can loop. The progress window (frmScanning)
// watches the walk through FolderScanObserver.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/StringList.h"

namespace glim {

class FolderScanObserver {
 public:
  virtual ~FolderScanObserver() = default;
  // A folder is being read; `hits` is the number of items the target list
  // held before its lines are added.
  virtual void FolderStarted(const std::string& folder, std::size_t hits) {
    (void)folder;
    (void)hits;
  }
  // A folder's lines have been added. Lets pending events run; False ends
  // the walk as aborted.
  virtual bool FolderDone() { return true; }
};

enum class FolderScanStatus {
  Complete,  // every folder was read
  Aborted,   // the observer asked to stop
  Failed     // the folder itself does not exist or cannot be read
};

// Appends one "IMAGE>" line per image file (kImageFilePatterns, any letter
// case; hidden files left out) to UseThisList without emptying it. A
// sub-folder that cannot be read is skipped; names that hold a line break
// cannot stand on a list line and are skipped too.
FolderScanStatus ScanFolderTree(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList,
                                FolderScanObserver* observer = nullptr);

// The scan with the results the callers read: WasAborted is True after an
// abort or a failure; FoundImageCount becomes the line count of UseThisList,
// except after a failure, which leaves it as it was.
void ScanFolderForList(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList,
                       std::int64_t& FoundImageCount, bool& WasAborted, FolderScanObserver* observer = nullptr);

}  // namespace glim
