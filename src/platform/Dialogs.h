#pragma once
// The desktop's folder chooser, message boxes, pictures folder and pointer.
#include <QMessageBox>
#include <cstdint>
#include <string>

class QWidget;

namespace glim {

// The user's pictures folder, or kNoPicturesFolder when there is none.
std::string GetMyPicturesFolder();
// The chosen folder's path, or "" when the user cancels.
std::string BrowseForFolder(QWidget* owner, const std::string& title);
// The message boxes of the settings dialog and of its windows are made
// here: the text shown as plain text (a CR, a LF or both break a line), with
// the icon and buttons given. A box without a title of its own ("" or only
// blanks) is titled with the program's name. Returns the button pressed.
int ShowMessageBox(QMessageBox::Icon icon, const std::string& title, const std::string& text,
                   QMessageBox::StandardButtons buttons, QWidget* owner,
                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// A Yes/No question, No by default; True only for Yes.
bool AskYesNo(const std::string& question, QWidget* owner = nullptr);
// A message box with an OK button, titled with the program's name unless
// another title is given.
void MsgBox(const std::string& text, QWidget* owner = nullptr, const std::string& title = "");
// A message box with the critical-error icon and an OK button, titled "Error".
void ErrorBox(const std::string& text, QWidget* owner = nullptr);
// The pointer's horizontal screen position in twips (15 per pixel).
std::int32_t GetCursorXTwips();

}  // namespace glim
