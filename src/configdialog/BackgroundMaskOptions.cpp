/*
 * Wires the background and mask widgets to their handlers and keeps labels, previews and enabled
 * states in step with the preferences. Each handler reads its choices through Prefs(), not from
 * the widgets, then refreshes the affected warnings or pictures and marks the page changed. The
 * browse handlers set the text and radio widgets, whose own signals then run the matching change
 * handlers as well. ShowIllustrations runs the same refresh steps without marking anything.
 */
#include "configdialog/BackgroundMaskOptions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "configdialog/ConfigLists.h"
#include "configdialog/ConfigWidgets.h"
#include "configdialog/OptionRules.h"
#include "configdialog/PreviewPicture.h"
#include "configdialog/frmConfig.h"
#include "platform/DibImage.h"
#include "services/Common.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// The pickers of a background image and of an image mask offer the same files.
constexpr const char* kImageFileFilter = "Image Files|*.JPG;*.BMP;*.GIF;*.TIF;*.TIFF;*.JPEG;*.PNG|All Files (*.*)|*.*";

void SetWarning(QLabel* label, const char* text) {
  label->setText(QString::fromUtf8(text));
  label->show();
}

}  // namespace

BackgroundMaskOptions::BackgroundMaskOptions(frmConfig& dialog) : OptionPage(dialog) {
  connect(d.chkUseBackgroundImages, &QCheckBox::stateChanged, this, [this] { chkUseBackgroundImages_Click(); });
  // toggled fires for the button switched off as well as the one switched on. Acting only on `on`
  // runs the handler once per change of choice.
  for (QRadioButton* o : {d.optRandomBackgroundImage, d.optSpecificbackgroundImage})
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on) optBackgroundChoice_Click();
    });
  connect(d.txtBackgroundImage, &QLineEdit::textChanged, this, [this] { txtBackgroundImage_Change(); });
  connect(d.cmdBrowseBackground, &QPushButton::clicked, this, [this] { cmdBrowseBackground_Click(); });
  connect(d.chkUseImageMasks, &QCheckBox::stateChanged, this, [this] { chkUseImageMasks_Click(); });
  for (QRadioButton* o : {d.optRandomImageMasks, d.optUseSpecificMask})
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on) optRandomImageMasks_Click();
    });
  connect(d.txtImageMask, &QLineEdit::textChanged, this, [this] { txtImageMask_Change(); });
  connect(d.cmdBrowseForImageMask, &QPushButton::clicked, this, [this] { cmdBrowseForImageMask_Click(); });
}

void BackgroundMaskOptions::LoadPreview(const std::string& filePath, PreferencesView::PreviewBox pBox) {
  QLabel* box = pBox == PreferencesView::PreviewBox::picMaskPreview ? d.picMaskPreview : d.picBackgroundPreview;
  // Cleared first, so a path that yields no bitmap leaves the box empty instead of showing the
  // previous picture.
  box->clear();
  const QRect inside = box->contentsRect();
  const Dib bitmap = LoadPreviewBitmap(filePath, inside.width(), inside.height());
  if (!bitmap) return;
  const QImage image = DibToImage(bitmap.get());
  const PreviewSize size = PreviewSizeFor(FreeImage_GetWidth(bitmap.get()), FreeImage_GetHeight(bitmap.get()),
                                          inside.width(), inside.height());
  QPixmap canvas(inside.size());
  // The canvas is the size of the whole box and filled with the window colour, so the part the
  // scaled picture does not cover matches the box's background.
  canvas.fill(box->palette().color(QPalette::Window));
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Drawn from the top-left corner at the size PreviewSizeFor chose for the bitmap within the box.
  painter.drawImage(QRectF(0, 0, size.w, size.h), image);
  painter.end();
  box->setPixmap(canvas);
  box->repaint();
}

void BackgroundMaskOptions::SetBackgroundWarning() {
  const Preferences& p = Prefs();
  // Hidden first, so the label only shows when a check below sets a text. The label stays hidden
  // when background images are off.
  d.lblBackgroundWarning->hide();
  if (p.UseBackgroundImages != 1) return;
  if (p.RandomBackgroundImage) {
    // An empty result means the folder itself is missing; a count of zero means it exists but
    // holds no images.
    const auto count = BackgroundFileCount(InstallPath);
    if (!count)
      SetWarning(d.lblBackgroundWarning, "Missing Backgrounds folder");
    else if (*count == 0)
      SetWarning(d.lblBackgroundWarning, "There are no background images");
  } else if (!FileExists(p.BackgroundImage)) {
    SetWarning(d.lblBackgroundWarning, "The background image doesn't exist");
  }
}

void BackgroundMaskOptions::CheckIfShowRandBackgroundImage() {
  if (Prefs().RandomBackgroundImage) {
    // The random-background picture is moved onto the preview's spot, so the two swap in the same
    // place.
    d.picRandomBackground->move(d.picBackgroundPreview->pos());
    d.picRandomBackground->show();
    d.picBackgroundPreview->hide();
  } else {
    d.picRandomBackground->hide();
    d.picBackgroundPreview->show();
  }
}

void BackgroundMaskOptions::CheckForImageMask() {
  const Preferences& p = Prefs();
  d.lblImageMaskWarning->setVisible(p.UseImageMasks == 1 && !p.RandomMasks && !FileExists(p.ImageMaskFile));
}

void BackgroundMaskOptions::SetBackgroundEnabled() {
  SetEnabled({d.optSpecificbackgroundImage, d.optRandomBackgroundImage, d.txtBackgroundImage, d.Label8,
              d.txtRandomBackgroundChangeInterval, d.cmbTileBackground, d.lblBackgroundImagesFolder},
             Prefs().UseBackgroundImages == 1);
}

void BackgroundMaskOptions::chkUseBackgroundImages_Click() {
  SetBackgroundWarning();
  MarkChanged();
  SetBackgroundEnabled();
}

void BackgroundMaskOptions::optBackgroundChoice_Click() {
  MarkChanged();
  CheckIfShowRandBackgroundImage();
  SetBackgroundWarning();
}

void BackgroundMaskOptions::txtBackgroundImage_Change() {
  d.txtBackgroundImage->setToolTip(d.txtBackgroundImage->text());
  SetBackgroundWarning();
  // A path typed here is saved like any other setting, so Apply must see it.
  MarkChanged();
}

void BackgroundMaskOptions::cmdBrowseBackground_Click() {
  // Setting the text fires textChanged, and so txtBackgroundImage_Change, which marks the page
  // changed. Checking the specific option fires optBackgroundChoice_Click if it was not already
  // checked. A cancelled pick still refreshes the warning.
  const std::string file = d.PickFile(kImageFileFilter, "");
  if (!file.empty()) {
    d.txtBackgroundImage->setText(QString::fromStdString(file));
    LoadPreview(file, PreferencesView::PreviewBox::picBackgroundPreview);
    d.optSpecificbackgroundImage->setChecked(true);
  }
  SetBackgroundWarning();
}

void BackgroundMaskOptions::ShowMaskPicture() {
  const Preferences& p = Prefs();
  if (p.UseImageMasks != 1) {
    d.imgRandomMask->hide();
    d.picMaskPreview->hide();
    d.imgNoImageMask->show();
    return;
  }
  d.picMaskPreview->setVisible(!p.RandomMasks);
  d.imgRandomMask->setVisible(p.RandomMasks);
  d.imgNoImageMask->hide();
}

void BackgroundMaskOptions::SetMaskEnabled() {
  SetEnabled({d.optRandomImageMasks, d.Label21, d.Label22, d.txtRandomMaskChangeInterval, d.txtImageMask,
              d.optUseSpecificMask, d.lblLayoutSetting[10]},
             Prefs().UseImageMasks == 1);
}

void BackgroundMaskOptions::chkUseImageMasks_Click() {
  CheckForImageMask();
  SetMaskEnabled();
  ShowMaskPicture();
  MarkChanged();
}

void BackgroundMaskOptions::optRandomImageMasks_Click() {
  CheckForImageMask();
  // With masks off, the no-mask picture already shows, so only the mask choice's warning and the
  // changed flag matter.
  if (Prefs().UseImageMasks == 1) ShowMaskPicture();
  MarkChanged();
}

void BackgroundMaskOptions::txtImageMask_Change() {
  CheckForImageMask();
  MarkChanged();
}

void BackgroundMaskOptions::cmdBrowseForImageMask_Click() {
  const std::string file = d.PickFile(kImageFileFilter, "");
  // A cancelled pick changes nothing. Otherwise setText runs txtImageMask_Change, which rechecks
  // the warning and marks the page changed.
  if (file.empty()) return;
  d.txtImageMask->setText(QString::fromStdString(file));
  LoadPreview(file, PreferencesView::PreviewBox::picMaskPreview);
  d.optUseSpecificMask->setChecked(true);
}

void BackgroundMaskOptions::ShowIllustrations() {
  // The background steps come first, then the mask steps, each group in the order the handlers
  // use.
  SetBackgroundEnabled();
  SetBackgroundWarning();
  CheckIfShowRandBackgroundImage();
  SetMaskEnabled();
  CheckForImageMask();
  ShowMaskPicture();
}

}  // namespace glim
