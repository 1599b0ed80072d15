// Building the settings dialog: its frame, the eleven option pages and their
// controls, and the binding of every control to the Preferences record.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "configdialog/CaptionOptions.h"
#include "configdialog/ChangeMarking.h"
#include "configdialog/ConfigWidgets.h"
#include "configdialog/DragHandle.h"
#include "configdialog/frmConfig.h"
#include "listmanager/ImageListTable.h"
#include "platform/Timer.h"

namespace glim {

namespace {

// Shorthand for the many designed rectangles below.
QRect R(int x, int y, int w, int h) { return QRect(x, y, w, h); }

// Sets the object name that WireMarkOnlyControls later looks up with findChild; renaming a listed
// control here without renaming its entry there makes that lookup end the program with qFatal.
template <class W>
W* Place(W* w, const char* name, const QRect& r) {
  w->setObjectName(QString::fromUtf8(name));
  w->setGeometry(r);
  return w;
}

// A wrapped label keeps its text at the top-left of its place; a one-line label is centred
// vertically, so it lines up with an edit box of the same height beside it.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, const QRect& r, bool wrap = false) {
  auto* l = Place(new QLabel(QString::fromUtf8(text), parent), name, r);
  l->setWordWrap(wrap);
  l->setAlignment(wrap ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
  return l;
}

// The name is a std::string because array controls get theirs from ArrayControlName.
CheckBox* MakeCheck(QWidget* parent, const std::string& name, const char* text, const QRect& r) {
  return Place(new CheckBox(QString::fromUtf8(text), parent), name.c_str(), r);
}

QRadioButton* MakeRadio(QWidget* parent, const std::string& name, const char* text, const QRect& r) {
  return Place(new QRadioButton(QString::fromUtf8(text), parent), name.c_str(), r);
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& r) { return Place(new QLineEdit(parent), name, r); }

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, const QRect& r) {
  return Place(new QPushButton(QString::fromUtf8(text), parent), name, r);
}

// A drop-down list of an option page. The wheel turned over it while it
// does not have the focus scrolls the pages, as over the rest of the page:
// a person scrolling past the font or image-order list would otherwise
// change that setting without noticing.
class PageComboBox : public QComboBox {
 public:
  // StrongFocus lets a click or Tab give the box focus but not the wheel, so hasFocus in
  // wheelEvent tells whether a person chose the box.
  explicit PageComboBox(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

 protected:
  void wheelEvent(QWheelEvent* e) override {
    // An ignored wheel event goes on to the parent widgets and reaches the viewport, whose event
    // filter hands it to the page scroll bar.
    if (!hasFocus()) return e->ignore();
    QComboBox::wheelEvent(e);
  }
};

// A drop-down list that opens below its box. The style's other form, a
// popup over the chosen item as tall as the screen allows, shows as a black
// rectangle until it has been drawn, and on an X server without a
// compositor that can be for good.
QComboBox* MakeCombo(QWidget* parent, const char* name, const QRect& r) {
  auto* c = Place(new PageComboBox(parent), name, r);
  c->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  // At most 16 rows show in the open list before it scrolls.
  c->setMaxVisibleItems(16);
  return c;
}

// A picture place holding an illustration of the page (a built-in picture,
// stretched to the place).
QLabel* MakePicture(QWidget* parent, const char* name, const QRect& r, const char* picture = nullptr) {
  // The picture is stretched to the place; callers that want it unscaled switch this off
  // afterwards.
  auto* l = Place(new QLabel(parent), name, r);
  l->setScaledContents(true);
  if (picture) l->setPixmap(BuiltinPixmap(picture));
  return l;
}

QLabel* MakeWarning(QWidget* parent, const char* name, const char* text, const QRect& r) {
  auto* l = MakeLabel(parent, name, text, r);
  l->setStyleSheet(QStringLiteral("color: red;"));
  return l;
}

// A caption too long for one line: a label beside the box shows it wrapped
// (the box keeps it as its accessible name); clicking the label clicks the
// box.
class CaptionLabel : public QLabel {
 public:
  // The label copies the box's text when it is made, so WrapCaption must build it before clearing
  // the box's text.
  CaptionLabel(QAbstractButton* target, QWidget* parent) : QLabel(target->text(), parent), target_(target) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

 protected:
  // Accepting the press makes the release come to this label too.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    e->accept();
    // A disabled box's caption does nothing, just as the box itself would not respond.
    if (e->button() == Qt::LeftButton && target_->isEnabled()) target_->click();
  }

 private:
  QAbstractButton* target_;
};

void WrapCaption(QAbstractButton* box, const QRect& r) {
  // The box shrinks to its indicator, and the label takes the rest of the place 20 pixels to the
  // right, one pixel lower to line up with the indicator.
  box->setGeometry(r.x(), r.y(), 18, 18);
  auto* label = new CaptionLabel(box, box->parentWidget());
  label->setObjectName(box->objectName() + "Caption");
  label->setGeometry(r.x() + 20, r.y() + 1, r.width() - 20, r.height());
  // The box draws no text of its own, so its caption is not shown twice; the accessible name still
  // carries it.
  box->setAccessibleName(box->text());
  box->setText(QString());
}

// Widens a box, an option or a label to its text, whatever font the desktop
// draws it in; the right edge it then has.
int FitText(QWidget* w) {
  // The width never shrinks below the designed one. A box at x 10, 225 wide, whose text needs 240,
  // becomes 240 wide and 250 is returned, so txtKeyword is placed at 254.
  w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
  return w->x() + w->width();
}

QButtonGroup* Group(QObject* parent, std::initializer_list<QAbstractButton*> buttons) {
  // One checked option at a time; the group is owned by the parent object, and callers that need
  // no handle drop the returned pointer.
  auto* g = new QButtonGroup(parent);
  g->setExclusive(true);
  for (auto* b : buttons) g->addButton(b);
  return g;
}

QFont Bold(QFont f) {
  f.setBold(true);
  return f;
}

// The full height of each of the eleven pages in index order; BuildPage gives them to the pages,
// and FormatConfigForm reads them back as the stack's full heights.
constexpr std::array<int, PageStack::kPages> kDesignedPageHeights{120, 219, 455, 206, 307, 307,
                                                                  177, 160, 316, 230, 110};

}  // namespace

// ---- Frame ---------------------------------------------------------------------

void frmConfig::BuildFrame() {
  // The four lifecycle buttons stand side by side on the top row, from x 488 to 791.
  cmdOk = MakeButton(this, "cmdOk", "Ok", R(488, 6, 60, 24));
  cmdApply = MakeButton(this, "cmdApply", "Apply Changes", R(554, 6, 94, 24));
  cmdCancel = MakeButton(this, "cmdCancel", "Cancel", R(654, 6, 68, 24));
  cmdHelp = MakeButton(this, "cmdHelp", "Help", R(728, 6, 63, 24));

  auto* logo = MakePicture(this, "imgTitleLogo", R(8, 6, 30, 30));
  logo->setPixmap(BuiltinPixmap("logo.png"));
  auto* name = MakeLabel(this, "lblTitle", "Glimmerly", R(46, 8, 200, 26));
  QFont big = name->font();
  big.setPixelSize(20);
  big.setBold(true);
  name->setFont(big);
  MakeLabel(this, "lblImageLists", "Image Lists", R(8, 52, 200, 16))->setFont(Bold(font()));

  // The list buttons 0, 1 and 3 stand above the table; 2 (delete) stands in
  // the details panel.
  static const char* const kButtonPictures[4] = {"btn_addfolder.png", "btn_addweb.png", "btn_delete.png",
                                                 "btn_addflickr.png"};
  static const char* const kButtonTips[4] = {"Add a folder of images", "Add a web page or RSS feed",
                                             "Click here to delete this image list", "Add photos from Flickr"};
  // FormatFileDetails sets button 2's place in the details panel; the others stay in the row at y
  // 74.
  const int buttonLeft[4] = {8, 42, 0, 76};
  for (int i = 0; i < 4; ++i) {
    auto* b = new ImageButton(this);
    b->setObjectName(QString::fromStdString(ArrayControlName("imgButton", i)));
    b->setGeometry(buttonLeft[i], 74, 30, 26);
    b->SetBuiltinPicture(kButtonPictures[i]);
    b->setToolTip(QString::fromUtf8(kButtonTips[i]));
    imgButton[static_cast<std::size_t>(i)] = b;
    // The pressed look: the same picture, darker and one pixel lower.
    auto* p = new QLabel(this);
    p->setObjectName(QString::fromStdString(ArrayControlName("imgButtonPressed", i)));
    p->setGeometry(b->geometry());
    // If the picture is missing, the pressed label stays empty.
    QPixmap pressed = BuiltinPixmap(kButtonPictures[i]);
    if (!pressed.isNull()) {
      QImage img = pressed.toImage().convertToFormat(QImage::Format_ARGB32);
      QImage shifted(img.size(), QImage::Format_ARGB32);
      // The copy is drawn one pixel right and down at 75% opacity over mid-grey, which both
      // darkens and shifts it; the image keeps its size, so the picture's last column and row fall
      // off.
      shifted.fill(QColor(96, 96, 96));
      QPainter painter(&shifted);
      painter.setOpacity(0.75);
      painter.drawImage(1, 1, img);
      painter.end();
      p->setPixmap(QPixmap::fromImage(shifted));
    }
    p->setScaledContents(true);
    // The pressed look is made after its button and so lies on top of it; letting the mouse
    // through keeps clicks going to the button.
    p->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgButtonPressed[static_cast<std::size_t>(i)] = p;
  }
  cmdNukeRemlist = MakeButton(this, "cmdNukeRemlist", "Reset Slideshow", R(112, 76, 100, 24));
  cmdNukeRemlist->setToolTip("Start the next slideshow from the beginning of every image list.");
  cmdRunShow = MakeButton(this, "cmdRunShow", "Preview Slideshow", R(215, 76, 110, 24));

  lvwFolderList = new ImageListTable(this);
  lvwFolderList->setObjectName("lvwFolderList");
  // 240 is the height only until FormatConfigForm sets FolderListHeight.
  lvwFolderList->setGeometry(kFolderListLeft, kFolderListTop, kFolderListWidth, 240);

  imgFileDetailsBacker = MakePicture(this, "imgFileDetailsBacker", R(kDetailsLeft, 357, kDetailsWidth, kDetailsHeight));
  imgFileDetailsBacker->setPixmap(BuiltinPixmap("details_backer.png"));
  // Lowered so that the labels and buttons made after it show above it.
  imgFileDetailsBacker->lower();
  // The detail labels get their vertical places from FormatFileDetails; only their left edges and
  // sizes count here.
  lblLocation = MakeLabel(this, "lblLocation", "Location", R(18, 0, 260, 15));
  lblLocation->setFont(Bold(lblLocation->font()));
  lblImageCount = MakeLabel(this, "lblImageCount", "image count", R(26, 0, 200, 13));
  lblLastScan = MakeLabel(this, "lblLastScan", "Last Scan Date :", R(26, 0, 200, 13));
  lblNextScan = MakeLabel(this, "lblNextScan", "Next Scan Date :", R(26, 0, 200, 13));
  // The option lines reach up to the delete button in the panel's corner.
  for (int k = 1; k <= 3; ++k)
    lblOption[static_cast<std::size_t>(k)] =
        MakeLabel(this, ArrayControlName("lblOption", k).c_str(), "option", R(48, 0, 238, 13));
  cmdOpenURLinBrowser = MakeButton(this, "cmdOpenURLinBrowser", "", R(0, 0, 29, 19));
  cmdOpenURLinBrowser->setIcon(BuiltinPixmap("btn_browser.png"));
  cmdOpenURLinBrowser->setToolTip("Open this address in your web browser.");
  cmdRescanNow = MakeButton(this, "cmdRescanNow", "Re-Scan Now", R(0, 0, 77, 19));
  cmdRescanNow->setToolTip("Click here to update this image list.");

  // The image lines start hidden; FormatConfigForm gives them their place.
  lstImages0 = Place(new QListWidget(this), "lstImages(0)", R(2, 600, 780, 100));
  lstImages0->hide();

  // The viewport clips the page holder, its child; moving the holder up by the scroll value is
  // what scrolls the pages.
  Portal = Place(new QWidget(this), "Portal", R(kPortalLeft, kPortalTop, kPortalWidth, 400));
  Portal->setAutoFillBackground(true);
  PageHolder = Place(new QWidget(Portal), "PageHolder", R(0, 0, kPortalWidth, 400));
  portalScroll =
      Place(new QScrollBar(Qt::Vertical, this), "portalScroll", R(kPortalLeft + kPortalWidth, kPortalTop, 17, 400));

  // Pair 20 stands above the pages and pair 21 in the details panel, where FormatFileDetails moves
  // it; both close icons start hidden, so the open icons show first.
  BuildPageIcons(this, 20, R(314, 38, 15, 15));
  BuildPageIcons(this, 21, R(12, 463, 15, 15));
  imgSetPageOpen[20]->setToolTip("Expand All Options Panels");
  imgSetPageClose[20]->setToolTip("Collapse All Options Panels");
  imgSetPageClose[20]->hide();
  imgSetPageOpen[21]->setToolTip("Show the images of this list");
  imgSetPageClose[21]->setToolTip("Hide the images of this list");
  imgSetPageClose[21]->hide();

  // The three timers the dialog keeps for its lifetime; expandConfigTimer gets its interval only
  // when growing or shrinking is clicked.
  StopShowTimer = new Timer(this, 100, false);
  expandConfigTimer = new Timer(this, 0, false);
  ScrollDemoTimer = new Timer(this, 120, false);
  // Page 0's animation timers exist from the start; the other pages' are
  // made when first needed.
  PageTimer(0, true);
  PageTimer(0, false);
}

void frmConfig::BuildPageIcons(QWidget* parent, int index, const QRect& place) {
  // Both icons of a pair share one place; which one shows is set by the callers and by PlacePages.
  for (bool open : {true, false}) {
    auto* icon = new ImageButton(parent);
    icon->setObjectName(QString::fromStdString(ArrayControlName(open ? "imgSetPageOpen" : "imgSetPageClose", index)));
    icon->SetBuiltinPicture(open ? "page_open.png" : "page_close.png");
    icon->setGeometry(place);
    (open ? imgSetPageOpen : imgSetPageClose)[static_cast<std::size_t>(index)] = icon;
  }
}

void frmConfig::BuildPage(int index, QWidget* title) {
  QWidget* page = setPage[static_cast<std::size_t>(index)];
  // Each page starts at its designed height, which FormatConfigForm then reads as its full height.
  page->setGeometry(0, 0, kPortalWidth - 5, kDesignedPageHeights[static_cast<std::size_t>(index)]);
  BuildPageIcons(page, index, R(0, 3, 15, 15));
  title->setFont(Bold(title->font()));
  // The title starts at x 30, to the right of the 15-pixel icons at the page's left edge, and
  // keeps the width its maker gave it.
  title->move(30, 4);
  title->resize(title->width(), 18);
}

void frmConfig::BuildSlider(int index, QWidget* page, int left, int top, int width) {
  const auto i = static_cast<std::size_t>(index);
  // The 6-pixel bar sits 6 pixels below the knob's top so both share a centre line: the knob is 18
  // high with its middle at 9, and the bar spans 6 to 12.
  LayoutSliderBar[i] =
      MakePicture(page, ArrayControlName("LayoutSliderBar", index).c_str(), R(left, top + 6, width, 6));
  LayoutSliderBar[i]->setStyleSheet(QStringLiteral("background-color: #9aa4b8; border-radius: 3px;"));
  auto* knob = new DragHandle(page);
  knob->setObjectName(QString::fromStdString(ArrayControlName("imgLayoutSlider", index)));
  // The knob starts at the bar's left end, and the label 8 pixels past the bar's right end reads
  // "0 %" until SetLayoutSlider shows the record's value.
  knob->setGeometry(left, top, 12, 18);
  knob->setStyleSheet(QStringLiteral("background-color: #3c5a9a; border: 1px solid #1c2a4a;"));
  imgLayoutSlider[i] = knob;
  lblLayoutSetting[i] =
      MakeLabel(page, ArrayControlName("lblLayoutSetting", index).c_str(), "0 %", R(left + width + 8, top, 50, 18));
}

// ---- Pages ---------------------------------------------------------------------

void frmConfig::BuildPages() {
  for (int i = 0; i < PageStack::kPages; ++i) {
    // The pages are children of the holder, so they move with it when the viewport scrolls.
    auto* page = new QWidget(PageHolder);
    page->setObjectName(QString::fromStdString(ArrayControlName("setPage", i)));
    page->setAutoFillBackground(true);
    setPage[static_cast<std::size_t>(i)] = page;
  }
  // Shorthand for the page at index i.
  auto page = [this](int i) { return setPage[static_cast<std::size_t>(i)]; };

  // 0: slide show settings
  {
    QWidget* p = page(0);
    Label7 = MakeLabel(p, "Label7", "Slide Show Settings (image order, display time etc.)", R(0, 0, 400, 18));
    // BuildPage moves the title to the page's top row beside its icons.
    BuildPage(0, Label7);
    MakeLabel(p, "lblImageOrder", "Show the images", R(10, 30, 95, 21));
    cmbImageOrder = MakeCombo(p, "cmbImageOrder", R(110, 30, 240, 21));
    MakeLabel(p, "lblImageInterval", "Show each image for", R(10, 54, 120, 20));
    txtImageInterval = MakeEdit(p, "txtImageInterval", R(130, 54, 40, 20));
    MakeLabel(p, "lblImageIntervalUnit", "seconds", R(174, 54, 50, 20));
    MakeLabel(p, "lblCrossfadeTime", "Crossfade for", R(232, 54, 80, 20));
    txtCrossfadeTime = MakeEdit(p, "txtCrossfadeTime", R(312, 54, 40, 20));
    MakeLabel(p, "lblCrossfadeTimeUnit", "seconds", R(356, 54, 50, 20));
    Label13 = MakeLabel(p, "Label13", "Background Colour : ", R(10, 77, 120, 20));
    cmdChangeBackgroundColour = Place(new ColourButton(p), "cmdChangeBackgroundColour", R(130, 77, 40, 20));
    chkUseKeyWord = MakeCheck(p, "chkUseKeyWord", "Only show images with the keyword:", R(10, 99, 225, 18));
    // The keyword box follows the check box's text at whatever width the desktop font gives it.
    txtKeyword = MakeEdit(p, "txtKeyword", R(FitText(chkUseKeyWord) + 4, 98, 140, 20));
  }

  // 1: background image
  {
    QWidget* p = page(1);
    chkUseBackgroundImages = MakeCheck(p, "chkUseBackgroundImages", "Use Background Image", R(0, 0, 250, 18));
    // Checked before any value comes: the defaults clear it, and that runs
    // its handler, which disables the background options.
    chkUseBackgroundImages->setChecked(true);
    BuildPage(1, chkUseBackgroundImages);
    chkUseLocalBackground = MakeCheck(p, "chkUseLocalBackground",
                                      "If there are images with filenames starting with the word \"background\" in "
                                      "the same folder as the current image, then use that as the background.",
                                      R(0, 0, 0, 0));
    // The rectangle given at creation is empty; WrapCaption gives the box and its caption their
    // real places.
    WrapCaption(chkUseLocalBackground, R(10, 26, 415, 42));
    optRandomBackgroundImage =
        MakeRadio(p, "optRandomBackgroundImage", "Use a random background that changes.", R(10, 70, 300, 18));
    optRandomBackgroundImage->setToolTip(
        "Random background images are selected from images found in the Backgrounds "
        "folder.");
    lblBackgroundImagesFolder = MakeLabel(p, "lblBackgroundImagesFolder", "", R(28, 88, 326, 16));
    optSpecificbackgroundImage =
        MakeRadio(p, "optSpecificbackgroundImage", "Use a specific background image:", R(10, 104, 300, 18));
    txtBackgroundImage = MakeEdit(p, "txtBackgroundImage", R(28, 123, 260, 20));
    cmdBrowseBackground = MakeButton(p, "cmdBrowseBackground", "Browse ..", R(292, 122, 60, 22));
    // The sample background shows until a file is previewed.
    picBackgroundPreview = MakePicture(p, "picBackgroundPreview", R(360, 72, 65, 65));
    // The sample is scaled to 65 by 65 once, here; with scaling off, any pixmap later given to
    // this label is drawn at its own size from the top-left corner.
    picBackgroundPreview->setScaledContents(false);
    picBackgroundPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picBackgroundPreview->setPixmap(
        BuiltinPixmap("opt_background.png").scaled(65, 65, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    // The random-background picture shares the preview's place and starts hidden.
    picRandomBackground = MakePicture(p, "picRandomBackground", R(360, 72, 65, 65), "opt_random_backgrounds.png");
    picRandomBackground->hide();
    Label8 = MakeLabel(p, "Label8", "How often should background image be shown:", R(10, 148, 300, 16));
    // Slider 11 is the only slider on this page.
    BuildSlider(11, p, 10, 165, 250);
    lblBackgroundWarning = MakeWarning(p, "lblBackgroundWarning", "", R(10, 198, 415, 16));
    lblBackgroundWarning->hide();
    // Held and saved, never shown.
    txtRandomBackgroundChangeInterval = MakeEdit(p, "txtRandomBackgroundChangeInterval", R(300, 190, 40, 20));
    txtRandomBackgroundChangeInterval->hide();
    // Hidden at the same spot as the hidden interval box; its index is still bound to the record
    // in BindControls.
    cmbTileBackground = MakeCombo(p, "cmbTileBackground", R(300, 190, 120, 21));
    cmbTileBackground->hide();
    // An exclusive pair; BindControls writes RandomBackgroundImage from the toggles of the first
    // option it names.
    Group(this, {optRandomBackgroundImage, optSpecificbackgroundImage});
  }

  // 2: captions
  {
    QWidget* p = page(2);
    chkShowCaptions = MakeCheck(p, "chkShowCaptions", "Display Image Captions", R(0, 0, 250, 18));
    BuildPage(2, chkShowCaptions);
    cmbFontList = MakeCombo(p, "cmbFontList", R(10, 28, 170, 21));
    MakeLabel(p, "Label2", "Size", R(186, 28, 26, 21));
    cmbFontSize = MakeCombo(p, "cmbFontSize", R(214, 28, 52, 21));
    cmdBold = MakeButton(p, "cmdBold", "", R(272, 27, 24, 23));
    cmdBold->setIcon(BuiltinPixmap("btn_bold.png"));
    cmdItalic = MakeButton(p, "cmdItalic", "I", R(300, 27, 24, 23));
    QFont italic = cmdItalic->font();
    italic.setItalic(true);
    cmdItalic->setFont(italic);
    cmdCapColour = MakeButton(p, "cmdCapColour", "Text Colour", R(332, 27, 88, 23));
    cmdCapBack = MakeButton(p, "cmdCapBack", "Background", R(332, 53, 88, 23));
    CaptionFrame = Place(new QFrame(p), "CaptionFrame", R(10, 54, 314, 46));
    CaptionFrame->setFrameShape(QFrame::StyledPanel);
    CaptionExample = new QLabel("Weekend In Toronto", CaptionFrame);
    CaptionExample->setObjectName("CaptionExample");
    CaptionExample->setAutoFillBackground(true);
    // The sample caption fills its own background, so a caption background colour shows behind its
    // text inside the frame.
    CaptionExample->setMargin(2);

    // The two caption frames share the page's width; each is as wide as its
    // longest caption needs.
    std::array<QGroupBox*, 2> frames{};
    // 205 is the narrowest a caption frame can be; the fitted captions below can only widen it.
    int frameWidth = 205;
    for (int c = 0; c < 2; ++c) {
      auto* box = new QGroupBox(c == 0 ? "Caption A" : "Caption B", p);
      frames[static_cast<std::size_t>(c)] = box;
      box->setObjectName(c == 0 ? "CaptionAFrame" : "CaptionBFrame");
      const auto i = static_cast<std::size_t>(c);
      // Array controls of caption A get element 0, those of caption B element 1.
      const auto n = [c](const char* name) { return ArrayControlName(name, c); };
      chkCapFileName[i] =
          MakeCheck(box, n("chkCapFileName"), c == 0 ? "Filename / TItle" : "Filename / Title", R(6, 18, 190, 18));
      chkCapFileNameFullPath[i] = MakeCheck(box, n("chkCapFileNameFullPath"), "with full path", R(22, 36, 170, 18));
      chkCapFolderName[i] = MakeCheck(box, n("chkCapFolderName"), "Folder / URL Title", R(6, 54, 190, 18));
      chkCapFolderNameFullPath[i] = MakeCheck(box, n("chkCapFolderNameFullPath"), "with full path", R(22, 72, 170, 18));
      chkCapEXIFDate[i] = MakeCheck(box, n("chkCapEXIFDate"), "Date picture was taken (EXIF)", R(6, 90, 195, 18));
      chkCapDimensions[i] = MakeCheck(box, n("chkCapDimensions"), "Image Dimensions", R(6, 108, 190, 18));
      chkCapEXIFDescription[i] =
          MakeCheck(box, n("chkCapEXIFDescription"), "Image Description (EXIF / Flickr)", R(6, 126, 195, 18));
      // Each check box's fitted right edge, which already includes its left offset in the frame,
      // plus 4 pixels can raise the width shared by both frames.
      for (QWidget* w : {static_cast<QWidget*>(chkCapFileName[i]), static_cast<QWidget*>(chkCapFileNameFullPath[i]),
                         static_cast<QWidget*>(chkCapFolderName[i]), static_cast<QWidget*>(chkCapFolderNameFullPath[i]),
                         static_cast<QWidget*>(chkCapEXIFDate[i]), static_cast<QWidget*>(chkCapDimensions[i]),
                         static_cast<QWidget*>(chkCapEXIFDescription[i])})
        frameWidth = std::max(frameWidth, FitText(w) + 4);
      MakeLabel(box, "lblScreenLocation", "(screen location)", R(6, 150, 100, 16));
      auto& positions = c == 0 ? Position1 : Position2;
      // One exclusive group per caption, with button ids 1 to 6; element 0 of each position array
      // stays empty.
      auto* group = new QButtonGroup(this);
      static const char* const kPlaces[7] = {
          "", "top left", "top centre", "top right", "bottom left", "bottom centre", "bottom right"};
      for (int k = 1; k <= 6; ++k) {
        // Three places per row: k 1 to 3 on the top row, 4 to 6 on the bottom. For k 5, column 1
        // and row 1 put the option at x 140, y 172.
        const int col = (k - 1) % 3;
        const int row = (k - 1) / 3;
        auto* o = MakeRadio(box, ArrayControlName(c == 0 ? "Position1" : "Position2", k), "",
                            R(112 + col * 28, 148 + row * 24, 20, 20));
        o->setToolTip(QString::fromUtf8(kPlaces[k]));
        group->addButton(o, k);
        positions[static_cast<std::size_t>(k)] = o;
      }
    }
    const int gap = 4;
    // The two frames and their 4-pixel gap are centred in the page's width; when they are wider
    // than the page, they start at its left edge.
    const int frameLeft = std::max(0, (kPortalWidth - 5 - 2 * frameWidth - gap) / 2);
    frames[0]->setGeometry(frameLeft, 104, frameWidth, 202);
    frames[1]->setGeometry(frameLeft + frameWidth + gap, 104, frameWidth, 202);
    chkFloatingCaptions = MakeCheck(p, "chkFloatingCaptions", "Floating Caption Boxes", R(10, 310, 160, 18));
    chkShowExtension = MakeCheck(p, "chkShowExtension", "Show file extension (.JPG, .BMP etc.)", R(175, 310, 250, 18));
    chkUseDSCFilter = MakeCheck(p, "chkUseDSCFilter", "Filter Boring File Names", R(10, 330, 200, 18));
    MakeLabel(p, "lblDSCExplain",
              "Digital Cameras don't give photos the most interesting file names (like DSC01432). Here you can "
              "specify how to caption images with these types of filenames.",
              R(10, 349, 312, 52), true);
    MakeLabel(p, "lblDSCPrefixes", "If the image file name starts with any of the prefixes in this list,",
              R(10, 401, 312, 28), true);
    cmbDSCFilter = MakeCombo(p, "cmbDSCFilter", R(10, 430, 300, 21));
    // The prefix list and its add and remove buttons stand to the right of the explanation.
    lstDSCFilter = Place(new QListWidget(p), "lstDSCFilter", R(330, 330, 62, 100));
    cmdAddPrefix = MakeButton(p, "cmdAddPrefix", "+", R(396, 330, 26, 22));
    cmdRemovePrefix = MakeButton(p, "cmdRemovePrefix", "-", R(396, 356, 26, 22));
  }

  // 3: panoramas
  {
    QWidget* p = page(3);
    chkScrollPanos =
        MakeCheck(p, "chkScrollPanos", "Scroll Panoramic Images (Hortizontal and Vertical)", R(0, 0, 380, 18));
    BuildPage(3, chkScrollPanos);
    chkScrollAllVerticalImages = MakeCheck(p, "chkScrollAllVerticalImages",
                                           "Scroll ALL vertical images regardless of aspect ratio", R(10, 28, 400, 18));
    picPanoDemo = Place(new QFrame(p), "picPanoDemo", R(10, 52, 280, 140));
    picPanoDemo->setFrameShape(QFrame::Box);
    // The strip is twice as wide as the frame holding it, and the frame clips whatever lies beyond
    // its edge.
    picPanoDemoScroller = MakePicture(picPanoDemo, "picPanoDemoScroller", R(0, 0, 560, 140), "opt_pano_strip.png");
    picVertPan = MakePicture(p, "picVertPan", R(300, 52, 120, 140), "opt_vertical_pan.png");
  }

  // 4: layouts
  {
    QWidget* p = page(4);
    auto* title = MakeLabel(p, "Label9", "Layouts", R(0, 0, 200, 18));
    BuildPage(4, title);
    static const char* const kLayouts[3] = {"Normal Mode", "Stack Images In A Pile", "Four From A Folder"};
    // Each layout's check box has its slider 20 pixels below it, and slider indices 0 to 2 are the
    // layout indices.
    for (int k = 0; k < 3; ++k) {
      chkLayout[static_cast<std::size_t>(k)] =
          MakeCheck(p, ArrayControlName("chkLayout", k), kLayouts[k], R(10, 28 + k * 50, 250, 18));
      BuildSlider(k, p, 30, 48 + k * 50, 220);
    }
    MakeLabel(p, "lblMaxStackedImages", "Images per pile:", R(10, 180, 100, 20));
    txtMaxStackedImages = MakeEdit(p, "txtMaxStackedImages", R(110, 180, 40, 20));
    chkStopStackIfPano =
        MakeCheck(p, "chkStopStackIfPano", "Start a new pile after a panoramic image", R(10, 202, 280, 18));
    chkAddWhiteBorder = MakeCheck(p, "chkAddWhiteBorder", "Add Border around photo", R(10, 226, 200, 18));
    chkAddWhiteBorder->setToolTip("Puts a white (or other) border around the image. (prevents alpha masks)");
    MakeLabel(p, "Label18", "Border colour", R(28, 250, 80, 20));
    cmdBorderColour = Place(new ColourButton(p), "cmdBorderColour", R(110, 250, 40, 20));
    auto* occurance = MakeLabel(p, "Label20", "Occurance", R(28, 276, 80, 21));
    occurance->setToolTip("Percentage of time that image piles will have borders. ");
    cmbBorderPercent = MakeCombo(p, "cmbBorderPercent", R(110, 276, 62, 21));
    // The plain and bordered pile pictures share one place.
    for (int k = 0; k < 2; ++k)
      picStackedPreview[static_cast<std::size_t>(k)] =
          MakePicture(p, ArrayControlName("picStackedPreview", k).c_str(), R(300, 196, 120, 100),
                      k == 0 ? "opt_pile.png" : "opt_pile_border.png");
  }

  // 5: image effects
  {
    QWidget* p = page(5);
    auto* title = MakeLabel(p, "Label30", "Image Effects", R(0, 0, 200, 18));
    BuildPage(5, title);
    chkBlackAndWhite = MakeCheck(p, "chkBlackAndWhite", "Convert image into black and white", R(10, 26, 300, 18));
    chkAddContrastToBW = MakeCheck(p, "chkAddContrastToBW", "Add a little brightness and contrast", R(28, 44, 280, 18));
    imgBW = MakePicture(p, "imgBW", R(360, 26, 60, 45), "opt_bw.png");
    // The two black-and-white pictures share one place.
    imgBW_contrast = MakePicture(p, "imgBW_contrast", R(360, 26, 60, 45), "opt_bw_contrast.png");
    BuildSlider(12, p, 30, 64, 220);
    chkUseImageMasks = MakeCheck(p, "chkUseImageMasks", "Use Alpha Channel Image Mask", R(10, 94, 300, 18));
    chkUseImageMasks->setChecked(true);
    optRandomImageMasks =
        MakeRadio(p, "optRandomImageMasks", "Use a random mask that changes every ", R(28, 114, 232, 18));
    // The number box stands after the option's text, never on it.
    txtRandomMaskChangeInterval =
        MakeEdit(p, "txtRandomMaskChangeInterval", R(FitText(optRandomImageMasks) + 2, 113, 35, 20));
    // geometry().right() is the last pixel inside the edit box, so the label starts 5 pixels past
    // it, and FitText then widens it to its text.
    Label21 = MakeLabel(p, "Label21", "images.", R(txtRandomMaskChangeInterval->geometry().right() + 5, 113, 40, 20));
    FitText(Label21);
    Label22 = MakeLabel(p, "Label22", "(masks are taken from the Masks folder)", R(46, 133, 250, 14));
    optUseSpecificMask = MakeRadio(p, "optUseSpecificMask", "Specify image mask:", R(28, 150, 200, 18));
    txtImageMask = MakeEdit(p, "txtImageMask", R(46, 170, 220, 20));
    cmdBrowseForImageMask = MakeButton(p, "cmdBrowseForImageMask", "Browse", R(270, 169, 60, 22));
    // The mask pictures stand below the random-mask line, which reaches far
    // to the right.
    picMaskPreview = MakePicture(p, "picMaskPreview", R(340, 136, 79, 69));
    picMaskPreview->setScaledContents(false);
    picMaskPreview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The three mask pictures share one place; the specific-mask preview starts hidden.
    picMaskPreview->hide();
    imgRandomMask = MakePicture(p, "imgRandomMask", R(340, 136, 79, 69), "opt_random_masks.png");
    imgNoImageMask = MakePicture(p, "imgNoImageMask", R(340, 136, 79, 69), "opt_no_mask.png");
    lblImageMaskWarning =
        MakeWarning(p, "lblImageMaskWarning", "The specified image mask cannot be found.", R(28, 194, 300, 16));
    lblImageMaskWarning->hide();
    BuildSlider(10, p, 30, 212, 220);
    chkAddShadows =
        MakeCheck(p, "chkAddShadows", "Add Shadows (applies only to images smaller than the screen)", R(0, 0, 0, 0));
    // Wrapped onto two lines beside its box.
    WrapCaption(chkAddShadows, R(10, 240, 340, 28));
    imgShadowON = MakePicture(p, "imgShadowON", R(360, 236, 60, 45), "opt_shadow_on.png");
    imgShadowOff = MakePicture(p, "imgShadowOff", R(360, 236, 60, 45), "opt_shadow_off.png");
    Label29 = MakeLabel(p, "Label29", "Shadow size:", R(28, 270, 80, 20));
    txtShadowSize = MakeEdit(p, "txtShadowSize", R(108, 270, 30, 20));
    Label31 = MakeLabel(p, "Label31", "Shadow distance:", R(148, 270, 100, 20));
    txtShadowDistance = MakeEdit(p, "txtShadowDistance", R(250, 270, 30, 20));
    // The shadow size and distance controls start hidden; the small button made next stands beside
    // them.
    SetVisible({Label29, txtShadowSize, Label31, txtShadowDistance}, false);
    secretShowShadowParms = new ImageButton(p);
    secretShowShadowParms->setObjectName("secretShowShadowParms");
    secretShowShadowParms->setGeometry(286, 271, 31, 17);
    // Only what the button itself paints shows over the page.
    secretShowShadowParms->setAttribute(Qt::WA_TranslucentBackground);
    // An exclusive pair; BindControls writes RandomMasks from the first option's toggles.
    Group(this, {optRandomImageMasks, optUseSpecificMask});
  }

  // 6: multiple monitors
  {
    QWidget* p = page(6);
    chkEnableMultiMon = MakeCheck(p, "chkEnableMultiMon", "Enable Multiple Monitors", R(0, 0, 250, 18));
    BuildPage(6, chkEnableMultiMon);
    cmbMultiMonOption = MakeCombo(p, "cmbMultiMonOption", R(10, 28, 270, 21));
    // Both detail labels share one place.
    for (int k = 0; k < 2; ++k)
      lblMultiMonDetail[static_cast<std::size_t>(k)] =
          MakeLabel(p, ArrayControlName("lblMultiMonDetail", k).c_str(), "", R(10, 54, 270, 46), true);
    chkMultiMonUseMinHeight = MakeCheck(p, "chkMultiMonUseMinHeight",
                                        "Use Common Height Area With Monitors of Different Sizes", R(10, 104, 340, 18));
    // Widened so the long caption is not cut off in the desktop's font.
    FitText(chkMultiMonUseMinHeight);
    for (int k = 0; k < 2; ++k)
      imgMinHeight[static_cast<std::size_t>(k)] =
          MakePicture(p, ArrayControlName("imgMinHeight", k).c_str(), R(10 + k * 4, 126, 130, 46),
                      k == 0 ? "opt_minheight_off.png" : "opt_minheight_on.png");
    imgMultiMonDemo = MakePicture(p, "imgMultiMonDemo", R(292, 28, 130, 70), "opt_multimon.png");
    Label3 = MakeLabel(p, "Label3", "Glimmerly will support up to 4 monitors connected to the same computer. ",
                       R(150, 128, 270, 40), true);
  }

  // 7: night mode
  {
    QWidget* p = page(7);
    chkNightMode = MakeCheck(p, "chkNightMode", "Enable Night Mode", R(0, 0, 250, 18));
    BuildPage(7, chkNightMode);
    optNightModeBlankScreen = MakeRadio(p, "optNightModeBlankScreen", "Blank the screen at night", R(10, 28, 200, 18));
    optTurnMonitorOFF = MakeRadio(p, "optTurnMonitorOFF", "Turn the monitor off at night", R(210, 28, 210, 18));
    lblNightModeClock = MakePicture(p, "lblNightModeClock", R(380, 54, 44, 44), "opt_night_clock.png");
    imgSkyBar = MakePicture(p, "imgSkyBar", R(24, 72, 350, 28), "opt_sky_bar.png");
    for (int k = 0; k < 2; ++k) {
      const auto i = static_cast<std::size_t>(k);
      // A mask starts with no width at the bar's left edge; SetNightModeSkyBar gives it its span.
      imgSkyMask[i] = MakePicture(p, ArrayControlName("imgSkyMask", k).c_str(), R(24, 72, 0, 28));
      // The night darkens the day's sky under it, darker than any hour of
      // the bar itself.
      imgSkyMask[i]->setStyleSheet(QStringLiteral("background-color: rgba(8, 10, 32, 215);"));
      auto* tab = new DragHandle(p);
      tab->setObjectName(QString::fromStdString(ArrayControlName("imgSkyTab", k)));
      // The start tab rides the bar's top edge (y 65, where the bar begins at 72) and the end tab
      // its bottom edge (y 93, where the bar ends at 100).
      tab->setGeometry(18, k == 0 ? 65 : 93, 12, 14);
      tab->setStyleSheet(QStringLiteral("background-color: #f0c040; border: 1px solid #604000;"));
      imgSkyTab[i] = tab;
      // Each time beside its name: the start above the bar (where its tab
      // rides), the end below it.
      lblTime[i] = MakeLabel(p, ArrayControlName("lblTime", k).c_str(), "", R(110, k == 0 ? 48 : 112, 74, 16));
    }
    MakeLabel(p, "lblNightStart", "Night starts:", R(24, 48, 84, 16));
    MakeLabel(p, "lblNightEnd", "Night ends:", R(24, 112, 84, 16));
    // An exclusive pair; BindControls stores TurnMonitorOffAtNight from the first of the two it
    // names.
    Group(this, {optNightModeBlankScreen, optTurnMonitorOFF});
  }

  // 8: miscellaneous
  {
    QWidget* p = page(8);
    auto* title = MakeLabel(p, "Label6", "Miscellaneous", R(0, 0, 200, 18));
    BuildPage(8, title);
    auto* wide = new QGroupBox("Widescreen Display Adjustment", p);
    wide->setObjectName("WidescreenFrame");
    wide->setGeometry(10, 26, 415, 122);
    chkWidescreen =
        MakeCheck(wide, "chkWidescreen", "Adjust images for display on a widescreen TV / monitor", R(10, 20, 395, 18));
    imgWidescreen = MakePicture(wide, "imgWidescreen", R(10, 44, 90, 68), "opt_widescreen.png");
    imgWidescreenStretched =
        MakePicture(wide, "imgWidescreenStretched", R(10, 44, 90, 68), "opt_widescreen_stretched.png");
    Label27 = MakeLabel(wide, "Label27",
                        "If your computer or HTPC connected to an external widescreen monitor, you can select this "
                        "option so that the images will not appear 'stretched' when  Glimmerly is running.",
                        R(108, 42, 297, 72), true);
    MakeLabel(p, "lblExitOptions", "End the slideshow when:", R(10, 152, 200, 18));
    chkExitOnESC = MakeCheck(p, "chkExitOnESC", "Esc is pressed", R(20, 170, 200, 18));
    chkExitOnKey = MakeCheck(p, "chkExitOnKey", "Any other key is pressed", R(20, 188, 200, 18));
    chkExitOnMouse = MakeCheck(p, "chkExitOnMouse", "The mouse is moved", R(220, 170, 200, 18));
    chkExitOnClick = MakeCheck(p, "chkExitOnClick", "A mouse button is clicked", R(220, 188, 200, 18));
    chkShowStatus = MakeCheck(p, "chkShowStatus", "Always show the status information", R(10, 232, 400, 18));
    chkVetCache = MakeCheck(p, "chkVetCache", "Remove Unused Web Images After A Re-scan.", R(10, 254, 400, 18));
    // Shown only; BindControls pushes the record's value into it and connects no write-back.
    chkDebug = MakeCheck(p, "chkDebug", "Write a debug log (switched on in the preferences file)", R(10, 276, 400, 18));
  }

  // 9: sounds
  {
    QWidget* p = page(9);
    auto* title = MakeLabel(p, "Label38", "Sounds", R(0, 0, 200, 18));
    BuildPage(9, title);
    auto* sound = new QGroupBox(p);
    sound->setObjectName("SoundFrame");
    sound->setGeometry(10, 24, 415, 96);
    chkPlaySound = MakeCheck(sound, "chkPlaySound", "Play sound when changing images", R(10, 8, 300, 18));
    optSpecificSound = MakeRadio(sound, "optSpecificSound", "Play a specific sound:", R(20, 28, 200, 18));
    txtSoundFile = MakeEdit(sound, "txtSoundFile", R(40, 48, 260, 20));
    cmdBrowseForSound = MakeButton(sound, "cmdBrowseForSound", "Browse", R(304, 47, 56, 22));
    // The play button sits at the end of the sound file's line, with the length label under it.
    cmdPreviewSound = MakeButton(sound, "cmdPreviewSound", "", R(364, 47, 30, 22));
    cmdPreviewSound->setIcon(BuiltinPixmap("btn_play.png"));
    lblSoundLength = MakeLabel(sound, "lblSoundLength", "", R(364, 72, 46, 16));
    optRandomSound = MakeRadio(sound, "optRandomSound", "Play random sound from Sounds folder", R(20, 72, 300, 18));
    auto* music = new QGroupBox(p);
    music->setObjectName("MusicFrame");
    music->setGeometry(10, 120, 415, 92);
    chkPlayMusic = MakeCheck(music, "chkPlayMusic", "Play Music during the slideshow", R(10, 8, 300, 18));
    optSpecificPlayList =
        MakeRadio(music, "optSpecificPlayList", "Play from specific playlist (*.m3u)", R(20, 28, 280, 18));
    txtMusicPlaylist = MakeEdit(music, "txtMusicPlaylist", R(40, 48, 260, 20));
    cmdBrowseForMusicPlaylist = MakeButton(music, "cmdBrowseForMusicPlaylist", "Browse", R(304, 47, 56, 22));
    optRandomMusicFromFolder = MakeRadio(music, "optRandomMusicFromFolder",
                                         "Play random track from same folder as current image.", R(20, 70, 380, 18));
    lblSoundFileWarning =
        MakeWarning(p, "lblSoundFileWarning", "The specified sound file cannot be found.", R(10, 212, 415, 16));
    lblSoundFileWarning->hide();
  }

  // 10: about
  {
    QWidget* p = page(10);
    auto* title = MakeLabel(p, "Label49", "About Glimmerly", R(0, 0, 200, 18));
    BuildPage(10, title);
    auto* logo = MakePicture(p, "imgAboutLogo", R(10, 28, 72, 70));
    logo->setPixmap(BuiltinPixmap("logo.png"));
    MakeLabel(p, "lblAboutName", "Glimmerly", R(96, 30, 200, 18))->setFont(Bold(font()));
    MakeLabel(p, "lblAboutVersion", "version", R(96, 52, 46, 18));
    // Filled with AppVersion by FormatConfigForm.
    lblVersion = MakeLabel(p, "lblVersion", "", R(146, 52, 120, 18));
    MakeLabel(p, "lblAboutText", "A photo slide-show screen saver.", R(96, 74, 300, 18));
  }

  // Numbers stand between commas of the preferences lines; a text there
  // must not split its line.
  for (QLineEdit* e : {txtImageInterval, txtRandomBackgroundChangeInterval, txtMaxStackedImages,
                       txtRandomMaskChangeInterval, txtShadowSize, txtShadowDistance})
    e->setValidator(new NumberValidator(false, e));
  // The crossfade time gets the validator's other form, given true where every other number box is
  // given false.
  txtCrossfadeTime->setValidator(new NumberValidator(true, txtCrossfadeTime));
  txtKeyword->setValidator(new NoCommaValidator(txtKeyword));
}

// ---- Binding -------------------------------------------------------------------
// Every field gets a pusher (record to control) and a write-back (control to
// record) that runs first among the control's handlers.

void frmConfig::BindControls() {
  // The check, index, pair and colour fields are bound by pointer into prefs_; those pointers stay
  // valid for the dialog's life because prefs_ is its member, and assigning a new record to it
  // keeps the same address.
  Preferences& p = prefs_;
  // Text fields go by member pointer, so the lambdas read the live prefs_ when called. Pushing a
  // text fires textChanged, which writes the same text back and runs any handlers connected after
  // it.
  auto text = [this](QLineEdit* e, std::string Preferences::*field) {
    pushers_.push_back([this, e, field] { e->setText(QString::fromStdString(prefs_.*field)); });
    // Qt calls slots in the order they were connected, so this write-back runs before a control's
    // other handlers only if BindControls runs before those handlers are wired.
    connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) { prefs_.*field = t.toStdString(); });
  };
  auto check = [this](CheckBox* c, std::int16_t* field) {
    // CheckBox carries the record's 16-bit value through SetValue and Value.
    pushers_.push_back([c, field] { c->SetValue(*field); });
    connect(c, &QCheckBox::stateChanged, this, [c, field] { *field = c->Value(); });
  };
  auto index = [this](QComboBox* c, std::int16_t* field) {
    // The record's number is taken as the list position, so a list's items must already be in
    // place when its pusher runs.
    pushers_.push_back([c, field] { c->setCurrentIndex(*field); });
    connect(c, &QComboBox::currentIndexChanged, this, [field](int i) { *field = static_cast<std::int16_t>(i); });
  };
  // An option pair: the record's Boolean is True while `first` is selected.
  auto pair = [this](QRadioButton* first, QRadioButton* second, bool* field) {
    // Only the selected option is checked; its exclusive group unchecks the other.
    pushers_.push_back([first, second, field] { (*field ? first : second)->setChecked(true); });
    // toggled fires on both checking and unchecking, so the first option's signal alone keeps the
    // Boolean right whichever option is picked.
    connect(first, &QRadioButton::toggled, this, [field](bool on) { *field = on; });
  };
  auto colour = [this](ColourButton* b, std::int32_t* field) {
    // Only a pusher: nothing here writes the colour back into the record.
    pushers_.push_back([b, field] { b->SetColour(*field); });
  };

  // Shown only: the preferences file alone switches debug logging.
  pushers_.push_back([this] { chkDebug->SetValue(prefs_.DebugLog ? 1 : 0); });

  // page 0
  text(txtImageInterval, &Preferences::ImageInterval);
  text(txtCrossfadeTime, &Preferences::CrossfadeTime);
  index(cmbImageOrder, &p.ImageOrder);
  check(chkUseKeyWord, &p.UseKeyword);
  text(txtKeyword, &Preferences::Keyword);
  colour(cmdChangeBackgroundColour, &p.BackgroundColour);
  // page 1
  check(chkUseBackgroundImages, &p.UseBackgroundImages);
  index(cmbTileBackground, &p.BackgroundPlacement);
  text(txtBackgroundImage, &Preferences::BackgroundImage);
  pair(optRandomBackgroundImage, optSpecificbackgroundImage, &p.RandomBackgroundImage);
  text(txtRandomBackgroundChangeInterval, &Preferences::RandomBGChangeInterval);
  check(chkUseLocalBackground, &p.UseLocalBackground);
  // page 3
  check(chkScrollPanos, &p.ScrollPanos);
  check(chkScrollAllVerticalImages, &p.ScrollAllVerticalImages);
  // page 2
  check(chkShowCaptions, &p.ShowCaptions);
  pushers_.push_back([this] {
    // Exact matches only; a size or face not in its list leaves that list's selection as it is.
    // The sample is redrawn after both have been set.
    const int size = cmbFontSize->findText(QString::fromStdString(prefs_.CaptionFontSize), Qt::MatchExactly);
    if (size >= 0) cmbFontSize->setCurrentIndex(size);
    const int font = cmbFontList->findText(QString::fromStdString(prefs_.CaptionFontName), Qt::MatchExactly);
    if (font >= 0) cmbFontList->setCurrentIndex(font);
    captions_->ShowCaptionSample();
  });
  connect(cmbFontSize, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Index -1 comes when the list is cleared or nothing is selected; the record keeps its text
    // then.
    if (i >= 0) prefs_.CaptionFontSize = cmbFontSize->itemText(i).toStdString();
  });
  connect(cmbFontList, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) prefs_.CaptionFontName = cmbFontList->itemText(i).toStdString();
  });
  for (std::size_t i = 0; i < 2; ++i) {
    // Element 0 of each caption field belongs to caption A, element 1 to caption B.
    check(chkCapFileName[i], &p.CapFileName[i]);
    check(chkCapFileNameFullPath[i], &p.CapFileNameFullPath[i]);
    check(chkCapFolderName[i], &p.CapFolderName[i]);
    check(chkCapFolderNameFullPath[i], &p.CapFolderNameFullPath[i]);
    check(chkCapEXIFDate[i], &p.CapEXIFDate[i]);
    check(chkCapDimensions[i], &p.CapDimensions[i]);
    check(chkCapEXIFDescription[i], &p.CapEXIFDescription[i]);
  }
  check(chkShowExtension, &p.ShowFileExtension);
  for (int c = 0; c < 2; ++c) {
    auto& positions = c == 0 ? Position1 : Position2;
    std::int16_t* field = &p.CaptionPosition[static_cast<std::size_t>(c)];
    // A stored place outside 1 to 6 leaves every option as it was.
    pushers_.push_back([&positions, field] {
      if (*field >= 1 && *field <= 6) positions[static_cast<std::size_t>(*field)]->setChecked(true);
    });
    for (int k = 1; k <= 6; ++k)
      connect(positions[static_cast<std::size_t>(k)], &QRadioButton::toggled, this, [field, k](bool on) {
        // Only the option being checked writes its id; the one being unchecked toggles too and is
        // ignored.
        if (on) *field = static_cast<std::int16_t>(k);
      });
  }
  check(chkFloatingCaptions, &p.FloatingCaptions);
  check(chkUseDSCFilter, &p.UseDSCFilter);
  index(cmbDSCFilter, &p.DSCFilterOption);
  pushers_.push_back([this] {
    // Rebuilt from the record on each push; no write-back from the list is connected here.
    lstDSCFilter->clear();
    for (const auto& prefix : prefs_.DSCFilterList) lstDSCFilter->addItem(QString::fromStdString(prefix));
  });
  // page 6
  check(chkEnableMultiMon, &p.MultiMonitors);
  index(cmbMultiMonOption, &p.MultiMonOption);
  check(chkMultiMonUseMinHeight, &p.UseMinHeight);
  // page 7
  check(chkNightMode, &p.NightMode);
  // Turning the monitor off is the first option, so True in TurnMonitorOffAtNight selects it.
  pair(optTurnMonitorOFF, optNightModeBlankScreen, &p.TurnMonitorOffAtNight);
  // page 4
  for (std::size_t k = 0; k < 3; ++k) check(chkLayout[k], &p.LayoutEnabled[k]);
  text(txtMaxStackedImages, &Preferences::MaxStackedImages);
  check(chkStopStackIfPano, &p.StopStackIfPano);
  check(chkAddWhiteBorder, &p.AddBorder);
  colour(cmdBorderColour, &p.BorderColour);
  index(cmbBorderPercent, &p.BorderPercentIndex);
  // page 5
  check(chkUseImageMasks, &p.UseImageMasks);
  text(txtImageMask, &Preferences::ImageMaskFile);
  pair(optRandomImageMasks, optUseSpecificMask, &p.RandomMasks);
  text(txtRandomMaskChangeInterval, &Preferences::RandomMaskChangeInterval);
  check(chkAddShadows, &p.AddShadows);
  text(txtShadowSize, &Preferences::ShadowSize);
  text(txtShadowDistance, &Preferences::ShadowDistance);
  check(chkBlackAndWhite, &p.BlackAndWhite);
  check(chkAddContrastToBW, &p.AddContrastToBW);
  // page 9
  check(chkPlaySound, &p.PlaySound);
  text(txtSoundFile, &Preferences::SoundFile);
  // Here the random option is first: True in RandomSound selects it, and likewise True in
  // RandomMusicFromFolder below.
  pair(optRandomSound, optSpecificSound, &p.RandomSound);
  check(chkPlayMusic, &p.PlayMusic);
  text(txtMusicPlaylist, &Preferences::MusicPlaylist);
  pair(optRandomMusicFromFolder, optSpecificPlayList, &p.RandomMusicFromFolder);
  // page 8
  check(chkWidescreen, &p.Widescreen);
  check(chkShowStatus, &p.ShowStatus);
  check(chkVetCache, &p.VetCacheEnabled);
  check(chkExitOnESC, &p.ExitOnESC);
  check(chkExitOnKey, &p.ExitOnKey);
  check(chkExitOnMouse, &p.ExitOnMouse);
  check(chkExitOnClick, &p.ExitOnClick);
  // The sliders and the night-mode bar show the record through
  // SetLayoutSlider and SetNightModeSkyBar.
}

void frmConfig::WireMarkOnlyControls() {
  for (const MarkOnlyControl& entry : MarkOnlyControls()) {
    std::vector<std::string> names;
    // A negative first marks a single control by name; otherwise the entry names the array
    // elements first to last, so first 1 and last 3 give three names from ArrayControlName.
    if (entry.first < 0) {
      names.push_back(entry.name);
    } else {
      for (int i = entry.first; i <= entry.last; ++i) names.push_back(ArrayControlName(entry.name, i));
    }
    for (const auto& name : names) {
      // findChild searches all descendants by the object names that Place and the builders set; a
      // name with no control yields null and falls through to qFatal.
      QObject* o = findChild<QObject*>(QString::fromStdString(name));
      if (auto* c = qobject_cast<QCheckBox*>(o)) {
        // A check box marks on every change of state; MarkChanged takes no argument, so the state
        // value is dropped.
        connect(c, &QCheckBox::stateChanged, this, &frmConfig::MarkChanged);
      } else if (auto* r = qobject_cast<QRadioButton*>(o)) {
        // An option marks only when it becomes checked, so switching an exclusive pair marks once
        // rather than twice.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
          if (on) MarkChanged();
        });
      } else if (auto* e = qobject_cast<QLineEdit*>(o)) {
        connect(e, &QLineEdit::textChanged, this, &frmConfig::MarkChanged);
      } else if (auto* b = qobject_cast<QComboBox*>(o)) {
        connect(b, &QComboBox::currentIndexChanged, this, &frmConfig::MarkChanged);
      } else {
        // An entry naming no control of these four kinds ends the program at once.
        qFatal("frmConfig: no control %s to mark with", name.c_str());
      }
    }
  }
}

}  // namespace glim
