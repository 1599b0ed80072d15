#pragma once
// The background page's image choice and the effects page's image masks:
// random or one chosen file, the previews and the pictures that stand for
// the random choice and for no mask, the warnings for missing files, and the
// two file pickers.
#include <string>

#include "configdialog/OptionPage.h"
#include "settings/Preferences.h"

class QLabel;

namespace glim {

class BackgroundMaskOptions : public OptionPage {
 public:
  explicit BackgroundMaskOptions(frmConfig& dialog);

  // Draws the file into the preview box from its top-left corner, scaled to
  // the box's width (landscape) or height; a path that gives no picture
  // leaves the box cleared.
  void LoadPreview(const std::string& filePath, PreferencesView::PreviewBox pBox);
  void SetBackgroundWarning();
  void CheckIfShowRandBackgroundImage();
  void CheckForImageMask();

  void chkUseBackgroundImages_Click();
  void optBackgroundChoice_Click();
  void txtBackgroundImage_Change();
  void cmdBrowseBackground_Click();
  void chkUseImageMasks_Click();
  void optRandomImageMasks_Click();
  void txtImageMask_Change();
  void cmdBrowseForImageMask_Click();

  // The pictures, enabled states and warnings as the settings say, without
  // marking anything: the dialog's start.
  void ShowIllustrations();

 private:
  void SetBackgroundEnabled();
  void SetMaskEnabled();
  // Exactly one of the mask preview, the random masks and the no-mask
  // picture shows.
  void ShowMaskPicture();
};

}  // namespace glim
