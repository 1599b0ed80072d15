// The settings dialog's life: set-up, Apply, Ok and Cancel, starting a show
// and taking over again after it, and the handlers of the option pages.
#include "configdialog/frmConfig.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "configdialog/ChangeMarking.h"
#include "configdialog/ConfigLists.h"
#include "configdialog/ConfigWidgets.h"
#include "listmanager/ImageListPanel.h"
#include "listmanager/ImageListTable.h"
#include "platform/Dialogs.h"
#include "platform/GstAudioEngine.h"
#include "platform/ShellOpen.h"
#include "platform/Timer.h"
#include "services/AudioEngine.h"
#include "services/Common.h"
#include "services/Conventions.h"
#include "services/DebugLog.h"
#include "services/Registry.h"
#include "settings/PrefsFile.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// Runs one step of the set-up; a step that fails is skipped and the set-up
// goes on with the next one.
template <class F>
void Step(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    BugLog(std::string("Settings set-up: ") + what + " failed: " + e.what());
  } catch (...) {
    BugLog(std::string("Settings set-up: ") + what + " failed");
  }
}

// The pickers of a background image and of an image mask offer the same files.
constexpr const char* kImageFileFilter = "Image Files|*.JPG;*.BMP;*.GIF;*.TIF;*.TIFF;*.JPEG;*.PNG|All Files (*.*)|*.*";

// "Image Files|*.JPG;*.BMP|All Files (*.*)|*.*" as a Qt file-dialog filter.
QString QtFilter(const std::string& filter) {
  const std::vector<std::string> parts = Split(filter, "|");
  QStringList entries;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) continue;
    QStringList patterns;
    for (const std::string& p : Split(parts[i + 1], ";"))
      if (!p.empty()) patterns << QString::fromStdString(p == "*.*" ? "*" : p);
    entries << QString::fromStdString(parts[i]) + " (" + patterns.join(' ') + ")";
  }
  return entries.join(";;");
}

// Quits the event loop of the program; before that loop runs (a screen
// saver whose show ended during its start-up) it waits for it.
void QuitWhenLoopRuns() {
  if (QThread::currentThread()->loopLevel() > 0) {
    QCoreApplication::exit(0);
    return;
  }
  QTimer::singleShot(10, qApp, QuitWhenLoopRuns);
}

// The show when the program has none: it stops as soon as it starts.
class NoShow : public SlideShow {
 public:
  explicit NoShow(ShowOwner& owner) : owner_(owner) {}
  void StartShow() override {
    std::fprintf(stderr, "glimmerly: this build has no slide show\n");
    owner_.EnableStopShowTimer();
  }
  void RequestStop() override {
    Quitting = true;
    owner_.EnableStopShowTimer();
  }

 private:
  ShowOwner& owner_;
};

// A control's own enabled flag, whatever its parents say: the dialog is
// disabled while a scan window is open, which must not count as Apply
// being off.
bool OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

}  // namespace

frmConfig::Services frmConfig::DesktopServices() {
  Services s;
  s.msgBox = [](const std::string& text) { glim::MsgBox(text); };
  s.showOpen = [](const std::string& filter, const std::string& startFolder) {
    return QFileDialog::getOpenFileName(nullptr, QString(), QString::fromStdString(startFolder), QtFilter(filter))
        .toStdString();
  };
  s.showColor = []() -> std::optional<std::int32_t> {
    const QColor c = QColorDialog::getColor(Qt::white);
    if (!c.isValid()) return std::nullopt;
    return FromQColor(c);
  };
  s.writtenAt = [] { return GeneralDateTimeText(); };
  s.endProgram = [] {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QuitWhenLoopRuns();
  };
  s.fontNames = [] {
    std::vector<std::string> names;
    for (const QString& f : QFontDatabase::families()) names.push_back(f.toStdString());
    return names;
  };
  s.screenHeight = [] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
  };
  s.shellOpen = [](const std::string& target) { GShell(target, 10, "", "", "open", 0); };
  s.audio = &TheAudioEngine();
  // showFactory stays empty: the show registered with the program is asked
  // for when a show starts.
  s.lists = DesktopListServices();
  return s;
}

frmConfig::frmConfig(Services services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
  setObjectName("frmConfig");
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle("Glimmerly Settings");
  resize(kConfigFormWidth, 500);
  // The pages were laid out for a small dialog font; the desktop's default
  // font at that size keeps every caption within its place.
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
  if (!services_.msgBox) services_.msgBox = [](const std::string&) {};
  if (!services_.showOpen) services_.showOpen = [](const std::string&, const std::string&) { return std::string(); };
  if (!services_.showColor) services_.showColor = [] { return std::optional<std::int32_t>(); };
  if (!services_.writtenAt) services_.writtenAt = [] { return GeneralDateTimeText(); };
  if (!services_.endProgram) services_.endProgram = [] {};
  if (!services_.fontNames) services_.fontNames = [] { return std::vector<std::string>(); };
  if (!services_.screenHeight) services_.screenHeight = [] { return 768; };
  if (!services_.shellOpen) services_.shellOpen = [](const std::string&) {};

  BuildFrame();
  BuildPages();
  BindControls();
  WireMarkOnlyControls();
  WireHandlers();
  lvwFolderList->ReportFailure = [this](const std::string& message) { MsgBox(message); };
  lvwFolderList->NukeRemList = [this] { NukeRemList(); };
  listPanel_ = std::make_unique<ImageListPanel>(*this, services_.lists);
}

frmConfig::~frmConfig() {
  // The show's window goes first; it may still reach the dialog.
  show_.reset();
}

void frmConfig::WireHandlers() {
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdRunShow, &QPushButton::clicked, this, [this] { cmdRunShow_Click(); });
  connect(cmdNukeRemlist, &QPushButton::clicked, this, [this] { NukeRemList(); });
  StopShowTimer->OnTimer = [this] { StopShowTimer_Timer(); };
  expandConfigTimer->OnTimer = [this] { expandConfigTimer_Timer(); };
  ScrollDemoTimer->OnTimer = [this] { ScrollDemoTimer_Timer(); };

  for (int i = 0; i < 22; ++i) {
    if (i > PageStack::kPages - 1 && i < 20) continue;
    connect(imgSetPageOpen[static_cast<std::size_t>(i)], &ImageButton::clicked, this,
            [this, i] { imgSetPageOpen_Click(i); });
    connect(imgSetPageClose[static_cast<std::size_t>(i)], &ImageButton::clicked, this,
            [this, i] { imgSetPageClose_Click(i); });
  }
  connect(portalScroll, &QScrollBar::valueChanged, this, [this](int v) { portalScroll_Change(v); });

  for (std::size_t i = 0; i < imgButton.size(); ++i) {
    connect(imgButton[i], &ImageButton::pressed, this, [this, i] {
      imgButtonPressed[i]->raise();
      imgButtonPressed[i]->show();
    });
    connect(imgButton[i], &ImageButton::released, this, [this, i] { imgButtonPressed[i]->hide(); });
  }

  // Knobs and night-mode tabs mark when the button pressed on them comes up.
  for (ImageButton* knob : imgLayoutSlider)
    if (knob) connect(knob, &ImageButton::released, this, [this] { MarkChanged(); });
  for (ImageButton* tab : imgSkyTab) connect(tab, &ImageButton::released, this, [this] { MarkChanged(); });
  for (int k = 0; k < 3; ++k)
    connect(chkLayout[static_cast<std::size_t>(k)], &QCheckBox::stateChanged, this, [this, k] { chkLayout_Click(k); });

  connect(chkScrollPanos, &QCheckBox::stateChanged, this, [this] { chkScrollPanos_Click(); });
  connect(chkScrollAllVerticalImages, &QCheckBox::stateChanged, this, [this] { chkScrollAllVerticalImages_Click(); });

  connect(cmbFontList, &QComboBox::currentIndexChanged, this, [this] { UpdateCaptionExample(); });
  connect(cmbFontList, &QComboBox::highlighted, this, [this] { UpdateCaptionExample(); });
  connect(cmbFontSize, &QComboBox::currentIndexChanged, this, [this] { UpdateCaptionExample(); });
  connect(cmbFontSize, &QComboBox::highlighted, this, [this] { UpdateCaptionExample(); });
  connect(chkShowExtension, &QCheckBox::stateChanged, this, [this] { UpdateCaptionExample(); });
  connect(cmdBold, &QPushButton::clicked, this, [this] { cmdBold_Click(); });
  connect(cmdItalic, &QPushButton::clicked, this, [this] { cmdItalic_Click(); });
  connect(cmdCapColour, &QPushButton::clicked, this, [this] { cmdCapColour_Click(); });
  connect(cmdCapBack, &QPushButton::clicked, this, [this] { cmdCapBack_Click(); });

  connect(chkAddContrastToBW, &QCheckBox::stateChanged, this, [this] { chkAddContrastToBW_Click(); });
  connect(chkAddShadows, &QCheckBox::stateChanged, this, [this] { chkAddShadows_Click(); });
  connect(secretShowShadowParms, &ImageButton::clicked, this, [this] { secretShowShadowParms_Click(); });
  connect(chkBlackAndWhite, &QCheckBox::stateChanged, this, [this] { chkBlackAndWhite_Click(); });
  connect(chkAddWhiteBorder, &QCheckBox::stateChanged, this, [this] { chkAddWhiteBorder_Click(); });
  connect(cmdBorderColour, &QPushButton::clicked, this, [this] { cmdBorderColour_Click(); });
  connect(cmdChangeBackgroundColour, &QPushButton::clicked, this, [this] { cmdChangeBackgroundColour_Click(); });
  connect(cmbMultiMonOption, &QComboBox::currentIndexChanged, this, [this] { cmbMultiMonOption_Click(); });
  connect(chkMultiMonUseMinHeight, &QCheckBox::stateChanged, this, [this] { chkMultiMonUseMinHeight_Click(); });
  connect(chkWidescreen, &QCheckBox::stateChanged, this, [this] { chkWidescreen_Click(); });

  connect(chkUseBackgroundImages, &QCheckBox::stateChanged, this, [this] { chkUseBackgroundImages_Click(); });
  for (QRadioButton* o : {optRandomBackgroundImage, optSpecificbackgroundImage})
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on) optBackgroundChoice_Click();
    });
  connect(txtBackgroundImage, &QLineEdit::textChanged, this, [this] { txtBackgroundImage_Change(); });
  connect(cmdBrowseBackground, &QPushButton::clicked, this, [this] { cmdBrowseBackground_Click(); });
  connect(chkUseImageMasks, &QCheckBox::stateChanged, this, [this] { chkUseImageMasks_Click(); });
  for (QRadioButton* o : {optRandomImageMasks, optUseSpecificMask})
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on) optRandomImageMasks_Click();
    });
  connect(txtImageMask, &QLineEdit::textChanged, this, [this] { txtImageMask_Change(); });
  connect(cmdBrowseForImageMask, &QPushButton::clicked, this, [this] { cmdBrowseForImageMask_Click(); });

  connect(chkPlaySound, &QCheckBox::stateChanged, this, [this] { chkPlaySound_Click(); });
  connect(txtSoundFile, &QLineEdit::textChanged, this, [this] { txtSoundFile_Change(); });
  connect(optSpecificSound, &QRadioButton::toggled, this, [this](bool on) {
    if (on) optSpecificSound_Click();
  });
  connect(cmdBrowseForSound, &QPushButton::clicked, this, [this] { cmdBrowseForSound_Click(); });
  connect(cmdBrowseForMusicPlaylist, &QPushButton::clicked, this, [this] { cmdBrowseForMusicPlaylist_Click(); });
  connect(cmdPreviewSound, &QPushButton::clicked, this, [this] { cmdPreviewSound_Click(); });
}

// ---- Entries ---------------------------------------------------------------------

void frmConfig::RunConfig() {
  Initialising = true;
  ShowStartedFromConfig = true;
  Initialize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect g = screen->geometry();
    move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 3);
  }
  show();
  CheckForRemainingList();
  Initialising = false;
  // Loading the defaults and the file ran many marking handlers; a freshly
  // opened dialog has nothing to apply.
  cmdApply->setEnabled(false);
}

void frmConfig::RunSaver() {
  // Nobody is there to answer a message box: the set-up logs instead.
  saverMode_ = true;
  Initialising = true;
  Initialize();
  Initialising = false;
  cmdRunShow_Click();
}

void frmConfig::Initialize() {
  Step("install folder",
       [] { InstallPath = GetRegString("installDir", QCoreApplication::applicationDirPath().toStdString()); });
  Step("common dialog", [this] { CommonDialogInitDir_ = InstallPath; });
  Step("pictures folder", [this] {
    MyPicturesFolder = GetMyPicturesFolder();
    FolderScanPath = MyPicturesFolder;
  });
  Step("debug switch", [this] { chkDebug->setEnabled(false); });
  PrefsFile_ = PrefsFilePath();
  Step("list buttons", [this] {
    for (std::size_t i = 0; i < imgButton.size(); ++i) {
      imgButtonPressed[i]->setGeometry(imgButton[i]->geometry());
      imgButtonPressed[i]->hide();
    }
  });
  Step("details", [this] { listPanel_->ShowHideFileDetails(false); });
  Step("lists", [this] { FillLists(); });
  Step("backgrounds folder",
       [this] { lblBackgroundImagesFolder->setText(QString::fromStdString(BackgroundImagesFolderText(InstallPath))); });
  Step("panorama demonstration", [this] {
    DemoMovingLeft = true;
    ScrollDemoTimer->SetEnabled(false);
    picPanoDemoScroller->move(0, 0);
  });
  Step("monitor options", [this] {
    cmbMultiMonOption->addItem(kMultiMonOptionEntries[0]);
    cmbMultiMonOption->addItem(kMultiMonOptionEntries[1]);
    cmbMultiMonOption->setCurrentIndex(0);
    lblMultiMonDetail[0]->setText(QString::fromUtf8(kMultiMonDetail[0]).replace("\r\n", "\n"));
    lblMultiMonDetail[1]->setText(QString::fromUtf8(kMultiMonDetail[1]));
    lblMultiMonDetail[1]->setGeometry(lblMultiMonDetail[0]->geometry());
  });
  Step("table columns", [this] { lvwFolderList->Add_ColumnHeaders(); });
  Step("time list", [this] { TimeList = InitTimeList(); });
  Step("defaults", [this] {
    DefaultPrefs(prefs_, fontNames_, *this);
    ShowPrefsInControls();
  });
  Step("preferences file", [this] {
    LoadPrefs(prefs_, PrefsFile_, fontNames_, *this);
    ShowPrefsInControls();
  });
  Step("image lists", [this] { lvwFolderList->ScanAndLoadImageLists(JoinPath(InstallPath, "Imagelists")); });
  // Laying out also sets the background and image-mask warnings.
  Step("layout", [this] {
    FormatConfigForm();
    NormalFormHeight_ = height();
  });
}

void frmConfig::FillLists() {
  for (const char* entry : kImageOrderEntries) cmbImageOrder->addItem(entry);
  cmbImageOrder->setCurrentIndex(0);
  for (const char* entry : kDSCFilterOptionEntries) cmbDSCFilter->addItem(entry);
  cmbDSCFilter->setCurrentIndex(0);
  for (const std::string& size : CaptionFontSizeEntries()) cmbFontSize->addItem(QString::fromStdString(size));
  cmbFontSize->setCurrentIndex(2);
  FillFontComboBox();
  for (const std::string& entry : BorderPercentEntries()) cmbBorderPercent->addItem(QString::fromStdString(entry));
  cmbBorderPercent->setCurrentIndex(10);
  for (const char* entry : kBackgroundPlacementEntries) cmbTileBackground->addItem(entry);
  cmbTileBackground->setCurrentIndex(0);
}

void frmConfig::FillFontComboBox() {
  cmbFontList->clear();
  fontNames_.clear();
  for (const std::string& name : services_.fontNames())
    if (!Trim(name).empty()) fontNames_.push_back(name);
  for (const std::string& name : fontNames_) cmbFontList->addItem(QString::fromStdString(name));
  if (fontNames_.empty()) return;
  cmbFontList->setCurrentIndex(0);
  const int arial = cmbFontList->findText("Arial", Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (arial >= 0) cmbFontList->setCurrentIndex(arial);
}

void frmConfig::ShowPrefsInControls() {
  for (const auto& push : pushers_) push();
}

// ---- Apply, Ok, Cancel, closing ----------------------------------------------

bool frmConfig::cmdApply_Click() { return SavePrefs(prefs_, PrefsFile_, *this, services_.writtenAt()); }

void frmConfig::cmdOk_Click() {
  // A failed save keeps the dialog open, with the changes still to apply.
  if (cmdApply_Click()) close();
}

void frmConfig::cmdCancel_Click() { close(); }

void frmConfig::cmdHelp_Click() {
  const std::string target = JoinPath(InstallPath, "Help/index.html");
  if (!FileExists(target)) {
    MsgBox(
        "I can't find the help file on your computer.\r\nI'll try and open the Help files on the web.\r\n"
        "(please connect to the internet if you are not already connected)");
    return;
  }
  services_.shellOpen(target);
}

void frmConfig::closeEvent(QCloseEvent* event) {
  if (show_) {
    // The show still owns the screen, its remaining lists and the audio:
    // it stops in order first, and its hand-over closes the dialog.
    event->ignore();
    if (!closeAfterShow_) {
      closeAfterShow_ = true;
      show_->RequestStop();
    }
    return;
  }
  event->accept();
  if (!closing_) {
    closing_ = true;
    Form_Unload();
  }
}

void frmConfig::Form_Unload() {
  if (SoundPreviewActive && services_.audio) StopSoundChannel(*services_.audio, 0);
  services_.endProgram();
}

// ---- Starting a show and taking over again ---------------------------------------

void frmConfig::cmdRunShow_Click() {
  if (show_) return;
  cmdRunShow->setEnabled(false);
  Quitting = false;
  ScrollDemoTimer->SetEnabled(false);
  cmdOk->setEnabled(false);
  cmdCancel->setEnabled(false);
  ApplyWasEnabled = OwnEnabled(cmdApply);
  cmdApply->setEnabled(false);
  const SlideShowFactory& factory = services_.showFactory ? services_.showFactory : RegisteredSlideShowFactory();
  show_ = factory ? factory(*this) : nullptr;
  if (!show_) show_ = std::make_unique<NoShow>(*this);
  inStartShow_ = true;
  show_->StartShow();
  inStartShow_ = false;
  if (stopTickPending_) {
    stopTickPending_ = false;
    CloseProgramFromConfig();
  }
}

void frmConfig::EnableStopShowTimer() { StopShowTimer->SetEnabled(true); }

void frmConfig::StopShowTimer_Timer() {
  StopShowTimer->SetEnabled(false);
  // The show's start-up is still on the stack (a stop during one of its
  // yields): unload the show once it has returned.
  if (inStartShow_) {
    stopTickPending_ = true;
    return;
  }
  CloseProgramFromConfig();
}

void frmConfig::CloseProgramFromConfig() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  Quitting = true;
  show_.reset();
  if (ShowStartedFromConfig) {
    CheckForRemainingList();
    if (pages_.CloseIconVisible(3) && prefs_.ScrollPanos == 1) ScrollDemoTimer->SetEnabled(true);
    cmdRunShow->setEnabled(true);
    cmdOk->setEnabled(true);
    cmdCancel->setEnabled(true);
    cmdApply->setEnabled(ApplyWasEnabled);
    if (closeAfterShow_) close();
  } else {
    services_.endProgram();
  }
}

// ---- Marking -----------------------------------------------------------------------

void frmConfig::MarkChanged() {
  // While a show runs, Apply is held in ApplyWasEnabled.
  if (show_) {
    ApplyWasEnabled = true;
    return;
  }
  cmdApply->setEnabled(true);
}

// ---- Remaining lists -----------------------------------------------------------------

void frmConfig::CheckForRemainingList() { cmdNukeRemlist->setVisible(FileExists(JoinPath(InstallPath, "remain.lst"))); }

void frmConfig::NukeRemList() {
  // The button goes only with the files: a file left behind still resumes
  // the next show's pass.
  const std::vector<std::string> left = DeleteRemainingLists(InstallPath);
  cmdNukeRemlist->setVisible(!left.empty());
  if (!left.empty()) MsgBox("Could not delete the remaining list:\n" + left.front());
}

// ---- PreferencesView ---------------------------------------------------------------

void frmConfig::SetLayoutSlider(std::int16_t Index, std::int16_t SliderSetting) {
  if (Index < 0 || Index >= static_cast<std::int16_t>(imgLayoutSlider.size())) return;
  const auto i = static_cast<std::size_t>(Index);
  if (!imgLayoutSlider[i]) return;
  const QRect bar = LayoutSliderBar[i]->geometry();
  const int minLeft = bar.x();
  const int maxLeft = bar.x() + bar.width() - 12;
  int position = static_cast<int>(std::floor(SliderSetting / 100.0 * (maxLeft - minLeft))) + minLeft;
  position = std::clamp(position, minLeft, maxLeft);
  lblLayoutSetting[i]->setText(QString::number(static_cast<long long>(std::floor(prefs_.LayoutSetting[i]))) + " %");
  imgLayoutSlider[i]->move(position, imgLayoutSlider[i]->y());
}

void frmConfig::SetNightModeSkyBar(std::int16_t StartPoint, std::int16_t EndPoint) {
  const QRect bar = imgSkyBar->geometry();
  const int w = imgSkyTab[0]->width();
  const int leftX = static_cast<int>(RoundHalfEven(bar.x() - w / 2.0));
  const int rightX = static_cast<int>(RoundHalfEven(bar.x() + bar.width() - w / 2.0));
  const auto place = [&](int k, int q) {
    const int left = static_cast<int>(RoundHalfEven(static_cast<double>(q * (rightX - leftX)) / 96.0 + leftX));
    const int h = imgSkyTab[static_cast<std::size_t>(k)]->height();
    const int top = k == 0 ? bar.y() - h / 2 : bar.y() + bar.height() - h / 2;
    imgSkyTab[static_cast<std::size_t>(k)]->move(left, top);
    if (q >= 0 && q < static_cast<int>(TimeList.size()))
      lblTime[static_cast<std::size_t>(k)]->setText(QString::fromStdString(TimeList[static_cast<std::size_t>(q)]));
  };
  place(0, StartPoint);
  place(1, EndPoint);
  // The shading: from the start tab's centre to the end tab's, over
  // midnight when the start lies after the end.
  const int s = imgSkyTab[0]->x() + w / 2;
  const int e = imgSkyTab[1]->x() + w / 2;
  if (imgSkyTab[0]->x() > imgSkyTab[1]->x()) {
    imgSkyMask[0]->setGeometry(s, bar.y(), bar.x() + bar.width() - s, bar.height());
    imgSkyMask[1]->setGeometry(bar.x(), bar.y(), e - bar.x(), bar.height());
    imgSkyMask[1]->show();
  } else {
    imgSkyMask[1]->hide();
    imgSkyMask[0]->setGeometry(s, bar.y(), e - s, bar.height());
  }
  for (ImageButton* tab : imgSkyTab) tab->raise();
}

void frmConfig::ShowCaptionSample() {
  QFont f = CaptionExample->font();
  if (!prefs_.CaptionFontName.empty()) f.setFamily(QString::fromStdString(prefs_.CaptionFontName));
  const double size = Val(prefs_.CaptionFontSize);
  if (size > 2) f.setPointSizeF(size);
  f.setBold(prefs_.CaptionFontBold);
  f.setItalic(prefs_.CaptionFontItalic);
  CaptionExample->setFont(f);
  QPalette pal = CaptionExample->palette();
  pal.setColor(QPalette::WindowText, ToQColor(prefs_.CaptionForeColor));
  pal.setColor(QPalette::Window, ToQColor(prefs_.CaptionBackColor));
  CaptionExample->setPalette(pal);
  CaptionExample->adjustSize();
}

void frmConfig::UpdateCaptionExample() {
  CaptionExample->setText("Weekend In Toronto");
  ShowCaptionSample();
  CaptionExample->move((CaptionFrame->width() - CaptionExample->width()) / 2,
                       (CaptionFrame->height() - CaptionExample->height()) / 2);
  CaptionExample->update();
  MarkChanged();
}

void frmConfig::ShowMultiMonDetail(std::int16_t MultiMonOption) {
  lblMultiMonDetail[0]->setVisible(MultiMonOption == 0);
  lblMultiMonDetail[1]->setVisible(MultiMonOption != 0);
}

void frmConfig::ShowBorderIllustration(std::int16_t AddBorder) {
  picStackedPreview[0]->setVisible(AddBorder == 0);
  picStackedPreview[1]->setVisible(AddBorder == 1);
}

void frmConfig::chkScrollAllVerticalImages_Click() {
  picVertPan->setVisible(prefs_.ScrollAllVerticalImages == 1);
  MarkChanged();
}

void frmConfig::chkUseImageMasks_Click() {
  CheckForImageMask();
  const bool on = prefs_.UseImageMasks == 1;
  SetEnabled({optRandomImageMasks, Label21, Label22, txtRandomMaskChangeInterval, txtImageMask, optUseSpecificMask,
              lblLayoutSetting[10]},
             on);
  if (on) {
    optRandomImageMasks_Click();
    imgNoImageMask->hide();
  } else {
    imgRandomMask->hide();
    picMaskPreview->hide();
    imgNoImageMask->show();
  }
  MarkChanged();
}

void frmConfig::optRandomImageMasks_Click() {
  CheckForImageMask();
  if (prefs_.UseImageMasks == 1) {
    picMaskPreview->setVisible(!prefs_.RandomMasks);
    imgRandomMask->setVisible(prefs_.RandomMasks);
    imgNoImageMask->hide();
  }
  MarkChanged();
}

void frmConfig::chkAddContrastToBW_Click() {
  imgBW_contrast->setVisible(prefs_.AddContrastToBW == 1);
  imgBW->setVisible(prefs_.AddContrastToBW != 1);
  MarkChanged();
}

void frmConfig::EnableAddContrastToBW(bool enabled) { chkAddContrastToBW->setEnabled(enabled); }

void frmConfig::LoadPreview(const std::string& filePath, PreviewBox pBox) {
  QLabel* box = pBox == PreviewBox::picMaskPreview ? picMaskPreview : picBackgroundPreview;
  box->clear();
  if (!FileExists(filePath)) return;
  QImageReader reader(QString::fromStdString(filePath));
  const QImage image = reader.read();
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return;
  const double w = image.width();
  const double h = image.height();
  const QSizeF size = w > h ? QSizeF(box->width(), h * box->width() / w) : QSizeF(w * box->height() / h, box->height());
  QPixmap canvas(box->size());
  canvas.fill(box->palette().color(QPalette::Window));
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(0, 0), size), image);
  painter.end();
  box->setPixmap(canvas);
}

void frmConfig::ShowSoundLength(const std::string& SoundFile) { LoadSoundLength(SoundFile); }

bool frmConfig::LoadSoundLength(const std::string& file) {
  if (services_.audio && services_.audio->LoadTrack(0, file)) {
    lblSoundLength->setText(QString::fromStdString(MakeTimeString(services_.audio->GetTrackDuration(0))));
    return true;
  }
  lblSoundLength->setText("err");
  return false;
}

void frmConfig::LoadImageList(const std::string& ilPath) { lvwFolderList->LoadImageList(ilPath); }

void frmConfig::SetApplyEnabled(bool enabled) { cmdApply->setEnabled(enabled); }

void frmConfig::MsgBox(const std::string& text) {
  if (saverMode_) {
    BugLog(text);
    std::fprintf(stderr, "glimmerly: %s\n", text.c_str());
    return;
  }
  services_.msgBox(text);
}

// ---- Page handlers --------------------------------------------------------------------

void frmConfig::chkLayout_Click(int index) {
  if (Initialising) return;
  const auto k = static_cast<std::size_t>(index);
  if (prefs_.LayoutEnabled[k] != 1) glim::SetLayoutSlider(prefs_, *this, static_cast<std::int16_t>(index), 0);
  MarkChanged();
}

void frmConfig::chkScrollPanos_Click() {
  if (prefs_.ScrollPanos == 1) {
    picPanoDemoScroller->show();
    if (pages_.CloseIconVisible(3)) ScrollDemoTimer->SetEnabled(true);
  } else {
    ScrollDemoTimer->SetEnabled(false);
    picPanoDemoScroller->hide();
  }
  chkScrollAllVerticalImages->setEnabled(prefs_.ScrollPanos != 0);
  MarkChanged();
}

void frmConfig::ScrollDemoTimer_Timer() {
  QLabel* pic = picPanoDemoScroller;
  if (DemoMovingLeft) {
    pic->move(pic->x() - 1, 0);
    if (picPanoDemo->contentsRect().width() - pic->width() > pic->x()) DemoMovingLeft = false;
  } else {
    pic->move(pic->x() + 1, 0);
    if (pic->x() >= 0) DemoMovingLeft = true;
  }
}

void frmConfig::chkUseBackgroundImages_Click() {
  SetBackgroundWarning();
  MarkChanged();
  const bool on = prefs_.UseBackgroundImages == 1;
  SetEnabled({optSpecificbackgroundImage, optRandomBackgroundImage, txtBackgroundImage, Label8,
              txtRandomBackgroundChangeInterval, cmbTileBackground, lblBackgroundImagesFolder},
             on);
}

void frmConfig::optBackgroundChoice_Click() {
  MarkChanged();
  CheckIfShowRandBackgroundImage();
  SetBackgroundWarning();
}

void frmConfig::txtBackgroundImage_Change() {
  txtBackgroundImage->setToolTip(txtBackgroundImage->text());
  SetBackgroundWarning();
  MarkChanged();
}

void frmConfig::cmdBrowseBackground_Click() {
  const std::string file = PickFile(kImageFileFilter, "");
  if (!file.empty()) {
    txtBackgroundImage->setText(QString::fromStdString(file));
    LoadPreview(file, PreviewBox::picBackgroundPreview);
    optSpecificbackgroundImage->setChecked(true);
  }
  SetBackgroundWarning();
}

void frmConfig::SetWarning(QLabel* label, const std::string& text, bool show) {
  if (!text.empty()) label->setText(QString::fromStdString(text));
  label->setVisible(show);
}

void frmConfig::SetBackgroundWarning() {
  lblBackgroundWarning->hide();
  if (prefs_.UseBackgroundImages != 1) return;
  if (prefs_.RandomBackgroundImage) {
    const auto count = BackgroundFileCount(InstallPath);
    if (!count)
      SetWarning(lblBackgroundWarning, "Missing Backgrounds folder", true);
    else if (*count == 0)
      SetWarning(lblBackgroundWarning, "There are no background images", true);
  } else if (!FileExists(prefs_.BackgroundImage)) {
    SetWarning(lblBackgroundWarning, "The background image doesn't exist", true);
  }
}

void frmConfig::CheckIfShowRandBackgroundImage() {
  if (prefs_.RandomBackgroundImage) {
    picRandomBackground->move(picBackgroundPreview->pos());
    picRandomBackground->show();
    picBackgroundPreview->hide();
  } else {
    picRandomBackground->hide();
    picBackgroundPreview->show();
  }
}

void frmConfig::CheckForImageMask() {
  const bool missing = prefs_.UseImageMasks == 1 && !prefs_.RandomMasks && !FileExists(prefs_.ImageMaskFile);
  lblImageMaskWarning->setVisible(missing);
}

void frmConfig::txtImageMask_Change() {
  CheckForImageMask();
  MarkChanged();
}

void frmConfig::cmdBrowseForImageMask_Click() {
  const std::string file = PickFile(kImageFileFilter, "");
  if (file.empty()) return;
  txtImageMask->setText(QString::fromStdString(file));
  LoadPreview(file, PreviewBox::picMaskPreview);
  optUseSpecificMask->setChecked(true);
}

void frmConfig::cmdBold_Click() {
  prefs_.CaptionFontBold = !prefs_.CaptionFontBold;
  UpdateCaptionExample();
}

void frmConfig::cmdItalic_Click() {
  prefs_.CaptionFontItalic = !prefs_.CaptionFontItalic;
  const QPoint at = CaptionExample->pos();
  ShowCaptionSample();
  CaptionExample->move(at);
  MarkChanged();
}

void frmConfig::cmdCapColour_Click() {
  if (const auto c = PickColour()) prefs_.CaptionForeColor = *c;
  ShowCaptionSample();
  MarkChanged();
}

void frmConfig::cmdCapBack_Click() {
  if (const auto c = PickColour()) prefs_.CaptionBackColor = *c;
  ShowCaptionSample();
  MarkChanged();
}

void frmConfig::chkAddShadows_Click() {
  MarkChanged();
  imgShadowON->setVisible(prefs_.AddShadows == 1);
  imgShadowOff->setVisible(prefs_.AddShadows != 1);
}

void frmConfig::secretShowShadowParms_Click() {
  SetVisible({txtShadowSize, txtShadowDistance, Label29, Label31}, true);
}

void frmConfig::chkBlackAndWhite_Click() {
  MarkChanged();
  chkAddContrastToBW->setEnabled(prefs_.BlackAndWhite == 1);
}

void frmConfig::chkAddWhiteBorder_Click() {
  ShowBorderIllustration(prefs_.AddBorder);
  MarkChanged();
}

void frmConfig::cmdBorderColour_Click() {
  if (const auto c = PickColour()) {
    prefs_.BorderColour = *c;
    cmdBorderColour->SetColour(*c);
  }
  MarkChanged();
}

void frmConfig::cmdChangeBackgroundColour_Click() {
  if (const auto c = PickColour()) {
    prefs_.BackgroundColour = *c;
    cmdChangeBackgroundColour->SetColour(*c);
  }
  MarkChanged();
}

void frmConfig::cmbMultiMonOption_Click() {
  MarkChanged();
  ShowMultiMonDetail(prefs_.MultiMonOption);
}

void frmConfig::chkMultiMonUseMinHeight_Click() {
  MarkChanged();
  imgMinHeight[1]->move(imgMinHeight[0]->pos());
  imgMinHeight[0]->setVisible(prefs_.UseMinHeight != 1);
  imgMinHeight[1]->setVisible(prefs_.UseMinHeight == 1);
}

void frmConfig::chkWidescreen_Click() {
  imgWidescreen->setVisible(prefs_.Widescreen == 1);
  imgWidescreenStretched->setVisible(prefs_.Widescreen != 1);
  MarkChanged();
}

void frmConfig::chkPlaySound_Click() {
  txtSoundFile_Change();
  MarkChanged();
  const bool on = prefs_.PlaySound == 1;
  optSpecificSound->setEnabled(on);
  optRandomSound->setEnabled(on);
  txtSoundFile->setEnabled(on);
}

void frmConfig::txtSoundFile_Change() {
  lblSoundFileWarning->setVisible(prefs_.PlaySound == 1 && !FileExists(prefs_.SoundFile));
  txtSoundFile->setToolTip(txtSoundFile->text());
  MarkChanged();
}

void frmConfig::optSpecificSound_Click() {
  txtSoundFile_Change();
  MarkChanged();
}

void frmConfig::cmdBrowseForSound_Click() {
  const std::string sounds = JoinPath(InstallPath, "Sounds");
  const std::string file =
      PickFile("Sound Files|*.WAV;*.MP3;*.MID;|All Files (*.*)|*.*", FileExists(sounds) ? sounds : "");
  if (file.empty()) return;
  MarkChanged();
  txtSoundFile->setText(QString::fromStdString(file));
  optSpecificSound->setChecked(true);
  if (!LoadSoundLength(file)) MsgBox("Can't open the sound file: \r" + file);
}

void frmConfig::cmdBrowseForMusicPlaylist_Click() {
  const std::string file =
      PickFile("M3U playlist|*.M3U|All Files (*.*)|*.*", FileExists(InstallPath) ? InstallPath : "");
  if (file.empty()) return;
  MarkChanged();
  txtMusicPlaylist->setText(QString::fromStdString(file));
  optSpecificPlayList->setChecked(true);
}

void frmConfig::cmdPreviewSound_Click() {
  AudioEngine* audio = services_.audio;
  if (!audio) {
    MsgBox("Unable to load file, please check that the filename is correct, and that DirectX8 is installed");
    return;
  }
  if (SoundPreviewActive) StopSoundChannel(*audio, 0);
  if (audio->LoadTrack(0, txtSoundFile->text().toStdString())) {
    SoundPreviewActive = true;
    lblSoundLength->setText(QString::fromStdString(MakeTimeString(audio->GetTrackDuration(0))));
  } else {
    MsgBox("Unable to load file, please check that the filename is correct, and that DirectX8 is installed");
  }
  if (!audio->PlayTrack(0)) MsgBox("Unable to start playing the  audio track.");
}

// ---- The common dialog ------------------------------------------------------------------

std::string frmConfig::PickFile(const std::string& filter, const std::string& startFolder) {
  // One dialog serves every picker: a start folder, once given, stays.
  if (!startFolder.empty()) CommonDialogInitDir_ = startFolder;
  return services_.showOpen(filter, CommonDialogInitDir_);
}

std::optional<std::int32_t> frmConfig::PickColour() { return services_.showColor(); }

}  // namespace glim
