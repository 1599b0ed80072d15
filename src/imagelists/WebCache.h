#pragma once
// The cache of web images: every web or Flickr list has a cache folder beside
// its file (InstallPath/Imagelists/<list name>), and an image is downloaded
// into it the first time it is chosen and served from it afterwards. Only a
// whole, successful download is kept; the show's stop can end a download and
// remove its partial file.
#include <cstdio>
#include <set>
#include <string>

#include "imagelists/ImageSources.h"

namespace glim {

class HttpClient;
class StatusPanel;

// The show's download bar: three 300 × 14 pictures.
enum class DLPicture { picDLProgressBar, picDLProgress, picDLStart };

class DownloadProgressView {
 public:
  virtual ~DownloadProgressView() = default;
  // Shows or hides one picture and repaints it at once.
  virtual void ShowDLPicture(DLPicture which, bool visible) = 0;
  // Sets the width of picDLProgress to `fraction` of picDLProgressBar's.
  virtual void SetDLProgressWidth(float fraction) = 0;
};

// The cache path of an entry that names no web image or no storable file.
inline constexpr const char* kCacheError = "cache_error";

// The web address of a web entry: its third "::" field, trimmed; "" when the
// entry has fewer fields (GetURLfromEntry under the cache's own name).
std::string GetURL(const std::string& theEntry);
// The cache file name of an address: its last segment after "/" or "\". ""
// when the segment cannot be a file name (empty, "." or "..", or holding a
// character file names of the image lists' other platforms refuse).
std::string CacheFileName(const std::string& address);

class WebCache : public WebImageCache {
 public:
  explicit WebCache(HttpClient& Inet1, StatusPanel* status = nullptr, DownloadProgressView* bar = nullptr);
  ~WebCache() override;
  WebCache(const WebCache&) = delete;
  WebCache& operator=(const WebCache&) = delete;

  // A list one of whose images fails (a download that fails or brings no
  // picture, a cached file that is no picture, an address that names no
  // cache file) is reported at the first such image, on standard error and
  // in the debug log with the reason: one line per list, however many of its
  // images fail and whether or not others arrive. The cache lives for one
  // show.
  bool WebImageExists(const std::string& ThOne, std::string& CachedPath) override;
  void VetCache(const StringList& lstImages, const std::string& CacheFolder, bool Log) override;

  // True when the entry's cache file exists; CachedPath is set to it (or to
  // kCacheError), and a missing cache folder is created.
  bool CachedFileExists(const std::string& strEntry, std::string& CachedPath);
  // True when the file is a picture the show displays.
  bool CachedFileIsAPicture(const std::string& Cpath);
  // Downloads the address into SavePath. True only when the server answered
  // with success and the whole announced body was written; otherwise no
  // file is left behind.
  bool DownloadFile(const std::string& SourceURL, const std::string& SavePath);
  // True when the client's last request succeeded; logs the answer when not.
  bool ServerResponseOk();
  void SetDLProgressBar(float theValue);

  // For the show's orderly stop: cancels the request, closes and deletes a
  // download's file, and clears DownloadInProgress. Safe to call at any time.
  void AbandonDownload();

  bool DownloadInProgress = false;
  std::string DownloadPath;
  bool DownloadFileOpen() const { return DownloadFileNumber != nullptr; }

 private:
  bool Download(const std::string& SourceURL, const std::string& SavePath);
  bool Stopped();
  bool Failed(int number, const std::string& description);
  void CloseDownloadFile();
  void DeleteDownloadFile();
  void ShowBar(DLPicture which, bool visible);
  // The entry's image failed (failure_ says why): its list is reported,
  // once a show.
  void ReportList(const std::string& entry, const std::string& address);

  HttpClient& Inet1;
  StatusPanel* status_;
  DownloadProgressView* bar_;
  std::FILE* DownloadFileNumber = nullptr;
  bool createdFile_ = false;             // the file at DownloadPath is ours to delete
  std::string failure_;                  // why the last image failed
  std::set<std::string> listsReported_;  // by list name
};

}  // namespace glim
