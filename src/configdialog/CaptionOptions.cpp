/*
 * Keeps the caption sample in step with the preferences record: list changes, the extension box
 * and the style and colour buttons each redraw the sample from the record and mark the settings
 * changed. ShowCaptionSample only restyles and resizes the label, while UpdateCaptionExample also
 * resets its text and centres it in its frame, so the restyle must come before the centring.
 */
#include "configdialog/CaptionOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "configdialog/ConfigWidgets.h"
#include "configdialog/OptionRules.h"
#include "configdialog/frmConfig.h"
#include "services/Conventions.h"

namespace glim {

CaptionOptions::CaptionOptions(frmConfig& dialog) : OptionPage(dialog) {
  // Both lists also react to highlighted, so the sample follows the entry under the cursor while a
  // list is open, not only a committed choice.
  for (QComboBox* list : {d.cmbFontList, d.cmbFontSize}) {
    connect(list, &QComboBox::currentIndexChanged, this, [this] { UpdateCaptionExample(); });
    connect(list, &QComboBox::highlighted, this, [this] { UpdateCaptionExample(); });
  }
  connect(d.chkShowExtension, &QCheckBox::stateChanged, this, [this] { UpdateCaptionExample(); });
  connect(d.cmdBold, &QPushButton::clicked, this, [this] { cmdBold_Click(); });
  connect(d.cmdItalic, &QPushButton::clicked, this, [this] { cmdItalic_Click(); });
  connect(d.cmdCapColour, &QPushButton::clicked, this, [this] { cmdCapColour_Click(); });
  connect(d.cmdCapBack, &QPushButton::clicked, this, [this] { cmdCapBack_Click(); });
}

void CaptionOptions::FillFontComboBox() {
  d.cmbFontList->clear();
  fonts_ = FontChoices(FontListEntries(d.DialogServices().fontNames()));
  fonts_.drawnFamily = d.DialogServices().drawnFamily;
  fonts_.defaultFamily = QApplication::font().family().toStdString();
  for (const std::string& name : fonts_.names) d.cmbFontList->addItem(QString::fromStdString(name));
  // An empty list gets no selection and stays at index -1.
  if (fonts_.names.empty()) return;
  // Where Arial is missing, the family drawn in its place, else the first
  // family: the list never ends with nothing chosen.
  const int arial = d.cmbFontList->findText(QString::fromStdString(fonts_.Resolve("Arial")),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
  // findText gives -1 when the resolved name is not listed; max turns that into 0, the first
  // family.
  d.cmbFontList->setCurrentIndex(std::max(arial, 0));
}

void CaptionOptions::ShowCaptionSample() {
  const Preferences& p = Prefs();
  QLabel* sample = d.CaptionExample;
  QFont f = sample->font();
  // An empty name, or a size of 2 or less, leaves the label's current family or size in place.
  if (!p.CaptionFontName.empty()) f.setFamily(QString::fromStdString(p.CaptionFontName));
  const double size = Val(p.CaptionFontSize);
  if (size > 2) f.setPointSizeF(size);
  f.setBold(p.CaptionFontBold);
  f.setItalic(p.CaptionFontItalic);
  sample->setFont(f);
  QPalette pal = sample->palette();
  pal.setColor(QPalette::WindowText, ToQColor(p.CaptionForeColor));
  pal.setColor(QPalette::Window, ToQColor(p.CaptionBackColor));
  sample->setPalette(pal);
  // adjustSize fits the label to its text in the new font, giving the width and height that the
  // centring uses.
  sample->adjustSize();
}

void CaptionOptions::UpdateCaptionExample() {
  d.CaptionExample->setText("Weekend In Toronto");
  ShowCaptionSample();
  // Centres from the restyled size: a frame 300 wide with a sample 180 wide puts the sample's left
  // edge at 60.
  d.CaptionExample->move((d.CaptionFrame->width() - d.CaptionExample->width()) / 2,
                         (d.CaptionFrame->height() - d.CaptionExample->height()) / 2);
  d.CaptionExample->update();
  MarkChanged();
}

void CaptionOptions::cmdBold_Click() {
  Prefs().CaptionFontBold = !Prefs().CaptionFontBold;
  UpdateCaptionExample();
}

void CaptionOptions::cmdItalic_Click() {
  Prefs().CaptionFontItalic = !Prefs().CaptionFontItalic;
  // Unlike bold, the italic toggle keeps the sample's top-left corner where it was rather than
  // centring it again.
  const QPoint at = d.CaptionExample->pos();
  ShowCaptionSample();
  d.CaptionExample->move(at);
  MarkChanged();
}

void CaptionOptions::cmdCapColour_Click() {
  // A cancelled picker leaves the colour as it was, yet the sample is redrawn and the settings are
  // still marked changed.
  if (const auto c = d.PickColour(Prefs().CaptionForeColor)) Prefs().CaptionForeColor = *c;
  ShowCaptionSample();
  MarkChanged();
}

void CaptionOptions::cmdCapBack_Click() {
  if (const auto c = d.PickColour(Prefs().CaptionBackColor)) Prefs().CaptionBackColor = *c;
  ShowCaptionSample();
  MarkChanged();
}

}  // namespace glim
