#pragma once
// The caption page's list of camera file-name prefixes with its "+" and "-"
// buttons. The list is the record's DSCFilterList.
#include "configdialog/OptionPage.h"

namespace glim {

class CameraPrefixes : public OptionPage {
 public:
  explicit CameraPrefixes(frmConfig& dialog);

  // Opens the modal prefix window; its Ok appends the prefix.
  void cmdAddPrefix_Click();
  void cmdRemovePrefix_Click();
};

}  // namespace glim
