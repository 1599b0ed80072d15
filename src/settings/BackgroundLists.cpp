/*
 * Fills the show's background-image and mask lists from the install folder's Backgrounds and Masks
 * folders. Both go through one helper that appends full paths. A missing folder is logged and
 * leaves the list as it was; a listing failure is logged only while logging is on.
 */
#include "settings/BackgroundLists.h"

#include "services/Common.h"
#include "services/DebugLog.h"
#include "services/FileListing.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// Appends the files of `folder` that match `patterns` to `list` as full
// paths. False when the folder cannot be read.
bool AppendFolderFiles(const std::string& folder, const char* patterns, StringList& list) {
  FileList files(patterns);
  // A folder the listing cannot open adds nothing to the list and reports false.
  if (!files.SetPath(folder)) return false;
  for (const std::string& name : files.Names()) list.AddItem(JoinPath(files.Path(), name));
  return true;
}

}  // namespace

void LoadListOfBackgroundImages(StringList& lstBackgroundImages) {
  const std::string folder = JoinPath(InstallPath, "Backgrounds");
  if (!FileExists(folder)) {
    if (Logging()) BugLog("* No " + folder + " folder *");
    return;
  }
  if (!AppendFolderFiles(folder, kBackgroundPatterns, lstBackgroundImages) && Logging())
    BugLog("### Error loading list of background images - does " + folder + " exist ?");
}

void LoadListOfImageMasks(StringList& lstMasks) {
  const std::string folder = JoinPath(InstallPath, "Masks");
  if (!FileExists(folder)) {
    if (Logging()) BugLog("*** could not find folder " + folder + " ***");
    return;
  }
  // The list may already hold items, so this count marks where this call's entries begin; only
  // those are logged.
  const std::size_t first = lstMasks.ListCount();
  const bool ok = AppendFolderFiles(folder, kMaskPatterns, lstMasks);
  // Without logging, both the per-mask lines and the error report are skipped, though the masks
  // are still appended.
  if (!Logging()) return;
  for (std::size_t i = first; i < lstMasks.ListCount(); ++i) BugLog("-adding mask : " + lstMasks.List(i));
  if (!ok) BugLog("### Error loading list of image masks - does " + folder + " exist ?");
}

}  // namespace glim
