// The choice of the next images: the four orders (sequentially, in random
// order, sequentially from a random folder, randomly from a random folder),
// the four-up batch from one random folder, the one reload per turn when pool
// and queue run dry, and the built-in logo when no list yields an image.
#include <string_view>

#include "imagelists/ImagePool.h"
#include "services/Common.h"
#include "services/DebugLog.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// `folder` occurs in `text`, letter case ignored.
bool ContainsNoCase(std::string_view text, std::string_view folder) {
  return FindNoCase(text, folder) != std::string_view::npos;
}

// A web entry, or the random-folder key of one.
bool IsWeb(const std::string& text) { return text.starts_with("web::"); }

// Takes the item at `i` out of the list into theNext and theXtra.
template <typename List>
void TakeItem(List& list, std::size_t i, std::string& theNext, std::int32_t& theXtra) {
  theNext = list.List(i);
  theXtra = list.ItemData(i);
  list.RemoveItem(i);
}

}  // namespace

std::string RandomFolderOf(const std::string& entry) {
  return IsWeb(entry) ? WebFolderOf(entry) : GetFolderPath(entry);
}

bool IsInRandomFolder(const std::string& entry, const std::string& folder) {
  if (folder.empty()) return false;
  if (IsWeb(folder)) return ContainsNoCase(entry, folder) || (IsWeb(entry) && WebFolderOf(entry) == folder);
  // The folder part up to the last separator; an entry without one is its
  // own folder, so that a folder drawn from it always has a member.
  return GetFolderPath(entry) == folder;
}

std::int64_t GetNextImageFromRandomFolder(const PoolList& mainList, const std::string& CRFolder) {
  if (CRFolder.empty()) return -1;
  const std::size_t i =
      mainList.FindFirst([&CRFolder](const StringListItem& item) { return IsInRandomFolder(item.text, CRFolder); });
  return i == PoolList::npos ? -1 : static_cast<std::int64_t>(i);
}

void CollectImagesInARandomFolder(PoolList& mainList, const std::string& CRFolder, StringList& RandList) {
  RandList.Clear();
  if (CRFolder.empty()) return;
  mainList.RemoveIfBackwards([&CRFolder](const StringListItem& item) { return IsInRandomFolder(item.text, CRFolder); },
                             [&RandList](StringListItem&& item) { RandList.AddItem(std::move(item.text), item.tag); });
}

void ImagePool::QueueLogo() {
  ShowList.AddItem(kLogoEntry, 0);
  CaptionsList.push_back(LogoCaption());
}

void ImagePool::ReturnRandomFolderMembers() {
  for (const auto& item : RandomFolderFileList) ImageList.AddItem(item.text, item.tag);
  RandomFolderFileList.Clear();
}

void ImagePool::ChooseNextImage(int NumberOfImagesToAdd, bool RandImg, bool RandFold, bool NewFolderOnly) {
  Status("Choosing Next Image");
  ReturnRandomFolderMembers();

  if (NoValidImages) {
    if (Logging())
      BugLog("There are no valid images - and we are not looking anymore. Loading the internal logo image ");
    QueueLogo();
    return;
  }
  if (Logging()) BugLog("Choose Next Image(s) ....");
  if (Logging()) BugLog("   NumberOfImagesToAdd = " + std::to_string(NumberOfImagesToAdd));
  if (Logging()) BugLog(std::string("         Random Images = ") + BoolText(RandImg));
  if (Logging()) BugLog(std::string("        Random Folders = ") + BoolText(RandFold));
  if (Logging()) BugLog(std::string("         NewFolderOnly = ") + BoolText(NewFolderOnly));
  if (Logging()) BugLog("   Images in Imagelist = " + std::to_string(ImageList.ListCount()));
  if (Logging()) BugLog(" ");

  using Picker = bool (ImagePool::*)(std::string&, std::int32_t&);
  const Picker pick = !RandFold       ? (RandImg ? &ImagePool::NextRandomImage : &ImagePool::NextSequentialImage)
                      : !RandImg      ? &ImagePool::NextRandomFolderImage
                      : NewFolderOnly ? &ImagePool::NextImageFromSameRandomFolder
                                      : &ImagePool::NextRandomFolderRandomImage;

  enum class Outcome { Pending, NoImages, Exit, Queue };
  for (int k = 1; k <= NumberOfImagesToAdd; ++k) {
    bool reloaded = false;
    Outcome outcome = Outcome::Pending;
    std::int32_t id = -1;
    std::string queued;
    CaptionEntry caption;
    while (outcome == Outcome::Pending) {
      if (ImageList.empty() && ShowList.empty()) {
        if (reloaded) {
          outcome = Outcome::NoImages;
        } else {
          // The reload brings every member of the random folder back into
          // the pool; keeping them here as well would show them twice.
          RandomFolderFileList.Clear();
          LoadFullImageList();
          if (Quitting) return;  // the reload's scans let the show stop
          CurrentRandomFolder = "xxx";
          reloaded = true;
          if (ImageList.empty()) outcome = Outcome::NoImages;
        }
      }
      if (outcome == Outcome::NoImages) break;

      std::string entry;
      id = -1;
      // Nothing left to take (only possible while the queue holds images):
      // this turn adds nothing rather than trying for ever.
      if (!(this->*pick)(entry, id) || entry == "exit") {
        outcome = Outcome::Exit;
      } else if (entry.compare(0, 3, "web") == 0) {
        const bool ok = Services.WebCache && Services.WebCache->WebImageExists(entry, LastCachedPath);
        if (Quitting) {
          // The download let the show stop: keep what was taken for the
          // remaining list, in the place it held in the pass.
          if (ok) {
            ShowList.AddItem(LastCachedPath, id);
            CaptionsList.push_back({GetURLfromEntry(entry), GetTitleFromEntry(entry)});
          } else {
            RandomFolderFileList.InsertItem(0, entry, id);
          }
          return;
        }
        if (ok) {
          outcome = Outcome::Queue;
          queued = LastCachedPath;
          caption = {GetURLfromEntry(entry), GetTitleFromEntry(entry)};
        }
      } else if (FileExists(entry)) {
        if (!(IsBackgroundImage(entry) && Settings().UseLocalBackground)) {
          outcome = Outcome::Queue;
          queued = entry;
          caption = {entry, GetParentFolder(entry)};
        }
      } else {
        if (Logging()) BugLog("(doesn't exist)");
      }
    }

    if (outcome == Outcome::NoImages) {
      if (Logging()) BugLog(" AH !  There are no valid images at all !!! Loading the internal logo image ");
      QueueLogo();
      NoValidImages = true;
    } else if (outcome == Outcome::Queue) {
      ShowList.AddItem(queued, id);
      CaptionsList.push_back(std::move(caption));
    }
  }
}

bool ImagePool::NextSequentialImage(std::string& theNext, std::int32_t& theXtra) {
  if (ImageList.empty()) return false;
  TakeItem(ImageList, 0, theNext, theXtra);
  if (Logging()) BugLog("NextSeq: remove 0 from imlist");
  if (Logging()) BugLog("NextSequentialImage > " + theNext);
  return true;
}

bool ImagePool::NextRandomImage(std::string& theNext, std::int32_t& theXtra) {
  if (ImageList.empty()) return false;
  const auto i = static_cast<std::size_t>(RandomIndexOf(ImageList.ListCount()));
  TakeItem(ImageList, i, theNext, theXtra);
  if (Logging()) BugLog("NextRandom: remove " + std::to_string(i) + " from imlist");
  if (Logging()) BugLog("NextRandomImage > " + theNext);
  return true;
}

void ImagePool::CheckThereIsARandomFolderSet() {
  if (CurrentRandomFolder.empty() || CurrentRandomFolder == "xx") {
    if (Logging()) BugLog("CurrentRandomfolder is not specified");
    CurrentRandomFolder = NewRandomFolder();
  }
}

bool ImagePool::NextRandomFolderImage(std::string& theNext, std::int32_t& theXtra) {
  if (ImageList.empty()) return false;
  CheckThereIsARandomFolderSet();
  std::int64_t i = GetNextImageFromRandomFolder(ImageList, CurrentRandomFolder);
  if (i >= 0) {
    if (Logging()) BugLog("NextRandFolderImage: remove " + std::to_string(i) + " from imlist");
  } else {
    if (Logging()) BugLog(" There are no more images to show in " + CurrentRandomFolder);
    CurrentRandomFolder = NewRandomFolder();
    if (Logging()) BugLog("New folder is \r" + CurrentRandomFolder);
    if (Logging()) BugLog("  and get first matching iamge ... ");
    // The first entry that contains the folder text: for a local folder this
    // can be an image of a sub-folder. The entry the folder was drawn from
    // always qualifies.
    const std::string& folder = CurrentRandomFolder;
    const std::size_t first = ImageList.FindFirst([&folder](const StringListItem& item) {
      return ContainsNoCase(item.text, folder) || RandomFolderOf(item.text) == folder;
    });
    if (first == PoolList::npos) return false;
    i = static_cast<std::int64_t>(first);
    if (Logging()) BugLog("NextRandomFolderImage2: remove " + std::to_string(i) + " from imlist");
  }
  TakeItem(ImageList, static_cast<std::size_t>(i), theNext, theXtra);
  if (Logging()) BugLog("NextRandomFolderImage > " + theNext);
  return true;
}

bool ImagePool::NextRandomFolderRandomImage(std::string& theNext, std::int32_t& theXtra) {
  if (Logging()) BugLog("Current Random Folder is " + CurrentRandomFolder);
  if (RandomFolderFileList.empty()) {
    if (Logging()) BugLog("RandomFolderFileList is empty");
    CurrentRandomFolder = NewRandomFolder();
    CollectImagesInARandomFolder(ImageList, CurrentRandomFolder, RandomFolderFileList);
    if (Logging()) BugLog("Found " + std::to_string(RandomFolderFileList.ListCount()) + " images in that folder");
  }
  if (RandomFolderFileList.empty()) return false;
  const auto i = static_cast<std::size_t>(RandomIndexOf(RandomFolderFileList.ListCount()));
  TakeItem(RandomFolderFileList, i, theNext, theXtra);
  if (Logging()) BugLog("NextRandomFolderRandomImage is > " + theNext);
  return true;
}

bool ImagePool::NextImageFromSameRandomFolder(std::string& theNext, std::int32_t& theXtra) {
  if (!ShowList.empty()) {
    if (Logging()) BugLog("Current Random Folder is " + CurrentRandomFolder);
  } else {
    CurrentRandomFolder = NewRandomFolder();
    if (Logging()) BugLog("New Random Folder is " + CurrentRandomFolder);
    // Members left from a folder whose first pick was rejected go back to
    // the pool rather than out of the pass.
    ReturnRandomFolderMembers();
    CollectImagesInARandomFolder(ImageList, CurrentRandomFolder, RandomFolderFileList);
    if (Logging()) BugLog("Found " + std::to_string(RandomFolderFileList.ListCount()) + " images in that folder");
  }
  if (RandomFolderFileList.empty()) {
    if (Logging()) BugLog("RandomFolderFileList is empty - not adding any more images to ShowList");
    theNext = "exit";
    return true;
  }
  const auto i = static_cast<std::size_t>(RandomIndexOf(RandomFolderFileList.ListCount()));
  TakeItem(RandomFolderFileList, i, theNext, theXtra);
  if (Logging()) BugLog("NextImageFromSameRandomFolder is > " + theNext);
  return true;
}

std::string ImagePool::NewRandomFolder() {
  std::string candidate;
  int t = 1;
  for (; t <= 30; ++t) {
    const std::size_t count = ImageList.ListCount();
    const auto i = static_cast<std::size_t>(RandomIndexOf(count));
    candidate = count == 0 ? std::string() : RandomFolderOf(ImageList.List(i));
    if (candidate != CurrentRandomFolder) break;
  }
  if (Logging()) BugLog("Chose new random folder after " + std::to_string(t) + " tries > " + candidate);
  return candidate;
}

}  // namespace glim
