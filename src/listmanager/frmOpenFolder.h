#pragma once
// "Adding Local Images": turns a local folder (and its sub-folders, if
// chosen) into a new image list. The user picks a folder, scans it, chooses
// how often the show rescans it and gives the list a title; Ok hands all of
// it to the table's AddNewImageFile. Modeless, it keeps its opener disabled
// while it is open.
#include <QPointer>
#include <string>

#include "listmanager/AddListWindow.h"
#include "listmanager/ListServices.h"
#include "services/StringList.h"

class QCheckBox;
class QListView;

namespace glim {

class ImageListTable;
class LinesModel;

class frmOpenFolder : public AddListWindow {
  Q_OBJECT
 public:
  // `FolderScanPath`: the folder proposed when the window opens.
  frmOpenFolder(ImageListTable& table, ListServices services, std::string FolderScanPath);
  ~frmOpenFolder() override;

  // The opener, disabled while this window is open; set before Open.
  QPointer<QWidget> ParentForm;

  // Loads the window (Form_Load) and shows it.
  void Open();

  // Events.
  void txtSelectedFOlder_Change();
  void chkRecurse_Click();
  void cmdChooseFolder_Click();
  void cmdScanFolder_Click();
  void cmdOk_Click();

  // The lines of the last scan, the list Ok saves.
  const StringList& NewImages() const { return lstNewImages_; }

  // Controls (named as the system names them).
  QLabel* Label1 = nullptr;
  QLineEdit* txtSelectedFOlder = nullptr;
  QPushButton* cmdChooseFolder = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* cmdScanFolder = nullptr;
  QCheckBox* chkRecurse = nullptr;
  QLabel* Label4 = nullptr;
  QListView* lstNewImages = nullptr;
  QLabel* lblStat = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cmbScanInterval = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* txtTitle = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void Form_Load();
  void Form_Unload() override;
  void ScanFolder();
  // The box names a folder that is there, and the lines are of its scan.
  bool CanSave() const;

  ImageListTable& table_;
  ListServices services_;
  std::string FolderScanPath_;
  StringList lstNewImages_;
  LinesModel* model_ = nullptr;
  // The folder the lines in lstNewImages_ come from, as the list records it.
  std::string scannedFolder_;
  bool loaded_ = false;
};

}  // namespace glim
