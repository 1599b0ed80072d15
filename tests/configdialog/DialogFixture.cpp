/*
 * Supplies the shared setup for settings-dialog tests: a config home that points the program at a
 * temporary install folder, and a Services bundle whose desktop hooks record into the fixture's
 * fields and answer from its queues. It also provides a fake show the dialog can create and a
 * Preferences record with its fields moved off their defaults. Open and OpenSaver each build a new
 * dialog from MakeServices, so any queue, flag or callback must be set before opening. SetUp and
 * TearDown put the process-wide Quitting and ShowStartedFromConfig flags back, so a show in one
 * test does not leave them set for the next.
 */
#include "DialogFixture.h"

#include <QPushButton>
#include <cstdlib>

#include "platform/Timer.h"
#include "services/Conventions.h"
#include "services/Events.h"
#include "settings/Preferences.h"
#include "startup/ProcessState.h"

namespace glim::test {

void FakeShow::StartShow() {
  // inStart is true only while the onStart_ hook runs, so a FakeShow destroyed from inside the
  // hook is marked unloadedDuringStart by its destructor.
  ++log_.started;
  log_.inStart = true;
  if (onStart_) onStart_(*this);
  log_.inStart = false;
}

std::vector<std::string> ListedFonts() {
  std::vector<std::string> fonts;
  // Trim drops the blank " " entry of TestFonts, so this is the list with whitespace-only names
  // left out.
  for (const auto& f : TestFonts())
    if (!Trim(f).empty()) fonts.push_back(f);
  return fonts;
}

// A record in which every field differs from its default.
Preferences EveryFieldChanged(const std::string& dir) {
  Preferences p;
  // The record starts from the defaults over the listed fonts, and each line below then moves one
  // field away from its default.
  DefaultPrefs(p, ListedFonts());
  p.DebugLog = true;
  p.ImageInterval = "17";
  p.CrossfadeTime = "2.5";
  p.ImageOrder = 3;
  p.UseKeyword = 1;
  p.Keyword = "beach";
  p.BackgroundColour = RGB(1, 2, 3);
  p.UseBackgroundImages = 1;
  p.BackgroundPlacement = 1;
  p.LayoutSetting[11] = 40;
  p.BackgroundImage = dir + "/sea, shore.jpg";
  p.RandomBackgroundImage = false;
  p.RandomBGChangeInterval = "3";
  p.UseLocalBackground = 0;
  p.ScrollPanos = 0;
  p.ScrollAllVerticalImages = 0;
  p.ShowCaptions = 2;  // greyed, as a file may hold it
  p.CaptionFontSize = "20";
  p.CaptionFontBold = false;
  p.CaptionFontItalic = true;
  p.CaptionForeColor = RGB(10, 20, 30);
  p.CaptionBackColor = RGB(200, 100, 50);
  p.CaptionFontName = "Zeta Serif";
  for (std::size_t i = 0; i < 2; ++i) {
    // 1 - x turns a 0/1 flag to the other value whatever its default was. This is done for both
    // entries of each pair.
    p.CapFileName[i] = static_cast<std::int16_t>(1 - p.CapFileName[i]);
    p.CapFileNameFullPath[i] = 1;
    p.CapFolderName[i] = static_cast<std::int16_t>(1 - p.CapFolderName[i]);
    p.CapFolderNameFullPath[i] = 1;
    p.CapEXIFDate[i] = static_cast<std::int16_t>(1 - p.CapEXIFDate[i]);
    p.CapDimensions[i] = static_cast<std::int16_t>(1 - p.CapDimensions[i]);
    p.CapEXIFDescription[i] = static_cast<std::int16_t>(1 - p.CapEXIFDescription[i]);
  }
  p.ShowFileExtension = 1;
  p.CaptionPosition = {2, 5};
  p.FloatingCaptions = 0;
  p.UseDSCFilter = 1;
  p.DSCFilterOption = 1;
  p.DSCFilterList = {"PICT", "P100"};
  p.MultiMonitors = 0;
  p.MultiMonOption = 1;
  p.UseMinHeight = 1;
  p.NightMode = 1;
  p.NightModeSetting = {4, 20};
  p.TurnMonitorOffAtNight = false;
  p.LayoutEnabled = {1, 1, 1};
  p.LayoutSetting[0] = 50;
  p.LayoutSetting[1] = 30;
  p.LayoutSetting[2] = 20;
  p.MaxStackedImages = "6";
  p.StopStackIfPano = 0;
  p.AddBorder = 1;
  p.BorderColour = RGB(255, 255, 255);
  p.BorderPercentIndex = 3;
  p.UseImageMasks = 0;
  p.LayoutSetting[10] = 60;
  p.ImageMaskFile = dir + "/mask.png";
  p.RandomMasks = false;
  p.RandomMaskChangeInterval = "7";
  p.AddShadows = 1;
  p.ShadowSize = "4";
  p.ShadowDistance = "9";
  p.BlackAndWhite = 1;
  p.LayoutSetting[12] = 15;
  p.AddContrastToBW = 1;
  p.PlaySound = 1;
  p.SoundFile = dir + "/bell.wav";
  p.RandomSound = false;
  p.PlayMusic = 1;
  p.MusicPlaylist = dir + "/list.m3u";
  p.RandomMusicFromFolder = false;
  p.Widescreen = 1;
  p.ShowStatus = 1;
  p.VetCacheEnabled = 0;
  p.ExitOnESC = 0;
  p.ExitOnKey = 0;
  p.ExitOnMouse = 0;
  p.ExitOnClick = 0;
  return p;
}

const std::vector<std::string>& TestFonts() {
  static const std::vector<std::string> fonts{"Alpha Sans", "Arial", "Zeta Serif", " "};
  return fonts;
}

void DialogTest::SetUp() {
  // XDG_CONFIG_HOME sends the settings lookup to home/config, and the overwrite argument 1
  // replaces any value inherited from the environment. The conf file written there names the
  // temporary install folder as installDir.
  setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
  home.Write("config/Tallowmoor/Glimmerly.conf", "installDir=" + install.path() + "\n");
  Quitting = false;
  ShowStartedFromConfig = false;
  // Cleared so the install path is found again from the conf file written above.
  InstallPath.clear();
}

void DialogTest::TearDown() {
  // The dialog is destroyed first, so anything it does on close happens before the global flags
  // are reset.
  dlg.reset();
  Quitting = false;
  ShowStartedFromConfig = false;
}

frmConfig::Services DialogTest::MakeServices() {
  frmConfig::Services s;
  s.msgBox = [this](const std::string& text) { messages.push_back(text); };
  // Each picker call records its filter and takes the next queued name. An empty queue answers "",
  // which stands for a cancel.
  s.showOpen = [this](QWidget*, const std::string& filter, const std::string&) {
    pickerFilters.push_back(filter);
    std::string f;
    if (!pickedFiles.empty()) {
      f = pickedFiles.front();
      pickedFiles.pop_front();
    }
    return f;
  };
  // The call logs its owner and starting colour, then returns the next queued answer. An empty
  // queue gives nullopt, the same as a cancel.
  s.showColor = [this](QWidget* owner, const QColor& current) -> std::optional<QColor> {
    colourDialogs.push_back({owner, current});
    std::optional<QColor> c;
    if (!pickedColours.empty()) {
      c = pickedColours.front();
      pickedColours.pop_front();
    }
    return c;
  };
  s.writtenAt = [] { return std::string(kTestWrittenAt); };
  // Instead of ending the process, this counts the call and hides the dialog.
  s.endProgram = [this] {
    ++endCalls;
    if (dlg) dlg->hide();
  };
  s.fontNames = [] { return TestFonts(); };
  s.screenHeight = [] { return 768; };
  // Records what was asked for and returns shellWorks, so a test can make opening fail.
  s.shellOpen = [this](const std::string& target) {
    opened.push_back(target);
    return shellWorks;
  };
  s.log = [this](const std::string& line) { logged.push_back(line); };
  s.audio = audio;
  // When withShow is false, showFactory stays empty.
  if (withShow)
    s.showFactory = [this](ShowOwner& owner) {
      // The dialog owns the show through the returned unique_ptr. currentShow only borrows it and
      // is not cleared when the show is unloaded.
      auto show = std::make_unique<FakeShow>(owner, showLog, onShowStart);
      currentShow = show.get();
      return show;
    };
  return s;
}

frmConfig& DialogTest::Open() {
  dlg = std::make_unique<frmConfig>(MakeServices());
  dlg->RunConfig();
  return *dlg;
}

frmConfig& DialogTest::OpenSaver() {
  dlg = std::make_unique<frmConfig>(MakeServices());
  dlg->RunSaver();
  return *dlg;
}

bool DialogTest::ApplyEnabled() const { return dlg->cmdApply->isEnabled(); }

}  // namespace glim::test
