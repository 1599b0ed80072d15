#pragma once
// "Add Images From Flickr": a new image list from the day's interesting
// photos, one group's pool or one user's public photos. For the chosen kind
// the user sets how many photos to fetch, finds the group or names the user,
// scans, picks a rescan interval and a title, and saves. Each kind keeps the
// results of its last scan together with the NSID, name and per-page value
// they were scanned with: Save writes those, never a value edited or looked
// up afterwards. Modeless, it keeps its opener disabled while it is open.
#include <QPointer>
#include <array>
#include <string>
#include <vector>

#include "listmanager/AddListWindow.h"
#include "listmanager/ListServices.h"
#include "services/StringList.h"

class QFrame;
class QListWidget;
class QRadioButton;

namespace glim {

class ImageListTable;

class frmAddFlickr : public AddListWindow {
  Q_OBJECT
 public:
  frmAddFlickr(ImageListTable& table, ListServices services);
  ~frmAddFlickr() override;

  // The opener, disabled while this window is open; set before Open.
  QPointer<QWidget> AddFlickrParentForm;

  // Loads the window and shows it.
  void Open();

  // The results of kind k's last scan.
  struct ScanResults {
    StringList lines;     // three lines per photo
    std::string nsid;     // the group's or user's NSID ("" for interestingness)
    std::string name;     // the group's or user's name
    std::string perPage;  // the per-page value the scan sent
  };
  const ScanResults& Results(int k) const { return results_[static_cast<std::size_t>(k)]; }
  int Kind() const;

  // Events.
  void optFlickr_Click(int k);
  void cmdGroupSearch_Click();
  void cmdScan_Click(int k);
  void txtUserName_Change();
  void cmdSave_Click();

  // The reply of the last lookup.
  std::string rtbWorking;
  // The groups found so far, in step: a name and its NSID.
  std::vector<std::string> GroupNames;
  std::vector<std::string> GroupNSIDs;

  // Controls (named as the system names them; arrays by kind).
  QLabel* Label7 = nullptr;
  std::array<QRadioButton*, 3> optFlickr{};
  std::array<QFrame*, 3> optionsFrame{};
  std::array<QLabel*, 3> lblfDesc{};
  std::array<QLabel*, 3> Label2{};
  std::array<QLineEdit*, 3> txtPerPage{};
  std::array<QPushButton*, 3> cmdScan{};
  std::array<QLabel*, 3> lblTitle{};
  QLabel* lblIntScanStat = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* txtGroup = nullptr;
  QPushButton* cmdGroupSearch = nullptr;
  QListWidget* lstGroups = nullptr;
  QLabel* lblGroupStat = nullptr;
  QLabel* lblGroupNSID = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* txtUserName = nullptr;
  QLabel* lblUserNSID = nullptr;
  QLabel* lblUserScanStat = nullptr;
  QLabel* Label8 = nullptr;
  QComboBox* cmbScanInterval = nullptr;
  QLabel* Label9 = nullptr;
  QLineEdit* txtTitle = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void BuildKinds();
  void Form_Unload() override;
  void ScanInterestingness();
  void ScanGroups();
  void ScanUserPhotos();
  void SearchGroups();
  bool CanSave(int k) const;
  void SaveFlickrFile();

  ImageListTable& table_;
  ListServices services_;
  std::array<ScanResults, 3> results_;
  bool loaded_ = false;
};

}  // namespace glim
