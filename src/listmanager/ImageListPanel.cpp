#include "listmanager/ImageListPanel.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "configdialog/ConfigWidgets.h"
#include "configdialog/frmConfig.h"
#include "imagelists/ImageSources.h"
#include "imagelists/WebCache.h"
#include "listmanager/AddListWindow.h"
#include "listmanager/ImageListTable.h"
#include "listmanager/LinesModel.h"
#include "listmanager/ListCache.h"
#include "listmanager/ListDetails.h"
#include "listmanager/ListRescan.h"
#include "listmanager/frmAddFlickr.h"
#include "listmanager/frmAddURL.h"
#include "listmanager/frmOpenFolder.h"
#include "services/Common.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The services with every scan and lookup started from the dialog running
// with the stop flag clear: a show that ended from the dialog left it set,
// and a scan would otherwise report an abort at once.
ListServices ForDialogScans(ListServices s, frmConfig& dialog) {
  auto clear = [&dialog] {
    if (!dialog.ShowRunning()) Quitting = false;
  };
  s.http = [inner = s.http, clear]() -> HttpClient& {
    clear();
    return inner();
  };
  s.scanners = [inner = s.scanners, clear](QWidget* caller) -> ImageScanners& {
    clear();
    return inner(caller);
  };
  return s;
}

}  // namespace

ImageListPanel::ImageListPanel(frmConfig& dialog, ListServices services)
    : dialog_(dialog), table_(*dialog.lvwFolderList) {
  ListServices fallback = DesktopListServices();
  fallback.msgBox = [&dialog](const std::string& text, QWidget*) { dialog.MsgBox(text); };
  CompleteListServices(services, fallback);
  services_ = ForDialogScans(std::move(services), dialog);

  model_ = new LinesModel(this);
  lstImages = new QListView(&dialog);
  lstImages->setObjectName("lstImages");
  lstImages->setModel(model_);
  lstImages->setUniformItemSizes(true);
  lstImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstImages->hide();

  // Labels that show a list's source and options show them as plain text.
  dialog.lblLocation->setTextFormat(Qt::PlainText);
  for (int k = 1; k <= 3; ++k) dialog.lblOption[static_cast<std::size_t>(k)]->setTextFormat(Qt::PlainText);
  dialog.lblImageCount->setTextFormat(Qt::PlainText);
  dialog.lblLastScan->setTextFormat(Qt::PlainText);
  dialog.lblNextScan->setTextFormat(Qt::PlainText);
  dialog.lblImageCount->installEventFilter(this);

  connect(&table_, &QTreeWidget::itemClicked, this, [this] { lvwFolderList_SelectEvent(); });
  connect(&table_, &ImageListTable::keyReleased, this, [this] { lvwFolderList_DetailsEvent(); });
  for (int i = 0; i < 4; ++i)
    connect(dialog.imgButton[static_cast<std::size_t>(i)], &ImageButton::released, this,
            [this, i] { imgButton_MouseUp(i); });
  connect(dialog.cmdRescanNow, &QPushButton::clicked, this, [this] { cmdRescanNow_Click(); });
}

ImageListPanel::~ImageListPanel() {
  // The add windows act on the table; they go with the dialog, which is
  // going too and needs no enabling.
  if (openFolder_) openFolder_->ParentForm = nullptr;
  if (addFlickr_) addFlickr_->AddFlickrParentForm = nullptr;
  delete openFolder_.data();
  delete addURL_.data();
  delete addFlickr_.data();
}

frmOpenFolder* ImageListPanel::OpenFolderWindow() const { return openFolder_; }
frmAddURL* ImageListPanel::AddURLWindow() const { return addURL_; }
frmAddFlickr* ImageListPanel::AddFlickrWindow() const { return addFlickr_; }

bool ImageListPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dialog_.lblImageCount && event->type() == QEvent::MouseButtonRelease) lblImageCount_Click();
  return QObject::eventFilter(watched, event);
}

// ---- Details ---------------------------------------------------------------------

void ImageListPanel::ShowFileDetails(int r) {
  if (r <= 0 || r > table_.RowCount()) return;
  if (dialog_.imgSetPageClose[21]->isHidden()) dialog_.imgSetPageOpen[21]->show();
  const FileDetailsTexts t = FileDetailsFor(table_.Row(r));
  dialog_.lblLocation->setText(Text(t.Location));
  dialog_.lblLocation->setToolTip(PlainToolTip(Text(t.Location)));
  dialog_.lblImageCount->setText(Text(t.ImageCount));
  dialog_.lblLastScan->setText(Text(t.LastScan));
  dialog_.lblNextScan->setText(Text(t.NextScan));
  for (std::size_t k = 0; k < t.Options.size(); ++k) dialog_.lblOption[k + 1]->setText(Text(t.Options[k]));
  ShowHideFileDetails(true);
  ShowLinesOf(r);
}

void ImageListPanel::ShowHideFileDetails(bool ShowHide) {
  SetVisible({dialog_.lblLocation, dialog_.lblImageCount, dialog_.lblLastScan, dialog_.lblNextScan,
              dialog_.lblOption[1], dialog_.lblOption[2], dialog_.lblOption[3], dialog_.imgButton[2],
              dialog_.cmdRescanNow, dialog_.cmdOpenURLinBrowser},
             ShowHide);
}

void ImageListPanel::ShowLinesOf(int r) {
  linesRow_ = r;
  table_.ImageLines(r);  // read from the list file when first shown
  model_->Show([this, r] { return r <= table_.RowCount() ? table_.Row(r).Images.size() : 0; },
               [this, r](std::size_t i) -> const std::string& { return table_.Row(r).Images[i]; });
  lstImages->setGeometry(dialog_.lstImages0->geometry());
  lstImages->show();
}

void ImageListPanel::HideLines() {
  linesRow_ = 0;
  model_->Show({}, {});
  lstImages->hide();
}

void ImageListPanel::lblImageCount_Click() {
  const int r = table_.SelectedRow();
  if (r < 1) return;
  if (r != linesRow_) {
    ShowLinesOf(r);
    return;
  }
  lstImages->setVisible(lstImages->isHidden());
}

void ImageListPanel::lvwFolderList_SelectEvent() {
  if (table_.RowCount() > 0) ShowFileDetails(table_.SelectedRow());
}

void ImageListPanel::lvwFolderList_DetailsEvent() { lvwFolderList_SelectEvent(); }

// ---- Buttons -------------------------------------------------------------------

void ImageListPanel::imgButton_MouseUp(int index) {
  switch (index) {
    case 0:
      if (!openFolder_) {
        openFolder_ = new frmOpenFolder(table_, services_, dialog_.FolderScanPath);
        openFolder_->ParentForm = &dialog_;
        openFolder_->Open();
      }
      openFolder_->raise();
      break;
    case 1:
      if (!addURL_) {
        addURL_ = new frmAddURL(
            table_, services_, [this] { dialog_.MarkChanged(); }, &dialog_);
        addURL_->Open();
      }
      addURL_->raise();
      break;
    case 2:
      DeleteFolderListItem(table_.SelectedRow());
      break;
    case 3:
      if (!addFlickr_) {
        addFlickr_ = new frmAddFlickr(table_, services_);
        addFlickr_->AddFlickrParentForm = &dialog_;
        addFlickr_->Open();
      }
      addFlickr_->raise();
      break;
    default:
      break;
  }
}

void ImageListPanel::DeleteFolderListItem(int Seli) {
  if (Seli < 1 || Seli > table_.RowCount()) return;
  const std::string title = table_.Row(Seli).Title;
  const std::string file = table_.Row(Seli).FileName;
  if (!services_.askOkCancel("Confirm Delete ...", "Are you sure you want to delete this entry ?\r" + title, &dialog_))
    return;
  // The question let events run: act on the row only if it is still there.
  if (Seli > table_.RowCount() || table_.Row(Seli).FileName != file) return;
  if (FileExists(file)) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    if (FileExists(file)) {
      // A row whose file stays would come back at the next start.
      dialog_.MsgBox("Could not delete the image list:\n" + file);
      return;
    }
  }
  KillCacheFolder(file, JoinPath(InstallPath, "Imagelists"));
  table_.RemoveRow(Seli);
  // No list is selected for the details any more: a row the table moved its
  // selection to would look chosen with no details beside it.
  table_.selectionModel()->clear();
  HideLines();
  ShowHideFileDetails(false);
  dialog_.NukeRemList();
}

// ---- Rescan now ------------------------------------------------------------------

void ImageListPanel::cmdRescanNow_Click() {
  const int r = table_.SelectedRow();
  if (r < 1) return;
  const ImageListRecord row = table_.Row(r);
  const RescanScanner scanner = RescanScannerFor(row);
  StringList lstTempImageList;
  std::int64_t count = 0;
  bool aborted = true;
  if (scanner != RescanScanner::None) {
    ImageScanners& scan = services_.scanners(&dialog_);
    aborted = false;
    std::string perPage = Trim(OptionValue(row.Options[0]));
    const std::string nsid = Trim(OptionValue(row.Options[1]));
    switch (scanner) {
      case RescanScanner::Folder:
        scan.RescanFolder(row.Path, OptionIsTrue(row.Options[0]), lstTempImageList, count, aborted);
        break;
      case RescanScanner::Web:
        scan.RescanURL(row.Path, OptionIsTrue(row.Options[0]), OptionIsTrue(row.Options[1]),
                       OptionIsTrue(row.Options[2]), lstTempImageList, count, aborted);
        break;
      case RescanScanner::FlickrInteresting:
        scan.RefreshInteresting(lstTempImageList, perPage, aborted);
        break;
      case RescanScanner::FlickrUser:
        scan.GetPublicUserPhotos(lstTempImageList, nsid, perPage, row.Title, count, aborted);
        break;
      case RescanScanner::FlickrGroup:
        scan.GetGroupPhotos(lstTempImageList, nsid, perPage, row.Title, count, aborted);
        break;
      case RescanScanner::None:
        break;
    }
  }
  // A folder that is gone fails its scan like an abort; the user hears why.
  std::error_code ec;
  if (scanner == RescanScanner::Folder && aborted && !std::filesystem::is_directory(row.Path, ec))
    services_.msgBox("The folder " + row.Path + " no longer exists", &dialog_);
  // The dialog stays disabled while a scanner runs; still, act only on the
  // row that was scanned.
  const bool sameRow = r <= table_.RowCount() && table_.Row(r).FileName == row.FileName;
  if (sameRow && RescanKeepsLines(scanner, aborted, lstTempImageList)) {
    // The file is written first; only a written list changes the table and
    // prunes the cache.
    if (table_.RewriteRow(r, RescannedRow(row, scanner, lstTempImageList, count, LocalToday()))) {
      if (scanner != RescanScanner::Folder && dialog_.Prefs().VetCacheEnabled == 1) PruneCache(table_.Row(r));
      ShowFileDetails(r);
    }
  }
  dialog_.NukeRemList();
}

void ImageListPanel::PruneCache(const ImageListRecord& row) {
  // VetCache itself leaves a cache that is a symbolic link alone.
  const std::string cache = ListCacheFolder(row.FileName, JoinPath(InstallPath, "Imagelists"));
  if (cache.empty()) return;
  StringList lines;
  for (const std::string& line : row.Images) lines.AddItem(line);
  WebCache(services_.http()).VetCache(lines, cache, false);
}

}  // namespace glim
