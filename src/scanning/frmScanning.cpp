/*
 * Shows the folder scan's progress. RescanFolder hands itself to ScanFolderForList as the
 * FolderScanObserver, and the walk reports back through FolderStarted and FolderDone. FolderDone
 * runs pending events, so Abort, closing the window and the caller's timers all act between
 * folders. While a walk is under way, scanning_ keeps those events from closing the window or
 * starting a second walk. disabledParent_ records which window was disabled, so that the same one
 * is enabled again even if ScanningFormParent changes meanwhile.
 */
#include "scanning/frmScanning.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>

#include "scanning/ScanWindowParts.h"
#include "services/Events.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// The window's decoration: a small folder with a magnifying glass.
QPixmap FolderPicture() {
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(120, 90, 20), 1.5));
  p.setBrush(QColor(240, 200, 90));
  p.drawRoundedRect(QRectF(4, 10, 18, 8), 2, 2);
  p.drawRoundedRect(QRectF(4, 14, 36, 26), 3, 3);
  p.setPen(QPen(QColor(40, 40, 40), 3));
  p.setBrush(QColor(200, 230, 255, 200));
  p.drawEllipse(QRectF(22, 20, 16, 16));
  p.drawLine(QPointF(36, 34), QPointF(44, 42));
  return pm;
}

}  // namespace

frmScanning::frmScanning() : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setWindowTitle("Scanning");
  lbl1 = new QLabel("Scanning defined folders for images:", this);
  lblScanningFolder = new QLabel(this);
  lblScanningFolder->setWordWrap(true);
  lblScanningFolder->setMinimumWidth(360);
  lblHits = new QLabel("(0)", this);
  cmdAbortScan = new QPushButton("Abort", this);
  Image1 = new QLabel(this);
  Image1->setPixmap(FolderPicture());

  auto* grid = new QGridLayout(this);
  grid->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(lbl1, 0, 1, 1, 2);
  grid->addWidget(lblScanningFolder, 1, 1, 1, 2);
  grid->addWidget(lblHits, 2, 1);
  grid->addWidget(cmdAbortScan, 2, 2, Qt::AlignRight);
  resize(460, 140);

  connect(cmdAbortScan, &QPushButton::clicked, this, [this] { cmdAbortScan_Click(); });
  PauseTimer.OnTimer = [this] { PauseTimer_Timer(); };
}

void frmScanning::RescanFolder(const std::string& Folder2Scan, bool Recurz, StringList& UseThisList,
                               std::int64_t& FoundImageCount, bool& WasAborted) {
  WasAborted = false;
  // A scan started from an event of a running one cannot share the window.
  if (scanning_) {
    WasAborted = true;
    return;
  }
  // A close pause still pending belongs to the last scan, not to this one.
  PauseTimer.SetEnabled(false);
  if (!loaded_) {
    Form_Load();
  } else {
    AbortRequested = false;
    if (disabledParent_ != ScanningFormParent) {
      HoldCaller(disabledParent_, this, false);
      disabledParent_ = ScanningFormParent;
      HoldCaller(disabledParent_, this, true);
    }
  }
  show();
  raise();

  scanning_ = true;
  // The walk works on a copy of the count, and the copy is written back after the walk, aborted or
  // not.
  std::int64_t found = FoundImageCount;
  ScanFolderForList(Folder2Scan, Recurz, UseThisList, found, WasAborted, this);
  scanning_ = false;
  FoundImageCount = found;

  // An aborted walk closes the window at once, without the completion message.
  if (WasAborted) {
    Unload();
    return;
  }
  SetAndRepaint(lblHits, std::to_string(FoundImageCount));
  SetAndRepaint(lblScanningFolder, "Scan complete of " + Folder2Scan);
  PauseTimer.SetInterval(1500);
  PauseTimer.SetEnabled(true);
}

void frmScanning::FolderStarted(const std::string& folder, std::size_t hits) {
  SetAndRepaint(lblScanningFolder, folder);
  SetAndRepaint(lblHits, std::to_string(hits));
}

bool frmScanning::FolderDone() {
  // The result tells the walk whether to go on: false once Abort was pressed or the process is
  // quitting. A call to RescanFolder from these events is turned away by scanning_.
  DoEvents();
  return !AbortRequested && !Quitting;
}

void frmScanning::Unload() {
  // The pause timer is stopped even when the window is not loaded, so a pending close never hits a
  // later scan.
  PauseTimer.SetEnabled(false);
  if (!loaded_) return;
  hide();
  Form_Unload();
  loaded_ = false;
}

void frmScanning::Form_Load() {
  loaded_ = true;
  AbortRequested = false;
  disabledParent_ = ScanningFormParent;
  HoldCaller(disabledParent_, this, true);
  CentreOnScreen(*this);
  lblHits->setText("(0)");
  lblScanningFolder->clear();
}

void frmScanning::Form_Unload() {
  HoldCaller(disabledParent_, this, false);
  disabledParent_ = nullptr;
}

void frmScanning::cmdAbortScan_Click() { AbortRequested = true; }

void frmScanning::PauseTimer_Timer() {
  PauseTimer.SetEnabled(false);
  Unload();
}

void frmScanning::closeEvent(QCloseEvent* event) {
  // Closing the window while it walks is a request to stop; the walk then
  // closes it itself.
  if (scanning_) {
    AbortRequested = true;
    event->ignore();
    return;
  }
  // An idle window closes for good here. Since the event is accepted, no hide is needed, but the
  // caller still has to be enabled again.
  PauseTimer.SetEnabled(false);
  if (loaded_) {
    Form_Unload();
    loaded_ = false;
  }
  event->accept();
}

}  // namespace glim
