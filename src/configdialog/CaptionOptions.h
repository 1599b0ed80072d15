#pragma once
// The caption page: the font list, size, bold and italic, the two colours,
// and the sample caption that shows them.
#include "configdialog/OptionPage.h"
#include "settings/Preferences.h"

namespace glim {

class CaptionOptions : public OptionPage {
 public:
  explicit CaptionOptions(frmConfig& dialog);

  // Fills the font list from the desktop's families and selects Arial, or
  // the family the toolkit draws in its place.
  void FillFontComboBox();
  // Redraws the sample with the chosen font and size, centres it and marks.
  void UpdateCaptionExample();
  // The sample in the record's font, size, style and colours, unmoved.
  void ShowCaptionSample();

  void cmdBold_Click();
  void cmdItalic_Click();
  void cmdCapColour_Click();
  void cmdCapBack_Click();

  // The listed fonts and their stand-ins, for reading the preferences.
  const FontChoices& Fonts() const { return fonts_; }

 private:
  FontChoices fonts_;
};

}  // namespace glim
