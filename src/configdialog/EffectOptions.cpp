/*
 * Wires each effect control to a handler that marks the settings changed and swaps the matching
 * illustration; ShowIllustrations sets every illustration once without marking. Each picture
 * follows the preferences record, not the control, so the record must already hold the new value
 * when a handler runs. Pairs are chosen on the value 1: any other value, greyed included, shows
 * the other picture.
 */
#include "configdialog/EffectOptions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "configdialog/ConfigWidgets.h"
#include "configdialog/frmConfig.h"

namespace glim {

EffectOptions::EffectOptions(frmConfig& dialog) : OptionPage(dialog) {
  connect(d.chkAddContrastToBW, &QCheckBox::stateChanged, this, [this] { chkAddContrastToBW_Click(); });
  connect(d.chkAddShadows, &QCheckBox::stateChanged, this, [this] { chkAddShadows_Click(); });
  connect(d.secretShowShadowParms, &ImageButton::clicked, this, [this] { secretShowShadowParms_Click(); });
  connect(d.chkBlackAndWhite, &QCheckBox::stateChanged, this, [this] { chkBlackAndWhite_Click(); });
  connect(d.chkAddWhiteBorder, &QCheckBox::stateChanged, this, [this] { chkAddWhiteBorder_Click(); });
  connect(d.cmdBorderColour, &QPushButton::clicked, this, [this] { cmdBorderColour_Click(); });
  connect(d.cmdChangeBackgroundColour, &QPushButton::clicked, this, [this] { cmdChangeBackgroundColour_Click(); });
  connect(d.cmbMultiMonOption, &QComboBox::currentIndexChanged, this, [this] { cmbMultiMonOption_Click(); });
  connect(d.chkMultiMonUseMinHeight, &QCheckBox::stateChanged, this, [this] { chkMultiMonUseMinHeight_Click(); });
  connect(d.chkWidescreen, &QCheckBox::stateChanged, this, [this] { chkWidescreen_Click(); });
}

void EffectOptions::ShowShadowPicture() {
  // Exactly one of the two shadow pictures is visible at any time.
  d.imgShadowON->setVisible(Prefs().AddShadows == 1);
  d.imgShadowOff->setVisible(Prefs().AddShadows != 1);
}

void EffectOptions::chkAddShadows_Click() {
  MarkChanged();
  ShowShadowPicture();
}

void EffectOptions::secretShowShadowParms_Click() {
  // Only shows the hidden shadow size and distance fields; nothing here hides them again.
  SetVisible({d.txtShadowSize, d.txtShadowDistance, d.Label29, d.Label31}, true);
}

void EffectOptions::chkBlackAndWhite_Click() {
  MarkChanged();
  // The contrast box is usable only while black and white holds the value 1.
  EnableAddContrastToBW(Prefs().BlackAndWhite == 1);
}

void EffectOptions::ShowBlackAndWhitePicture() {
  d.imgBW_contrast->setVisible(Prefs().AddContrastToBW == 1);
  d.imgBW->setVisible(Prefs().AddContrastToBW != 1);
}

void EffectOptions::chkAddContrastToBW_Click() {
  ShowBlackAndWhitePicture();
  MarkChanged();
}

void EffectOptions::EnableAddContrastToBW(bool enabled) { d.chkAddContrastToBW->setEnabled(enabled); }

void EffectOptions::ShowBorderIllustration(std::int16_t AddBorder) {
  d.picStackedPreview[0]->setVisible(AddBorder != 1);
  d.picStackedPreview[1]->setVisible(AddBorder == 1);
}

void EffectOptions::chkAddWhiteBorder_Click() {
  ShowBorderIllustration(Prefs().AddBorder);
  MarkChanged();
}

void EffectOptions::cmdBorderColour_Click() {
  // A cancelled picker keeps the old colour and button face but still marks the settings changed.
  if (const auto c = d.PickColour(Prefs().BorderColour)) {
    Prefs().BorderColour = *c;
    d.cmdBorderColour->SetColour(*c);
  }
  MarkChanged();
}

void EffectOptions::cmdChangeBackgroundColour_Click() {
  if (const auto c = d.PickColour(Prefs().BackgroundColour)) {
    Prefs().BackgroundColour = *c;
    d.cmdChangeBackgroundColour->SetColour(*c);
  }
  MarkChanged();
}

void EffectOptions::ShowMultiMonDetail(std::int16_t MultiMonOption) {
  d.lblMultiMonDetail[0]->setVisible(MultiMonOption != 1);
  d.lblMultiMonDetail[1]->setVisible(MultiMonOption == 1);
}

void EffectOptions::cmbMultiMonOption_Click() {
  // The label follows the record's MultiMonOption, not the combo's index.
  MarkChanged();
  ShowMultiMonDetail(Prefs().MultiMonOption);
}

void EffectOptions::ShowMinHeightPicture() {
  // Moves the second picture onto the first's place, so whichever is shown appears in the same
  // spot.
  d.imgMinHeight[1]->move(d.imgMinHeight[0]->pos());
  d.imgMinHeight[0]->setVisible(Prefs().UseMinHeight != 1);
  d.imgMinHeight[1]->setVisible(Prefs().UseMinHeight == 1);
}

void EffectOptions::chkMultiMonUseMinHeight_Click() {
  MarkChanged();
  ShowMinHeightPicture();
}

void EffectOptions::ShowWidescreenPicture() {
  d.imgWidescreen->setVisible(Prefs().Widescreen == 1);
  d.imgWidescreenStretched->setVisible(Prefs().Widescreen != 1);
}

void EffectOptions::chkWidescreen_Click() {
  ShowWidescreenPicture();
  MarkChanged();
}

void EffectOptions::ShowIllustrations() {
  ShowShadowPicture();
  ShowBlackAndWhitePicture();
  // Also with the defaults alone, the contrast box is usable only with black
  // and white on, as after any click of that box.
  EnableAddContrastToBW(Prefs().BlackAndWhite == 1);
  ShowBorderIllustration(Prefs().AddBorder);
  // Like the other steps it only reads the record and never calls MarkChanged.
  ShowMultiMonDetail(Prefs().MultiMonOption);
  ShowMinHeightPicture();
  ShowWidescreenPicture();
}

}  // namespace glim
