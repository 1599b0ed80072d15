#pragma once
// What the image lists and the image choice call of the scanners and of the
// web-image cache. The scan windows implement ImageScanners; tests script it.
// Each scan fills the caller's list with "IMAGE>" lines (plus "TITLE>" and
// "DESCR>" lines for feed items and Flickr photos) and reports failure and
// abort alike through WasAborted.
#include <cstdint>
#include <string>

#include "services/StringList.h"

namespace glim {

class ImageScanners {
 public:
  virtual ~ImageScanners() = default;

  // Appends one "IMAGE>" line per image file of the folder (and of its
  // sub-folders with Recurz) to UseThisList without emptying it;
  // FoundImageCount becomes the list's line count.
  virtual void RescanFolder(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList,
                            std::int64_t& FoundImageCount, bool& WasAborted) = 0;
  // Replaces UseThisList with the images of a web page or feed.
  virtual void RescanURL(const std::string& URL2Scan, bool ExcludeGIFPNG, bool IncludeImages, bool IncludeLinks,
                         StringList& UseThisList, std::int64_t& FoundImageCount, bool& WasAborted) = 0;
  // Flickr: the day's interesting photos, a user's public photos, a group
  // pool. PerPage is rewritten to the clamped whole number it sends.
  virtual void RefreshInteresting(StringList& TargetList, std::string& PerPage, bool& WasAborted) = 0;
  virtual void GetPublicUserPhotos(StringList& TargetList, const std::string& UserNSID, std::string& PerPage,
                                   const std::string& UserName, std::int64_t& NumFound, bool& WasAborted) = 0;
  virtual void GetGroupPhotos(StringList& TargetList, const std::string& GroupNSID, std::string& PerPage,
                              const std::string& GroupName, std::int64_t& NumFound, bool& WasAborted) = 0;
};

class WebImageCache {
 public:
  virtual ~WebImageCache() = default;
  // The image of a web entry ("web::<list name>::<address>::<list title>")
  // in its list's cache folder, downloaded into it when missing. True when it
  // is there and loads as a picture; CachedPath is its cache file.
  virtual bool WebImageExists(const std::string& ThOne, std::string& CachedPath) = 0;
  // Deletes the image files of CacheFolder that no "IMAGE>" line of
  // lstImages names (letter case ignored); with Log it reports to BugLog.
  virtual void VetCache(const StringList& lstImages, const std::string& CacheFolder, bool Log) = 0;
};

}  // namespace glim
