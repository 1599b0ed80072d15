/*
 * Loads the pool and hands the queue head over to the show engine. LoadImageLists either resumes
 * from remain.lst or calls LoadFullImageList, which gathers the ".yil" files of the Imagelists
 * folder into lstImageLists and passes each to LoadListOfImages. That method reads the header by
 * the show's rules and rescans a due list into lstTempImageList. It then files each line through
 * AddToImageListOrOther, which tags an image with its pool position and each title or description
 * with the id of the image before it. TakeQueueHeadOnScreen and DropQueueHead advance ShowList and
 * CaptionsList together, so they stay one caption per queue item.
 */
#include "imagelists/ImagePool.h"

#include <filesystem>
#include <system_error>

#include "imagelists/ImageListFile.h"
#include "services/Common.h"
#include "services/DebugLog.h"
#include "services/FileListing.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

void Log(const std::string& line) {
  if (Logging()) BugLog(line);
}

const ShowSettings& DefaultSettings() {
  static const ShowSettings defaults;
  return defaults;
}

// The list's name: its file name without the ".yil" (last four characters).
std::string ListNameOf(const std::string& listFile) {
  std::string name = GetFileName(listFile);
  // A name of four characters or fewer is kept whole; "Paris.yil" gives "Paris".
  if (name.size() > 4) name.resize(name.size() - 4);
  return name;
}

}  // namespace

Date ImagePool::Today() const { return Services.Today ? Services.Today() : LocalToday(); }

const ShowSettings& ImagePool::Settings() const { return Services.Settings ? *Services.Settings : DefaultSettings(); }

std::int64_t ImagePool::RandomIndexOf(std::size_t count) {
  if (!Services.Random) return 0;
  return RandomIndex(*Services.Random, static_cast<std::int64_t>(count));
}

void ImagePool::Status(const std::string& text) {
  if (Services.Status) Services.Status->SetBootStatus(text);
}

void ImagePool::ResetForShow() {
  ImageList.Clear();
  ShowList.Clear();
  CaptionsList.clear();
  RandomFolderFileList.Clear();
  ImageTitles.Clear();
  ImageDescriptions.Clear();
  lstImageLists.Clear();
  lstTempImageList.Clear();
  CurrentRandomFolder.clear();
  NoValidImages = false;
  // These match the member initialisers in ImagePool.h, so a reset pool starts like a new one.
  LastCachedPath = "zzzz";
  ResumedFromRemainList = false;
  CurrentImagePath.clear();
  ShownImageIndex = 0;
  CaptionPathPart.clear();
  CaptionFolderPart.clear();
  // Rebuilt from InstallPath on every reset, so the paths follow its current value.
  RemainListPath = JoinPath(InstallPath, "remain.lst");
  RemainTitlesPath = JoinPath(InstallPath, "remain-t.lst");
  RemainDescriptionsPath = JoinPath(InstallPath, "remain-d.lst");
  RescanSkip.clear();
}

void ImagePool::LoadImageLists() {
  Status("Loading Image Lists");
  Log("Loading image lists");
  // Only remain.lst decides between resuming and a full load; the titles and descriptions files
  // are read by LoadRemainingList afterwards.
  if (!FileExists(RemainListPath)) {
    LoadFullImageList();
    return;
  }
  Log("     found a remaining list");
  LoadRemainingList(RemainListPath);
  ResumedFromRemainList = true;
  // The photo that was on screen at the last stop comes first again.
  if (FileExists(CurrentImagePath)) {
    // Adding a caption with the entry keeps the queue and CaptionsList aligned.
    ShowList.AddItem(CurrentImagePath, ShownImageIndex);
    CaptionsList.push_back({CaptionPathPart, CaptionFolderPart});
  }
  std::error_code ec;
  // The error_code overload keeps a failed test from throwing; an empty or vanished folder becomes
  // "xxxx", a text that names no folder.
  if (CurrentRandomFolder.empty() || !std::filesystem::is_directory(CurrentRandomFolder, ec))
    CurrentRandomFolder = "xxxx";
}

void ImagePool::LoadFullImageList() {
  ImageList.Clear();
  ImageTitles.Clear();
  ImageDescriptions.Clear();
  Status("Loading Image lists ... ");
  const std::string rule(68, '=');
  Log(rule);
  Log(" Load All Image Lists ");
  Log(rule);
  lstImageLists.Clear();
  const std::string folder = JoinPath(InstallPath, "Imagelists");
  FileList files("*.yil");
  // Without the folder, lstImageLists stays empty and no list is loaded.
  if (!files.SetPath(folder)) {
    Log("** no can find the Imagelists folder ** ");
    return;
  }
  for (const std::string& name : files.Names()) lstImageLists.AddItem(JoinPath(folder, name));
  for (std::size_t i = 0; i < lstImageLists.ListCount(); ++i) {
    // A stop between lists leaves the later lists unloaded.
    if (Quitting) return;
    LoadListOfImages(i);
  }
}

void ImagePool::LoadListOfImages(std::size_t mIndex) {
  if (mIndex >= lstImageLists.ListCount()) return;
  const std::string listFile = lstImageLists.List(mIndex);
  const std::string listName = ListNameOf(listFile);
  Log(" " + std::string(33, '>'));
  Log("     LoadListOfImages ... from " + listFile);
  // The file is read a stretch at a time and its lines filed as they come:
  // a list of a million lines is never held whole beside the pool.
  TextLineReader file(listFile);
  // The header reader stops after "IMAGES", so file.Next() below continues from the first image
  // line.
  ShowListHeader h = ReadShowListHeader(file, Logging());
  // A file without its "IMAGES" line holds no images, and a rescan could
  // not be stored in it.
  if (file.Failed() || !h.HasImagesLine) {
    Log("              ( 0 images added )");
    return;
  }

  // After a failed rescan the list skips its next ones in this show.
  if (auto skip = RescanSkip.find(listFile); skip != RescanSkip.end() && skip->second > 0) {
    --skip->second;
    h.RescanOff = true;
  }

  std::size_t added = 0;
  // True means the file's old image lines are read below; a successful rescan files the fresh
  // lines instead.
  bool stored = true;
  if (IsRescanDue(h, Today())) {
    Log("      TIME TO RESCAN ");
    lstTempImageList.Clear();
    // Starts true, so that without Scanners, or with an unmatched Flickr path, the rescan counts
    // as aborted.
    bool aborted = true;
    std::int64_t found = 0;
    if (Services.Scanners) {
      ImageScanners& scan = *Services.Scanners;
      // A copy, because the Flickr calls rewrite PerPage.
      std::string perPage = h.PERPAGE;
      if (h.Kind == "Local") {
        scan.RescanFolder(h.ListPath, h.RECURSE, lstTempImageList, found, aborted);
      } else if (h.Kind == "Flickr") {
        if (h.ListPath == "Flickr-Interestingness")
          scan.RefreshInteresting(lstTempImageList, perPage, aborted);
        else if (h.ListPath == "Flickr-User-Public")
          scan.GetPublicUserPhotos(lstTempImageList, h.USER_NSID, perPage, h.ListTitle, found, aborted);
        else if (h.ListPath == "Flickr-Group-Public")
          scan.GetGroupPhotos(lstTempImageList, h.GROUP_NSID, perPage, h.ListTitle, found, aborted);
      } else {
        scan.RescanURL(h.ListPath, h.EXCLUDEGIF, h.PAGEIMAGES, h.LINKIMAGES, lstTempImageList, found, aborted);
      }
      // The scan let the show's events run: a stop leaves everything as it is.
      if (Quitting) return;
    }
    if (!aborted) {
      stored = false;
      for (const auto& item : lstTempImageList)
        added += AddToImageListOrOther(item.text, h.Kind, listName, h.ListTitle);
      ReWriteImageList(listFile, lstTempImageList, Today());
      if (h.Kind != "Local" && Settings().VetCacheEnabled && Services.WebCache) {
        // The cache folder is the list file's path without its last four characters:
        // ".../Imagelists/Paris.yil" gives ".../Imagelists/Paris".
        Services.WebCache->VetCache(lstTempImageList, listFile.substr(0, listFile.size() - 4), Logging());
        if (Quitting) return;
      }
    } else {
      RescanSkip[listFile] = h.Kind == "Local" ? 1 : 2;
      Log(h.Kind == "Local" ? "Scan aborted " : "Scan aborted / no web connection");
    }
  }
  if (stored) {
    Log("              Loading in images ... ");
    // One count beforehand spares the pool its growing by steps.
    const std::size_t lines = CountTextLines(listFile);
    // The count includes TITLE> and DESCR> lines. For example, 1000 lines with FirstImageLine 12
    // reserve 988 slots.
    ImageList.Reserve(lines > h.FirstImageLine ? lines - h.FirstImageLine : 0);
    while (const std::optional<std::string_view> line = file.Next())
      added += AddToImageListOrOther(TrimView(*line), h.Kind, listName, h.ListTitle);
  }
  Log("              ( " + std::to_string(added) + " images added )");
}

bool ImagePool::AddToImageListOrOther(std::string_view inLine, std::string_view fType, std::string_view cFold,
                                      std::string_view listTitle) {
  // The comparison is case-sensitive; a line shorter than six characters matches no prefix, and a
  // bare "IMAGE>" adds an empty text.
  const std::string_view prefix = inLine.substr(0, 6);
  const std::string_view rest = inLine.size() > 6 ? inLine.substr(6) : std::string_view();
  // Titles and descriptions belong to the image filed last (-1 before any).
  const auto lastId = static_cast<std::int32_t>(static_cast<std::int64_t>(ImageList.ListCount()) - 1);
  if (prefix == "IMAGE>") {
    // Every kind but "Local" is filed as a web entry carrying the list name and title.
    ImageList.AddItem(fType == "Local" ? std::string(rest) : WebEntry(cFold, rest, listTitle), lastId + 1);
    return true;
  }
  if (prefix == "TITLE>")
    ImageTitles.AddItem(std::string(rest), lastId);
  else if (prefix == "DESCR>")
    ImageDescriptions.AddItem(std::string(rest), lastId);
  return false;
}

void ImagePool::TakeQueueHeadOnScreen() {
  if (ShowList.empty()) return;
  CurrentImagePath = ShowList.List(0);
  // The entry's tag becomes the on-screen image id that SaveRemainingList writes.
  ShownImageIndex = ShowList.ItemData(0);
  ShowList.RemoveItem(0);
  CaptionPathPart.clear();
  CaptionFolderPart.clear();
  // A queue entry without a caption leaves both caption halves empty.
  if (!CaptionsList.empty()) {
    CaptionPathPart = Trim(CaptionsList.front().PathPart);
    CaptionFolderPart = Trim(CaptionsList.front().FolderPart);
    CaptionsList.erase(CaptionsList.begin());
  }
}

void ImagePool::DropQueueHead() {
  if (!ShowList.empty()) ShowList.RemoveItem(0);
  if (!CaptionsList.empty()) CaptionsList.erase(CaptionsList.begin());
}

}  // namespace glim
