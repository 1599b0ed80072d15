/*
 * Builds the settings dialog's open-file picker. The pipe-separated filter is converted by
 * FileDialogFilter, and the toolkit's own dialog is used so that filters ignore letter case.
 */
#include "configdialog/FilePicker.h"

#include "configdialog/OptionRules.h"

namespace glim {

std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const std::string& filter,
                                                const std::string& startFolder) {
  auto dialog = std::make_unique<QFileDialog>(owner, QString(), QString::fromStdString(startFolder),
                                              QString::fromStdString(FileDialogFilter(filter)));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // ExistingFile lets the user choose only a file that is already on disk.
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  return dialog;
}

}  // namespace glim
