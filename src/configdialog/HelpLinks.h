#pragma once
// The two buttons that open something outside the program: "Help", and the
// selected image list's source in the list details.
#include <string>

#include "configdialog/OptionPage.h"

namespace glim {

class HelpLinks : public OptionPage {
 public:
  explicit HelpLinks(frmConfig& dialog);

  void cmdHelp_Click();
  void cmdOpenURLinBrowser_Click();

 private:
  // Opens the target with the desktop's program for it; False (and the user
  // told so when `tell`) when nothing could open it.
  bool Open(const std::string& target, bool tell);
};

}  // namespace glim
