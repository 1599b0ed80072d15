#include "listmanager/frmOpenFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <filesystem>
#include <system_error>

#include "imagelists/ImageSources.h"
#include "listmanager/AddListRules.h"
#include "listmanager/ImageListTable.h"
#include "listmanager/LinesModel.h"
#include "listmanager/ListFileNames.h"
#include "scanning/ScanWindowParts.h"
#include "services/Conventions.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

QRect R(int x, int y, int w, int h) { return QRect(x, y, w, h); }

// True when the text names a folder that is there; an empty text names none.
bool NamesAFolder(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

// The folder as the list records it: absolute, ending in "/". A folder's
// name may begin or end with a blank, as the chooser returns it: the text as
// typed is the folder whenever it names one, and blanks around it are
// dropped only where it names none (" ~/Pics " pasted with its blanks).
std::string ListFolder(const QString& text) {
  const std::string home = QDir::homePath().toStdString(), current = QDir::currentPath().toStdString();
  const std::string typed = text.toStdString();
  std::string folder = FolderPathForList(typed, home, current);
  if (!NamesAFolder(folder)) folder = FolderPathForList(Trim(typed), home, current);
  return folder;
}

}  // namespace

frmOpenFolder::frmOpenFolder(ImageListTable& table, ListServices services, std::string FolderScanPath)
    : AddListWindow(nullptr, "Adding Local Images", 460, 420),
      table_(table),
      services_(std::move(services)),
      FolderScanPath_(std::move(FolderScanPath)) {
  setObjectName("frmOpenFolder");
  Label1 = MakeLabel("Label1", "1)  Select a folder at left where you want to look for images", R(10, 10, 440, 16));
  txtSelectedFOlder = MakeEdit("txtSelectedFOlder", R(10, 30, 340, 22));
  cmdChooseFolder = MakeButton("cmdChooseFolder", "Browse ... ", R(356, 29, 94, 24));
  Label2 = MakeLabel("Label2", "2)  Press this button to scan for images", R(10, 62, 440, 16));
  cmdScanFolder = MakeButton("cmdScanFolder", "Scan Selected Folder For Images", R(10, 82, 220, 26));
  chkRecurse = new QCheckBox(body);
  chkRecurse->setObjectName("chkRecurse");
  chkRecurse->setGeometry(244, 86, 18, 18);
  chkRecurse->setChecked(true);
  Label4 = MakeLabel("Label4", "Search Sub-Folders As Well", R(264, 86, 186, 18));
  model_ = new LinesModel(this);
  model_->Show([this] { return lstNewImages_.ListCount(); },
               [this](std::size_t i) -> const std::string& { return lstNewImages_.List(i); });
  lstNewImages = new QListView(body);
  lstNewImages->setObjectName("lstNewImages");
  lstNewImages->setGeometry(10, 114, 440, 128);
  lstNewImages->setModel(model_);
  lstNewImages->setUniformItemSizes(true);
  lstNewImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lblStat = MakeLabel("lblStat", "", R(10, 246, 440, 18));
  Label3 = MakeLabel("Label3", "3)  Specify if you want to automatically check this location for new images",
                     R(10, 272, 440, 16));
  cmbScanInterval = MakeChoices("cmbScanInterval", kFolderIntervalChoices.data(),
                                static_cast<int>(kFolderIntervalChoices.size()), 0, R(10, 292, 220, 22));
  Label5 = MakeLabel("Label5", "4)  Give this list a title (optional)", R(10, 324, 440, 16));
  txtTitle = MakeEdit("txtTitle", R(10, 344, 440, 22));
  cmdOk = MakeButton("cmdOk", "(press Scan)", R(256, 384, 94, 26));
  cmdCancel = MakeCancel(R(356, 384, 94, 26));

  connect(txtSelectedFOlder, &QLineEdit::textChanged, this, [this] { txtSelectedFOlder_Change(); });
  connect(chkRecurse, &QCheckBox::clicked, this, [this] { chkRecurse_Click(); });
  connect(cmdChooseFolder, &QPushButton::clicked, this, [this] { cmdChooseFolder_Click(); });
  connect(cmdScanFolder, &QPushButton::clicked, this, [this] { cmdScanFolder_Click(); });
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

frmOpenFolder::~frmOpenFolder() {
  if (loaded_) Form_Unload();
}

void frmOpenFolder::Open() {
  Form_Load();
  show();
  raise();
  activateWindow();
}

void frmOpenFolder::Form_Load() {
  loaded_ = true;
  if (ParentForm) ParentForm->setEnabled(false);
  CentreOnScreen(*this);
  cmbScanInterval->setCurrentIndex(0);
  const QSignalBlocker quiet(txtSelectedFOlder);
  txtSelectedFOlder->setText(QString::fromStdString(FolderScanPath_));
  txtSelectedFOlder_Change();
  cmdOk->setEnabled(false);
}

void frmOpenFolder::Form_Unload() {
  loaded_ = false;
  if (ParentForm) ParentForm->setEnabled(true);
  ParentForm = nullptr;
}

void frmOpenFolder::txtSelectedFOlder_Change() {
  lstNewImages_.Clear();
  model_->Refresh();
  cmdOk->setEnabled(false);
  txtTitle->setText(QString::fromStdString(Trim(txtSelectedFOlder->text().toStdString())));
}

void frmOpenFolder::chkRecurse_Click() { cmdOk->setEnabled(false); }

void frmOpenFolder::cmdChooseFolder_Click() {
  txtSelectedFOlder->setText(QString::fromStdString(services_.browseForFolder(this, "Select a folder")));
}

void frmOpenFolder::cmdScanFolder_Click() {
  RunWaiting([this] { ScanFolder(); });
}

void frmOpenFolder::ScanFolder() {
  lstNewImages_.Clear();
  model_->Refresh();
  // A relative text ("Pics", "~/Pics") names no folder the show could find
  // again: the list scans and records it absolute.
  const std::string folder = ListFolder(txtSelectedFOlder->text());
  // With no folder there is nothing to scan: the status says why, rather
  // than report the abort of a scan that could not start.
  const std::string problem = FolderScanProblem(txtSelectedFOlder->text().toStdString(), NamesAFolder(folder));
  scannedFolder_ = problem.empty() ? folder : std::string();
  if (!problem.empty()) {
    SetPlainText(lblStat, problem);
  } else {
    SetPlainText(lblStat, "Scanning folder ... ");
    std::int64_t count = 0;
    bool aborted = false;
    services_.scanners(this).RescanFolder(folder, chkRecurse->isChecked(), lstNewImages_, count, aborted);
    model_->Refresh();
    SetPlainText(lblStat, FolderScanStatus(aborted, count));
  }
  cmdOk->setText("Ok");
  // A list needs a folder to come back to: a scan of an empty box or of a
  // folder that is not there leaves nothing to save.
  cmdOk->setEnabled(CanSave());
}

bool frmOpenFolder::CanSave() const {
  const std::string folder = ListFolder(txtSelectedFOlder->text());
  return folder == scannedFolder_ && NamesAFolder(folder);
}

void frmOpenFolder::cmdOk_Click() {
  if (Busy() || !CanSave()) return;
  const std::string fileName = BuildImageListFileName(InstallPath, scannedFolder_,
                                                      [this](const std::string& f) { return table_.InFolderList(f); });
  const ScanOptionTable options{{{"RECURSE", BoolText(chkRecurse->isChecked())},
                                 {"none", "none"},
                                 {"none", "none"},
                                 {"none", "none"},
                                 {"none", "none"}}};
  // A list that could not be written is reported by the table; the window
  // stays, so nothing of the scan is lost.
  if (table_.AddNewImageFile(txtTitle->text().toStdString(), "Local", scannedFolder_,
                             std::to_string(lstNewImages_.ListCount()), fileName, FormatDate(LocalToday()),
                             ScanIntervalAt(cmbScanInterval->currentIndex()), options, lstNewImages_))
    close();
}

}  // namespace glim
