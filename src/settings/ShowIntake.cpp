/*
 * Copies the dialog's preferences record into the show's working values at a show start, and logs
 * each value when the record's debug switch is on. Text fields are read as leading numbers and
 * narrowed to the member's type, and a conversion that fails leaves the member's default.
 * ReadPrefsFromConfigForm goes through the groups in order: timing, order, backgrounds, panoramas,
 * captions, monitors, layouts, masks, effects, sound, music, night mode and the rest. On the way
 * it fills the environment's background, mask and sound lists, and turns a feature off when the
 * lists or files it needs are missing. WatchdogInterval and BuildNightZone are pure helpers that
 * the intake calls. It must run after ShowDefaultPrefs, because NightZone is merged into, not
 * replaced.
 */
#include "settings/ShowIntake.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <type_traits>

#include "services/Common.h"
#include "services/Conventions.h"
#include "services/DebugLog.h"
#include "settings/BackgroundLists.h"
#include "settings/PrefsFile.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// The negated test also rejects NaN, since every comparison with NaN is false. For example, 1e39
// gives nullopt and 3.5 gives 3.5f.
std::optional<float> ToSingle(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) return std::nullopt;
  return static_cast<float>(value);
}

// The number at the start of a text, as the show reads its settings.
double Number(const std::string& text) { return Val(Trim(text)); }

// Assigns when the conversion worked; a failed one leaves the show's default.
template <typename T, typename U>
void TakeIf(T& target, const std::optional<U>& value) {
  // The static_cast converts the optional's type to the member's type, for example an int16 result
  // into an int16 or int32 member.
  if (value) target = static_cast<T>(*value);
}

// Any nonzero state counts as on, not just 1.
bool CheckOn(std::int16_t state) { return state != 0; }

// Integers in decimal, singles with at most seven significant digits.
template <typename T>
std::string Num(T value) {
  // The branch is chosen at compile time. Doubles are narrowed to float before formatting, so they
  // get the same seven-digit form as singles.
  if constexpr (std::is_floating_point_v<T>)
    return FormatSingle(static_cast<float>(value));
  else
    return std::to_string(value);
}
std::string Bool(bool value) { return BoolText(value); }

}  // namespace

void ShowDefaultPrefs(ShowSettings& settings) {
  // Restores every member initialiser, including an all-false NightZone, which the intake's OR
  // merge depends on.
  settings = ShowSettings{};
  TheDebugLog().Logging = false;
}

std::int32_t WatchdogInterval(std::int16_t imageInterval) {
  // At 50 both rules give 60000, so the result has no jump: 10 gives 20000 ms and 51 gives 60000.
  // A negative interval such as -20 gives -10000, which the intake refuses.
  if (imageInterval > 50) return 60000;
  return static_cast<std::int32_t>(imageInterval) * 1000 + 10000;
}

std::array<bool, 97> BuildNightZone(std::int16_t NightStartZone, std::int16_t NightEndZone) {
  const int start = std::clamp<int>(NightStartZone, 0, 96);
  const int end = std::clamp<int>(NightEndZone, 0, 96);
  std::array<bool, 97> zone{};
  // The range is half-open: a start of 10 and an end of 20 mark zones 10 to 19, and equal ends
  // mark no zone.
  if (start <= end) {
    for (int z = start; z < end; ++z) zone[static_cast<std::size_t>(z)] = true;
  } else {
    // The night wraps past midnight. With the defaults 79 and 29, zones 0 to 28 and 79 to 96 are
    // true, so zone 96 is included while the end zone is not.
    for (int z = 0; z < end; ++z) zone[static_cast<std::size_t>(z)] = true;
    for (int z = start; z <= 96; ++z) zone[static_cast<std::size_t>(z)] = true;
  }
  return zone;
}

void ReadPrefsFromConfigForm(const Preferences& p, ShowSettings& s, IntakeEnvironment& env) {
  DebugLog& debugLog = TheDebugLog();
  auto log = [&debugLog](const std::string& line) {
    if (debugLog.Logging) debugLog.BugLog(line);
  };

  if (env.status) env.status->SetBootStatus("Loading Preferences");
  // The switch is set before the log is opened, so the header lines that follow are written only
  // when the record turns debugging on.
  debugLog.Logging = p.DebugLog;
  if (debugLog.Logging) {
    debugLog.OpenDebugLog();
    log(GeneralDateTimeText());
    log("============================");
    log("Reading in prefs from Config form...");
  }
  log("InstallPath is " + InstallPath);

  // timing
  TakeIf(s.ImageInterval, ToInt16(Number(p.ImageInterval)));
  log("  Image Interval " + Num(s.ImageInterval) + " s ");
  TakeIf(s.CrossfadeTime, ToSingle(Number(p.CrossfadeTime)));
  log("  Crossfade Time " + Num(s.CrossfadeTime) + " s ");
  // The value read is logged first, so the log shows the rejected figure before the clamp to 1 s.
  if (s.CrossfadeTime < 1.0f) {
    s.CrossfadeTime = 1.0f;
    log(" (setting it to 1s) ");
  }
  const std::int32_t watchdog = WatchdogInterval(s.ImageInterval);
  // A refused value leaves the previous interval in place instead of the default.
  if (watchdog >= 0) env.LongProcessTimerInterval = watchdog;
  log("  Last xFadeStepTime (tuned hopefully) = " + Num(s.xFadeStepTime));

  // order
  // 0 sequentially, 1 in random order, 2 sequentially from a random folder,
  // 3 randomly from a random folder; no choice (-1) or any other counts as 1.
  s.RandomImages = p.ImageOrder != 0 && p.ImageOrder != 2;
  s.RandomFolders = p.ImageOrder == 2 || p.ImageOrder == 3;
  log("  Random Images  = " + Bool(s.RandomImages));
  log("  Random Folders = " + Bool(s.RandomFolders));
  // Keeps a folder chosen earlier only while random folders stay on.
  if (!s.RandomFolders) env.CurrentRandomFolder.clear();
  log("  Current Random Folder > " + env.CurrentRandomFolder);
  log("  Use Keyword = " + Bool(p.UseKeyword != 0) + "  (" + Trim(p.Keyword) + ")");

  // backgrounds
  s.BackgroundColour = p.BackgroundColour;
  s.UseBackgroundImages = CheckOn(p.UseBackgroundImages);
  // A failed conversion leaves the default of 0.
  TakeIf(s.BackgroundPercent, ToInt16(p.GetLayoutSetting(11)));
  s.BackgroundImage = Trim(p.BackgroundImage);
  s.RandomBackgroundImage = p.RandomBackgroundImage;
  log("  UseBackgroundImage = " + Bool(s.UseBackgroundImages));
  log("  > " + s.BackgroundImage);
  log("  TileBackgroundimage = " + Bool(p.BackgroundPlacement == 0));
  // The change interval is used only for this log line, and it shows 1 when the text does not
  // convert.
  log("  RandomBGImage = " + Bool(s.RandomBackgroundImage) + " (" +
      Num(ToInt16(Number(p.RandomBGChangeInterval)).value_or(1)) + " frames)");
  if (s.RandomBackgroundImage) {
    LoadListOfBackgroundImages(env.lstBackgroundImages);
    // Only random backgrounds are turned off here. UseBackgroundImages keeps its value.
    if (env.lstBackgroundImages.empty()) {
      log("  *** No images found in " + JoinPath(InstallPath, "Backgrounds"));
      s.RandomBackgroundImage = false;
    }
  }
  s.UseLocalBackground = CheckOn(p.UseLocalBackground);
  log("  If there is a local image that starts w background, use that");

  // panoramas
  s.ScrollPanos = CheckOn(p.ScrollPanos);
  // Any value other than exactly 1, including -1, turns ForceVertical on.
  s.ForceVertical = p.ScrollAllVerticalImages != 1;
  log("  Scroll Panos = " + Bool(s.ScrollPanos) + "     Min pano ratio is " + Num(0.7f));
  log("  ForceVertical = " + Bool(s.ForceVertical));

  // captions
  s.ShowCaptions = CheckOn(p.ShowCaptions);
  log("  Show Captions = " + Bool(s.ShowCaptions));
  // A position outside 1 to 6 keeps the default, 4 for caption 0 and 6 for caption 1.
  for (std::size_t i = 0; i < 2; ++i)
    if (p.CaptionPosition[i] >= 1 && p.CaptionPosition[i] <= 6) s.CaptionPosition[i] = p.CaptionPosition[i];
  for (std::size_t i = 0; i < 2; ++i) {
    log("  Caption " + Num(i) + " Position " + Num(s.CaptionPosition[i]));
    s.CapFileName[i] = CheckOn(p.CapFileName[i]);
    s.CapFileNameFullPath[i] = CheckOn(p.CapFileNameFullPath[i]);
    s.CapFolderName[i] = CheckOn(p.CapFolderName[i]);
    s.CapFolderNameFullPath[i] = CheckOn(p.CapFolderNameFullPath[i]);
    s.CapEXIFDate[i] = CheckOn(p.CapEXIFDate[i]);
    s.CapDimensions[i] = CheckOn(p.CapDimensions[i]);
    s.CapEXIFDescription[i] = CheckOn(p.CapEXIFDescription[i]);
  }
  s.FloatingCaptions = CheckOn(p.FloatingCaptions);
  TakeIf(s.CaptionFontSize, ToSingle(Number(p.CaptionFontSize)));
  s.CaptionFontBold = p.CaptionFontBold;
  s.CaptionFontItalic = p.CaptionFontItalic;
  s.CaptionForeColor = p.CaptionForeColor;
  s.CaptionBackColor = p.CaptionBackColor;
  s.CaptionFontName = p.CaptionFontName;
  s.ShowFileExtension = CheckOn(p.ShowFileExtension);
  s.DSCFilterOn = CheckOn(p.UseDSCFilter);
  s.DSCShowFolderInstead = p.DSCFilterOption != 0;
  log("  DSCFilterON = " + Bool(s.DSCFilterOn));
  log("     show foldername = " + Bool(s.DSCShowFolderInstead));

  // monitors
  s.MultiMonitors = CheckOn(p.MultiMonitors);
  s.ImagePerMonitor = p.MultiMonOption != 1;
  s.UseMinHeight = CheckOn(p.UseMinHeight);
  log("  MultiMonitors = " + Bool(s.MultiMonitors));
  log("  MultiMon image per screen = " + Bool(s.ImagePerMonitor));
  log("  use min height = " + Bool(s.UseMinHeight));

  // layouts
  log("  Use Normal Layout = " + Bool(p.LayoutEnabled[0] != 0));
  TakeIf(s.MaxStackedImages, ToInt16(Number(p.MaxStackedImages)));
  s.StopStackIfPano = CheckOn(p.StopStackIfPano);
  log("  Stacked Images = " + Bool(p.LayoutEnabled[1] != 0) + "   " + Num(s.MaxStackedImages));
  log("                   Stop Stack If Pano is " + Bool(s.StopStackIfPano));
  log("  FourUp = " + Bool(p.LayoutEnabled[2] != 0));
  for (std::int16_t k = 0; k < 3; ++k) s.LayoutThreshold[static_cast<std::size_t>(k)] = p.GetLayoutSetting(k);
  log(" Layout Display Percentages : ");
  for (std::size_t k = 0; k < 3; ++k) log("        Layout " + Num(k) + " = " + Num(s.LayoutThreshold[k]) + " % ");
  // The thresholds become running sums, so percentages 20, 30 and 50 become 20, 50 and 100. The
  // logged ranges read these as bands: 0 to 20, 20 to 50 and 50 to 100.
  s.LayoutThreshold[1] = s.LayoutThreshold[1] + s.LayoutThreshold[0];
  s.LayoutThreshold[2] = s.LayoutThreshold[2] + s.LayoutThreshold[1];
  log(" Layout Display Percent Ranges: ");
  log("        Layout 0  = 0 to " + Num(s.LayoutThreshold[0]));
  log("        Layout 1  = " + Num(s.LayoutThreshold[0]) + " to " + Num(s.LayoutThreshold[1]));
  log("        Layout 2  = " + Num(s.LayoutThreshold[1]) + " to " + Num(s.LayoutThreshold[2]));

  // masks
  s.UseImageMasks = CheckOn(p.UseImageMasks);
  // Assigned directly, with no conversion step that could fail.
  s.MaskPercent = p.GetLayoutSetting(10);
  s.ImageMaskFile = Trim(p.ImageMaskFile);
  s.RandomMasks = p.RandomMasks;
  TakeIf(s.RandomMaskChangeInterval, ToInt16(Number(p.RandomMaskChangeInterval)));
  log("  Use Image Masks = " + Bool(s.UseImageMasks));
  log("  > " + s.ImageMaskFile);
  log("  Random = " + Bool(s.RandomMasks) + "  " + Num(s.RandomMaskChangeInterval));
  if (s.RandomMasks) {
    LoadListOfImageMasks(env.lstMasks);
    if (env.lstMasks.empty()) {
      log("No image Masks found in " + JoinPath(InstallPath, "Masks"));
      s.RandomMasks = false;
    }
  }
  // This runs after the random check, so when no random masks were found the fixed mask file must
  // exist, or masks are turned off as well.
  if (s.UseImageMasks && !s.RandomMasks && !FileExists(s.ImageMaskFile)) {
    log("   ** Can't find the image mask file.  Turning off UseImageMask.");
    s.UseImageMasks = false;
  }

  // effects
  s.AddBorder = CheckOn(p.AddBorder);
  s.BorderColour = p.BorderColour;
  // The record holds an index in steps of five percent: index 10 gives 50.
  s.BorderPercent = 5 * static_cast<std::int32_t>(p.BorderPercentIndex);
  s.AddShadows = CheckOn(p.AddShadows);
  TakeIf(s.ShadowDistance, ToInt32(Number(p.ShadowDistance)));
  // Shadow size is only logged, with 8 shown when the text does not convert. Only the distance is
  // stored.
  log("  Shadows = " + Bool(s.AddShadows) + "   " + Num(ToInt16(Number(p.ShadowSize)).value_or(8)) +
      "  distance = " + Num(s.ShadowDistance));
  s.BlackAndWhite = CheckOn(p.BlackAndWhite);
  TakeIf(s.BWPercent, ToInt32(p.GetLayoutSetting(12)));
  s.AddContrastToBW = CheckOn(p.AddContrastToBW);
  // Any Widescreen value other than 1 leaves no correction.
  s.xAR = p.Widescreen == 1 ? kWidescreenXAR : 1.0f;

  // sound
  s.PlaySound = CheckOn(p.PlaySound);
  s.RandomSound = p.RandomSound;
  s.SoundFile = p.SoundFile;
  log("Playsound " + Bool(s.PlaySound));
  log("RandomSound " + Bool(s.RandomSound));
  log("SoundPath = " + s.SoundFile);
  // A missing file turns sound off. A load that fails, or a missing audio engine, leaves PlaySound
  // on and SoundLoaded0 untouched.
  if (s.PlaySound && !s.RandomSound) {
    if (!FileExists(s.SoundFile)) {
      log(" Could not find the specific sound file.  Turning sound off.");
      s.PlaySound = false;
    } else if (env.audio && env.audio->LoadTrack(0, s.SoundFile)) {
      log("File {" + s.SoundFile + "}  was loaded successfully in player 0");
      env.SoundLoaded0 = true;
    } else {
      log("Unable to load sound file, ");
    }
  }
  // This is checked after the fixed-file branch, which can only turn PlaySound off and never sets
  // RandomSound, so the two branches never both act.
  if (s.PlaySound && s.RandomSound) {
    const std::string sounds = JoinPath(InstallPath, "Sounds");
    // The file box is pointed at the Sounds folder only when that folder exists. Otherwise sound
    // is turned off.
    if (FileExists(sounds)) {
      env.SoundsFileBox.SetPattern("*.mp3;*.wav;*.mid");
      env.SoundsFileBox.SetPath(sounds);
    } else {
      log("*** no folder " + sounds + " ***");
      s.PlaySound = false;
    }
  }

  // music
  s.PlayMusic = CheckOn(p.PlayMusic);
  s.RandomMusicFromFolder = p.RandomMusicFromFolder;
  s.MusicPlaylist = p.MusicPlaylist;

  // night
  s.NightMode = CheckOn(p.NightMode);
  s.TurnMonitorOffAtNight = p.TurnMonitorOffAtNight;
  // Clamped here as well as in BuildNightZone, so the stored and logged zones stay within 0 to 96.
  s.NightStartZone = std::clamp<std::int16_t>(p.GetNightModeSetting(0), 0, 96);
  s.NightEndZone = std::clamp<std::int16_t>(p.GetNightModeSetting(1), 0, 96);
  log("Night Mode .... enabled = " + Bool(s.NightMode));
  log("      start zone = " + Num(s.NightStartZone));
  log("        end zone = " + Num(s.NightEndZone));
  log("     monitor off = " + Bool(s.TurnMonitorOffAtNight));
  const auto night = BuildNightZone(s.NightStartZone, s.NightEndZone);
  // An OR merge. After ShowDefaultPrefs this equals the computed zones, but without that reset,
  // zones from an earlier intake would stay set.
  for (std::size_t z = 0; z < night.size(); ++z) s.NightZone[z] = s.NightZone[z] || night[z];
  log(" Night mode zones : ");

  // the rest
  s.ShowStatus = CheckOn(p.ShowStatus);
  s.VetCacheEnabled = CheckOn(p.VetCacheEnabled);
  s.ExitOnMouse = CheckOn(p.ExitOnMouse);
  s.ExitOnClick = CheckOn(p.ExitOnClick);
  s.ExitOnKey = CheckOn(p.ExitOnKey);
}

}  // namespace glim
