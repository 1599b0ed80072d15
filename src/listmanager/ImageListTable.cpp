/*
 * Keeps the image-list table as two parallel sequences: rows_ holds the records, and the tree
 * widget holds one top-level item per record at the same index. Row n, counted from 1, is item n -
 * 1. AppendRow, RemoveRow and the rollback in AddNewImageFile change both sides together, and
 * ShowRow copies a record's column texts into its item. Writes go through glim::WriteImageList,
 * and read or write failures reach the optional ReportFailure callback.
 */
#include "listmanager/ImageListTable.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>

#include "configdialog/ConfigWidgets.h"
#include "services/Common.h"

namespace glim {

namespace {

// The built-in picture "icon_<key>.png" of the icon's key.
QIcon ListIconPicture(ListIcon icon) {
  if (icon == ListIcon::None) return {};
  return QIcon(BuiltinPixmap(std::string("icon_") + IconKey(icon) + ".png"));
}

}  // namespace

ImageListTable::ImageListTable(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setIconSize(QSize(16, 16));
  header()->setStretchLastSection(false);
  // The table has no columns until Add_ColumnHeaders runs.
  setColumnCount(0);
}

void ImageListTable::Add_ColumnHeaders() {
  // The widths use the width at the time of the call. For example, a table 500 px wide gives a
  // tenth of 50, so "Image List" gets 425 px.
  const double tenth = width() / 10.0;
  QStringList headers;
  for (const ListColumn& c : kImageListColumns) headers << QString::fromUtf8(c.header);
  setColumnCount(static_cast<int>(kImageListColumns.size()));
  setHeaderLabels(headers);
  for (std::size_t i = 0; i < kImageListColumns.size(); ++i)
    setColumnWidth(static_cast<int>(i), static_cast<int>(tenth * kImageListColumns[i].widthTenths));
}

void ImageListTable::ScanAndLoadImageLists(const std::string& ImListFolder) {
  for (const std::string& name : ImageListFileNames(ImListFolder)) LoadImageList(JoinPath(ImListFolder, name));
}

void ImageListTable::LoadImageList(const std::string& ilPath) {
  ImageListRecord row;
  const ImageListReadResult result = ReadImageListHeader(ilPath, row);
  if (result == ImageListReadResult::NoFile) return;
  // Only FailedNoRow adds nothing. Other failures still add the row that was read, and are
  // reported below.
  if (result != ImageListReadResult::FailedNoRow) {
    // An empty kind gets no icon, where IconForLoadedKind would have chosen Flickr.
    const ListIcon icon = row.Kind.empty() ? ListIcon::None : IconForLoadedKind(row.Kind);
    AppendRow(std::move(row), icon);
  }
  if (result != ImageListReadResult::Loaded && ReportFailure) ReportFailure(ImageListReadErrorText(ilPath));
}

bool ImageListTable::AddNewImageFile(const std::string& sTitle, const std::string& LocalOrWeb,
                                     const std::string& FolderPath, const std::string& NumOfImages,
                                     const std::string& fFileName, const std::string& LastScanDate,
                                     std::int32_t ScanInterval, const ScanOptionTable& ScanOptions,
                                     const StringList& NewListOfImages) {
  const int n = AppendRow(NewImageListRecord(sTitle, LocalOrWeb, FolderPath, NumOfImages, fFileName, LastScanDate,
                                             ScanInterval, ScanOptions, NewListOfImages),
                          IconForAddedKind(LocalOrWeb));
  // The new row is the last one, so item n - 1 and the back of rows_ are exactly what was just
  // appended. WriteImageList has already reported the failure.
  if (!WriteImageList(n)) {
    // A row without its file would vanish at the next start; take it back.
    delete takeTopLevelItem(n - 1);
    rows_.pop_back();
    return false;
  }
  // The callback runs only after a successful add.
  if (NukeRemList) NukeRemList();
  return true;
}

bool ImageListTable::WriteImageList(int ilindex) {
  if (ilindex < 1 || ilindex > RowCount()) return false;
  ImageListRecord& row = Row(ilindex);
  const bool written = glim::WriteImageList(row);
  // The item is refreshed whether or not the write succeeded.
  ShowRow(ilindex);
  if (!written) ReportWriteFailure(row.FileName);
  return written;
}

const std::vector<std::string>& ImageListTable::ImageLines(int n) {
  ImageListRecord& row = Row(n);
  // A failed read is reported, and the row's lines are still returned as they are.
  if (!ReadPendingImages(row) && ReportFailure) ReportFailure(ImageListReadErrorText(row.FileName));
  return row.Images;
}

std::string ImageListTable::IconOf(int n) const {
  const QTreeWidgetItem* item = topLevelItem(n - 1);
  return item ? item->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

void ImageListTable::ReportWriteFailure(const std::string& file) {
  if (ReportFailure) ReportFailure("Error writing image list:\n" + file);
}

int ImageListTable::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  // Returns 0 when nothing is selected; otherwise the row number counted from 1.
  return selected.isEmpty() ? 0 : indexOfTopLevelItem(selected.front()) + 1;
}

void ImageListTable::RemoveRow(int n) {
  if (n < 1 || n > RowCount()) return;
  delete takeTopLevelItem(n - 1);
  rows_.erase(rows_.begin() + (n - 1));
}

bool ImageListTable::RewriteRow(int n, ImageListRecord row) {
  if (n < 1 || n > RowCount()) return false;
  // The record is written to disk before it replaces the old one, so a failed write leaves the
  // table unchanged.
  if (!glim::WriteImageList(row)) {
    ReportWriteFailure(row.FileName);
    return false;
  }
  Row(n) = std::move(row);
  ShowRow(n);
  return true;
}

void ImageListTable::keyReleaseEvent(QKeyEvent* event) {
  // The base class handles the key first, so listeners of keyReleased see the selection it
  // produced.
  QTreeWidget::keyReleaseEvent(event);
  emit keyReleased();
}

bool ImageListTable::InFolderList(const std::string& toCheck) const {
  // File names are compared exactly; the first match ends the search.
  for (const ImageListRecord& row : rows_)
    if (row.FileName == toCheck) return true;
  return false;
}

int ImageListTable::AppendRow(ImageListRecord row, ListIcon icon) {
  rows_.push_back(std::move(row));
  // Creating the item with this table as parent appends it at the end, matching the push_back into
  // rows_.
  auto* item = new QTreeWidgetItem(this);
  item->setIcon(0, ListIconPicture(icon));
  // The icon key is stored in the item so that IconOf can read it back.
  item->setData(0, Qt::UserRole, QString::fromUtf8(IconKey(icon)));
  const int n = RowCount();
  ShowRow(n);
  return n;
}

void ImageListTable::ShowRow(int n) {
  QTreeWidgetItem* item = topLevelItem(n - 1);
  if (!item) return;
  const ImageListRecord& row = Row(n);
  for (int c = 0; c < static_cast<int>(kImageListColumns.size()); ++c)
    item->setText(c, QString::fromStdString(ColumnText(row, c)));
}

}  // namespace glim
