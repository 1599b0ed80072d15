#pragma once
// The Flickr-scan window: asks the Flickr REST API for one page of photos
// (the day's interesting photos, a user's public photos or a group pool),
// then for each photo's description, and hands the caller three lines per
// photo. It keeps its caller's window disabled while it is open.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scanning/FlickrScanning.h"
#include "scanning/ScanWindowParts.h"
#include "services/StringList.h"

class QLabel;
class QPushButton;

namespace glim {

class HttpClient;
class Timer;

class frmScanFlickr : public QWidget {
  Q_OBJECT
 public:
  // Without a client the window makes its own.
  explicit frmScanFlickr(HttpClient* client = nullptr);
  ~frmScanFlickr() override;

  // The caller's window, disabled while this window is open; never cleared here.
  QPointer<QWidget> FlickrScanningFormParent;

  void RefreshInteresting(StringList& TargetList, std::string& PerPage, bool& WasAborted);
  void GetPublicUserPhotos(StringList& TargetList, const std::string& theNSID, std::string& PerPage,
                           const std::string& UName, std::int64_t& NumFound, bool& WasAborted);
  void GetGroupPhotos(StringList& TargetList, const std::string& groupNSID, std::string& PerPage,
                      const std::string& gName, std::int64_t& NumFound, bool& WasAborted);

  // Fills the photo table from rtbFlickr.
  void ParseRTBforPhotos();
  // The photo's cleaned description; "" when it has none or the request fails.
  std::string GetDescription(const std::string& phID, const std::string& phSecret);

  bool Loaded() const { return loaded_; }

  bool AbortRequested = false;
  std::vector<FlickrPhoto> Photos;  // the photo table of the last scan

  // Controls.
  QLabel* lblWhatType;
  QLabel* lblStat;
  QLabel* lblxtraInfo;
  QLabel* lblDescriptionCheck;
  QPushButton* cmdAbort;
  Timer* eTimer;
  QLabel* Image1;
  QLabel* Image2;
  std::string rtbFlickr;

  // Events.
  void Form_Load();
  void Form_Unload();
  void cmdAbort_Click();
  void eTimer_Timer();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class Source { Interesting, User, Group };
  void Scan(Source source, StringList& TargetList, const std::string& nsid, std::string& PerPage,
            const std::string& name, std::int64_t* NumFound, bool& WasAborted);
  // Fetches into rtbFlickr; false when nothing usable came back.
  bool Fetch(const std::string& url);
  bool Stopping() const;
  void Load();
  void Unload();
  void ResetControls();

  std::unique_ptr<HttpClient> ownClient_;
  HttpClient& fInet;
  FlickrSettings settings_;
  bool loaded_ = false;
  bool scanRunning_ = false;
};

}  // namespace glim
