/*
 * Exercises writing and reading the preferences text file. SavePrefs writes a Preferences record
 * as CR LF lines after a two-line header. LoadPrefs and LoadPrefsLines read such lines back over a
 * record that already holds the defaults, and report through PrefsLoadResult whether the file was
 * read and which lines were skipped. The PrefsFileTest fixture points the shared debug log at a
 * recording sink and resets PrefsDebugLog around each test, since loading a DEBUGLOG line sets it.
 * The tests cover a golden file, a full round trip, key-line parsing rules, damaged and random
 * input, failed saves and numbers under a decimal-comma locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include "services/DebugLog.h"
#include "settings/PrefsFile.h"
#include "settings/RecordingView.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// Every default and load in this file resolves fonts against these installed families; Arial is
// among them, so it stays the caption font.
const std::vector<std::string> kFonts{"DejaVu Sans", "Arial", "Liberation Mono"};
// The second header line, 6.0.1, is a version the loader accepts; the first line is free text.
const char* const kHeader = "Glimmerly Preferences File - written 2024-01-01 00:00:00\r\n6.0.1\r\n";

// The macro must expand to a string literal, since it is joined to the path by literal
// concatenation.
std::string FixturePath() { return GLIMMERLY_SOURCE_DIR "/tests/settings/data/Glimr_Prefs.defaults.txt"; }

// The starting record for most tests: a freshly constructed record passed through DefaultPrefs
// with kFonts.
Preferences Defaults() {
  Preferences p;
  DefaultPrefs(p, kFonts);
  return p;
}

// Joins lines with CR LF after the header.
std::string PrefsText(const std::vector<std::string>& body) {
  std::string text = kHeader;
  for (const auto& line : body) text += line + "\r\n";
  return text;
}

// Collects each line the debug log writes, so a test can count and read the skipped-line reports;
// error reports are dropped.
struct RecordingSink : DebugLogSink {
  std::vector<std::string> lines;
  void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
  void ReportDebugLogError(const std::string&) override {}
};

class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // PrefsDebugLog is a global that loading a DEBUGLOG line sets, so it is cleared before and
    // after each test to keep one test's value out of the next.
    PrefsDebugLog = false;
    // The shared log is given a pointer to sink_, which dies with the fixture, so TearDown must
    // reset it to nullptr.
    TheDebugLog().SetSink(&sink_);
  }
  void TearDown() override {
    TheDebugLog().SetSink(nullptr);
    PrefsDebugLog = false;
  }
  // Reads `text` as the preferences file over the dialog's defaults.
  PrefsLoadResult Load(const std::string& text, Preferences& p) {
    dir_.Write("Glimr_Prefs.txt", text);
    return LoadPrefs(p, path_, kFonts, view_);
  }

  test::TempDir dir_;
  // This must be declared after dir_, because members initialise in declaration order and the path
  // is built from the temporary folder.
  std::string path_ = dir_ / "Glimr_Prefs.txt";
  test::RecordingView view_;
  RecordingSink sink_;
};

TEST_F(PrefsFileTest, DefaultsMatchTheGoldenFileByteForByteAndReadBackWhole) {
  const Preferences defaults = Defaults();
  // The fixed time text keeps the written header identical to the golden file. Saving also
  // disables the dialog's Apply button, which the view sees as SetApplyEnabled(0).
  ASSERT_TRUE(SavePrefs(defaults, path_, view_, "2024-03-09 21:45:07"));
  const std::string golden = test::ReadFile(FixturePath());
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(test::ReadFile(path_), golden);
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"SetApplyEnabled(0)"}));

  // A record with only its construction values becomes the defaults.
  Preferences readBack;
  const PrefsLoadResult r = LoadPrefs(readBack, FixturePath(), kFonts);
  EXPECT_EQ(r.outcome, PrefsLoadOutcome::Read);
  EXPECT_TRUE(r.skippedLines.empty());
  EXPECT_EQ(readBack, defaults);
}

TEST_F(PrefsFileTest, EveryFieldSurvivesARoundTrip) {
  Preferences p = Defaults();
  p.DebugLog = true;
  // Numeric settings such as the interval are held as text in the record, and they round-trip as
  // written.
  p.ImageInterval = "17";
  p.CrossfadeTime = "2.5";
  p.ImageOrder = 3;
  p.UseKeyword = 1;
  p.Keyword = "beach";
  p.BackgroundColour = 1193046;
  p.UseBackgroundImages = 2;
  p.BackgroundPlacement = 1;
  p.LayoutSetting[11] = 40;
  // The comma inside the path checks that path values are written and read whole rather than split
  // into fields.
  p.BackgroundImage = "/home/ann/Bilder/sky, blue.jpg";
  p.RandomBackgroundImage = false;
  p.RandomBGChangeInterval = "3";
  p.UseLocalBackground = 0;
  p.ScrollPanos = 0;
  p.ScrollAllVerticalImages = 0;
  p.ShowCaptions = 0;
  p.CaptionFontSize = "24";
  p.CaptionFontBold = false;
  p.CaptionFontItalic = true;
  p.CaptionForeColor = 255;
  p.CaptionBackColor = 16711680;
  p.CaptionFontName = "Liberation Mono";
  // Each caption flag is a pair, one value per caption, so both slots are varied to catch a
  // swapped index.
  p.CapFileName = {0, 1};
  p.CapFileNameFullPath = {1, 0};
  p.CapFolderName = {1, 0};
  p.CapFolderNameFullPath = {0, 1};
  p.CapEXIFDate = {0, 1};
  p.CapDimensions = {1, 0};
  p.CapEXIFDescription = {0, 1};
  p.ShowFileExtension = 1;
  p.CaptionPosition = {2, 5};
  p.FloatingCaptions = 0;
  p.UseDSCFilter = 1;
  p.DSCFilterOption = 1;
  // Duplicates and mixed case are kept, so the list must come back in the same order with nothing
  // merged.
  p.DSCFilterList = {"P", "IMG_", "dsc", "IMG_"};
  p.MultiMonitors = 0;
  p.MultiMonOption = 1;
  p.UseMinHeight = 1;
  p.NightMode = 1;
  p.NightModeSetting = {0, 96};
  p.TurnMonitorOffAtNight = false;
  p.LayoutEnabled = {0, 1, 1};
  // LayoutSetting holds the three layout shares at 0 to 2 and other percentages at 10 to 12, and
  // every one of them is set to a non-default value.
  p.LayoutSetting[0] = 0;
  p.LayoutSetting[1] = 70;
  p.LayoutSetting[2] = 30;
  p.MaxStackedImages = "6";
  p.StopStackIfPano = 0;
  p.AddBorder = 1;
  p.BorderColour = 65535;
  p.BorderPercentIndex = 20;
  p.UseImageMasks = 0;
  p.LayoutSetting[10] = 60;
  p.ImageMaskFile = "/masks/oval.jpg";
  p.RandomMasks = false;
  p.RandomMaskChangeInterval = "7";
  p.AddShadows = 1;
  p.ShadowSize = "9";
  p.ShadowDistance = "11";
  p.BlackAndWhite = 1;
  p.LayoutSetting[12] = 15;
  p.AddContrastToBW = 1;
  p.PlaySound = 1;
  p.SoundFile = "/sounds/click.wav";
  p.RandomSound = false;
  p.PlayMusic = 1;
  p.MusicPlaylist = "/music/list.m3u";
  p.RandomMusicFromFolder = false;
  p.Widescreen = 1;
  p.ShowStatus = 1;
  p.VetCacheEnabled = 0;
  p.ExitOnESC = 0;
  p.ExitOnKey = 2;
  p.ExitOnMouse = 0;
  p.ExitOnClick = 0;
  ASSERT_TRUE(SavePrefs(p, path_));
  const std::string text = test::ReadFile(path_);
  // The debug switch is written as a bare key, with a comment line before it and a line holding a
  // single blank after it.
  EXPECT_NE(text.find("\r\n' this line turns the debug log on.\r\nDEBUGLOG\r\n \r\n"), std::string::npos);

  // Reading over the defaults means any field the file failed to restore would keep its default
  // and break the equality below.
  Preferences readBack = Defaults();
  const PrefsLoadResult r = LoadPrefs(readBack, path_, kFonts, view_);
  EXPECT_TRUE(r.skippedLines.empty());
  EXPECT_EQ(readBack, p);
  EXPECT_TRUE(PrefsDebugLog);
  // The view calls follow the file's line order, not field order: the layout sliders arrive as 2,
  // 1, 0, and each preview follows its own slider.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{
                             "SetLayoutSlider(11,40)", "LoadPreview(background,/home/ann/Bilder/sky, blue.jpg)",
                             "chkScrollAllVerticalImages_Click", "ShowMultiMonDetail(1)", "SetNightModeSkyBar(0,96)",
                             "SetLayoutSlider(2,30)", "SetLayoutSlider(1,70)", "SetLayoutSlider(0,0)",
                             "SetLayoutSlider(10,60)", "LoadPreview(mask,/masks/oval.jpg)", "chkUseImageMasks_Click",
                             "optRandomImageMasks_Click", "SetLayoutSlider(12,15)", "chkAddContrastToBW_Click",
                             "EnableAddContrastToBW(1)", "ShowSoundLength(/sounds/click.wav)"}));
}

TEST_F(PrefsFileTest, SecondLineDecidesWhetherTheFileIsRead) {
  struct Case {
    const char* version;
    bool read;
  } cases[] = {{"5.9", false}, {"", false},    {"abc", false},   {"6.0.1", true},
               {"6", true},    {"6abc", true}, {"  7.2  ", true}};
  for (const Case& c : cases) {
    Preferences p = Defaults();
    // The first line is free text; only the version on the second line is examined.
    const auto r = Load(std::string("date\r\n") + c.version + "\r\nINTERVAL,7\r\n", p);
    EXPECT_EQ(r.outcome, c.read ? PrefsLoadOutcome::Read : PrefsLoadOutcome::OldVersion) << c.version;
    // A refused file leaves INTERVAL unread, so the default 5 remains.
    EXPECT_EQ(p.ImageInterval, c.read ? "7" : "5") << c.version;
  }
}

TEST_F(PrefsFileTest, KeyLines) {
  using Check = std::function<void(const Preferences&, const test::RecordingView&)>;
  struct Case {
    const char* name;
    std::vector<std::string> body;
    Check check;
  };
  // This key is matched as written, long text included. Its count is followed by value lines that
  // are handed to the view as image lists, as the last case shows.
  const std::string legacyKey =
      "IMAGELISTS_REMOVE THIS ############################################ REPLACE WITH PATH TO IMAGELISTS";
  // Each case writes its lines after a valid header and then checks the record or the view;
  // together the cases pin how keys and fields are trimmed, matched and converted.
  const Case cases[] = {
      {"blank before the comma: another key", {"INTERVAL ,7"}, [](auto& p, auto&) { EXPECT_EQ(p.ImageInterval, "5"); }},
      {"blanks around the line", {"   INTERVAL,7   "}, [](auto& p, auto&) { EXPECT_EQ(p.ImageInterval, "7"); }},
      {"blanks around a field", {"INTERVAL,  7 "}, [](auto& p, auto&) { EXPECT_EQ(p.ImageInterval, "7"); }},
      {"keys keep letter case", {"interval,7"}, [](auto& p, auto&) { EXPECT_EQ(p.ImageInterval, "5"); }},
      {"a later line wins", {"INTERVAL,7", "INTERVAL,8"}, [](auto& p, auto&) { EXPECT_EQ(p.ImageInterval, "8"); }},
      {"size not in the list",
       {"CAPTIONFONT,13,True,False,0,0,Arial"},
       [](auto& p, auto&) {
         // 13 is not one of the size entries, so the first entry, 6, is taken, while the other
         // fields on the line still load.
         EXPECT_EQ(p.CaptionFontSize, "6");
         EXPECT_EQ(p.CaptionForeColor, 0);
         EXPECT_EQ(p.CaptionFontName, "Arial");
       }},
      {"size as a decimal, font not installed",
       {"CAPTIONFONT,16.0,false,TRUE,255,65280,Comic Sans MS"},
       [](auto& p, auto&) {
         // 16.0 is read as a number and stored as 16, and the Boolean words are matched in any
         // letter case.
         EXPECT_EQ(p.CaptionFontSize, "16");
         EXPECT_FALSE(p.CaptionFontBold);
         EXPECT_TRUE(p.CaptionFontItalic);
         EXPECT_EQ(p.CaptionForeColor, 255);
         EXPECT_EQ(p.CaptionBackColor, 65280);
         // Without a known substitute, the first listed family: the one
         // the dialog's font list then shows.
         EXPECT_EQ(p.CaptionFontName, "DejaVu Sans");
       }},
      {"night range rounded down",
       {"NIGHT MODE,1,88.9,28.2,true"},
       [](auto& p, auto& v) {
         EXPECT_EQ(p.NightMode, 1);
         EXPECT_EQ(p.NightModeSetting, (std::array<std::int16_t, 2>{88, 28}));
         EXPECT_TRUE(p.TurnMonitorOffAtNight);
         EXPECT_EQ(v.calls, (std::vector<std::string>{"SetNightModeSkyBar(88,28)"}));
       }},
      {"night range kept within the day",
       {"NIGHT MODE,0,-3,200.5,False"},
       [](auto& p, auto&) {
         // Out-of-range ends are clamped to 0 and 96, the first and last slots of the night zone
         // array that ShowIntakeTest checks.
         EXPECT_EQ(p.NightModeSetting, (std::array<std::int16_t, 2>{0, 96}));
         EXPECT_FALSE(p.TurnMonitorOffAtNight);
       }},
      {"share rounds half to even up",
       {"LAYOUT,1,1,33.5"},
       [](auto& p, auto& v) {
         // 33.5 lies exactly halfway and rounds to the even 34; 32.5 in the next case rounds to
         // 32.
         EXPECT_EQ(p.LayoutSetting[1], 34.0f);
         EXPECT_EQ(p.LayoutEnabled[1], 1);
         EXPECT_EQ(v.calls, (std::vector<std::string>{"SetLayoutSlider(1,34)"}));
       }},
      {"share rounds half to even down",
       {"LAYOUT,1,1,32.5"},
       [](auto& p, auto&) { EXPECT_EQ(p.LayoutSetting[1], 32.0f); }},
      {"shares kept within 0 to 100",
       {"LAYOUT,0,1,250", "BACKGROUNDIMAGE,1,1,-7", "/bg.png", "BLACKANDWHITE,1,100.4,0"},
       [](auto& p, auto&) {
         // 250 and 100.4 become 100 and -7 becomes 0, and the path on the line after
         // BACKGROUNDIMAGE is still read.
         EXPECT_EQ(p.LayoutSetting[0], 100.0f);
         EXPECT_EQ(p.LayoutSetting[11], 0.0f);
         EXPECT_EQ(p.LayoutSetting[12], 100.0f);
         EXPECT_EQ(p.BackgroundImage, "/bg.png");
       }},
      {"short key lines leave the missing settings",
       {"LAYOUT,2", "NIGHT MODE,1", "CAPTIONFONT,20", "EXITOPTIONS,0", "CAPTIONCONTENT", "DSCFILTERLIST"},
       [](auto& p, auto& v) {
         // A key line with fewer fields changes only the fields it has, yet it still refreshes the
         // slider and the sky bar with the values the record then holds.
         EXPECT_EQ(p.LayoutEnabled[2], 0);
         EXPECT_EQ(p.LayoutSetting[2], 0.0f);
         EXPECT_EQ(p.NightMode, 1);
         EXPECT_EQ(p.NightModeSetting, (std::array<std::int16_t, 2>{88, 28}));
         EXPECT_EQ(p.CaptionFontSize, "20");
         EXPECT_TRUE(p.CaptionFontBold);
         EXPECT_EQ(p.CaptionFontName, "Arial");
         EXPECT_EQ(p.ExitOnESC, 0);
         EXPECT_EQ(p.ExitOnKey, 1);
         EXPECT_EQ(p.DSCFilterList, (std::vector<std::string>{"DSC", "IMG"}));
         EXPECT_EQ(v.calls, (std::vector<std::string>{"SetLayoutSlider(2,0)", "SetNightModeSkyBar(88,28)"}));
       }},
      {"prefix list trimmed, blank lines dropped",
       {"DSCFILTERLIST,3", "DSC", " ", "  img  ", "SHOWSTATUS,1"},
       [](auto& p, auto&) {
         // The count 3 claims the next three lines. The blank one is used up but dropped, the
         // others are trimmed, and SHOWSTATUS after them is read as a key again.
         EXPECT_EQ(p.DSCFilterList, (std::vector<std::string>{"DSC", "img"}));
         EXPECT_EQ(p.ShowStatus, 1);
       }},
      {"empty prefix list", {"DSCFILTERLIST,0"}, [](auto& p, auto&) { EXPECT_TRUE(p.DSCFilterList.empty()); }},
      {"keyword ends at a comma, paths keep theirs",
       {"USEKEYWORD,1,red,green", "PLAYMUSIC,1", "  /music/a, b.m3u  "},
       [](auto& p, auto&) {
         // The keyword is a field on the key line, so it stops at the next comma. The playlist
         // sits on its own value line, so its comma stays and only the outer blanks go.
         EXPECT_EQ(p.Keyword, "red");
         EXPECT_EQ(p.MusicPlaylist, "/music/a, b.m3u");
       }},
      {"a value line is never a key",
       {"PLAYSOUND,1", "DEBUGLOG"},
       [](auto& p, auto& v) {
         // PLAYSOUND takes the next line as its file, so DEBUGLOG there is a file name and the
         // debug switch stays off.
         EXPECT_EQ(p.SoundFile, "DEBUGLOG");
         EXPECT_FALSE(p.DebugLog);
         EXPECT_EQ(v.calls, (std::vector<std::string>{"ShowSoundLength(DEBUGLOG)"}));
       }},
      {"numbers written back as numbers",
       {"STACKIMAGES,4.0", "CROSSFADETIME,0.5x"},
       [](auto& p, auto&) {
         // A value that parses whole as a number is normalised, so 4.0 becomes 4; text that does
         // not parse whole is kept as written.
         EXPECT_EQ(p.MaxStackedImages, "4");
         EXPECT_EQ(p.CrossfadeTime, "0.5x");
       }},
      {"Booleans as numbers",
       {"RANDOMSOUND,0", "RANDOMMUSICFROMFOLDER,-1"},
       [](auto& p, auto&) {
         EXPECT_FALSE(p.RandomSound);
         // Numbers stand for Booleans here: 0 is false and -1 is true.
         EXPECT_TRUE(p.RandomMusicFromFolder);
       }},
      {"greyed check state accepted", {"SHOWCAPTIONS,2"}, [](auto& p, auto&) { EXPECT_EQ(p.ShowCaptions, 2); }},
      {"debug switch",
       {"DEBUGLOG"},
       [](auto& p, auto&) {
         EXPECT_TRUE(p.DebugLog);
         EXPECT_TRUE(PrefsDebugLog);
       }},
      {"legacy image lists",
       {legacyKey + ",2", " /lists/a.yil ", "/lists/b.yil", "INTERVAL,9"},
       [](auto& p, auto& v) {
         EXPECT_EQ(p.ImageInterval, "9");
         // Each listed path is trimmed and passed to the view, and reading then carries on with
         // the next key.
         EXPECT_EQ(v.calls, (std::vector<std::string>{"LoadImageList(/lists/a.yil)", "LoadImageList(/lists/b.yil)"}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for every case, because the debug-switch case sets the global flag.
    PrefsDebugLog = false;
    Preferences p = Defaults();
    test::RecordingView view;
    dir_.Write("Glimr_Prefs.txt", PrefsText(c.body));
    const auto r = LoadPrefs(p, path_, kFonts, view);
    // Every body here is meant to be well formed, so no line may be reported as skipped.
    EXPECT_TRUE(r.skippedLines.empty());
    c.check(p, view);
  }
}

TEST_F(PrefsFileTest, DamagedLinesAreSkippedAndLoggedAndReadingGoesOn) {
  Preferences p = Defaults();
  const auto r = Load(PrefsText({
                          "INTERVAL,7",                      // line 3
                          "IMAGEORDER,7",                    // 4: no such order
                          "CROSSFADETIME,2",                 // 5
                          "LAYOUT,1,1,99999",                // 6: no 16-bit share
                          "BACKGROUNDIMAGE,5,0,10",          // 7: no such check state
                          "DEBUGLOG",                        // 8: its value line
                          "CAPTIONPOSITIONA,7",              // 9
                          "CAPTIONCONTENT,2,1,1,1,1,1,1,1",  // 10
                          "RANDOMSOUND,maybe",               // 11
                          "WHITEBORDER,1,255,21",            // 12: the border chance goes to 20
                          "NIGHT MODE,1,40000000,8,True",    // 13
                          "SHOWSTATUS,1",                    // 14
                          "NIGHT MODE,1x,10,20,False",       // 15: the switch is not a number
                          "DSCFILTERLIST,3",                 // 16: only one prefix follows
                          "ABC",
                      }),
                      p);
  EXPECT_EQ(r.outcome, PrefsLoadOutcome::Read);
  EXPECT_EQ(r.skippedLines, (std::vector<std::size_t>{4, 6, 7, 9, 10, 11, 12, 13, 15, 16}));
  EXPECT_EQ(p.ImageInterval, "7");
  EXPECT_EQ(p.CrossfadeTime, "2");
  EXPECT_EQ(p.ShowStatus, 1);
  Preferences expected = Defaults();
  expected.ImageInterval = "7";
  expected.CrossfadeTime = "2";
  expected.ShowStatus = 1;
  EXPECT_EQ(p, expected);  // a damaged line changes nothing, not even its first fields
  EXPECT_FALSE(PrefsDebugLog);
  // There is one log line per skipped line, and each names the line number and its text.
  ASSERT_EQ(sink_.lines.size(), 10u);
  EXPECT_EQ(sink_.lines[0], "Skipped damaged line 4 of the preferences file: IMAGEORDER,7");
}

TEST_F(PrefsFileTest, BadFilesLoadWithoutHarmAndKeepEveryValidSetting) {
  // A fixed seed gives the same bytes on every run, so any failure can be reproduced.
  std::mt19937 rng(20240309);
  std::string noise;
  for (int i = 0; i < 65536; ++i) noise += static_cast<char>(rng() & 0xFF);

  std::string manyUnknown = kHeader;
  for (int i = 0; i < 10000; ++i) {
    manyUnknown += "UNKNOWN" + std::to_string(i) + ",1,2,3\r\n";
    // One valid key is buried among the unknown ones to show that unknown keys do not stop the
    // reading.
    if (i == 5000) manyUnknown += "SHOWSTATUS,1\r\n";
  }
  manyUnknown += "INTERVAL,9";  // no line end after the last line

  struct Case {
    const char* name;
    std::string text;
    std::optional<PrefsLoadOutcome> outcome;  // none: whatever line 2 happens to say
    bool valid;                               // the trailing valid settings are read
  } cases[] = {
      {"random bytes", noise, std::nullopt, false},
      {"random bytes after a header", kHeader + noise + "\r\nSHOWSTATUS,1\r\nINTERVAL,9\r\n", PrefsLoadOutcome::Read,
       true},
      {"empty", "", PrefsLoadOutcome::OldVersion, false},
      {"header only", kHeader, PrefsLoadOutcome::Read, false},
      {"10,000 unknown lines", manyUnknown, PrefsLoadOutcome::Read, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences p = Defaults();
    const PrefsLoadResult r = Load(c.text, p);
    // For pure random bytes the outcome is left unchecked, since it depends on whatever the second
    // line happens to hold.
    if (c.outcome) {
      EXPECT_EQ(r.outcome, *c.outcome);
    }
    // Each case must leave the defaults, plus the two trailing settings where they are readable.
    // An empty file has no version line, counts as an old version and is not read.
    Preferences expected = Defaults();
    if (c.valid) {
      expected.ShowStatus = 1;
      expected.ImageInterval = "9";
    }
    EXPECT_EQ(p, expected);
  }
}

TEST_F(PrefsFileTest, NoFileLeavesTheRecord) {
  Preferences p = Defaults();
  // A missing file is reported as NoFile and must not touch the record.
  EXPECT_EQ(LoadPrefs(p, dir_ / "missing.txt", kFonts).outcome, PrefsLoadOutcome::NoFile);
  EXPECT_EQ(p, Defaults());
}

TEST_F(PrefsFileTest, FailedSaveReportsKeepsApplyAndLeavesTheOldFileWhole) {
  const std::string missingFolder = dir_ / "gone/Glimr_Prefs.txt";
  // The folder does not exist, so the write fails and the user is told through the view's message
  // box.
  EXPECT_FALSE(SavePrefs(Defaults(), missingFolder, view_));
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"MsgBox(Error writing to prefs file: " + missingFolder + ")"}));

  const std::string old = "an earlier file\r\n";
  dir_.Write("Glimr_Prefs.txt", old);
  // Each break puts a line end inside a value. Writing it would turn one value into extra lines,
  // as the INTERVAL text shows, so the save is expected to fail.
  const std::vector<std::function<void(Preferences&)>> breaks = {
      [](Preferences& p) { p.Keyword = "one\ntwo"; },
      [](Preferences& p) { p.SoundFile = "/sounds/x.wav\r"; },
      [](Preferences& p) { p.DSCFilterList.push_back("A\r\nINTERVAL,1"); },
  };
  for (const auto& addBreak : breaks) {
    Preferences p = Defaults();
    addBreak(p);
    test::RecordingView view;
    EXPECT_FALSE(SavePrefs(p, path_, view));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"MsgBox(Error writing to prefs file: " + path_ + ")"}));
    // After each failed save the earlier file must be byte for byte unchanged.
    EXPECT_EQ(test::ReadFile(path_), old);
  }

  // A file the user made read-only stays as it is, for the superuser too.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                          std::filesystem::perms::others_read);
  test::RecordingView view;
  EXPECT_FALSE(SavePrefs(Defaults(), path_, view));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"MsgBox(Error writing to prefs file: " + path_ + ")"}));
  EXPECT_EQ(test::ReadFile(path_), old);
}

TEST_F(PrefsFileTest, NumbersUseAPointWhateverTheLocale) {
  const char* comma = nullptr;
  // Tries common locales whose decimal separator is a comma, and uses the first one setlocale
  // accepts.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  // Without such a locale nothing can be shown, so the test is skipped rather than passed.
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
  Preferences p = Defaults();
  p.LayoutSetting[0] = 33.5f;
  // Built under the comma locale, the layout line must still write 33.5 with a point, and 4.5 must
  // still be read back.
  const auto lines = PrefsFileLines(p, "date");
  Preferences readBack = Defaults();
  LoadPrefsLines(readBack, {"date", "6.0.1", "STACKIMAGES,4.5"}, kFonts);
  // Restores the C locale before checking, so later tests in the same process see point decimals.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LAYOUT,0,1,33.5"), lines.end());
  EXPECT_EQ(readBack.MaxStackedImages, "4.5");
}

}  // namespace
}  // namespace glim
