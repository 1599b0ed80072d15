#pragma once
// The one record of every user setting. The settings dialog owns it and shows
// each field in one of its controls; Apply and OK write it to the preferences
// file, and a show copies it at its start. The member initialisers are the
// values the record is created with; DefaultPrefs gives the others.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace glim {

// What the record's readers ask of the dialog that shows it. Every call has
// a no-op default, so the record works without a dialog (the show, tests).
class PreferencesView {
 public:
  enum class PreviewBox { picBackgroundPreview, picMaskPreview };

  virtual ~PreferencesView() = default;

  // Places the knob of slider Index (0, 1, 2, 10, 11, 12) for a whole
  // percentage and shows it as "<n> %". The record already holds the value.
  virtual void SetLayoutSlider(std::int16_t /*Index*/, std::int16_t /*SliderSetting*/) {}
  // Places the two tabs of the night-mode sky bar at these quarter hours.
  virtual void SetNightModeSkyBar(std::int16_t /*StartPoint*/, std::int16_t /*EndPoint*/) {}
  virtual void UpdateCaptionExample() {}
  // lblMultiMonDetail: shows the description of this MultiMonOption.
  virtual void ShowMultiMonDetail(std::int16_t /*MultiMonOption*/) {}
  // picStackedPreview: shows the border illustration of this AddBorder.
  virtual void ShowBorderIllustration(std::int16_t /*AddBorder*/) {}
  virtual void chkScrollAllVerticalImages_Click() {}
  virtual void chkUseImageMasks_Click() {}
  virtual void optRandomImageMasks_Click() {}
  virtual void chkAddContrastToBW_Click() {}
  // chkAddContrastToBW is usable only while black-and-white is on.
  virtual void EnableAddContrastToBW(bool /*enabled*/) {}
  virtual void LoadPreview(const std::string& /*filePath*/, PreviewBox /*pBox*/) {}
  // Loads the sound file on audio channel 0 and shows its length in
  // lblSoundLength, or "err" when it does not load.
  virtual void ShowSoundLength(const std::string& /*SoundFile*/) {}
  // Adds an image-list file to the dialog's table (older preferences files
  // named their lists).
  virtual void LoadImageList(const std::string& /*ilPath*/) {}
  virtual void SetApplyEnabled(bool /*enabled*/) {}
  // A message box with an OK button.
  virtual void MsgBox(const std::string& /*text*/) {}
};

// A view that shows nothing.
PreferencesView& NoPreferencesView();

struct Preferences {
  bool DebugLog = false;

  std::string ImageInterval;
  std::string CrossfadeTime;
  std::int16_t ImageOrder = 0;
  std::int16_t UseKeyword = 0;
  std::string Keyword = "christmas";
  std::int32_t BackgroundColour = 0;

  std::int16_t UseBackgroundImages = 0;
  std::int16_t BackgroundPlacement = 0;
  std::string BackgroundImage;
  bool RandomBackgroundImage = false;
  std::string RandomBGChangeInterval;
  std::int16_t UseLocalBackground = 0;

  std::int16_t ScrollPanos = 0;
  std::int16_t ScrollAllVerticalImages = 0;

  std::int16_t ShowCaptions = 0;
  std::string CaptionFontSize;
  bool CaptionFontBold = false;
  bool CaptionFontItalic = false;
  std::int32_t CaptionForeColor = 0;
  std::int32_t CaptionBackColor = 0;
  std::string CaptionFontName;
  std::array<std::int16_t, 2> CapFileName{};
  std::array<std::int16_t, 2> CapFileNameFullPath{};
  std::array<std::int16_t, 2> CapFolderName{};
  std::array<std::int16_t, 2> CapFolderNameFullPath{};
  std::array<std::int16_t, 2> CapEXIFDate{};
  std::array<std::int16_t, 2> CapDimensions{};
  std::array<std::int16_t, 2> CapEXIFDescription{};
  std::int16_t ShowFileExtension = 0;
  std::array<std::int16_t, 2> CaptionPosition{};  // 1 to 6 each
  std::int16_t FloatingCaptions = 0;
  std::int16_t UseDSCFilter = 0;
  std::int16_t DSCFilterOption = 0;
  std::vector<std::string> DSCFilterList;

  std::int16_t MultiMonitors = 0;
  std::int16_t MultiMonOption = 0;
  std::int16_t UseMinHeight = 0;

  std::int16_t NightMode = 0;
  std::array<std::int16_t, 2> NightModeSetting{};  // start, end; quarter hours 0 to 96
  bool TurnMonitorOffAtNight = false;

  // 0 to 2: shares of the layouts Normal, Image Stack and Four Up; 10 the
  // image-mask chance, 11 the background-image chance, 12 the black-and-white
  // chance; 3 to 9 hold nothing.
  std::array<float, 13> LayoutSetting{};
  std::array<std::int16_t, 3> LayoutEnabled{};
  std::string MaxStackedImages;
  std::int16_t StopStackIfPano = 1;
  std::int16_t AddBorder = 0;
  std::int32_t BorderColour = 4210752;
  std::int16_t BorderPercentIndex = 10;  // steps of 5 per cent

  std::int16_t UseImageMasks = 0;
  std::string ImageMaskFile;
  bool RandomMasks = false;
  std::string RandomMaskChangeInterval;
  std::int16_t AddShadows = 0;
  std::string ShadowSize;
  std::string ShadowDistance;
  std::int16_t BlackAndWhite = 0;
  std::int16_t AddContrastToBW = 0;

  std::int16_t PlaySound = 0;
  std::string SoundFile;
  bool RandomSound = false;
  std::int16_t PlayMusic = 0;
  std::string MusicPlaylist;
  bool RandomMusicFromFolder = false;

  std::int16_t Widescreen = 0;
  std::int16_t ShowStatus = 0;
  std::int16_t VetCacheEnabled = 0;
  std::int16_t ExitOnESC = 0;
  std::int16_t ExitOnKey = 0;
  std::int16_t ExitOnMouse = 0;
  std::int16_t ExitOnClick = 0;

  // The show asks only for 0, 1, 2, 10, 11 and 12; any other index gives 0.
  float GetLayoutSetting(std::int16_t Indx) const;
  // 0 start, 1 end of the night range; any other index gives 0.
  std::int16_t GetNightModeSetting(std::int16_t Indx) const;

  bool operator==(const Preferences&) const = default;
};

// The dialog's choice lists, by the position a field stores.
inline constexpr std::array<const char*, 4> kImageOrderEntries{
    "Sequentially", "in Random Order", "Sequentially from a Random Folder", "Randomly from a Random Folder"};
inline constexpr std::array<const char*, 2> kBackgroundPlacementEntries{"Tile Background Image",
                                                                        "Centre Background Image"};
inline constexpr std::array<const char*, 2> kDSCFilterOptionEntries{"Don't show the filename (leave it blank)",
                                                                    "Show the folder name instead"};
inline constexpr std::array<const char*, 2> kMultiMonOptionEntries{"Control each monitor seperately",
                                                                   "Act like all monitors are one big screen."};
inline constexpr int kBorderPercentEntries = 21;  // 0 % to 100 % in steps of 5
// The caption font sizes: "6", "8", ... "48".
const std::vector<std::string>& CaptionFontSizeEntries();

// The caption fonts the dialog lists, and what stands for a face that is not
// among them. A plain list of names converts to it (no substitutes known).
struct FontChoices {
  FontChoices() = default;
  FontChoices(std::vector<std::string> listed) : names(std::move(listed)) {}  // NOLINT: a list is a choice
  FontChoices(std::initializer_list<std::string> listed) : names(listed) {}
  std::vector<std::string> names;
  // The family the toolkit really draws for a face ("" when unknown), and
  // the desktop's default family.
  std::function<std::string(const std::string&)> drawnFamily;
  std::string defaultFamily;

  // The name the caption font takes for a face: the face when it is listed;
  // otherwise the family drawn for it, else the desktop's default family,
  // when listed; otherwise the first listed family. The face as it is only
  // when nothing is listed.
  std::string Resolve(const std::string& face) const;
};

// The position of the first entry equal to fName (letter case included), or
// 0 when none is; -1 only for an empty list.
int FindInComboBox(std::string_view fName, const std::vector<std::string>& cBox);

// Chooses the caption font by name: the last entry equal to fName becomes the
// choice; without one the choice `current` stays. CaptionFontName takes the
// chosen entry's text. Returns the position now chosen.
int ApplyCaptionFont(Preferences& prefs, std::string_view fName, const std::vector<std::string>& fontNames,
                     int current);

// The dialog's defaults, applied once when the dialog is set up (also for a
// show started with "/s"), before the preferences file is read. `fonts` are
// the installed fonts as the dialog lists them.
void DefaultPrefs(Preferences& prefs, const FontChoices& fonts, PreferencesView& view = NoPreferencesView());

// The dialog's slider store: the record keeps the value as given, the view
// places the knob.
void SetLayoutSlider(Preferences& prefs, PreferencesView& view, std::int16_t Index, std::int16_t SliderSetting);

}  // namespace glim
