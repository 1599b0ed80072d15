#include "platform/Dialogs.h"

#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "listmanager/AddListRules.h"
#include "startup/ProcessState.h"

namespace glim {

std::string GetMyPicturesFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (dir.isEmpty() || !QDir(dir).exists()) return kNoPicturesFolder;
  return dir.toStdString();
}

std::string BrowseForFolder(QWidget* owner, const std::string& title) {
  const QString dir = QFileDialog::getExistingDirectory(owner, QString::fromStdString(title), QDir::rootPath(),
                                                        QFileDialog::ShowDirsOnly);
  return dir.toStdString();
}

namespace {

// The system's texts break lines with CR; a message box shows them as
// lines, and any text of a page, a reply or a path as it is, never as markup.
QString BoxText(const std::string& text) {
  return QString::fromStdString(text).replace("\r\n", "\n").replace('\r', '\n');
}

// A title of blanks is how the system asks for a box without a title of its
// own, as much as an empty one.
QString BoxTitle(const std::string& title) {
  const QString own = QString::fromStdString(title);
  return own.trimmed().isEmpty() ? QString::fromUtf8(kMessageTitle) : own;
}

}  // namespace

int ShowMessageBox(QMessageBox::Icon icon, const std::string& title, const std::string& text,
                   QMessageBox::StandardButtons buttons, QWidget* owner, QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, BoxTitle(title), BoxText(text), buttons, owner);
  box.setTextFormat(Qt::PlainText);
  if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
  return box.exec();
}

bool AskYesNo(const std::string& question, QWidget* owner) {
  return ShowMessageBox(QMessageBox::Question, "", question, QMessageBox::Yes | QMessageBox::No, owner,
                        QMessageBox::No) == QMessageBox::Yes;
}

void MsgBox(const std::string& text, QWidget* owner, const std::string& title) {
  ShowMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, owner);
}

void ErrorBox(const std::string& text, QWidget* owner) {
  ShowMessageBox(QMessageBox::Critical, "Error", text, QMessageBox::Ok, owner);
}

std::int32_t GetCursorXTwips() { return QCursor::pos().x() * 15; }

}  // namespace glim
