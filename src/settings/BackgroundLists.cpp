#include "settings/BackgroundLists.h"

#include "services/Common.h"
#include "services/DebugLog.h"
#include "services/FileListing.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// Appends the matching files of `folder` to `list`. `onAdded` runs after each
// entry. False when the folder cannot be read.
template <typename OnAdded>
bool AppendFolderFiles(FileList& filebox, const std::string& folder, const char* patterns, StringList& list,
                       OnAdded onAdded) {
  filebox.SetPattern(patterns);
  if (!filebox.SetPath(folder)) return false;
  for (std::size_t i = 0; i < filebox.ListCount(); ++i) {
    list.AddItem(JoinPath(filebox.Path(), filebox.List(i)));
    onAdded(list.ListCount() - 1);
  }
  return true;
}

}  // namespace

void LoadListOfBackgroundImages(StringList& lstBackgroundImages) {
  const std::string folder = JoinPath(InstallPath, "Backgrounds");
  if (!FileExists(folder)) {
    if (Logging()) BugLog("* No " + folder + " folder *");
    return;
  }
  FileList fileboxBackGround;
  if (!AppendFolderFiles(fileboxBackGround, folder, kBackgroundPatterns, lstBackgroundImages, [](std::size_t) {})) {
    if (Logging())
      BugLog("### Error loading list of background images - does " + fileboxBackGround.Path() + " exist ?");
  }
}

void LoadListOfImageMasks(StringList& lstMasks) {
  const std::string folder = JoinPath(InstallPath, "Masks");
  if (!FileExists(folder)) {
    if (Logging()) BugLog("*** could not find folder " + folder + " ***");
    return;
  }
  FileList fileboxMasks;
  const bool ok = AppendFolderFiles(fileboxMasks, folder, kMaskPatterns, lstMasks, [&lstMasks](std::size_t i) {
    if (Logging()) BugLog("-adding mask : " + lstMasks.List(i));
  });
  if (!ok && Logging()) BugLog("### Error loading list of image masks - does " + fileboxMasks.Path() + " exist ?");
}

}  // namespace glim
