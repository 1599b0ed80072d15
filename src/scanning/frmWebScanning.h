#pragma once
// The web-scan window: fetches a web page or feed, finds its images with
// ScanHTML and hands the chosen lines to the caller. It keeps its caller's
// window disabled while it is open, and after the scan counts down on its
// button and closes itself.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "scanning/ScanWindowParts.h"
#include "services/StringList.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace glim {

class HttpClient;
class Timer;

class frmWebScanning : public QWidget {
  Q_OBJECT
 public:
  // Without a client the window makes its own.
  explicit frmWebScanning(HttpClient* client = nullptr);
  ~frmWebScanning() override;

  // The caller's window, disabled while this window is open; never cleared here.
  QPointer<QWidget> WebScanningFormParent;

  void RescanURL(const std::string& URL2Scan, bool ExcludeGIFPNG, bool IncludeImages, bool IncludeLinks,
                 StringList& UseThisList, std::int64_t& FoundImageCount, bool& WasAborted);

  bool Loaded() const { return loaded_; }
  std::int16_t Countdown() const { return countdown_; }

  // Controls.
  QLabel* lbl1;
  QLabel* Label3;
  QLabel* lblURL2scan;
  QLabel* lblOptions;
  QLabel* lblStatus;
  QLabel* Label1;
  QLabel* Label2;
  QListWidget* lstFoundImages;
  QListWidget* lstImageLinks;
  QPushButton* cmdAbortScan;
  PictureLabel* Image1;
  Timer* PauseTimer;
  std::string rtbPageCode;

  // Events.
  void Form_Load();
  void Form_Unload();
  void cmdAbortScan_Click();
  void Image1_Click();
  void PauseTimer_Timer();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Load();
  void Unload();
  void ResetControls();
  void StartCountdown(std::int16_t from, int intervalMs);
  void ShowCountdown();
  void SetStatus(const std::string& text);

  std::unique_ptr<HttpClient> ownClient_;
  HttpClient& Inet1;
  bool loaded_ = false;
  bool scanRunning_ = false;
  bool fetchAborted_ = false;  // Abort pressed while the page was fetched
  std::int16_t countdown_ = 0;
  StringList foundImages_;
  StringList imageLinks_;
};

}  // namespace glim
