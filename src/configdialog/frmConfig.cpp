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
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "configdialog/BackgroundMaskOptions.h"
#include "configdialog/CameraPrefixes.h"
#include "configdialog/CaptionOptions.h"
#include "configdialog/ChangeMarking.h"
#include "configdialog/ConfigLists.h"
#include "configdialog/ConfigWidgets.h"
#include "configdialog/DragHandle.h"
#include "configdialog/EffectOptions.h"
#include "configdialog/FilePicker.h"
#include "configdialog/HelpLinks.h"
#include "configdialog/LayoutSliders.h"
#include "configdialog/NightModeBar.h"
#include "configdialog/OptionRules.h"
#include "configdialog/PanoramaDemo.h"
#include "configdialog/SoundOptions.h"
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

// A line for the debug log and the program's error output.
void LogLine(const std::string& line) {
  BugLog(line);
  std::fprintf(stderr, "glimmerly: %s\n", line.c_str());
}

}  // namespace

frmConfig::Services frmConfig::DesktopServices() {
  Services s;
  s.msgBox = [](const std::string& text) { glim::MsgBox(text); };
  s.errorBox = [](const std::string& text) { glim::ErrorBox(text); };
  s.showOpen = [](QWidget* owner, const std::string& filter, const std::string& startFolder) {
    const auto dialog = MakeOpenFileDialog(owner, filter, startFolder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::string();
    return dialog->selectedFiles().front().toStdString();
  };
  s.showColor = [](QWidget* owner, const QColor& current) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(current, owner);
    if (!c.isValid()) return std::nullopt;
    return c;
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
  s.drawnFamily = [](const std::string& face) {
    return QFontInfo(QFont(QString::fromStdString(face))).family().toStdString();
  };
  s.screenHeight = [] {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 768;
  };
  s.shellOpen = [](const std::string& target) { return GShell(target, 10, "", "", "open", 0); };
  s.log = LogLine;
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
  if (!services_.errorBox) services_.errorBox = services_.msgBox;
  if (!services_.showOpen)
    services_.showOpen = [](QWidget*, const std::string&, const std::string&) { return std::string(); };
  if (!services_.showColor) services_.showColor = [](QWidget*, const QColor&) { return std::optional<QColor>(); };
  if (!services_.writtenAt) services_.writtenAt = [] { return GeneralDateTimeText(); };
  if (!services_.endProgram) services_.endProgram = [] {};
  if (!services_.fontNames) services_.fontNames = [] { return std::vector<std::string>(); };
  if (!services_.screenHeight) services_.screenHeight = [] { return 768; };
  if (!services_.shellOpen) services_.shellOpen = [](const std::string&) { return false; };
  if (!services_.log) services_.log = [](const std::string& line) { BugLog(line); };

  BuildFrame();
  BuildPages();
  BindControls();
  WireMarkOnlyControls();
  WireHandlers();
  MakeOptionPages();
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
  connect(cmdRunShow, &QPushButton::clicked, this, [this] { cmdRunShow_Click(); });
  connect(cmdNukeRemlist, &QPushButton::clicked, this, [this] { NukeRemList(); });
  StopShowTimer->OnTimer = [this] { StopShowTimer_Timer(); };
  expandConfigTimer->OnTimer = [this] { expandConfigTimer_Timer(); };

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
}

void frmConfig::MakeOptionPages() {
  // After the bindings: a control's value reaches the record before any
  // page's handler reads it.
  sliders_ = new LayoutSliders(*this);
  nightBar_ = new NightModeBar(*this);
  panorama_ = new PanoramaDemo(*this);
  links_ = new HelpLinks(*this);
  captions_ = new CaptionOptions(*this);
  prefixes_ = new CameraPrefixes(*this);
  backgrounds_ = new BackgroundMaskOptions(*this);
  sounds_ = new SoundOptions(*this);
  effects_ = new EffectOptions(*this);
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
    DefaultPrefs(prefs_, captions_->Fonts(), *this);
    ShowPrefsInControls();
  });
  Step("preferences file", [this] {
    LoadPrefs(prefs_, PrefsFile_, captions_->Fonts(), *this);
    ShowPrefsInControls();
  });
  Step("image lists", [this] { lvwFolderList->ScanAndLoadImageLists(JoinPath(InstallPath, "Imagelists")); });
  // Laying out also sets the background and image-mask warnings.
  Step("layout", [this] {
    FormatConfigForm();
    NormalFormHeight_ = height();
  });
  Step("illustrations", [this] { ShowIllustrations(); });
}

void frmConfig::FillLists() {
  for (const char* entry : kImageOrderEntries) cmbImageOrder->addItem(entry);
  cmbImageOrder->setCurrentIndex(0);
  for (const char* entry : kDSCFilterOptionEntries) cmbDSCFilter->addItem(entry);
  cmbDSCFilter->setCurrentIndex(0);
  for (const std::string& size : CaptionFontSizeEntries()) cmbFontSize->addItem(QString::fromStdString(size));
  cmbFontSize->setCurrentIndex(2);
  captions_->FillFontComboBox();
  for (const std::string& entry : BorderPercentEntries()) cmbBorderPercent->addItem(QString::fromStdString(entry));
  cmbBorderPercent->setCurrentIndex(10);
  for (const char* entry : kBackgroundPlacementEntries) cmbTileBackground->addItem(entry);
  cmbTileBackground->setCurrentIndex(0);
}

void frmConfig::ShowPrefsInControls() {
  for (const auto& push : pushers_) push();
}

void frmConfig::ShowIllustrations() {
  panorama_->ShowIllustrations();
  backgrounds_->ShowIllustrations();
  effects_->ShowIllustrations();
}

// ---- Apply, Ok, Cancel, closing ----------------------------------------------

bool frmConfig::cmdApply_Click() { return SavePrefs(prefs_, PrefsFile_, *this, services_.writtenAt()); }

void frmConfig::cmdOk_Click() {
  // A failed save keeps the dialog open, with the changes still to apply.
  if (cmdApply_Click()) close();
}

void frmConfig::cmdCancel_Click() { close(); }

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
  // Channel 0 holds what the sound page loaded (a length, a preview).
  sounds_->ReleaseChannel0();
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
// The record's readers reach the pages through these.

void frmConfig::SetLayoutSlider(std::int16_t Index, std::int16_t SliderSetting) {
  sliders_->SetLayoutSlider(Index, SliderSetting);
}

void frmConfig::SetNightModeSkyBar(std::int16_t StartPoint, std::int16_t EndPoint) {
  nightBar_->SetNightModeSkyBar(StartPoint, EndPoint);
}

void frmConfig::UpdateCaptionExample() { captions_->UpdateCaptionExample(); }

void frmConfig::ShowMultiMonDetail(std::int16_t MultiMonOption) { effects_->ShowMultiMonDetail(MultiMonOption); }

void frmConfig::ShowBorderIllustration(std::int16_t AddBorder) { effects_->ShowBorderIllustration(AddBorder); }

void frmConfig::chkScrollAllVerticalImages_Click() { panorama_->chkScrollAllVerticalImages_Click(); }

void frmConfig::chkUseImageMasks_Click() { backgrounds_->chkUseImageMasks_Click(); }

void frmConfig::optRandomImageMasks_Click() { backgrounds_->optRandomImageMasks_Click(); }

void frmConfig::chkAddContrastToBW_Click() { effects_->chkAddContrastToBW_Click(); }

void frmConfig::EnableAddContrastToBW(bool enabled) { effects_->EnableAddContrastToBW(enabled); }

void frmConfig::LoadPreview(const std::string& filePath, PreviewBox pBox) {
  // The screen saver's dialog stays hidden behind its show, which waits for
  // the set-up: nobody sees the previews, and a large photo takes seconds to
  // decode for one, with nothing yet to stop it.
  if (saverMode_) return;
  backgrounds_->LoadPreview(filePath, pBox);
}

void frmConfig::ShowSoundLength(const std::string& SoundFile) { sounds_->ShowSoundLength(SoundFile); }

void frmConfig::LoadImageList(const std::string& ilPath) { lvwFolderList->LoadImageList(ilPath); }

void frmConfig::SetApplyEnabled(bool enabled) { cmdApply->setEnabled(enabled); }

// Nobody answers a message box of the screen saver: the text is logged.
void frmConfig::MsgBox(const std::string& text) {
  if (saverMode_) return LogLine(text);
  services_.msgBox(text);
}

void frmConfig::ErrorBox(const std::string& text) {
  if (saverMode_) return LogLine(text);
  services_.errorBox(text);
}

// ---- The common dialog ------------------------------------------------------------------

std::string frmConfig::PickFile(const std::string& filter, const std::string& startFolder) {
  if (!startFolder.empty()) CommonDialogInitDir_ = startFolder;
  return services_.showOpen(this, filter, CommonDialogInitDir_);
}

std::optional<std::int32_t> frmConfig::PickColour(std::int32_t current) {
  const std::optional<QColor> chosen = services_.showColor(this, ToQColor(current));
  if (!chosen || !chosen->isValid()) return std::nullopt;
  return FromQColor(*chosen);
}

}  // namespace glim
