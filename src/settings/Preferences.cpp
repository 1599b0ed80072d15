/*
 * Implements the record's guarded lookups, the dialog helpers that choose the caption font and set
 * the layout sliders, and DefaultPrefs. DefaultPrefs fills the record field by field and, after
 * each group, asks the view to redraw the controls those fields drive. Sliders go through
 * SetLayoutSlider, so the record and the view always receive the same value.
 */
#include "settings/Preferences.h"

#include <algorithm>

#include "startup/ProcessState.h"

namespace glim {

PreferencesView& NoPreferencesView() {
  static PreferencesView none;
  return none;
}

float Preferences::GetLayoutSetting(std::int16_t Indx) const {
  // Any index from -1 down, or from 13 up, gives 0 rather than reading outside the array.
  if (Indx < 0 || Indx >= static_cast<std::int16_t>(LayoutSetting.size())) return 0.0f;
  return LayoutSetting[static_cast<std::size_t>(Indx)];
}

std::int16_t Preferences::GetNightModeSetting(std::int16_t Indx) const {
  if (Indx < 0 || Indx > 1) return 0;
  return NightModeSetting[static_cast<std::size_t>(Indx)];
}

const std::vector<std::string>& CaptionFontSizeEntries() {
  static const std::vector<std::string> sizes = [] {
    std::vector<std::string> s;
    // Builds 22 entries once: 6, 8, 10, … 48.
    for (int size = 6; size <= 48; size += 2) s.push_back(std::to_string(size));
    return s;
  }();
  return sizes;
}

int FindInComboBox(std::string_view fName, const std::vector<std::string>& cBox) {
  if (cBox.empty()) return -1;
  for (std::size_t i = 0; i < cBox.size(); ++i)
    if (cBox[i] == fName) return static_cast<int>(i);
  // An unmatched name falls back to entry 0, so a caller that indexes with the result stays in
  // range for any non-empty list.
  return 0;
}

int ApplyCaptionFont(Preferences& prefs, std::string_view fName, const std::vector<std::string>& fontNames,
                     int current) {
  int chosen = current;
  // The loop does not stop at a match, so with duplicate names the last one wins.
  for (std::size_t i = 0; i < fontNames.size(); ++i)
    if (fontNames[i] == fName) chosen = static_cast<int>(i);
  // current may be -1 or past the end; then CaptionFontName keeps its old text while that position
  // is still returned.
  if (chosen >= 0 && static_cast<std::size_t>(chosen) < fontNames.size())
    prefs.CaptionFontName = fontNames[static_cast<std::size_t>(chosen)];
  return chosen;
}

void SetLayoutSlider(Preferences& prefs, PreferencesView& view, std::int16_t Index, std::int16_t SliderSetting) {
  // An index outside 0 to 12 changes neither the record nor the view.
  if (Index < 0 || Index >= static_cast<std::int16_t>(prefs.LayoutSetting.size())) return;
  prefs.LayoutSetting[static_cast<std::size_t>(Index)] = SliderSetting;
  view.SetLayoutSlider(Index, SliderSetting);
}

std::string FontChoices::Resolve(const std::string& face) const {
  const auto listed = [this](const std::string& name) {
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
  };
  if (listed(face)) return face;
  if (drawnFamily) {
    // drawnFamily may answer "", which the listed check rejects, so an empty name is never
    // returned while any family is listed.
    const std::string drawn = drawnFamily(face);
    if (listed(drawn)) return drawn;
  }
  if (listed(defaultFamily)) return defaultFamily;
  // Only when nothing better is known, the first listed family: the list
  // then shows the font the captions use.
  return names.empty() ? face : names.front();
}

void DefaultPrefs(Preferences& p, const FontChoices& fonts, PreferencesView& view) {
  p.DebugLog = false;
  // The process-wide flag is cleared together with the record, so a DEBUGLOG line read later can
  // turn both on again.
  PrefsDebugLog = false;

  p.ImageInterval = "5";
  p.CrossfadeTime = "4";
  p.ImageOrder = 0;
  p.UseKeyword = 0;
  p.BackgroundColour = 0;
  p.BackgroundImage.clear();
  p.RandomBGChangeInterval = "1";
  p.UseBackgroundImages = 0;
  p.RandomBackgroundImage = true;
  p.UseLocalBackground = 1;
  p.ShowCaptions = 1;

  // Entry 3 is "12" (6, 8, 10, 12).
  p.CaptionFontSize = CaptionFontSizeEntries()[3];
  p.CaptionFontBold = true;
  p.CaptionFontItalic = false;
  p.CaptionForeColor = 8454143;
  p.CaptionBackColor = 8421376;
  // Where Arial is not installed the caption takes the family the toolkit
  // draws in its place.
  p.CaptionFontName = fonts.Resolve("Arial");

  p.ShowFileExtension = 0;
  p.UseDSCFilter = 0;
  p.DSCFilterOption = 0;
  p.DSCFilterList.push_back("DSC");
  p.DSCFilterList.push_back("IMG");

  // Each pair is indexed like the first field of a CAPTIONCONTENT line: entry 0 and entry 1.
  p.CapFileName = {1, 0};
  p.CapFileNameFullPath = {0, 0};
  p.CapFolderName = {0, 1};
  p.CapFolderNameFullPath = {0, 0};
  p.CapEXIFDate = {1, 0};
  p.CapDimensions = {0, 1};
  p.CapEXIFDescription = {1, 0};
  p.CaptionPosition = {4, 6};
  p.FloatingCaptions = 1;
  view.UpdateCaptionExample();

  p.ScrollPanos = 1;
  p.ScrollAllVerticalImages = 1;
  p.MultiMonitors = 1;
  p.UseMinHeight = 0;
  // MultiMonOption is not set here, so the view shows whatever value the record already holds.
  view.ShowMultiMonDetail(p.MultiMonOption);

  p.LayoutEnabled[0] = 1;
  p.UseImageMasks = 1;
  p.RandomMasks = true;
  p.RandomMaskChangeInterval = "10";
  p.ImageMaskFile.clear();
  view.optRandomImageMasks_Click();
  p.LayoutEnabled[1] = 0;
  p.MaxStackedImages = "4";
  p.LayoutEnabled[2] = 0;

  // Whole percentages: Normal 100, Image Stack 0, Four Up 0, mask chance 25, background chance
  // 100, black-and-white chance 0.
  SetLayoutSlider(p, view, 0, 100);
  SetLayoutSlider(p, view, 1, 0);
  SetLayoutSlider(p, view, 2, 0);
  SetLayoutSlider(p, view, 10, 25);
  SetLayoutSlider(p, view, 11, 100);
  SetLayoutSlider(p, view, 12, 0);

  p.AddShadows = 0;
  p.ShadowSize = "3";
  p.ShadowDistance = "5";
  p.BlackAndWhite = 0;
  p.RandomSound = true;
  p.RandomMusicFromFolder = true;
  p.MusicPlaylist.clear();
  p.PlayMusic = 0;

  // In quarter hours: 88 / 4 is 22:00 and 28 / 4 is 07:00.
  p.NightModeSetting = {88, 28};
  view.SetNightModeSkyBar(88, 28);
  p.TurnMonitorOffAtNight = true;
  p.NightMode = 0;
  p.Widescreen = 0;
  p.ShowStatus = 0;
  p.ExitOnMouse = 1;
  p.ExitOnESC = 1;
  p.ExitOnKey = 1;
  p.ExitOnClick = 1;
  p.VetCacheEnabled = 1;

  // AddBorder is not set here either; the illustration follows the record's current value.
  view.ShowBorderIllustration(p.AddBorder);
}

}  // namespace glim
