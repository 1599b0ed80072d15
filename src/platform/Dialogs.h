#pragma once
// The desktop's folder chooser, question box, pictures folder and pointer.
#include <cstdint>
#include <string>

class QWidget;

namespace glim {

// The user's pictures folder, or "(can't find My Pictures folder)".
std::string GetMyPicturesFolder();
// The chosen folder's path, or "" when the user cancels.
std::string BrowseForFolder(QWidget* owner, const std::string& title);
// A Yes/No question titled " "; True only for Yes.
bool AskYesNo(const std::string& question, QWidget* owner = nullptr);
// A message box with an OK button, titled with the program's name unless
// another title is given.
void MsgBox(const std::string& text, QWidget* owner = nullptr, const std::string& title = "");
// A message box with the critical-error icon and an OK button, titled "Error".
void ErrorBox(const std::string& text, QWidget* owner = nullptr);
// The pointer's horizontal screen position in twips (15 per pixel).
std::int32_t GetCursorXTwips();

}  // namespace glim
