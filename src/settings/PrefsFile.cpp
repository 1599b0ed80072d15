/*
 * Reads and writes the preferences text file. LoadPrefs reads the lines and LoadPrefsLines checks
 * the version on the second line, then walks the rest. Each known key is looked up in a table that
 * gives how many value lines follow it, an apply step that converts its fields into a staged copy
 * of the record, and a show step that updates the view once that copy is committed. A damaged line
 * is dropped whole and its number reported. PrefsFileLines writes the same keys in a fixed order,
 * and SavePrefs refuses any text that would break a line.
 */
#include "settings/PrefsFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <optional>
#include <unordered_map>

#include "services/Common.h"
#include "services/Conventions.h"
#include "services/DebugLog.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// ---- Conversions of the reader; each field is trimmed first ----------------

std::optional<std::string> AsText(const std::string& s) { return Trim(s); }

// An empty result from ToInt16 rejects the field, and with it the whole key line.
std::optional<std::int16_t> AsWhole16(const std::string& s) { return ToInt16(Val(Trim(s))); }
std::optional<std::int32_t> AsWhole32(const std::string& s) { return ToInt32(Val(Trim(s))); }

std::optional<std::int16_t> AsCheckState(const std::string& s) {
  const auto v = AsWhole16(s);
  // Only 0, 1 and 2 pass; a stored 3 rejects the line.
  if (v && *v >= 0 && *v <= 2) return v;
  return std::nullopt;
}

// An index into a choice list of `count` entries; -1 means none is chosen.
auto AsIndex(int count) {
  // AsIndex(4) accepts -1 to 3; -1 is kept as "none chosen".
  return [count](const std::string& s) -> std::optional<std::int16_t> {
    const auto v = AsWhole16(s);
    if (v && *v >= -1 && *v < count) return v;
    return std::nullopt;
  };
}

std::optional<std::int16_t> AsCaptionPosition(const std::string& s) {
  const auto v = AsWhole16(s);
  // Caption positions 1 to 6 only; 0 or 7 rejects the line.
  if (v && *v >= 1 && *v <= 6) return v;
  return std::nullopt;
}

std::optional<bool> AsBoolean(const std::string& s) { return ParseBool(s); }

// A share is kept as a whole percentage, as the dialog's sliders hold it.
std::optional<float> AsShare(const std::string& s) {
  const double d = Val(Trim(s));
  // Written as a negated comparison so that NaN also fails, since every comparison with NaN is
  // false; infinities fail as well.
  if (!(std::fabs(d) <= FLT_MAX)) return std::nullopt;
  const auto whole = ToInt16(static_cast<float>(d));
  if (!whole) return std::nullopt;
  // Out-of-range shares are pulled to the edge rather than rejected: 150 becomes 100 and -5
  // becomes 0.
  return static_cast<float>(std::clamp<std::int16_t>(*whole, 0, 100));
}

// A quarter hour of the day, rounded down and kept within the day.
std::optional<std::int16_t> AsDayZone(const std::string& s) {
  // Floored before the range check, so 87.9 gives 87; then 120 becomes 96 and -3 stays at the
  // bottom as 0.
  const auto v = ToInt16(std::floor(Val(Trim(s))));
  if (!v) return std::nullopt;
  return std::clamp<std::int16_t>(*v, 0, 96);
}

// The whole field must be a number here, not merely start with one.
std::optional<std::int16_t> AsStrictCheckState(const std::string& s) {
  // Used only for NIGHT MODE's on/off field.
  if (!IsNumeric(s)) return std::nullopt;
  return AsCheckState(s);
}

// A number written back as its shortest decimal text.
std::optional<std::string> AsNumberText(const std::string& s) { return FormatDouble(Val(Trim(s))); }

// Shares from AsShare already lie within 0 to 100; the fallback of 0 covers any other float.
std::int16_t SliderValue(float share) { return ToInt16(share).value_or(0); }

// ---- One key line being read -----------------------------------------------

struct KeyLine {
  // Both are references to LoadPrefsLines' locals for the current line, so a KeyLine must not
  // outlive that loop pass.
  const std::vector<std::string>& fields;  // [0] is the key
  const std::vector<std::string>& values;  // its value lines, trimmed
  const FontChoices& fonts;
  // Once false, every later Get does nothing, and LoadPrefsLines drops the staged record for this
  // line.
  bool ok = true;

  bool Has(std::size_t i) const { return i < fields.size(); }

  // Converts field i into target when the line holds it; a line shorter than
  // its key's fields leaves the missing settings as they are.
  template <typename T, typename Conv>
  void Get(std::size_t i, T& target, Conv conv) {
    // A field the line does not hold is not a failure; the setting keeps the value it had.
    if (!ok || !Has(i)) return;
    auto v = conv(fields[i]);
    if (!v) {
      ok = false;
      return;
    }
    // The cast narrows each converter's result to the field's own type, for example an int16 index
    // or a float share.
    target = static_cast<T>(*v);
  }

  std::optional<std::string> Size(const std::string& s) const {
    const auto& sizes = CaptionFontSizeEntries();
    // The size is reformatted through Val and FormatDouble before the lookup. An unlisted size
    // such as "13" maps to entry 0, "6", so this converter never rejects a line.
    return sizes[static_cast<std::size_t>(FindInComboBox(FormatDouble(Val(Trim(s))), sizes))];
  }
  std::optional<std::string> FontName(const std::string& s) const {
    const std::string name = Trim(s);
    // A stored face that is not installed becomes the family the toolkit
    // draws for it; the first family of the list only when none is known.
    return fonts.Resolve(name);
  }
};

// None takes no following lines; One always takes the next line; Counted takes as many lines as
// field 1 says.
enum class ValueLines { None, One, Counted };

struct KeyRule {
  ValueLines valueLines;
  // Writes into the staged copy only, and may clear ok to reject the line.
  void (*apply)(Preferences&, KeyLine&);
  // Runs once the line has been taken into the record: the dialog shows it.
  void (*show)(const Preferences&, const KeyLine&, PreferencesView&);
};

// For keys whose fields have no control to refresh.
void ShowNothing(const Preferences&, const KeyLine&, PreferencesView&) {}

// The key must match this text exactly. Its counted lines are passed to the view and nothing is
// stored in the record.
const char* const kLegacyImageListsKey =
    "IMAGELISTS_REMOVE THIS ############################################ REPLACE WITH PATH TO IMAGELISTS";

const std::unordered_map<std::string, KeyRule>& KeyTable() {
  using P = Preferences;
  using V = PreferencesView;
  using L = KeyLine;
  // Built once, on first use. A key matches only when the first comma field of the trimmed line
  // equals it exactly, letter case included.
  static const std::unordered_map<std::string, KeyRule> table = {
      {"DEBUGLOG",
       {ValueLines::None, [](P& p, L&) { p.DebugLog = true; }, [](const P&, const L&, V&) { PrefsDebugLog = true; }}},
      {"INTERVAL", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.ImageInterval, AsText); }, ShowNothing}},
      {"CROSSFADETIME", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.CrossfadeTime, AsText); }, ShowNothing}},
      {"IMAGEORDER", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.ImageOrder, AsIndex(4)); }, ShowNothing}},
      {"USEKEYWORD",
       {ValueLines::None,
        [](P& p, L& l) {
          // If the check state fails, Keyword is not read, and the line is dropped anyway.
          l.Get(1, p.UseKeyword, AsCheckState);
          l.Get(2, p.Keyword, AsText);
        },
        ShowNothing}},
      {"BACKGROUNDCOLOUR",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.BackgroundColour, AsWhole32); }, ShowNothing}},
      {"BACKGROUNDIMAGE",
       {ValueLines::One,
        [](P& p, L& l) {
          l.Get(1, p.UseBackgroundImages, AsCheckState);
          l.Get(2, p.BackgroundPlacement, AsIndex(2));
          l.Get(3, p.LayoutSetting[11], AsShare);
          // When apply runs, values always holds one line: a file that ends early marks the line
          // damaged, and apply is then skipped.
          p.BackgroundImage = l.values[0];
        },
        [](const P& p, const L&, V& v) {
          // The slider shows the share just committed, not the raw field text.
          v.SetLayoutSlider(11, SliderValue(p.LayoutSetting[11]));
          v.LoadPreview(p.BackgroundImage, V::PreviewBox::picBackgroundPreview);
        }}},
      {"RANDOMBACKGROUNDIMAGES",
       {ValueLines::None,
        [](P& p, L& l) {
          l.Get(1, p.RandomBackgroundImage, AsBoolean);
          l.Get(2, p.RandomBGChangeInterval, AsText);
        },
        ShowNothing}},
      {"USELOCALBACKGROUND",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.UseLocalBackground, AsCheckState); }, ShowNothing}},
      {"SHOWCAPTIONS", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.ShowCaptions, AsCheckState); }, ShowNothing}},
      {"CAPTIONFONT",
       {ValueLines::None,
        [](P& p, L& l) {
          // Size and FontName are KeyLine members, so the converters capture the line itself.
          l.Get(1, p.CaptionFontSize, [&l](const std::string& s) { return l.Size(s); });
          l.Get(2, p.CaptionFontBold, AsBoolean);
          l.Get(3, p.CaptionFontItalic, AsBoolean);
          l.Get(4, p.CaptionForeColor, AsWhole32);
          l.Get(5, p.CaptionBackColor, AsWhole32);
          l.Get(6, p.CaptionFontName, [&l](const std::string& s) { return l.FontName(s); });
        },
        ShowNothing}},
      {"CAPTIONCONTENT",
       {ValueLines::None,
        [](P& p, L& l) {
          // A line without field 1, or with -1 in it, leaves i at -1 and changes nothing.
          std::int16_t i = -1;
          l.Get(1, i, AsIndex(2));
          if (!l.ok || i < 0) return;
          // AsIndex(2) has already limited i to 0 or 1.
          const auto c = static_cast<std::size_t>(i);
          l.Get(2, p.CapFileName[c], AsCheckState);
          l.Get(3, p.CapFileNameFullPath[c], AsCheckState);
          l.Get(4, p.CapFolderName[c], AsCheckState);
          l.Get(5, p.CapFolderNameFullPath[c], AsCheckState);
          l.Get(6, p.CapEXIFDate[c], AsCheckState);
          l.Get(7, p.CapDimensions[c], AsCheckState);
          l.Get(8, p.CapEXIFDescription[c], AsCheckState);
        },
        ShowNothing}},
      {"CAPTIONSHOWFILEEXTENSION",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.ShowFileExtension, AsCheckState); }, ShowNothing}},
      {"CAPTIONPOSITIONA",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.CaptionPosition[0], AsCaptionPosition); }, ShowNothing}},
      {"CAPTIONPOSITIONB",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.CaptionPosition[1], AsCaptionPosition); }, ShowNothing}},
      {"FLOATINGCAPTIONBOXES",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.FloatingCaptions, AsCheckState); }, ShowNothing}},
      {"USEDSCFILTER", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.UseDSCFilter, AsCheckState); }, ShowNothing}},
      {"DSCFILTEROPTION", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.DSCFilterOption, AsIndex(2)); }, ShowNothing}},
      {"DSCFILTERLIST",
       {ValueLines::Counted,
        [](P& p, L& l) {
          // Without a count field nothing is cleared. A count of 0 empties the list. Value lines
          // that are empty after trimming are dropped, so "DSCFILTERLIST,2" followed by "DSC" and
          // a blank line keeps only DSC.
          if (!l.Has(1)) return;
          p.DSCFilterList.clear();
          for (const std::string& prefix : l.values)
            if (!prefix.empty()) p.DSCFilterList.push_back(prefix);
        },
        ShowNothing}},
      {"SCROLLPANOS", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.ScrollPanos, AsCheckState); }, ShowNothing}},
      {"SCROLLALLVERTICALIMAGES",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.ScrollAllVerticalImages, AsCheckState); },
        [](const P&, const L&, V& v) { v.chkScrollAllVerticalImages_Click(); }}},
      {"ENABLEMULTIMONITORS",
       {ValueLines::None,
        [](P& p, L& l) {
          l.Get(1, p.MultiMonitors, AsCheckState);
          l.Get(2, p.MultiMonOption, AsIndex(2));
        },
        [](const P& p, const L&, V& v) { v.ShowMultiMonDetail(p.MultiMonOption); }}},
      {"MULTIMONUSEMINHEIGHT",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.UseMinHeight, AsCheckState); }, ShowNothing}},
      {"NIGHT MODE",
       {ValueLines::None,
        [](P& p, L& l) {
          // Strict: the whole field must be numeric.
          l.Get(1, p.NightMode, AsStrictCheckState);
          l.Get(2, p.NightModeSetting[0], AsDayZone);
          l.Get(3, p.NightModeSetting[1], AsDayZone);
          l.Get(4, p.TurnMonitorOffAtNight, AsBoolean);
        },
        [](const P& p, const L&, V& v) { v.SetNightModeSkyBar(p.NightModeSetting[0], p.NightModeSetting[1]); }}},
      {"LAYOUT",
       {ValueLines::None,
        [](P& p, L& l) {
          std::int16_t k = -1;
          l.Get(1, k, AsIndex(3));
          // Same guard as CAPTIONCONTENT: only indexes 0 to 2 reach the arrays.
          if (!l.ok || k < 0) return;
          l.Get(2, p.LayoutEnabled[static_cast<std::size_t>(k)], AsCheckState);
          l.Get(3, p.LayoutSetting[static_cast<std::size_t>(k)], AsShare);
        },
        [](const P& p, const L& l, V& v) {
          // KeyLine does not keep k, so field 1 is parsed again. apply already accepted it, so
          // this gives the same index; a missing field becomes "-1" and updates no slider.
          const auto k = AsIndex(3)(l.Has(1) ? l.fields[1] : "-1").value_or(-1);
          if (k >= 0) v.SetLayoutSlider(k, SliderValue(p.LayoutSetting[static_cast<std::size_t>(k)]));
        }}},
      {"STACKIMAGES", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.MaxStackedImages, AsNumberText); }, ShowNothing}},
      {"WHITEBORDER",
       {ValueLines::None,
        [](P& p, L& l) {
          l.Get(1, p.AddBorder, AsCheckState);
          l.Get(2, p.BorderColour, AsWhole32);
          // Accepts -1 to 20, which are the 21 steps of 0 % to 100 %.
          l.Get(3, p.BorderPercentIndex, AsIndex(kBorderPercentEntries));
        },
        ShowNothing}},
      {"STOPSTACKIFPANO",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.StopStackIfPano, AsCheckState); }, ShowNothing}},
      {"USEIMAGEMASKS",
       {ValueLines::One,
        [](P& p, L& l) {
          l.Get(1, p.UseImageMasks, AsCheckState);
          l.Get(2, p.LayoutSetting[10], AsShare);
          // values[0] exists for the same reason as with BACKGROUNDIMAGE.
          p.ImageMaskFile = l.values[0];
        },
        [](const P& p, const L&, V& v) {
          v.SetLayoutSlider(10, SliderValue(p.LayoutSetting[10]));
          v.LoadPreview(p.ImageMaskFile, V::PreviewBox::picMaskPreview);
          v.chkUseImageMasks_Click();
        }}},
      {"RANDOMIMAGEMASKS",
       {ValueLines::None,
        [](P& p, L& l) {
          l.Get(1, p.RandomMasks, AsBoolean);
          l.Get(2, p.RandomMaskChangeInterval, AsText);
        },
        [](const P&, const L&, V& v) { v.optRandomImageMasks_Click(); }}},
      {"ADDSHADOWS",
       {ValueLines::None,
        [](P& p, L& l) {
          l.Get(1, p.AddShadows, AsCheckState);
          l.Get(2, p.ShadowSize, AsText);
          l.Get(3, p.ShadowDistance, AsText);
        },
        ShowNothing}},
      {"BLACKANDWHITE",
       {ValueLines::None,
        [](P& p, L& l) {
          l.Get(1, p.BlackAndWhite, AsCheckState);
          l.Get(2, p.LayoutSetting[12], AsShare);
          l.Get(3, p.AddContrastToBW, AsCheckState);
        },
        [](const P& p, const L&, V& v) {
          // The slider is set first, then the checkbox's own handler runs, and the checkbox is
          // enabled last, following the committed BlackAndWhite.
          v.SetLayoutSlider(12, SliderValue(p.LayoutSetting[12]));
          v.chkAddContrastToBW_Click();
          v.EnableAddContrastToBW(p.BlackAndWhite != 0);
        }}},
      {"PLAYSOUND",
       {ValueLines::One,
        [](P& p, L& l) {
          l.Get(1, p.PlaySound, AsCheckState);
          // The sound path is the line after the key line, taken as it stands after trimming.
          p.SoundFile = l.values[0];
        },
        [](const P& p, const L&, V& v) { v.ShowSoundLength(p.SoundFile); }}},
      {"RANDOMSOUND", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.RandomSound, AsBoolean); }, ShowNothing}},
      {"PLAYMUSIC",
       {ValueLines::One,
        [](P& p, L& l) {
          l.Get(1, p.PlayMusic, AsCheckState);
          p.MusicPlaylist = l.values[0];
        },
        ShowNothing}},
      {"RANDOMMUSICFROMFOLDER",
       {ValueLines::None, [](P& p, L& l) { l.Get(1, p.RandomMusicFromFolder, AsBoolean); }, ShowNothing}},
      {"WIDESCREEN", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.Widescreen, AsCheckState); }, ShowNothing}},
      {"SHOWSTATUS", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.ShowStatus, AsCheckState); }, ShowNothing}},
      {"VETCACHE", {ValueLines::None, [](P& p, L& l) { l.Get(1, p.VetCacheEnabled, AsCheckState); }, ShowNothing}},
      {"EXITOPTIONS",
       {ValueLines::None,
        [](P& p, L& l) {
          l.Get(1, p.ExitOnESC, AsCheckState);
          l.Get(2, p.ExitOnKey, AsCheckState);
          l.Get(3, p.ExitOnMouse, AsCheckState);
          l.Get(4, p.ExitOnClick, AsCheckState);
        },
        ShowNothing}},
      {kLegacyImageListsKey,
       {ValueLines::Counted, [](P&, L&) {},
        [](const P&, const L& l, V& v) {
          // Each counted line is passed to the dialog as an image-list path.
          for (const std::string& path : l.values) v.LoadImageList(path);
        }}},
  };
  return table;
}

// Keeps log lines short: a 200-character line is logged as its first 120 characters followed by
// "...".
std::string Shortened(const std::string& line) {
  constexpr std::size_t kMax = 120;
  return line.size() <= kMax ? line : line.substr(0, kMax) + "...";
}

}  // namespace

// The file lives in the install folder, beside Backgrounds and Masks.
std::string PrefsFilePath() { return JoinPath(InstallPath, "Glimr_Prefs.txt"); }

std::string GeneralDateTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // localtime_r is the POSIX, thread-safe form and fills the caller's tm.
  localtime_r(&now, &tm);
  char buf[32];
  // The 19-character year-month-day hours:minutes:seconds text fits in the 32-byte buffer.
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

PrefsLoadResult LoadPrefsLines(Preferences& prefs, const std::vector<std::string>& lines, const FontChoices& fonts,
                               PreferencesView& view) {
  PrefsLoadResult result;
  // The second line holds the version. With fewer than two lines, or a version below 6 (for
  // example 5.9), nothing is read and the record keeps its values.
  if (lines.size() < 2 || Val(Trim(lines[1])) < 6) {
    result.outcome = PrefsLoadOutcome::OldVersion;
    return result;
  }
  result.outcome = PrefsLoadOutcome::Read;
  const auto& table = KeyTable();
  // Reading starts at the third line, which the writer fills with "="; that line matches no key
  // and is passed over.
  std::size_t next = 2;
  while (next < lines.size()) {
    const std::size_t lineNumber = next + 1;
    const std::string line = Trim(lines[next++]);
    // Lines of spaces alone, as the writer puts between groups, trim to empty and are skipped.
    if (line.empty()) continue;
    // Fields are not trimmed here, so "INTERVAL ,5" matches no key; the converters trim each field
    // they read.
    const std::vector<std::string> fields = Split(line, ",");
    const auto found = table.find(fields[0]);
    // Comment lines, which start with "'", and unknown keys take no value lines, so a following
    // line is read as a key.
    if (found == table.end()) continue;
    const KeyRule& rule = found->second;

    // The value lines belong to their key whatever they hold, also when the
    // key line itself is damaged: they must never be read as keys.
    bool damaged = false;
    std::size_t wanted = 0;
    // Example: "DSCFILTERLIST,3" claims the next three lines. A negative count claims none. A
    // count that cannot be read marks the line damaged and claims none.
    if (rule.valueLines == ValueLines::One) {
      wanted = 1;
    } else if (rule.valueLines == ValueLines::Counted && fields.size() > 1) {
      const auto count = AsWhole32(fields[1]);
      if (count)
        wanted = static_cast<std::size_t>(std::max<std::int32_t>(*count, 0));
      else
        damaged = true;
    }
    const std::size_t available = lines.size() - next;
    // A file cut short: with a count of 5 and two lines left, both lines are consumed and the key
    // line is dropped.
    if (wanted > available) {
      damaged = true;
      wanted = available;
    }
    std::vector<std::string> values;
    values.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) values.push_back(Trim(lines[next++]));

    // A line is taken whole or not at all.
    Preferences staged = prefs;
    KeyLine keyLine{fields, values, fonts};
    if (!damaged) rule.apply(staged, keyLine);
    // The skip is both logged and returned, and show is not called for that line.
    if (damaged || !keyLine.ok) {
      result.skippedLines.push_back(lineNumber);
      BugLog("Skipped damaged line " + std::to_string(lineNumber) + " of the preferences file: " + Shortened(line));
      continue;
    }
    // show runs only after the commit, so it always reads the values just accepted.
    prefs = std::move(staged);
    rule.show(prefs, keyLine, view);
  }
  return result;
}

PrefsLoadResult LoadPrefs(Preferences& prefs, const std::string& path, const FontChoices& fonts,
                          PreferencesView& view) {
  // A missing file gives a default-constructed result and leaves the record untouched.
  if (!FileExists(path)) return {};
  const auto lines = ReadTextLines(path);
  // The file exists but cannot be read: the record is left as it was.
  if (!lines) return {PrefsLoadOutcome::Unreadable, {}};
  return LoadPrefsLines(prefs, *lines, fonts, view);
}

std::vector<std::string> PrefsFileLines(const Preferences& p, const std::string& writtenAt) {
  std::vector<std::string> out;
  const std::string space = " ";
  // A title line such as "' Panoramic Options " followed by dashes; the reader passes over it
  // because it matches no key.
  auto comment = [&](const char* title, int dashes) {
    out.push_back("' " + std::string(title) + std::string(dashes, '-'));
  };
  // Every whole number, from int16 fields to the DSC list's size_t count, is written with
  // std::to_string.
  auto num = [](auto v) { return std::to_string(v); };
  // Shares are written through FormatSingle and read back through AsShare.
  auto share = [&](std::size_t i) { return FormatSingle(p.LayoutSetting[i]); };
  auto key = [&](std::string line, std::initializer_list<std::string> fields) {
    for (const std::string& f : fields) line += "," + f;
    out.push_back(std::move(line));
  };

  // The first line is free text. The second must read as a version of 6 or more, or LoadPrefsLines
  // reads nothing from this file.
  out.push_back("Glimmerly Preferences File - written " + writtenAt);
  out.push_back(AppVersion);
  out.push_back(std::string(54, '='));
  // Written only when on. Since the reader only ever sets the flag, a file without it leaves the
  // current value in place.
  if (p.DebugLog) {
    out.push_back("' this line turns the debug log on.");
    out.push_back("DEBUGLOG");
  }
  // A line of one space, which reads back as blank.
  out.push_back(space);
  comment("Image Order and Display Options ", 34);
  out.push_back(space);
  key("INTERVAL", {p.ImageInterval});
  key("CROSSFADETIME", {p.CrossfadeTime});
  out.push_back(space);
  key("IMAGEORDER", {num(p.ImageOrder)});
  key("USEKEYWORD", {num(p.UseKeyword), p.Keyword});
  out.push_back(space);
  key("BACKGROUNDCOLOUR", {num(p.BackgroundColour)});
  out.push_back(space);
  comment("Background Image Options ", 40);
  out.push_back(space);
  key("BACKGROUNDIMAGE", {num(p.UseBackgroundImages), num(p.BackgroundPlacement), share(11)});
  // The value line must come right after its key line, because the reader takes the next line
  // whatever it holds.
  out.push_back(p.BackgroundImage);
  // This interval is trimmed on the way out; the others are written as stored.
  key("RANDOMBACKGROUNDIMAGES", {BoolText(p.RandomBackgroundImage), Trim(p.RandomBGChangeInterval)});
  key("USELOCALBACKGROUND", {num(p.UseLocalBackground)});
  out.push_back(space);
  comment("Panoramic Options ", 47);
  out.push_back(space);
  key("SCROLLPANOS", {num(p.ScrollPanos)});
  key("SCROLLALLVERTICALIMAGES", {num(p.ScrollAllVerticalImages)});
  out.push_back(space);
  comment("Captions Options ", 48);
  out.push_back(space);
  key("SHOWCAPTIONS", {num(p.ShowCaptions)});
  key("CAPTIONFONT", {p.CaptionFontSize, BoolText(p.CaptionFontBold), BoolText(p.CaptionFontItalic),
                      num(p.CaptionForeColor), num(p.CaptionBackColor), p.CaptionFontName});
  // One CAPTIONCONTENT line for each index, 0 and 1, carried in field 1.
  for (std::size_t i = 0; i < 2; ++i)
    key("CAPTIONCONTENT", {num(i), num(p.CapFileName[i]), num(p.CapFileNameFullPath[i]), num(p.CapFolderName[i]),
                           num(p.CapFolderNameFullPath[i]), num(p.CapEXIFDate[i]), num(p.CapDimensions[i]),
                           num(p.CapEXIFDescription[i])});
  key("CAPTIONSHOWFILEEXTENSION", {num(p.ShowFileExtension)});
  key("CAPTIONPOSITIONA", {num(p.CaptionPosition[0])});
  key("CAPTIONPOSITIONB", {num(p.CaptionPosition[1])});
  key("FLOATINGCAPTIONBOXES", {num(p.FloatingCaptions)});
  out.push_back(space);
  key("USEDSCFILTER", {num(p.UseDSCFilter)});
  key("DSCFILTEROPTION", {num(p.DSCFilterOption)});
  // The count comes first so the reader knows how many prefix lines follow; it counts every entry,
  // empty ones included.
  key("DSCFILTERLIST", {num(p.DSCFilterList.size())});
  for (const std::string& prefix : p.DSCFilterList) out.push_back(prefix);
  out.push_back(space);
  comment("Multiple Monitor Options ", 39);
  out.push_back(space);
  key("ENABLEMULTIMONITORS", {num(p.MultiMonitors), num(p.MultiMonOption)});
  key("MULTIMONUSEMINHEIGHT", {num(p.UseMinHeight)});
  out.push_back(space);
  comment("Night Time Mode Options ", 40);
  out.push_back(space);
  key("NIGHT MODE",
      {num(p.NightMode), num(p.NightModeSetting[0]), num(p.NightModeSetting[1]), BoolText(p.TurnMonitorOffAtNight)});
  out.push_back(space);
  comment("Layout Options  ", 48);
  // The test runs before the decrement, so k takes the values 2, 1 and 0 in that order.
  for (std::size_t k = 3; k-- > 0;) key("LAYOUT", {num(k), num(p.LayoutEnabled[k]), share(k)});
  out.push_back(space);
  key("STACKIMAGES", {p.MaxStackedImages});
  key("STOPSTACKIFPANO", {num(p.StopStackIfPano)});
  key("WHITEBORDER", {num(p.AddBorder), num(p.BorderColour), num(p.BorderPercentIndex)});
  comment("Image Effects Options ", 42);
  out.push_back(space);
  key("USEIMAGEMASKS", {num(p.UseImageMasks), share(10)});
  // The mask file takes the line after USEIMAGEMASKS, just as the reader expects.
  out.push_back(p.ImageMaskFile);
  key("RANDOMIMAGEMASKS", {BoolText(p.RandomMasks), p.RandomMaskChangeInterval});
  out.push_back(space);
  key("ADDSHADOWS", {num(p.AddShadows), p.ShadowSize, p.ShadowDistance});
  out.push_back(space);
  key("BLACKANDWHITE", {num(p.BlackAndWhite), share(12), num(p.AddContrastToBW)});
  out.push_back(space);
  comment("Sounds Options ", 49);
  out.push_back(space);
  key("PLAYSOUND", {num(p.PlaySound)});
  // PLAYSOUND and PLAYMUSIC each write their path on the next line.
  out.push_back(p.SoundFile);
  key("RANDOMSOUND", {BoolText(p.RandomSound)});
  out.push_back(space);
  key("PLAYMUSIC", {num(p.PlayMusic)});
  out.push_back(p.MusicPlaylist);
  key("RANDOMMUSICFROMFOLDER", {BoolText(p.RandomMusicFromFolder)});
  out.push_back(space);
  comment("Miscellaneous Options ", 42);
  out.push_back(space);
  key("WIDESCREEN", {num(p.Widescreen)});
  key("SHOWSTATUS", {num(p.ShowStatus)});
  key("VETCACHE", {num(p.VetCacheEnabled)});
  // Same field order as the EXITOPTIONS reader: ESC, key, mouse, click.
  key("EXITOPTIONS", {num(p.ExitOnESC), num(p.ExitOnKey), num(p.ExitOnMouse), num(p.ExitOnClick)});
  out.push_back(space);
  return out;
}

bool SavePrefs(const Preferences& prefs, const std::string& path, PreferencesView& view, const std::string& writtenAt) {
  const std::vector<std::string> lines = PrefsFileLines(prefs, writtenAt);
  // A line break inside a text would split its line and shift every line
  // after it: refuse the save rather than write a file that reads back wrong.
  const bool breaksLines = std::any_of(
      lines.begin(), lines.end(), [](const std::string& l) { return l.find_first_of("\r\n") != std::string::npos; });
  if (breaksLines || !WriteTextLines(path, lines)) {
    // After a failed save the Apply button stays as it was, so the user can try again.
    view.MsgBox("Error writing to prefs file: " + path);
    return false;
  }
  // Apply is greyed only after the file was written.
  view.SetApplyEnabled(false);
  return true;
}

}  // namespace glim
