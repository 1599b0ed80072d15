#pragma once
// "Specify a web folder to scan and monitor ...": turns a web page or an RSS
// feed into a new image list. The user types an address, loads and scans
// it, chooses which of the images found to keep, how often the show rescans
// the address and the list's title; Ok hands the chosen lines to the table's
// AddNewImageFile and marks the settings as changed. Modal over the
// settings dialog.
#include <functional>
#include <string>

#include "listmanager/AddListWindow.h"
#include "listmanager/ListServices.h"
#include "services/StringList.h"

class QCheckBox;
class QListWidget;

namespace glim {

class ImageListTable;

class frmAddURL : public AddListWindow {
  Q_OBJECT
 public:
  // `markChanged` enables the settings dialog's Apply once a list was added.
  frmAddURL(ImageListTable& table, ListServices services, std::function<void()> markChanged, QWidget* owner);

  // Loads the window and shows it, modal over its owner.
  void Open();

  // Events.
  void txtNewURL_Change();
  void cmdOpenURLinBrowser_Click();
  void cmdScanURLForImages_Click();
  void chkExcludeGIFPNG_Click();
  void cmdOk_Click();

  // The text of the last page loaded; empty when none is.
  const std::string& PageCode() const { return rtbPageCode; }
  bool ScanInProgress = false;

  // Controls (named as the system names them).
  QLabel* Label1 = nullptr;
  QLineEdit* txtNewURL = nullptr;
  QPushButton* cmdOpenURLinBrowser = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* cmdScanURLForImages = nullptr;
  QLabel* lblStatus = nullptr;
  QLabel* Label7 = nullptr;
  QCheckBox* chkUsePageImages = nullptr;
  QCheckBox* chkUseImageLinks = nullptr;
  QCheckBox* chkExcludeGIFPNG = nullptr;
  QLabel* Label3 = nullptr;
  QListWidget* lstFoundImages = nullptr;
  QLabel* Label4 = nullptr;
  QListWidget* lstImageLinks = nullptr;
  QLabel* Label8 = nullptr;
  QComboBox* cmbScanInterval = nullptr;
  QLabel* Label9 = nullptr;
  QComboBox* cmbTitle = nullptr;
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void ScanURL();
  void ScanPage(const std::string& address);
  void ShowLists();
  void ClearPage();
  void SetStatus(const std::string& text);
  bool SaveURLList();

  ImageListTable& table_;
  ListServices services_;
  std::function<void()> markChanged_;
  std::string rtbPageCode;
  std::string pageAddress_;  // where rtbPageCode came from, after redirections
  StringList found_;
  StringList links_;
};

}  // namespace glim
