#pragma once
// The folder scan's progress window. RescanFolder shows it, walks the
// folder (letting events run after every folder, so that Abort and the
// caller's timers work), and returns as soon as the walk ends; a finished
// scan leaves the window up for 1.5 s ("Scan complete of ..."), an aborted
// or failed one closes it at once. While it is open it keeps the caller's
// window (ScanningFormParent) disabled.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <string>

#include "platform/Timer.h"
#include "scanning/FolderScanner.h"
#include "services/StringList.h"

namespace glim {

class frmScanning : public QWidget, private FolderScanObserver {
  Q_OBJECT
 public:
  // A window of its own, never a child of its caller: disabling the caller
  // would disable a child window with it.
  frmScanning();

  // The caller's window, disabled while this window is open. The caller
  // sets it before each scan; the window never clears it.
  QPointer<QWidget> ScanningFormParent;
  bool AbortRequested = false;

  // Appends the folder's "IMAGE>" lines to UseThisList (not emptied first).
  // WasAborted: True after Abort or a failure. FoundImageCount: the item
  // count of UseThisList, left as it was after a failure.
  void RescanFolder(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList, std::int64_t& FoundImageCount,
                    bool& WasAborted);

  // The window is loaded (shown, with its caller disabled).
  bool Loaded() const { return loaded_; }
  // Closes the window and enables the caller again.
  void Unload();

  QLabel* lbl1 = nullptr;
  QLabel* lblScanningFolder = nullptr;
  QLabel* lblHits = nullptr;
  QPushButton* cmdAbortScan = nullptr;
  QLabel* Image1 = nullptr;
  Timer PauseTimer;

  void Form_Load();
  void Form_Unload();
  void cmdAbortScan_Click();
  void PauseTimer_Timer();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FolderStarted(const std::string& folder, std::size_t hits) override;
  bool FolderDone() override;

  bool loaded_ = false;
  bool scanning_ = false;
  QPointer<QWidget> disabledParent_;
};

}  // namespace glim
