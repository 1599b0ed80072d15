#include "scanning/FolderScanner.h"

#include <deque>
#include <filesystem>
#include <system_error>

#include "imagelists/ImageListFile.h"
#include "services/FileListing.h"

namespace glim {

namespace {

bool HasLineBreak(const std::string& name) { return name.find_first_of("\r\n") != std::string::npos; }

// The folder exists and its entries can be read. The listing skips folders
// it may not open, which must not pass for an empty folder at the top: an
// empty result would replace the list's images.
bool CanReadFolder(const std::string& folder) {
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
  std::filesystem::directory_iterator it(folder, ec);
  return !ec;
}

}  // namespace

FolderScanStatus ScanFolderTree(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList,
                                FolderScanObserver* observer) {
  if (!CanReadFolder(Folder2Scan)) return FolderScanStatus::Failed;
  std::deque<std::string> FoldersToScan{Folder2Scan};
  FileList scanFileBox(kImageFilePatterns);
  FolderList scanDirBox;
  bool top = true;
  while (!FoldersToScan.empty()) {
    // One read of the folder gives its files and, for a recursive scan, its
    // sub-folders.
    const bool listed = Recurz ? ListFilesAndFolders(FoldersToScan.front(), scanFileBox, scanDirBox)
                               : scanFileBox.SetPath(FoldersToScan.front());
    if (listed) {
      const std::string& folder = scanFileBox.Path();
      if (observer) observer->FolderStarted(folder, UseThisList.ListCount());
      if (Recurz) {
        for (std::size_t i = 0; i < scanDirBox.ListCount(); ++i)
          if (!HasLineBreak(scanDirBox.List(i))) FoldersToScan.push_back(scanDirBox.List(i));
      }
      // A root folder keeps its separator, as the listing reports it.
      const std::string prefix = "IMAGE>" + folder + "/";
      for (const std::string& name : scanFileBox.Names())
        if (!HasLineBreak(name)) UseThisList.AddItem(prefix + name);
    } else if (top) {
      return FolderScanStatus::Failed;
    }
    top = false;
    FoldersToScan.pop_front();
    if (observer && !observer->FolderDone()) return FolderScanStatus::Aborted;
  }
  return FolderScanStatus::Complete;
}

void ScanFolderForList(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList,
                       std::int64_t& FoundImageCount, bool& WasAborted, FolderScanObserver* observer) {
  WasAborted = false;
  const FolderScanStatus status = ScanFolderTree(Folder2Scan, Recurz, UseThisList, observer);
  if (status == FolderScanStatus::Failed) {
    WasAborted = true;
    return;
  }
  FoundImageCount = static_cast<std::int64_t>(UseThisList.ListCount());
  WasAborted = status == FolderScanStatus::Aborted;
}

}  // namespace glim
