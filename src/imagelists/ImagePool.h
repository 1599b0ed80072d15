#pragma once
// The show's image pool: the images not yet shown in the current pass, the
// queue of chosen images with their captions, the titles and descriptions
// of web and Flickr images, and the record of the photo on screen. It is
// filled from the image lists (rescanning those that are due) or resumed
// from the remaining-list files, and the choice of the next images moves
// entries from the pool into the queue in one of four orders.
//
// Everything runs on the user-interface thread. Scans and downloads yield
// to the event loop; after each of them the pool tests Quitting and leaves
// without touching its lists further.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "imagelists/ImageEntries.h"
#include "imagelists/ImageSources.h"
#include "imagelists/PoolList.h"
#include "services/Conventions.h"
#include "services/Events.h"
#include "services/StringList.h"
#include "settings/ShowSettings.h"

namespace glim {

// What the pool uses of the rest of the show. Missing services are allowed:
// no scanners means every due rescan counts as aborted, no web cache means
// no web image is accepted, no random source draws index 0, no status panel
// shows nothing, no settings means the show's defaults.
struct ImagePoolServices {
  ImageScanners* Scanners = nullptr;
  WebImageCache* WebCache = nullptr;
  RandomSource* Random = nullptr;
  StatusPanel* Status = nullptr;
  const ShowSettings* Settings = nullptr;
  // Today's date for the rescan test and LASTSCAN (LocalToday when empty).
  std::function<Date()> Today;
  // Called between the steps that put the remaining-list files in place;
  // false stops the save there, as a kill would (tests).
  std::function<bool()> BetweenSaveSteps;
};

class ImagePool {
 public:
  explicit ImagePool(ImagePoolServices services = {}) : Services(std::move(services)) {}

  ImagePoolServices Services;

  // ---- Lists -----------------------------------------------------------------
  PoolList ImageList;                      // the pool, tagged with image ids
  StringList ShowList;                     // the queue; item 0 is composed next
  std::vector<CaptionEntry> CaptionsList;  // one caption per queue item
  StringList RandomFolderFileList;         // members of the current random folder
  StringList ImageTitles;                  // "TITLE>" texts, tagged with image ids
  StringList ImageDescriptions;            // "DESCR>" texts, tagged with image ids
  StringList lstImageLists;                // list files of the last full load
  StringList lstTempImageList;             // the lines of one fresh scan

  // ---- State -------------------------------------------------------------------
  // The folder of the current random-folder pass: a local folder with its
  // trailing separator, or "web::<list name>::"; "", "xx", "xxx" and "xxxx"
  // name none.
  std::string CurrentRandomFolder;
  bool NoValidImages = false;
  std::string LastCachedPath = "zzzz";
  bool ResumedFromRemainList = false;
  // The photo on screen: its queue entry, image id and caption halves.
  std::string CurrentImagePath;
  std::int32_t ShownImageIndex = 0;
  std::string CaptionPathPart;
  std::string CaptionFolderPart;
  // The remaining-list files.
  std::string RemainListPath;
  std::string RemainTitlesPath;
  std::string RemainDescriptionsPath;
  // Rescans still to skip in this show, by list file path.
  std::map<std::string, int> RescanSkip;

  // The show-start values: empty lists, no photo on screen, no random
  // folder, no skips, and the remaining-list paths in InstallPath.
  void ResetForShow();

  // ---- Loading -------------------------------------------------------------------
  // Builds the pool at the show's start: resumes the last pass from the
  // remaining-list files when remain.lst exists, else loads every list.
  void LoadImageLists();
  // Empties the pool, titles and descriptions and loads every list file of
  // InstallPath/Imagelists in name order, rescanning the due ones.
  void LoadFullImageList();
  // Loads the list at position mIndex of lstImageLists, rescanning it first
  // when it is due and not being skipped.
  void LoadListOfImages(std::size_t mIndex);
  // Files one list line: "IMAGE>" into the pool (as a web entry for every
  // kind but "Local"), "TITLE>" and "DESCR>" beside the image filed last.
  // True when an image was added.
  bool AddToImageListOrOther(std::string_view inLine, std::string_view fType, std::string_view cFold,
                             std::string_view listTitle);

  // ---- Remaining lists ---------------------------------------------------------
  // Writes remain.lst, and remain-t.lst and remain-d.lst (removed when there
  // is nothing to write), then closes the debug log. False when a file
  // could not be written.
  bool SaveRemainingList();
  // Appends the saved entries to the pool, titles and descriptions and
  // restores the photo on screen and the random folder.
  void LoadRemainingList(const std::string& fromFile);

  // ---- Choice ----------------------------------------------------------------------
  // Queues up to NumberOfImagesToAdd images (or the logo) with captions.
  void ChooseNextImage(int NumberOfImagesToAdd, bool RandImg, bool RandFold, bool NewFolderOnly);

  // The pickers: each takes one entry out of the pool or out of
  // RandomFolderFileList. False when there was nothing to take.
  bool NextSequentialImage(std::string& theNext, std::int32_t& theXtra);
  bool NextRandomImage(std::string& theNext, std::int32_t& theXtra);
  bool NextRandomFolderImage(std::string& theNext, std::int32_t& theXtra);
  bool NextRandomFolderRandomImage(std::string& theNext, std::int32_t& theXtra);
  // Sets theNext to "exit" when the folder has nothing left.
  bool NextImageFromSameRandomFolder(std::string& theNext, std::int32_t& theXtra);
  void CheckThereIsARandomFolderSet();
  std::string NewRandomFolder();

  // ---- Hand-over to the show engine -----------------------------------------------
  // The queue's first photo has gone on screen: it becomes the photo on
  // screen (entry, id, trimmed caption halves) and leaves the queue.
  void TakeQueueHeadOnScreen();
  // A composition failed: its entry and caption leave the queue.
  void DropQueueHead();

 private:
  Date Today() const;
  const ShowSettings& Settings() const;
  std::int64_t RandomIndexOf(std::size_t count);
  void Status(const std::string& text);
  void QueueLogo();
  // The members of the random folder not taken go back to the pool's end.
  void ReturnRandomFolderMembers();
};

// Folder membership for the random-folder orders. A folder text beginning
// with "web::" holds the entries that contain it (any letter case); any other
// folder holds the entries whose folder part is exactly it. An entry without
// a separator is the only member of the folder named by itself.
bool IsInRandomFolder(const std::string& entry, const std::string& folder);
// The folder an entry is drawn for: its web folder, or its folder part.
std::string RandomFolderOf(const std::string& entry);

// The first member of CRFolder in mainList, or -1.
std::int64_t GetNextImageFromRandomFolder(const PoolList& mainList, const std::string& CRFolder);
// Moves every member of CRFolder from mainList to RandList (emptied first),
// walking from the last item to the first.
void CollectImagesInARandomFolder(PoolList& mainList, const std::string& CRFolder, StringList& RandList);

}  // namespace glim
