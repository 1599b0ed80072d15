/*
 * Routes each image-list scan request to the code that runs it: folder scans go to the function
 * handed in, web-page scans to a frmWebScanning, and Flickr scans to a frmScanFlickr. Each window
 * is made on first use and kept for later scans. Before every web or Flickr scan, the window's
 * parent field is set from the current calling window, so SetCallingWindow is called beforehand.
 */
#include "scanning/ScanWindows.h"

#include "scanning/frmScanFlickr.h"
#include "scanning/frmWebScanning.h"

namespace glim {

void ScanWindows::LaterDeleter::operator()(QWidget* w) const {
  // A window may still count down; it goes once the event loop is free.
  if (w) w->deleteLater();
}

ScanWindows::ScanWindows(FolderScan folderScan, HttpClient* client)
    : folderScan_(std::move(folderScan)), client_(client) {}

// Defined here, where the window classes are complete, because the deleters convert their pointers
// to QWidget*.
ScanWindows::~ScanWindows() = default;

frmWebScanning& ScanWindows::WebScanning() {
  // client_ is passed on even when it is null; the same window is reused for every later web scan.
  if (!web_) web_.reset(new frmWebScanning(client_));
  return *web_;
}

frmScanFlickr& ScanWindows::ScanFlickr() {
  if (!flickr_) flickr_.reset(new frmScanFlickr(client_));
  return *flickr_;
}

void ScanWindows::RescanFolder(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList,
                               std::int64_t& FoundImageCount, bool& WasAborted) {
  if (!folderScan_) {
    // With no folder scan, the call reports an abort and leaves FoundImageCount and UseThisList
    // untouched.
    WasAborted = true;
    return;
  }
  folderScan_(Folder2Scan, Recurz, UseThisList, FoundImageCount, WasAborted);
}

void ScanWindows::RescanURL(const std::string& URL2Scan, bool ExcludeGIFPNG, bool IncludeImages, bool IncludeLinks,
                            StringList& UseThisList, std::int64_t& FoundImageCount, bool& WasAborted) {
  frmWebScanning& window = WebScanning();
  // calling_ is a QPointer, so a calling window destroyed since SetCallingWindow is handed on as
  // null.
  window.WebScanningFormParent = calling_;
  window.RescanURL(URL2Scan, ExcludeGIFPNG, IncludeImages, IncludeLinks, UseThisList, FoundImageCount, WasAborted);
}

void ScanWindows::RefreshInteresting(StringList& TargetList, std::string& PerPage, bool& WasAborted) {
  frmScanFlickr& window = ScanFlickr();
  window.FlickrScanningFormParent = calling_;
  window.RefreshInteresting(TargetList, PerPage, WasAborted);
}

void ScanWindows::GetPublicUserPhotos(StringList& TargetList, const std::string& UserNSID, std::string& PerPage,
                                      const std::string& UserName, std::int64_t& NumFound, bool& WasAborted) {
  frmScanFlickr& window = ScanFlickr();
  window.FlickrScanningFormParent = calling_;
  window.GetPublicUserPhotos(TargetList, UserNSID, PerPage, UserName, NumFound, WasAborted);
}

void ScanWindows::GetGroupPhotos(StringList& TargetList, const std::string& GroupNSID, std::string& PerPage,
                                 const std::string& GroupName, std::int64_t& NumFound, bool& WasAborted) {
  frmScanFlickr& window = ScanFlickr();
  window.FlickrScanningFormParent = calling_;
  window.GetGroupPhotos(TargetList, GroupNSID, PerPage, GroupName, NumFound, WasAborted);
}

}  // namespace glim
