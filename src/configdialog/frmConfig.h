#pragma once
// The settings dialog: the program's window in settings mode, and the hidden
// start of the screen saver. A window without title bar, 800 pixels wide:
// the image-list table with its details panel in the left column, eleven
// collapsible option pages in a scrolled viewport in the right column, and
// Ok, Apply, Cancel and Help on the top row.
//
// The Preferences record is the one source of truth. The controls are its
// views: putting the record into the controls runs each control's handler as
// a user's change would, every handler first writes its control's value back
// into the record, and what a handler shows or enables is decided from the
// record. Apply and Ok write the record, and a show takes it as it stands.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configdialog/ConfigGeometry.h"
#include "configdialog/ShowLink.h"
#include "configdialog/SliderRules.h"
#include "listmanager/ListServices.h"
#include "settings/Preferences.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace glim {

class AudioEngine;
class BackgroundMaskOptions;
class CameraPrefixes;
class CaptionOptions;
class CheckBox;
class ColourButton;
class DragHandle;
class EffectOptions;
class HelpLinks;
class ImageButton;
class ImageListPanel;
class ImageListTable;
class LayoutSliders;
class NightModeBar;
class PanoramaDemo;
class SoundOptions;
class Timer;

class frmConfig : public QWidget, public PreferencesView, public ShowOwner {
  Q_OBJECT
 public:
  // What the dialog uses of the desktop and of the rest of the program;
  // tests replace what would wait for a person.
  struct Services {
    // A message box with an OK button and the program's title.
    std::function<void(const std::string& text)> msgBox;
    // A message box of a failure, titled "Error" (msgBox when not given).
    std::function<void(const std::string& text)> errorBox;
    // The common dialog's file picker, owned by `owner`: the chosen file's
    // full path, "" when cancelled. `filter` is written "Name|*.A;*.B|...";
    // `startFolder` is where it opens ("" for where it was left).
    std::function<std::string(QWidget* owner, const std::string& filter, const std::string& startFolder)> showOpen;
    // The common dialog's colour picker, owned by `owner` and opening with
    // `current`: nullopt when cancelled.
    std::function<std::optional<QColor>(QWidget* owner, const QColor& current)> showColor;
    // The date and time named on line 1 of the preferences file.
    std::function<std::string()> writtenAt;
    // Closes every window; the program ends.
    std::function<void()> endProgram;
    // The installed font families in the desktop's order, and the family the
    // toolkit really draws for a face.
    std::function<std::vector<std::string>()> fontNames;
    std::function<std::string(const std::string& face)> drawnFamily;
    // The screen height in pixels that the dialog sizes itself to.
    std::function<int()> screenHeight;
    // Opens a file or address with the desktop's program for it; False when
    // nothing could open it.
    std::function<bool(const std::string& target)> shellOpen;
    // A line for the debug log (and the program's error output).
    std::function<void(const std::string& line)> log;
    // Channel 0 plays the sound preview; null when there is no audio.
    AudioEngine* audio = nullptr;
    // Makes the show; without one the show registered with the program
    // (SetSlideShowFactory), and without that a show that stops at once.
    SlideShowFactory showFactory;
    // What the image lists' panel and add windows use; the desktop's where
    // a service is left empty.
    ListServices lists;
  };
  static Services DesktopServices();

  explicit frmConfig(Services services = DesktopServices(), QWidget* parent = nullptr);
  ~frmConfig() override;

  // ---- entries
  void RunConfig();
  void RunSaver();

  // ---- the record
  Preferences& Prefs() { return prefs_; }
  const Preferences& ConfigPrefs() const override { return prefs_; }
  const std::string& PrefsFile() const { return PrefsFile_; }

  // ---- public values read by other windows
  bool ApplyWasEnabled = false;
  std::string FolderScanPath;
  bool Initialising = false;
  bool SoundPreviewActive = false;

  // ---- buttons of the dialog's lifecycle
  void cmdRunShow_Click();
  // Writes the preferences file; True when it was written.
  bool cmdApply_Click();
  void cmdOk_Click();
  void cmdCancel_Click();

  // ---- the show's hand-over
  void EnableStopShowTimer() override;
  void StopShowTimer_Timer();
  void CloseProgramFromConfig();
  bool ShowRunning() const { return show_ != nullptr; }

  // ---- change marking
  void MarkChanged();

  // ---- what the option pages use of the dialog
  const Services& DialogServices() const { return services_; }
  // The common dialog's file picker; a start folder, once given, stays.
  std::string PickFile(const std::string& filter, const std::string& startFolder);
  // The colour dialog opened with `current`: the chosen colour, nullopt
  // when cancelled.
  std::optional<std::int32_t> PickColour(std::int32_t current);
  void ErrorBox(const std::string& text);
  // The drag of a slider knob or a night-mode tab under way.
  KnobDrag KnobDragState;

  // ---- frame (geometry, pages, growing, dragging)
  void FormatConfigForm();
  void UpdatePageHolder();
  void imgSetPageOpen_Click(int index);
  void imgSetPageClose_Click(int index);
  void openPageTimer_Timer(int index);
  void closePageTimer_Timer(int index);
  void expandConfigTimer_Timer();
  const PageStack& Pages() const { return pages_; }
  const ConfigFormSizes& FormSizes() const { return sizes_; }
  int NormalFormHeight() const { return NormalFormHeight_; }
  // The page's timer element exists (page 0's always does).
  bool PageTimerExists(int page, bool opening) const;

  // ---- image lists
  void CheckForRemainingList();
  void NukeRemList();
  ImageListTable* FolderList() const { return lvwFolderList; }
  // The details panel, the list buttons and the add windows.
  ImageListPanel& Lists() const { return *listPanel_; }

  // ---- PreferencesView
  void SetLayoutSlider(std::int16_t Index, std::int16_t SliderSetting) override;
  void SetNightModeSkyBar(std::int16_t StartPoint, std::int16_t EndPoint) override;
  void UpdateCaptionExample() override;
  void ShowMultiMonDetail(std::int16_t MultiMonOption) override;
  void ShowBorderIllustration(std::int16_t AddBorder) override;
  void chkScrollAllVerticalImages_Click() override;
  void chkUseImageMasks_Click() override;
  void optRandomImageMasks_Click() override;
  void chkAddContrastToBW_Click() override;
  void EnableAddContrastToBW(bool enabled) override;
  void LoadPreview(const std::string& filePath, PreviewBox pBox) override;
  void ShowSoundLength(const std::string& SoundFile) override;
  void LoadImageList(const std::string& ilPath) override;
  void SetApplyEnabled(bool enabled) override;
  void MsgBox(const std::string& text) override;

  // ---- the option pages' handlers
  LayoutSliders& Sliders() { return *sliders_; }
  NightModeBar& NightBar() { return *nightBar_; }
  PanoramaDemo& Panorama() { return *panorama_; }
  HelpLinks& Links() { return *links_; }
  CaptionOptions& Captions() { return *captions_; }
  CameraPrefixes& Prefixes() { return *prefixes_; }
  BackgroundMaskOptions& BackgroundsAndMasks() { return *backgrounds_; }
  SoundOptions& Sounds() { return *sounds_; }
  EffectOptions& Effects() { return *effects_; }

  // ---- controls (named as the system names them)
  QPushButton* cmdOk = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdRunShow = nullptr;
  QPushButton* cmdNukeRemlist = nullptr;
  std::array<ImageButton*, 4> imgButton{};
  std::array<QLabel*, 4> imgButtonPressed{};
  ImageListTable* lvwFolderList = nullptr;
  QLabel* imgFileDetailsBacker = nullptr;
  QLabel* lblLocation = nullptr;
  QLabel* lblImageCount = nullptr;
  QLabel* lblLastScan = nullptr;
  QLabel* lblNextScan = nullptr;
  std::array<QLabel*, 4> lblOption{};  // elements 1 to 3
  QPushButton* cmdOpenURLinBrowser = nullptr;
  QPushButton* cmdRescanNow = nullptr;
  QListWidget* lstImages0 = nullptr;  // element 0: the place of a row's lines

  QWidget* Portal = nullptr;
  QWidget* PageHolder = nullptr;
  QScrollBar* portalScroll = nullptr;
  std::array<QWidget*, PageStack::kPages> setPage{};
  // Pairs 0 to 10 (one per page), 20 (all pages) and 21 (image lines).
  std::array<ImageButton*, 22> imgSetPageOpen{};
  std::array<ImageButton*, 22> imgSetPageClose{};

  // page 0
  QLabel* Label7 = nullptr;
  QComboBox* cmbImageOrder = nullptr;
  QLineEdit* txtImageInterval = nullptr;
  QLineEdit* txtCrossfadeTime = nullptr;
  QLabel* Label13 = nullptr;
  ColourButton* cmdChangeBackgroundColour = nullptr;
  CheckBox* chkUseKeyWord = nullptr;
  QLineEdit* txtKeyword = nullptr;
  // page 1
  CheckBox* chkUseBackgroundImages = nullptr;
  CheckBox* chkUseLocalBackground = nullptr;
  QRadioButton* optRandomBackgroundImage = nullptr;
  QRadioButton* optSpecificbackgroundImage = nullptr;
  QLineEdit* txtBackgroundImage = nullptr;
  QPushButton* cmdBrowseBackground = nullptr;
  QLabel* picBackgroundPreview = nullptr;
  QLabel* picRandomBackground = nullptr;
  QLabel* lblBackgroundImagesFolder = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* lblBackgroundWarning = nullptr;
  QLineEdit* txtRandomBackgroundChangeInterval = nullptr;
  QComboBox* cmbTileBackground = nullptr;
  // page 2
  CheckBox* chkShowCaptions = nullptr;
  QComboBox* cmbFontList = nullptr;
  QComboBox* cmbFontSize = nullptr;
  QPushButton* cmdBold = nullptr;
  QPushButton* cmdItalic = nullptr;
  QPushButton* cmdCapColour = nullptr;
  QPushButton* cmdCapBack = nullptr;
  QFrame* CaptionFrame = nullptr;
  QLabel* CaptionExample = nullptr;
  std::array<CheckBox*, 2> chkCapFileName{};
  std::array<CheckBox*, 2> chkCapFileNameFullPath{};
  std::array<CheckBox*, 2> chkCapFolderName{};
  std::array<CheckBox*, 2> chkCapFolderNameFullPath{};
  std::array<CheckBox*, 2> chkCapEXIFDate{};
  std::array<CheckBox*, 2> chkCapDimensions{};
  std::array<CheckBox*, 2> chkCapEXIFDescription{};
  std::array<QRadioButton*, 7> Position1{};  // elements 1 to 6
  std::array<QRadioButton*, 7> Position2{};
  CheckBox* chkFloatingCaptions = nullptr;
  CheckBox* chkShowExtension = nullptr;
  CheckBox* chkUseDSCFilter = nullptr;
  QComboBox* cmbDSCFilter = nullptr;
  QListWidget* lstDSCFilter = nullptr;
  QPushButton* cmdAddPrefix = nullptr;
  QPushButton* cmdRemovePrefix = nullptr;
  // page 3
  CheckBox* chkScrollPanos = nullptr;
  CheckBox* chkScrollAllVerticalImages = nullptr;
  QFrame* picPanoDemo = nullptr;
  QLabel* picPanoDemoScroller = nullptr;
  QLabel* picVertPan = nullptr;
  bool DemoMovingLeft = true;
  // page 4
  std::array<CheckBox*, 3> chkLayout{};
  QLineEdit* txtMaxStackedImages = nullptr;
  CheckBox* chkStopStackIfPano = nullptr;
  CheckBox* chkAddWhiteBorder = nullptr;
  ColourButton* cmdBorderColour = nullptr;
  QComboBox* cmbBorderPercent = nullptr;
  std::array<QLabel*, 2> picStackedPreview{};
  // sliders 0, 1, 2 (page 4), 10, 12 (page 5), 11 (page 1)
  std::array<QLabel*, 13> LayoutSliderBar{};
  std::array<DragHandle*, 13> imgLayoutSlider{};
  std::array<QLabel*, 13> lblLayoutSetting{};
  // page 5
  CheckBox* chkBlackAndWhite = nullptr;
  CheckBox* chkAddContrastToBW = nullptr;
  QLabel* imgBW = nullptr;
  QLabel* imgBW_contrast = nullptr;
  CheckBox* chkUseImageMasks = nullptr;
  QRadioButton* optRandomImageMasks = nullptr;
  QLineEdit* txtRandomMaskChangeInterval = nullptr;
  QLabel* Label21 = nullptr;
  QLabel* Label22 = nullptr;
  QRadioButton* optUseSpecificMask = nullptr;
  QLineEdit* txtImageMask = nullptr;
  QPushButton* cmdBrowseForImageMask = nullptr;
  QLabel* picMaskPreview = nullptr;
  QLabel* imgRandomMask = nullptr;
  QLabel* imgNoImageMask = nullptr;
  QLabel* lblImageMaskWarning = nullptr;
  CheckBox* chkAddShadows = nullptr;
  QLabel* imgShadowON = nullptr;
  QLabel* imgShadowOff = nullptr;
  QLineEdit* txtShadowSize = nullptr;
  QLabel* Label29 = nullptr;
  QLineEdit* txtShadowDistance = nullptr;
  QLabel* Label31 = nullptr;
  ImageButton* secretShowShadowParms = nullptr;
  // page 6
  CheckBox* chkEnableMultiMon = nullptr;
  QComboBox* cmbMultiMonOption = nullptr;
  std::array<QLabel*, 2> lblMultiMonDetail{};
  CheckBox* chkMultiMonUseMinHeight = nullptr;
  std::array<QLabel*, 2> imgMinHeight{};
  QLabel* imgMultiMonDemo = nullptr;
  QLabel* Label3 = nullptr;
  // page 7
  CheckBox* chkNightMode = nullptr;
  QRadioButton* optNightModeBlankScreen = nullptr;
  QRadioButton* optTurnMonitorOFF = nullptr;
  QLabel* imgSkyBar = nullptr;
  std::array<DragHandle*, 2> imgSkyTab{};
  std::array<QLabel*, 2> imgSkyMask{};
  std::array<QLabel*, 2> lblTime{};
  QLabel* lblNightModeClock = nullptr;
  std::vector<std::string> TimeList;
  // page 8
  CheckBox* chkWidescreen = nullptr;
  QLabel* imgWidescreen = nullptr;
  QLabel* imgWidescreenStretched = nullptr;
  QLabel* Label27 = nullptr;
  CheckBox* chkExitOnESC = nullptr;
  CheckBox* chkExitOnKey = nullptr;
  CheckBox* chkExitOnMouse = nullptr;
  CheckBox* chkExitOnClick = nullptr;
  CheckBox* chkShowStatus = nullptr;
  CheckBox* chkVetCache = nullptr;
  CheckBox* chkDebug = nullptr;
  // page 9
  CheckBox* chkPlaySound = nullptr;
  QRadioButton* optSpecificSound = nullptr;
  QLineEdit* txtSoundFile = nullptr;
  QPushButton* cmdBrowseForSound = nullptr;
  QRadioButton* optRandomSound = nullptr;
  QPushButton* cmdPreviewSound = nullptr;
  QLabel* lblSoundLength = nullptr;
  QLabel* lblSoundFileWarning = nullptr;
  CheckBox* chkPlayMusic = nullptr;
  QRadioButton* optSpecificPlayList = nullptr;
  QPushButton* cmdBrowseForMusicPlaylist = nullptr;
  QLineEdit* txtMusicPlaylist = nullptr;
  QRadioButton* optRandomMusicFromFolder = nullptr;
  // page 10
  QLabel* lblVersion = nullptr;

  Timer* StopShowTimer = nullptr;
  Timer* expandConfigTimer = nullptr;
  Timer* ScrollDemoTimer = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // The mouse wheel over the option pages scrolls them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // building (frmConfigPages.cpp)
  void BuildFrame();
  void BuildPages();
  void BuildPage(int index, QWidget* title);
  // The open and close icons of page `index` (20: all pages, 21: image lines).
  void BuildPageIcons(QWidget* parent, int index, const QRect& place);
  void BuildSlider(int index, QWidget* page, int left, int top, int width);
  void BindControls();
  void WireMarkOnlyControls();
  void WireHandlers();
  void MakeOptionPages();

  // set-up
  void Initialize();
  void FillLists();
  void ShowPrefsInControls();
  // Every illustration and enabled state as the loaded settings say.
  void ShowIllustrations();
  void Form_Unload();
  void FormatFileDetails();

  // frame
  void PlacePages();
  void PageOpened(int index);
  void PageClosed(int index);
  // The page's animation timer, created when it does not exist yet.
  Timer* PageTimer(int index, bool opening);
  void StartPageTimer(int index, bool opening);
  void AfterPageTick(int index, bool finished, bool opening);
  void DiscardPageTimer(int index, bool opening);
  void imgSetPageOpen20_Click();
  void imgSetPageClose20_Click();
  void imgSetPageOpen21_Click();
  void imgSetPageClose21_Click();
  void portalScroll_Change(int value);

  Services services_;
  Preferences prefs_;
  std::string PrefsFile_;
  std::string CommonDialogInitDir_;
  std::vector<std::function<void()>> pushers_;

  LayoutSliders* sliders_ = nullptr;
  NightModeBar* nightBar_ = nullptr;
  PanoramaDemo* panorama_ = nullptr;
  HelpLinks* links_ = nullptr;
  CaptionOptions* captions_ = nullptr;
  CameraPrefixes* prefixes_ = nullptr;
  BackgroundMaskOptions* backgrounds_ = nullptr;
  SoundOptions* sounds_ = nullptr;
  EffectOptions* effects_ = nullptr;
  bool saverMode_ = false;

  ConfigFormSizes sizes_;
  PageStack pages_;
  std::array<QPointer<Timer>, PageStack::kPages> openPageTimer_{};
  std::array<QPointer<Timer>, PageStack::kPages> closePageTimer_{};
  int NormalFormHeight_ = 0;

  bool DraggingForm = false;
  QPoint grab_;

  std::unique_ptr<ImageListPanel> listPanel_;
  std::unique_ptr<SlideShow> show_;
  bool inStartShow_ = false;
  bool stopTickPending_ = false;
  bool closeAfterShow_ = false;
  bool closing_ = false;
};

}  // namespace glim
