#pragma once
// On/off settings of the show's picture effects and display, each with an
// illustration that follows the setting: shadows and black-and-white (image
// effects), the border of piles (layouts), the background and border colours,
// the multi-monitor mode and common height, and the widescreen adjustment.
#include <cstdint>

#include "configdialog/OptionPage.h"

namespace glim {

class EffectOptions : public OptionPage {
 public:
  explicit EffectOptions(frmConfig& dialog);

  void chkAddShadows_Click();
  void secretShowShadowParms_Click();
  void chkBlackAndWhite_Click();
  void chkAddContrastToBW_Click();
  void EnableAddContrastToBW(bool enabled);
  void chkAddWhiteBorder_Click();
  void ShowBorderIllustration(std::int16_t AddBorder);
  void cmdBorderColour_Click();
  void cmdChangeBackgroundColour_Click();
  void cmbMultiMonOption_Click();
  void ShowMultiMonDetail(std::int16_t MultiMonOption);
  void chkMultiMonUseMinHeight_Click();
  void chkWidescreen_Click();

  // One picture of each pair and the matching explanation, and the contrast
  // box's enabled state, as the settings say, without marking anything: the
  // dialog's start.
  void ShowIllustrations();

 private:
  void ShowShadowPicture();
  void ShowBlackAndWhitePicture();
  void ShowMinHeightPicture();
  void ShowWidescreenPicture();
};

}  // namespace glim
