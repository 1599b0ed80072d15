#pragma once
// The scanners as the image lists call them: each scan opens its window over
// the calling window. The folder scan is handed in, so that this class and
// the folder-scan window join into one set of scanners.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "imagelists/ImageSources.h"

namespace glim {

class HttpClient;
class frmWebScanning;
class frmScanFlickr;

class ScanWindows : public ImageScanners {
 public:
  using FolderScan = std::function<void(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList,
                                        std::int64_t& FoundImageCount, bool& WasAborted)>;

  // Without a folder scan, RescanFolder reports an abort. Without a client
  // each window makes its own.
  explicit ScanWindows(FolderScan folderScan = {}, HttpClient* client = nullptr);
  ~ScanWindows() override;
  ScanWindows(const ScanWindows&) = delete;
  ScanWindows& operator=(const ScanWindows&) = delete;

  // The window each scan window keeps disabled while it is open (its parent
  // property), set before every scan.
  void SetCallingWindow(QWidget* window) { calling_ = window; }

  void RescanFolder(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList, std::int64_t& FoundImageCount,
                    bool& WasAborted) override;
  void RescanURL(const std::string& URL2Scan, bool ExcludeGIFPNG, bool IncludeImages, bool IncludeLinks,
                 StringList& UseThisList, std::int64_t& FoundImageCount, bool& WasAborted) override;
  void RefreshInteresting(StringList& TargetList, std::string& PerPage, bool& WasAborted) override;
  void GetPublicUserPhotos(StringList& TargetList, const std::string& UserNSID, std::string& PerPage,
                           const std::string& UserName, std::int64_t& NumFound, bool& WasAborted) override;
  void GetGroupPhotos(StringList& TargetList, const std::string& GroupNSID, std::string& PerPage,
                      const std::string& GroupName, std::int64_t& NumFound, bool& WasAborted) override;

  // The windows, made on first use.
  frmWebScanning& WebScanning();
  frmScanFlickr& ScanFlickr();

 private:
  struct LaterDeleter {
    void operator()(QWidget* w) const;
  };
  FolderScan folderScan_;
  HttpClient* client_;
  QPointer<QWidget> calling_;
  std::unique_ptr<frmWebScanning, LaterDeleter> web_;
  std::unique_ptr<frmScanFlickr, LaterDeleter> flickr_;
};

}  // namespace glim
