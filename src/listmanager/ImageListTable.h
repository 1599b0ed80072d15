#pragma once
// The settings dialog's table of image lists, lvwFolderList: one row per
// list file of the Imagelists folder, its header fields in twelve columns and
// an icon by its kind. A row read from its file leaves its image lines there
// until they are first needed (the dialog's start, and so the screen
// saver's, reads only headers); a new or rescanned row owns its lines. Every
// change of a row goes to its file at once; the show reads the files, never
// the table.
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imagelists/ImageListFile.h"
#include "listmanager/ImageListRows.h"
#include "services/StringList.h"

namespace glim {

class ImageListTable : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ImageListTable(QWidget* parent = nullptr);

  // Shows a failure to read or write a list file (a message box, or a log
  // line where nobody could answer one).
  std::function<void(const std::string& message)> ReportFailure;
  // Deletes the remaining-list files; a new list must take part in the
  // next pass.
  std::function<void()> NukeRemList;

  // Creates the twelve columns; once, before any row exists.
  void Add_ColumnHeaders();
  // Loads every list file of the folder into new rows, in name order.
  void ScanAndLoadImageLists(const std::string& ImListFolder);
  // Reads one list file into a new last row.
  void LoadImageList(const std::string& ilPath);
  // A new list from an add dialog: adds its row, writes its file and
  // deletes the remaining-list files. False (and no row) when the file
  // could not be written.
  bool AddNewImageFile(const std::string& sTitle, const std::string& LocalOrWeb, const std::string& FolderPath,
                       const std::string& NumOfImages, const std::string& fFileName, const std::string& LastScanDate,
                       std::int32_t ScanInterval, const ScanOptionTable& ScanOptions,
                       const StringList& NewListOfImages);
  // Recounts row ilindex's images and writes the row to its file. False when
  // the file could not be written (reported).
  bool WriteImageList(int ilindex);

  // Rows are numbered from 1.
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The selected row, 0 when none is.
  int SelectedRow() const;
  // Row n gives way; the rows below it move up.
  void RemoveRow(int n);
  // Writes the record (a rescan's new row) to its file and, once it is
  // written, puts it in row n's place. A failed write leaves the row and its
  // file as they were and is reported; False then.
  bool RewriteRow(int n, ImageListRecord row);
  const ImageListRecord& Row(int n) const { return rows_[static_cast<std::size_t>(n - 1)]; }
  ImageListRecord& Row(int n) { return rows_[static_cast<std::size_t>(n - 1)]; }
  // Row n's image lines, read from its file the first time they are needed.
  // A file that cannot be read then is reported, and gives no lines.
  const std::vector<std::string>& ImageLines(int n);
  std::string IconOf(int n) const;
  // True when a row names this list file (compared exactly).
  bool InFolderList(const std::string& toCheck) const;

 signals:
  // A key came up while the table had the focus.
  void keyReleased();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  int AppendRow(ImageListRecord row, ListIcon icon);
  void ReportWriteFailure(const std::string& file);
  void ShowRow(int n);

  std::vector<ImageListRecord> rows_;
};

}  // namespace glim
