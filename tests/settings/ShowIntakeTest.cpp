/*
 * Checks ReadPrefsFromConfigForm, which turns a Preferences record into the ShowSettings a show
 * runs with. It also fills the background, mask and sound lists from folders under InstallPath,
 * loads a fixed sound through an AudioEngine, and writes a debug log when the record asks for one.
 * The fixture points InstallPath at a temporary folder and the debug log at a recording sink. Run
 * resets the show to its defaults and clears every list and flag it hands over, so each call
 * stands alone. The tests then compare derived values, fall-backs and log lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <functional>
#include <regex>

#include "services/DebugLog.h"
#include "settings/ShowIntake.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// Records each LoadTrack call as channel:file and answers with loads; every other engine call
// returns false or zero.
struct FakeAudio : AudioEngine {
  bool loads = true;
  std::vector<std::string> loaded;  // "<channel>:<file>"
  bool LoadTrack(std::int16_t player, const std::string& file) override {
    loaded.push_back(std::to_string(player) + ":" + file);
    return loads;
  }
  bool PlayTrack(std::int16_t) override { return false; }
  bool StopTrack(std::int16_t) override { return false; }
  bool TerminateEngine(std::int16_t) override { return false; }
  bool SetPlayBackVolume(std::int16_t, std::int32_t) override { return false; }
  std::int32_t GetPlayBackVolume(std::int16_t) override { return 0; }
  std::int32_t GetTrackDuration(std::int16_t) override { return 0; }
  std::int32_t GetTrackposition(std::int16_t) override { return 0; }
  bool SetTrackPosition(std::int16_t, std::int32_t) override { return false; }
};

struct RecordingSink : DebugLogSink {
  std::vector<std::string> lines;
  void AppendDebugLine(const std::string& line) override { lines.push_back(line); }
  void ReportDebugLogError(const std::string&) override {}
};

struct RecordingStatus : StatusPanel {
  std::vector<std::string> lines;
  void SetBootStatus(const std::string& text) override { lines.push_back(text); }
  void SetBootStatus2(const std::string&) override {}
};

class ShowIntakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The intake looks for its Masks, Sounds and Backgrounds folders here, so each test controls
    // them by writing into dir_.
    InstallPath = dir_.path();
    DefaultPrefs(prefs_, {"Arial"});
    TheDebugLog().SetSink(&sink_);
  }
  void TearDown() override {
    // Closing the log and turning Logging off keeps the debug file and its state from carrying
    // into the next test.
    TheDebugLog().CloseDebugLog();
    TheDebugLog().SetSink(nullptr);
    TheDebugLog().Logging = false;
  }

  // One show start: the show's defaults, then the intake.
  void Run() {
    // The show's defaults go in first, so a value whose conversion fails keeps the show default,
    // as the derived-values test expects.
    ShowDefaultPrefs(show_);
    sink_.lines.clear();
    backgrounds_.Clear();
    masks_.Clear();
    soundLoaded0_ = false;
    // Reset on every run because the intake overwrites the watchdog from the image interval.
    watchdog_ = 20000;
    // The lists, the current folder, the sound flag and the watchdog come from fixture members,
    // and the tests read their changes back from those members after the call.
    IntakeEnvironment env{&status_,      &audio_,  backgrounds_, masks_, sounds_, currentRandomFolder_,
                          soundLoaded0_, watchdog_};
    ReadPrefsFromConfigForm(prefs_, show_, env);
  }
  bool Logged(const std::string& line) const {
    return std::find(sink_.lines.begin(), sink_.lines.end(), line) != sink_.lines.end();
  }

  test::TempDir dir_;
  Preferences prefs_;
  ShowSettings show_;
  RecordingSink sink_;
  RecordingStatus status_;
  FakeAudio audio_;
  StringList backgrounds_, masks_;
  FileList sounds_;
  std::string currentRandomFolder_;
  bool soundLoaded0_ = false;
  std::int32_t watchdog_ = 20000;
};

TEST_F(ShowIntakeTest, WatchdogIntervalFollowsTheImageInterval) {
  struct Case {
    const char* text;
    std::int16_t interval;
    std::int32_t watchdog;
  } cases[] = {{"30", 30, 40000},    {"50", 50, 60000}, {"51", 51, 60000},   {"abc", 0, 10000},
               {"99999", 10, 20000}, {"-10", -10, 0},   {"-20", -20, 20000}, {" 7.5 s", 8, 18000}};
  for (const Case& c : cases) {
    prefs_.ImageInterval = c.text;
    Run();
    EXPECT_EQ(show_.ImageInterval, c.interval) << c.text;
    EXPECT_EQ(watchdog_, c.watchdog) << c.text;
  }
}

TEST_F(ShowIntakeTest, ImageOrderGivesRandomImagesAndFolders) {
  struct Case {
    std::int16_t order;
    bool images, folders;
  } cases[] = {{0, false, false}, {1, true, false},  {2, false, true},
               {3, true, true},   {-1, true, false}, {7, true, false}};
  for (const Case& c : cases) {
    prefs_.ImageOrder = c.order;
    currentRandomFolder_ = "web::holiday::";
    Run();
    EXPECT_EQ(show_.RandomImages, c.images) << c.order;
    EXPECT_EQ(show_.RandomFolders, c.folders) << c.order;
    EXPECT_EQ(currentRandomFolder_, c.folders ? "web::holiday::" : "") << c.order;
  }
}

TEST_F(ShowIntakeTest, NightZonesCoverTheNightRange) {
  auto zones = [](std::initializer_list<std::pair<int, int>> ranges) {
    // Slots 0 to 96, matching the NightZone array; each pair marks its range with both ends
    // included.
    std::array<bool, 97> z{};
    for (auto [from, to] : ranges)
      for (int q = from; q <= to; ++q) z[static_cast<std::size_t>(q)] = true;
    return z;
  };
  struct Case {
    std::int16_t start, end;
    std::array<bool, 97> expected;
  } cases[] = {
      {88, 28, zones({{0, 27}, {88, 96}})},
      {28, 88, zones({{28, 87}})},
      {40, 40, zones({})},
      {0, 96, zones({{0, 95}})},
      {-5, 10, zones({{0, 9}})},
      {50, 300, zones({{50, 95}})},
      {200, 4, zones({{0, 3}, {96, 96}})},
  };
  // A start after the end wraps, marking start to 96 and 0 up to end minus 1, while equal ends
  // mark nothing. In each case the end slot itself stays unmarked. The start is raised to 0 and
  // the ends are lowered to 96, so -5 to 10 gives 0 to 9, and 200 to 4 marks 96 and 0 to 3.
  for (const Case& c : cases) {
    EXPECT_EQ(BuildNightZone(c.start, c.end), c.expected) << c.start << " " << c.end;
    prefs_.NightModeSetting = {c.start, c.end};
    Run();
    EXPECT_EQ(show_.NightZone, c.expected) << c.start << " " << c.end;
    // Whatever the input, the stored start and end zones stay inside the array.
    EXPECT_GE(show_.NightStartZone, 0);
    EXPECT_LE(show_.NightEndZone, 96);
  }
}

TEST_F(ShowIntakeTest, ShortCrossfadeBecomesOneSecondWithItsLogLines) {
  prefs_.DebugLog = true;
  prefs_.CrossfadeTime = "0.5";
  Run();
  // A crossfade under one second is raised to 1, and the log shows the original value followed by
  // a note of the change.
  EXPECT_EQ(show_.CrossfadeTime, 1.0f);
  const auto at = std::find(sink_.lines.begin(), sink_.lines.end(), "  Crossfade Time 0.5 s ");
  ASSERT_NE(at, sink_.lines.end());
  ASSERT_NE(at + 1, sink_.lines.end());
  EXPECT_EQ(*(at + 1), " (setting it to 1s) ");

  // Blanks around the number are ignored, and a time of a second or more is kept without the note.
  prefs_.CrossfadeTime = " 2.5 ";
  Run();
  EXPECT_EQ(show_.CrossfadeTime, 2.5f);
  EXPECT_TRUE(Logged("  Crossfade Time 2.5 s "));
  EXPECT_FALSE(Logged(" (setting it to 1s) "));
}

TEST_F(ShowIntakeTest, MasksFallBackToTheFixedFileThenToNone) {
  // A real file for the fixed-mask case; Write returns its full path.
  const std::string fixedMask = dir_.Write("oval.jpg", "x");
  struct Case {
    const char* name;
    std::vector<std::string> maskFiles;  // files in Masks; empty: no folder
    bool makeFolder;
    std::int16_t useMasks;
    std::string fixedFile;
    bool randomAfter, useAfter;
    std::vector<std::string> logged;
  } cases[] = {
      {"no folder, no fixed file",
       {},
       false,
       1,
       "",
       false,
       false,
       {"*** could not find folder " + dir_.path() + "/Masks ***", "No image Masks found in " + dir_.path() + "/Masks",
        "   ** Can't find the image mask file.  Turning off UseImageMask."}},
      {"PNG masks only, fixed file present",
       {"a.png"},
       true,
       1,
       fixedMask,
       false,
       true,
       {"No image Masks found in " + dir_.path() + "/Masks"}},
      {"random masks found",
       {"b.JPG", "a.jpg", "c.jpeg"},
       true,
       1,
       "",
       true,
       true,
       {"-adding mask : " + dir_.path() + "/Masks/a.jpg", "-adding mask : " + dir_.path() + "/Masks/b.JPG"}},
      {"masks off, empty folder", {}, true, 0, "", false, false, {}},
  };
  // With no masks to pick at random, RandomMasks is dropped and the fixed file is tried; if that
  // is also missing, masks are turned off. Only names ending in .jpg in any letter case are taken,
  // so a.png gives none and the three files give two, since c.jpeg is left out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_ / "Masks");
    if (c.makeFolder) dir_.MakeDir("Masks");
    for (const auto& f : c.maskFiles) dir_.Write("Masks/" + f, "x");
    prefs_.DebugLog = true;
    prefs_.UseImageMasks = c.useMasks;
    prefs_.RandomMasks = true;
    prefs_.ImageMaskFile = c.fixedFile;
    Run();
    EXPECT_EQ(show_.RandomMasks, c.randomAfter);
    EXPECT_EQ(show_.UseImageMasks, c.useAfter);
    // A random mask list exists only when masks were found, and in that case exactly two are
    // present.
    EXPECT_EQ(masks_.ListCount(), c.randomAfter ? 2u : 0u);
    for (const auto& line : c.logged) EXPECT_TRUE(Logged(line)) << line;
    // With masks off, the missing fixed file is not reported.
    if (c.useMasks == 0) {
      EXPECT_FALSE(Logged("   ** Can't find the image mask file.  Turning off UseImageMask."));
    }
  }
}

TEST_F(ShowIntakeTest, SoundFallsBackWhenItsFileOrFolderIsMissing) {
  // The file holds only a few bytes; whether it loads is decided by FakeAudio::loads, not by its
  // content.
  const std::string click = dir_.Write("click.wav", "RIFF");
  struct Case {
    const char* name;
    bool random;
    std::string file;
    bool loads;
    std::vector<std::string> soundsFolder;  // "-": no folder
    bool playAfter, loadedAfter;
    std::string logged;
  } cases[] = {
      {"fixed file missing",
       false,
       dir_ / "none.wav",
       true,
       {"-"},
       false,
       false,
       " Could not find the specific sound file.  Turning sound off."},
      {"fixed file does not play", false, click, false, {"-"}, true, false, "Unable to load sound file, "},
      {"fixed file loads",
       false,
       click,
       true,
       {"-"},
       true,
       true,
       "File {" + click + "}  was loaded successfully in player 0"},
      {"no Sounds folder", true, "", true, {"-"}, false, false, "*** no folder " + dir_.path() + "/Sounds ***"},
      {"empty Sounds folder", true, "", true, {}, true, false, "RandomSound True"},
      {"Sounds folder", true, "", true, {"a.MP3", "b.wav", "c.txt", "d.mid"}, true, false, "RandomSound True"},
  };
  // A missing fixed file turns sound off before any load is tried. A file that exists is loaded on
  // channel 0, and sound stays on even when loading fails. Random sound needs the Sounds folder
  // but no files in it, and only a.MP3, b.wav and d.mid are listed, so the extension is matched in
  // any letter case and c.txt is left out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_ / "Sounds");
    if (c.soundsFolder != std::vector<std::string>{"-"}) dir_.MakeDir("Sounds");
    for (const auto& f : c.soundsFolder)
      if (f != "-") dir_.Write("Sounds/" + f, "x");
    audio_.loads = c.loads;
    audio_.loaded.clear();
    sounds_ = FileList();
    prefs_.DebugLog = true;
    prefs_.PlaySound = 1;
    prefs_.RandomSound = c.random;
    prefs_.SoundFile = c.file;
    Run();
    EXPECT_EQ(show_.PlaySound, c.playAfter);
    EXPECT_EQ(soundLoaded0_, c.loadedAfter);
    EXPECT_TRUE(Logged(c.logged)) << c.logged;
    const std::vector<std::string> loads =
        (!c.random && c.file == click) ? std::vector<std::string>{"0:" + click} : std::vector<std::string>{};
    EXPECT_EQ(audio_.loaded, loads);
    if (c.random && c.playAfter) {
      // The list is pointed at the Sounds folder and holds bare file names.
      EXPECT_EQ(sounds_.Path(), dir_.path() + "/Sounds");
      const std::vector<std::string> listed =
          c.soundsFolder.empty() ? std::vector<std::string>{} : std::vector<std::string>{"a.MP3", "b.wav", "d.mid"};
      EXPECT_EQ(sounds_.Names(), listed);
    }
  }
}

TEST_F(ShowIntakeTest, RandomBackgroundsNeedFilesEvenWhileBackgroundsAreOff) {
  prefs_.UseBackgroundImages = 0;
  prefs_.RandomBackgroundImage = true;
  prefs_.DebugLog = true;
  Run();
  // With no Backgrounds folder, random backgrounds are dropped even though backgrounds are off.
  EXPECT_FALSE(show_.RandomBackgroundImage);
  EXPECT_TRUE(Logged("  *** No images found in " + dir_.path() + "/Backgrounds"));

  // Write creates the Backgrounds folder here, and the single image is then listed with its full
  // path.
  dir_.Write("Backgrounds/sky.jpg", "x");
  Run();
  EXPECT_TRUE(show_.RandomBackgroundImage);
  ASSERT_EQ(backgrounds_.ListCount(), 1u);
  EXPECT_EQ(backgrounds_.List(0), dir_.path() + "/Backgrounds/sky.jpg");
}

TEST_F(ShowIntakeTest, DerivedValues) {
  using Setup = std::function<void(Preferences&)>;
  using Check = std::function<void(const ShowSettings&)>;
  struct Case {
    const char* name;
    Setup setup;
    Check check;
  } cases[] = {
      {"greyed check states",
       [](Preferences& p) { p.ScrollPanos = 2, p.Widescreen = 2, p.ScrollAllVerticalImages = 2, p.UseDSCFilter = 2; },
       [](const ShowSettings& s) {
         // A greyed state of 2 turns on ScrollPanos, ForceVertical and the DSC filter, while
         // Widescreen at 2 leaves the aspect factor at 1.
         EXPECT_TRUE(s.ScrollPanos);
         EXPECT_EQ(s.xAR, 1.0f);
         EXPECT_TRUE(s.ForceVertical);
         EXPECT_TRUE(s.DSCFilterOn);
       }},
      {"widescreen", [](Preferences& p) { p.Widescreen = 1, p.ScrollAllVerticalImages = 1; },
       [](const ShowSettings& s) {
         // The factor is compared bit for bit, so any change in how it is computed, even in the
         // last place, fails.
         EXPECT_EQ(std::bit_cast<std::uint32_t>(s.xAR), 0x3FAACCCDu);
         EXPECT_FALSE(s.ForceVertical);
       }},
      {"border chance", [](Preferences& p) { p.BorderPercentIndex = 10; },
       [](const ShowSettings& s) { EXPECT_EQ(s.BorderPercent, 50); }},
      {"no border chance", [](Preferences& p) { p.BorderPercentIndex = 0; },
       [](const ShowSettings& s) { EXPECT_EQ(s.BorderPercent, 0); }},
      {"layout thresholds",
       [](Preferences& p) { p.LayoutSetting[0] = 50, p.LayoutSetting[1] = 25, p.LayoutSetting[2] = 25; },
       [](const ShowSettings& s) {
         // The thresholds are running sums of the three layout shares: 50, then 50 + 25, then 50 +
         // 25 + 25.
         EXPECT_EQ(s.LayoutThreshold, (std::array<float, 3>{50, 75, 100}));
       }},
      {"default layout thresholds", [](Preferences&) {},
       [](const ShowSettings& s) {
         // The defaults give layout 0 a share of 100 and the others 0, so every threshold is 100.
         EXPECT_EQ(s.LayoutThreshold, (std::array<float, 3>{100, 100, 100}));
       }},
      {"monitors and filter option",
       [](Preferences& p) { p.MultiMonOption = 1, p.DSCFilterOption = 1, p.MultiMonitors = 0; },
       [](const ShowSettings& s) {
         // MultiMonOption 1 means not one image per monitor, while -1, no option chosen, in the
         // next case counts as one per monitor.
         EXPECT_FALSE(s.ImagePerMonitor);
         EXPECT_TRUE(s.DSCShowFolderInstead);
         EXPECT_FALSE(s.MultiMonitors);
       }},
      {"no monitor option chosen", [](Preferences& p) { p.MultiMonOption = -1; },
       [](const ShowSettings& s) { EXPECT_TRUE(s.ImagePerMonitor); }},
      {"shares and texts",
       [](Preferences& p) {
         p.LayoutSetting[11] = 40, p.LayoutSetting[10] = 25, p.LayoutSetting[12] = 30;
         p.BackgroundImage = "  /bg.png ", p.SoundFile = " /s.wav ", p.CaptionFontSize = "18";
       },
       [](const ShowSettings& s) {
         // The background and BW shares become whole numbers while the mask share stays a float.
         // The background path is trimmed, but the sound file keeps its blanks.
         EXPECT_EQ(s.BackgroundPercent, 40);
         EXPECT_EQ(s.MaskPercent, 25.0f);
         EXPECT_EQ(s.BWPercent, 30);
         EXPECT_EQ(s.BackgroundImage, "/bg.png");
         EXPECT_EQ(s.SoundFile, " /s.wav ");
         EXPECT_EQ(s.CaptionFontSize, 18.0f);
       }},
      {"failed conversions keep the show's defaults",
       [](Preferences& p) {
         p.MaxStackedImages = "99999", p.RandomMaskChangeInterval = "1e6", p.ShadowDistance = "9e99";
         p.CrossfadeTime = "1e50", p.LayoutSetting[11] = 40000, p.CaptionPosition = {0, 7};
       },
       [](const ShowSettings& s) {
         // Every value here is out of range for its field, so the show keeps its defaults: 4, 1,
         // 8, 3 seconds and share 0. The caption pair {0, 7} is replaced whole by 4 and 6.
         EXPECT_EQ(s.MaxStackedImages, 4);
         EXPECT_EQ(s.RandomMaskChangeInterval, 1);
         EXPECT_EQ(s.ShadowDistance, 8);
         EXPECT_EQ(s.CrossfadeTime, 3.0f);
         EXPECT_EQ(s.BackgroundPercent, 0);
         EXPECT_EQ(s.CaptionPosition, (std::array<std::int16_t, 2>{4, 6}));
       }},
      {"captions and exits",
       [](Preferences& p) {
         p.CaptionPosition = {1, 3};
         p.CapFileName = {0, 2}, p.CapEXIFDescription = {0, 1};
         p.ExitOnKey = 0, p.ExitOnMouse = 2, p.ExitOnESC = 0, p.ShowStatus = 1, p.VetCacheEnabled = 0;
       },
       [](const ShowSettings& s) {
         EXPECT_EQ(s.CaptionPosition, (std::array<std::int16_t, 2>{1, 3}));
         // Each caption has its own flag, and a value of 2 counts as on, just like ExitOnMouse at
         // 2 below.
         EXPECT_EQ(s.CapFileName, (std::array<bool, 2>{false, true}));
         EXPECT_EQ(s.CapEXIFDescription, (std::array<bool, 2>{false, true}));
         EXPECT_FALSE(s.ExitOnKey);
         EXPECT_TRUE(s.ExitOnMouse);
         EXPECT_TRUE(s.ShowStatus);
         EXPECT_FALSE(s.VetCacheEnabled);
       }},
  };
  // Each case starts again from the fixture's defaulted record, so one case's changes cannot reach
  // the next.
  const Preferences defaults = prefs_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs_ = defaults;
    c.setup(prefs_);
    Run();
    c.check(show_);
  }
}

TEST_F(ShowIntakeTest, WithoutDebugLogNothingIsLoggedYetEverythingIsTaken) {
  prefs_.ImageInterval = "7";
  prefs_.NightMode = 1;
  Run();
  // The boot status line is shown whether or not logging is on.
  EXPECT_EQ(status_.lines, (std::vector<std::string>{"Loading Preferences"}));
  EXPECT_FALSE(TheDebugLog().Logging);
  EXPECT_TRUE(sink_.lines.empty());
  // No debug file is created when the record does not ask for a log.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Glimmerly_debug_log.txt"));
  EXPECT_EQ(show_.ImageInterval, 7);
  EXPECT_TRUE(show_.NightMode);
  EXPECT_FALSE(show_.RandomMasks);  // the fall-backs still run
}

TEST_F(ShowIntakeTest, DefaultsGiveTheWholeLog) {
  prefs_.DebugLog = true;
  Run();
  EXPECT_TRUE(TheDebugLog().Logging);
  EXPECT_TRUE(TheDebugLog().DebugFileOpen);
  ASSERT_FALSE(sink_.lines.empty());
  // The first log line is a timestamp, so it is matched by pattern and left out of the exact
  // comparison below.
  EXPECT_TRUE(std::regex_match(sink_.lines[0], std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << sink_.lines[0];
  const std::string d = dir_.path();
  const std::vector<std::string> expected{
      "============================",
      "Reading in prefs from Config form...",
      "InstallPath is " + d,
      "  Image Interval 5 s ",
      "  Crossfade Time 4 s ",
      "  Last xFadeStepTime (tuned hopefully) = 0.1",
      "  Random Images  = False",
      "  Random Folders = False",
      "  Current Random Folder > ",
      "  Use Keyword = False  (christmas)",
      "  UseBackgroundImage = False",
      "  > ",
      "  TileBackgroundimage = True",
      "  RandomBGImage = True (1 frames)",
      "* No " + d + "/Backgrounds folder *",
      "  *** No images found in " + d + "/Backgrounds",
      "  If there is a local image that starts w background, use that",
      "  Scroll Panos = True     Min pano ratio is 0.7",
      "  ForceVertical = False",
      "  Show Captions = True",
      "  Caption 0 Position 4",
      "  Caption 1 Position 6",
      "  DSCFilterON = False",
      "     show foldername = False",
      "  MultiMonitors = True",
      "  MultiMon image per screen = True",
      "  use min height = False",
      "  Use Normal Layout = True",
      "  Stacked Images = False   4",
      "                   Stop Stack If Pano is True",
      "  FourUp = False",
      " Layout Display Percentages : ",
      "        Layout 0 = 100 % ",
      "        Layout 1 = 0 % ",
      "        Layout 2 = 0 % ",
      " Layout Display Percent Ranges: ",
      "        Layout 0  = 0 to 100",
      "        Layout 1  = 100 to 100",
      "        Layout 2  = 100 to 100",
      "  Use Image Masks = True",
      "  > ",
      "  Random = True  10",
      "*** could not find folder " + d + "/Masks ***",
      "No image Masks found in " + d + "/Masks",
      "   ** Can't find the image mask file.  Turning off UseImageMask.",
      "  Shadows = False   3  distance = 5",
      "Playsound False",
      "RandomSound True",
      "SoundPath = ",
      "Night Mode .... enabled = False",
      "      start zone = 88",
      "        end zone = 28",
      "     monitor off = True",
      " Night mode zones : ",
  };
  // The whole log after the timestamp must match line for line, blanks included, so any change of
  // wording or order shows up here.
  EXPECT_EQ(std::vector<std::string>(sink_.lines.begin() + 1, sink_.lines.end()), expected);
  TheDebugLog().CloseDebugLog();
  // Once the log is closed, the file on disk holds the same lines, each ending in CR LF.
  const std::string file = test::ReadFile(dir_ / "Glimmerly_debug_log.txt");
  EXPECT_NE(file.find("\r\n  Shadows = False   3  distance = 5\r\n"), std::string::npos);
}

}  // namespace
}  // namespace glim
