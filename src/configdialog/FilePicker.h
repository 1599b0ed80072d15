#pragma once
// The settings dialog's open-file dialog. It is the toolkit's own dialog,
// not the desktop's: its filters match file names without regard to letter
// case (a picker of "*.JPG" offers photo.jpg too), which a desktop's native
// dialog does not promise.
#include <QFileDialog>
#include <memory>
#include <string>

namespace glim {

// An open-file dialog owned by `owner` for an existing file, with the
// picker's filter ("Name|*.A;*.B|All Files (*.*)|*.*"), opening in
// `startFolder`.
std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const std::string& filter,
                                                const std::string& startFolder);

}  // namespace glim
