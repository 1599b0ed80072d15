#include "platform/Dialogs.h"

#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include "startup/ProcessState.h"

namespace glim {

std::string GetMyPicturesFolder() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (dir.isEmpty() || !QDir(dir).exists()) return "(can't find My Pictures folder)";
  return dir.toStdString();
}

std::string BrowseForFolder(QWidget* owner, const std::string& title) {
  const QString dir = QFileDialog::getExistingDirectory(owner, QString::fromStdString(title), QDir::rootPath(),
                                                        QFileDialog::ShowDirsOnly);
  return dir.toStdString();
}

bool AskYesNo(const std::string& question, QWidget* owner) {
  return QMessageBox::question(owner, " ", QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

void MsgBox(const std::string& text, QWidget* owner, const std::string& title) {
  QMessageBox::information(owner, QString::fromStdString(title.empty() ? kMessageTitle : title),
                           QString::fromStdString(text));
}

void ErrorBox(const std::string& text, QWidget* owner) {
  QMessageBox::critical(owner, QStringLiteral("Error"), QString::fromStdString(text));
}

std::int32_t GetCursorXTwips() { return QCursor::pos().x() * 15; }

}  // namespace glim
