#pragma once
// The image lists' part of the settings dialog beyond the table: the details
// panel of the selected list with its image lines, the list buttons (add a
// folder, a web page or feed, a Flickr source; delete), "Re-Scan Now", and
// the add windows they open. The controls belong to the dialog, which places
// them; this class fills them and handles their events.
#include <QObject>
#include <QPointer>
#include <string>

#include "imagelists/ImageListFile.h"
#include "listmanager/ListServices.h"

class QListView;

namespace glim {

class ImageListTable;
class LinesModel;
class frmAddFlickr;
class frmAddURL;
class frmConfig;
class frmOpenFolder;

class ImageListPanel : public QObject {
  Q_OBJECT
 public:
  ImageListPanel(frmConfig& dialog, ListServices services);
  ~ImageListPanel() override;

  // ---- details
  // Fills the panel from row r and shows it with the row's image lines.
  void ShowFileDetails(int r);
  void ShowHideFileDetails(bool ShowHide);
  void lblImageCount_Click();
  void lvwFolderList_SelectEvent();
  void lvwFolderList_DetailsEvent();
  // The row whose image lines the view holds (0: none).
  int LinesRow() const { return linesRow_; }

  // ---- buttons, deleting, rescanning
  void imgButton_MouseUp(int index);
  void DeleteFolderListItem(int Seli);
  void cmdRescanNow_Click();

  // The services the list windows use: every scan and lookup they start
  // runs with the stop flag clear (a show that ended left it set).
  const ListServices& Services() const { return services_; }

  // The image lines of the shown row, at the place of the dialog's element 0.
  QListView* lstImages = nullptr;

  // The add windows while they are open.
  frmOpenFolder* OpenFolderWindow() const;
  frmAddURL* AddURLWindow() const;
  frmAddFlickr* AddFlickrWindow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowLinesOf(int r);
  void HideLines();
  void PruneCache(const ImageListRecord& row);

  frmConfig& dialog_;
  ImageListTable& table_;
  ListServices services_;
  LinesModel* model_ = nullptr;
  int linesRow_ = 0;
  QPointer<frmOpenFolder> openFolder_;
  QPointer<frmAddURL> addURL_;
  QPointer<frmAddFlickr> addFlickr_;
};

}  // namespace glim
