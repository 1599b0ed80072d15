/*
 * Supplies the desktop implementations of ListServices. Message boxes, the folder chooser and the
 * browser are stateless lambdas. The http and scanners functions share one DesktopScanning,
 * created by the first call to either, that owns the HTTP client, the folder scan window and the
 * scan windows. CompleteListServices fills each empty member of a caller's set from another.
 */
#include "listmanager/ListServices.h"

#include <QMessageBox>
#include <memory>

#include "platform/Dialogs.h"
#include "platform/QtHttpClient.h"
#include "platform/ShellOpen.h"
#include "scanning/ScanWindows.h"
#include "scanning/frmScanning.h"

namespace glim {

namespace {

// The HTTP client and the scan windows of the settings dialog's scans.
class DesktopScanning {
 public:
  // The folder callback makes its progress window on the first folder scan and points it at the
  // latest caller before each scan.
  DesktopScanning()
      : windows_(
            [this](const std::string& folder, bool recurse, StringList& lines, std::int64_t& count, bool& aborted) {
              if (!folderWindow_) folderWindow_.reset(new frmScanning);
              folderWindow_->ScanningFormParent = caller_;
              folderWindow_->RescanFolder(folder, recurse, lines, count, aborted);
            },
            &http_) {}

  HttpClient& Http() { return http_; }
  // Each call records the caller, so progress windows disable whichever window asked last.
  ImageScanners& Scanners(QWidget* caller) {
    caller_ = caller;
    windows_.SetCallingWindow(caller);
    return windows_;
  }

 private:
  struct LaterDeleter {
    void operator()(QWidget* w) const {
      if (w) w->deleteLater();  // it may still count down its close
    }
  };
  QtHttpClient http_;
  QPointer<QWidget> caller_;
  std::unique_ptr<frmScanning, LaterDeleter> folderWindow_;
  // Declared after http_, so it is built after the client whose address it is given and destroyed
  // before it.
  ScanWindows windows_;
};

}  // namespace

ListServices DesktopListServices() {
  ListServices s;
  s.askOkCancel = [](const std::string& title, const std::string& text, QWidget* owner) {
    return ShowMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel, owner) ==
           QMessageBox::Ok;
  };
  s.askYesNo = [](const std::string& text, QWidget* owner) {
    return ShowMessageBox(QMessageBox::Question, "", text, QMessageBox::Yes | QMessageBox::No, owner) ==
           QMessageBox::Yes;
  };
  s.msgBox = [](const std::string& text, QWidget* owner) {
    ShowMessageBox(QMessageBox::NoIcon, "", text, QMessageBox::Ok, owner);
  };
  s.browseForFolder = [](QWidget* owner, const std::string& title) { return BrowseForFolder(owner, title); };
  s.openInBrowser = [](const std::string& address) { GShell(address, 10, "", "", "open", 0); };
  // Made on first use: a dialog that never scans needs no network access.
  auto desk = std::make_shared<std::unique_ptr<DesktopScanning>>();
  auto get = [desk]() -> DesktopScanning& {
    if (!*desk) *desk = std::make_unique<DesktopScanning>();
    return **desk;
  };
  s.http = [get]() -> HttpClient& { return get().Http(); };
  s.scanners = [get](QWidget* caller) -> ImageScanners& { return get().Scanners(caller); };
  return s;
}

void CompleteListServices(ListServices& services, const ListServices& fallback) {
  if (!services.askOkCancel) services.askOkCancel = fallback.askOkCancel;
  if (!services.askYesNo) services.askYesNo = fallback.askYesNo;
  if (!services.msgBox) services.msgBox = fallback.msgBox;
  if (!services.browseForFolder) services.browseForFolder = fallback.browseForFolder;
  if (!services.openInBrowser) services.openInBrowser = fallback.openInBrowser;
  if (!services.http) services.http = fallback.http;
  if (!services.scanners) services.scanners = fallback.scanners;
}

}  // namespace glim
