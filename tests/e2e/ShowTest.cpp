// "/s": the whole screen saver under a private Xvfb. An install folder with
// preferences and an image list of generated photos in flat colours; the
// test reads the screen, presses keys with xdotool and checks what the
// program leaves behind.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include "TestImages.h"
#include "platform/RowDecoders.h"
#include "support/HttpTestServer.h"
// Xlib after gtest, the test server and the test pictures: its macros (None,
// Bool) clash with their names.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramOnXvfb.h"
#include "services/Conventions.h"
#include "settings/Preferences.h"
#include "startup/ProcessState.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace glim {
namespace {

constexpr int kScreenW = 800, kScreenH = 600;

class SaverTest : public ProgramOnXvfb {
 protected:
  SaverTest() : ProgramOnXvfb(kScreenW, kScreenH) {}
  void SetUp() override {
    ProgramOnXvfb::SetUp();
    if (HasFatalFailure()) return;
    WritePrefs();
  }

  void WritePrefs(const std::function<void(Preferences&)>& change = {}) {
    WritePlainShowPrefs(install + "/Glimr_Prefs.txt", change);
  }

  void WriteList(const std::vector<std::string>& photos) {
    ASSERT_TRUE(WritePhotoList(install + "/Imagelists/photos.yil", dir.path() + "/photos/", photos));
  }

  std::unique_ptr<test::Process> RunSaver(const std::vector<std::string>& moreEnvironment = {}) {
    return Start({"/s"}, moreEnvironment);
  }

  std::uint32_t Pixel(int x, int y) { return ScreenPixel(display, x, y); }
  static bool Near(std::uint32_t a, std::uint32_t b) { return NearColour(a, b); }
  // The whole screen shows `colour`.
  bool Fills(std::uint32_t colour) {
    for (auto [x, y] : {std::pair{2, 2},
                        {kScreenW - 3, 2},
                        {kScreenW / 2, kScreenH / 2},
                        {2, kScreenH - 3},
                        {kScreenW - 3, kScreenH - 3}})
      if (!Near(Pixel(x, y), colour)) return false;
    return true;
  }
  // Black all over, where the night picture stood too.
  bool NightScreen() { return Fills(0x000000) && Near(Pixel(kScreenW / 2, kScreenH * 2 / 3 + 30), 0x000000); }
  void PressKey(const char* key) { Xdotool({"key", key}); }
};

TEST_F(SaverTest, ShowsThePhotosInTurnEndsOnEscAndResumesThePass) {
  const std::uint32_t colours[] = {0xD02020, 0x20B040, 0x2040D0, 0xE0C020};
  std::vector<std::string> photos;
  for (int i = 0; i < 4; ++i) {
    dir.MakeDir("photos");
    photos.push_back(
        WritePhoto(dir.path() + "/photos/p" + std::to_string(i) + ".jpg", kScreenW, kScreenH, colours[i], colours[i]));
  }
  WriteList(photos);

  auto run = RunSaver();
  ASSERT_TRUE(run->started());
  // The start panel: black around the splash.
  ASSERT_TRUE(Eventually([&] { return Near(Pixel(2, kScreenH / 2), 0x000000) && !Fills(colours[0]); }, 15000));
  ASSERT_TRUE(Eventually([&] { return Fills(colours[0]); }, 20000)) << "the first photo never filled the screen";
  ASSERT_TRUE(Eventually([&] { return Fills(colours[1]); }, 15000)) << "no second photo after the interval";
  PressKey("Escape");
  ASSERT_TRUE(run->Wait(15000)) << "Esc did not end the show";
  EXPECT_EQ(run->exitCode(), 0);

  const std::string remain = test::ReadFile(install + "/remain.lst");
  EXPECT_NE(remain.find("p1.jpg"), std::string::npos);  // on screen at the stop
  EXPECT_NE(remain.find("p3.jpg"), std::string::npos);  // never shown
  EXPECT_EQ(remain.find("p0.jpg"), std::string::npos);  // shown and done
  EXPECT_NE(test::ReadFile(SettingsFile()).find("xFadeStepTime="), std::string::npos);

  // The next run resumes: the photo on screen at the stop comes first, then
  // the rest of the pass; the first photo does not come back.
  auto again = RunSaver();
  ASSERT_TRUE(Eventually([&] { return Fills(colours[1]); }, 20000));
  ASSERT_TRUE(Eventually([&] { return Fills(colours[2]); }, 15000));
  PressKey("Escape");
  ASSERT_TRUE(again->Wait(15000));
  EXPECT_EQ(again->exitCode(), 0);
}

TEST_F(SaverTest, TurnedPhotoIsShownUprightAndFitted) {
  dir.MakeDir("photos");
  // Stored landscape, left red and right blue; orientation 6 turns it a
  // quarter clockwise: red on top, blue below, a portrait 450 x 600 at a
  // random place across the screen.
  WriteList({WritePhoto(dir.path() + "/photos/turned.jpg", 4000, 3000, 0xE01010, 0x1010E0, 6)});
  auto run = RunSaver();
  // The photo's left and right edges on a row, or -1.
  auto edges = [&](int y, std::uint32_t colour) {
    int left = -1, right = -1;
    for (int x = 0; x < kScreenW; ++x)
      if (Near(Pixel(x, y), colour)) {
        if (left < 0) left = x;
        right = x;
      }
    return std::pair{left, right};
  };
  ASSERT_TRUE(Eventually([&] { return edges(kScreenH / 4, 0xE01010).first >= 0; }, 30000)) << "no red on top";
  const auto [left, right] = edges(kScreenH / 4, 0xE01010);
  EXPECT_NEAR(right - left + 1, 450, 3);  // fitted to the screen's height
  const int middle = (left + right) / 2;
  EXPECT_TRUE(Near(Pixel(middle, 10), 0xE01010));
  EXPECT_TRUE(Near(Pixel(middle, kScreenH * 3 / 4), 0x1010E0));
  EXPECT_TRUE(Near(Pixel(middle, kScreenH - 10), 0x1010E0));
  // Black beside it (the background colour), wherever there is room.
  EXPECT_TRUE(left < 5 || Near(Pixel(left - 5, kScreenH / 2), 0x000000));
  EXPECT_TRUE(right > kScreenW - 6 || Near(Pixel(right + 5, kScreenH / 2), 0x000000));
  PressKey("Escape");
  EXPECT_TRUE(run->Wait(15000));
}

// Captions on for caption A at the bottom left (file name and folder): a box
// of its own colour with text in the screen's bottom-left corner; C hides
// it; N puts the show to sleep (black within 12 s) and N again wakes it.
TEST_F(SaverTest, CaptionBoxHidesWithCAndTheNightKeySleepsAndWakes) {
  const std::uint32_t photo = 0xD02020;        // 0xRRGGBB on screen
  const std::uint32_t captionBack = 0x20B040;  // 0xRRGGBB on screen
  WritePrefs([](Preferences& p) {
    p.ShowCaptions = 1;
    p.CaptionPosition = {4, 6};
    p.FloatingCaptions = 0;
    p.CapFileName = {1, 0};
    p.CapFolderName = {1, 0};
    p.CapFileNameFullPath = {0, 0};
    p.CapFolderNameFullPath = {0, 0};
    p.CapEXIFDate = {0, 0};
    p.CapDimensions = {0, 0};
    p.CapEXIFDescription = {0, 0};
    p.UseDSCFilter = 0;
    p.CaptionFontSize = "12";
    p.CaptionBackColor = RGB(0x20, 0xB0, 0x40);  // 0x00BBGGRR
    p.CaptionForeColor = RGB(255, 255, 255);
    p.ImageInterval = "60";  // one photo for the whole test
  });
  dir.MakeDir("photos");
  WriteList({WritePhoto(dir.path() + "/photos/flat.jpg", kScreenW, kScreenH, photo, photo),
             WritePhoto(dir.path() + "/photos/flat2.jpg", kScreenW, kScreenH, photo, photo)});
  auto run = RunSaver();
  ASSERT_TRUE(run->started());
  // Text in the box: light pixels on the box's colour near the corner.
  auto boxWithText = [&] {
    if (!Near(Pixel(2, kScreenH - 2), captionBack)) return false;
    int light = 0;
    for (int y = kScreenH - 60; y < kScreenH - 2; y += 2)
      for (int x = 4; x < 200; x += 2)
        if (Near(Pixel(x, y), 0xFFFFFF)) ++light;
    return light > 5;
  };
  ASSERT_TRUE(Eventually([&] { return Near(Pixel(kScreenW - 3, 2), photo); }, 30000)) << "no photo";
  ASSERT_TRUE(Eventually(boxWithText, 10000)) << "no caption box in the bottom-left corner";
  EXPECT_TRUE(Near(Pixel(kScreenW - 3, kScreenH - 3), photo));  // caption B has no fields

  PressKey("c");
  ASSERT_TRUE(Eventually([&] { return Near(Pixel(2, kScreenH - 2), photo); }, 10000)) << "C left the box";
  EXPECT_TRUE(Fills(photo));

  PressKey("n");
  ASSERT_TRUE(Eventually([&] { return NightScreen(); }, 14000)) << "the screen did not turn black within 12 s";
  // The second N wakes the show (once the fade has ended; a press inside
  // the last steps of the fade is ignored, so press again if need be).
  bool woke = false;
  for (int attempt = 0; attempt < 4 && !woke; ++attempt) {
    PressKey("n");
    woke = Eventually([&] { return Fills(photo); }, 6000);
  }
  EXPECT_TRUE(woke) << "N did not bring a photo back";
  PressKey("Escape");
  ASSERT_TRUE(run->Wait(15000));
  EXPECT_EQ(run->exitCode(), 0);
}

// Forward, then N half a second later, while the first photo crossfades in:
// the show falls asleep when the crossfade has ended, and the jump that was
// waiting must not bring the next photo onto the night screen.
TEST_F(SaverTest, ForwardThenNightDuringACrossfadeLeavesTheScreenBlack) {
  const std::uint32_t colours[] = {0xE00000, 0x20B040, 0x2040D0};
  // A crossfade long enough that both keys fall inside it on a busy machine.
  WritePrefs([](Preferences& p) { p.CrossfadeTime = "25"; });
  dir.MakeDir("photos");
  std::vector<std::string> photos;
  for (int i = 0; i < 3; ++i)
    photos.push_back(
        WritePhoto(dir.path() + "/photos/p" + std::to_string(i) + ".jpg", kScreenW, kScreenH, colours[i], colours[i]));
  WriteList(photos);
  auto run = RunSaver();
  ASSERT_TRUE(run->started());
  // The first photo is on its way in: its red shows through the black.
  auto fadingIn = [&] {
    const std::uint32_t p = Pixel(2, 2);
    return !Near(p, 0x000000) && !Near(p, colours[0]) && Near(p & 0x00FFFF, 0x000000);
  };
  ASSERT_TRUE(Eventually(fadingIn, 30000)) << "the first photo never began to fade in";
  Xdotool({"key", "Right", "sleep", "0.5", "key", "n"});
  ASSERT_TRUE(fadingIn()) << "the crossfade ended before both keys were pressed";
  ASSERT_TRUE(Eventually([&] { return NightScreen(); }, 90000)) << "the show did not fall asleep";
  // Nothing but N brings a photo back: black for the next 35 s.
  EXPECT_FALSE(Eventually([&] { return !NightScreen(); }, 35000)) << "a photo came onto the night screen";
  PressKey("n");
  EXPECT_TRUE(Eventually([&] { return Fills(colours[1]); }, 15000)) << "N did not wake the show";
  PressKey("Escape");
  ASSERT_TRUE(run->Wait(15000));
  EXPECT_EQ(run->exitCode(), 0);
}

// The exits reach the show while the scan window of a due web list waits
// for a page that a server drips, one byte a second.
TEST_F(SaverTest, EscAndAMouseMoveEndTheShowWhileAWebPageDrips) {
  test::HttpTestServer web;
  ASSERT_TRUE(web.ok());
  web.Route("/page.html", test::HttpReply::Drip(std::string(3600, ' '), 1000));
  const std::string list = install + "/Imagelists/web.yil";
  ASSERT_TRUE(WriteTextLines(
      list, {"Imagelist for Tovo's Glimmerly", "------------------------------", "TITLE", "Dripping page", "PATH",
             web.Url("/page.html"), "COUNT,1", "LOCALORWEB,Web", "LASTSCAN,2001-01-01", "SCANINTERVAL,1",
             "OPTION,EXCLUDEGIF==False", "OPTION,PAGEIMAGES==True", "OPTION,LINKIMAGES==True", "OPTION,none==none",
             "OPTION,none==none", "IMAGES", "IMAGE>" + web.Url("/old.jpg")}));
  const std::string before = test::ReadFile(list);

  // A move to a corner leaves the scan window, which stands in the middle.
  const std::vector<std::vector<std::string>> exits = {{"key", "Escape"}, {"mousemove", "5", "5"}};
  for (const auto& exit : exits) {
    SCOPED_TRACE(exit[0]);
    web.ClearRequests();
    test::Process centre({"xdotool", "mousemove", std::to_string(kScreenW / 2), std::to_string(kScreenH / 2)},
                         {"DISPLAY=" + server.display()});
    ASSERT_TRUE(centre.Wait(10000));
    auto run = RunSaver();
    ASSERT_TRUE(Eventually([&] { return web.RequestCount() > 0; }, 30000)) << "the page was never asked for";
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), exit.begin(), exit.end());
    test::Process input(command, {"DISPLAY=" + server.display()});
    ASSERT_TRUE(input.Wait(10000));
    ASSERT_TRUE(run->Wait(30000)) << "the show did not end while the page dripped";
    EXPECT_EQ(run->exitCode(), 0);
    EXPECT_EQ(test::ReadFile(list), before);  // the scan was abandoned: the list stays
  }
}

// Esc while a picture is read that takes minutes to read, though within
// what one picture may cost (512 MB of coefficients, 1000 scans): about 7
// minutes of one core on the development machine (0.4 s a scan), minutes on
// any. The show ends in an orderly way within the deadline, far less
// than the read would take: the decode was stopped, not waited for. At
// start, while the first frame is composed, and in a running show, with an
// ordinary photo on screen.
TEST_F(SaverTest, EscEndsTheShowWhileAPictureThatTakesMinutesIsRead) {
  constexpr std::uint32_t kPhoto = 0x2040D0;
  WritePrefs([](Preferences& p) { p.DebugLog = true; });
  dir.MakeDir("photos");
  const std::string slow = dir.Write("photos/slow.jpg", test::SlowProgressiveJpeg(16384, 16384, kMostJpegScans));
  const std::string photo = WritePhoto(dir.path() + "/photos/photo.jpg", kScreenW, kScreenH, kPhoto, kPhoto);
  const std::string log = install + "/Glimmerly_debug_log.txt";
  const struct {
    const char* when;
    std::vector<std::string> photos;
  } cases[] = {{"at start", {slow}}, {"in a running show", {photo, slow}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    WriteList(c.photos);
    std::remove(log.c_str());
    std::remove((install + "/remain.lst").c_str());
    auto run = RunSaver();
    ASSERT_TRUE(run->started());
    if (c.photos.size() > 1) {
      ASSERT_TRUE(Eventually([&] { return Fills(kPhoto); }, 30000)) << "no photo";
    }
    // Its size is logged as the decode begins.
    ASSERT_TRUE(Eventually(
        [&] { return test::ReadFile(log).find("input image W:H = 16384 x 16384") != std::string::npos; }, 30000))
        << "the picture was never read";
    ASSERT_TRUE(run->Running());
    PressKey("Escape");
    ASSERT_TRUE(run->Wait(20000)) << "Esc did not end the show while the picture was read";
    EXPECT_EQ(run->exitCode(), 0);
    // Stopped in order: the picture it was reading waits for the next show.
    EXPECT_NE(test::ReadFile(install + "/remain.lst").find("slow.jpg"), std::string::npos);
  }
}

// The processor time (user and system) the process `pid` has used, in
// milliseconds, from /proc/<pid>/stat.
std::int64_t ProcessorMs(pid_t pid) {
  const std::string stat = test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // Fields 14 and 15, counted after the command name's closing parenthesis.
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  std::int64_t utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

// A pool of nothing but a picture that is refused after a read of about a
// second (one scan more than a decode accepts): every pass fails, and the
// show waits the photo interval before the next one instead of reading it
// again and again. Over 20 s the process uses far less processor time than
// a busy loop would; it tries the picture again all the same, and Esc ends
// it.
TEST_F(SaverTest, APoolOfOnlyARefusedPictureLeavesTheProcessorIdleBetweenPasses) {
  WritePrefs([](Preferences& p) {
    p.DebugLog = true;
    p.ImageInterval = "8";
  });
  dir.MakeDir("photos");
  WriteList({dir.Write("photos/refused.jpg", test::SlowProgressiveJpeg(768, 768, kMostJpegScans + 1))});
  const std::string log = install + "/Glimmerly_debug_log.txt";
  auto failures = [&] {
    const std::string text = test::ReadFile(log);
    int n = 0;
    for (auto at = text.find("STARTING PREPNEXTFRAME OVER AGAIN"); at != std::string::npos;
         at = text.find("STARTING PREPNEXTFRAME OVER AGAIN", at + 1))
      ++n;
    return n;
  };
  auto run = RunSaver();
  ASSERT_TRUE(run->started());
  ASSERT_TRUE(Eventually([&] { return failures() > 0; }, 60000)) << "the picture was never refused";
  const std::int64_t processorBefore = ProcessorMs(run->pid());
  const auto before = std::chrono::steady_clock::now();
  const int failuresBefore = failures();
  ASSERT_FALSE(run->Wait(20000)) << "the show ended by itself";
  const std::int64_t used = ProcessorMs(run->pid()) - processorBefore;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
  EXPECT_LT(used, elapsed / 2) << "the show kept a core busy: " << used << " ms of processor in " << elapsed << " ms";
  EXPECT_GE(failures(), failuresBefore + 1) << "the picture was not tried again";
  PressKey("Escape");
  ASSERT_TRUE(run->Wait(15000)) << "Esc did not end the show";
  EXPECT_EQ(run->exitCode(), 0);
}

// Pictures refused for a fault of their own files, each after a read of
// about a second (one scan more than a decode accepts), are read once in a
// show: with nothing else in the pool, the show waits between passes without
// reading anything, and the processor stays idle. One whose file becomes a
// photo is shown.
TEST_F(SaverTest, PicturesRefusedForTheirOwnFaultAreReadOnceUntilTheirFilesChange) {
  WritePrefs([](Preferences& p) {
    p.DebugLog = true;
    p.ImageInterval = "1";
  });
  dir.MakeDir("photos");
  std::vector<std::string> photos;
  for (int i = 0; i < 3; ++i)
    photos.push_back(dir.Write("photos/refused" + std::to_string(i) + ".jpg",
                               test::SlowProgressiveJpeg(768, 768, kMostJpegScans + 1)));
  WriteList(photos);
  const std::string log = install + "/Glimmerly_debug_log.txt";
  auto count = [&](const std::string& line) {
    const std::string text = test::ReadFile(log);
    int n = 0;
    for (auto at = text.find(line + "\r\n"); at != std::string::npos; at = text.find(line + "\r\n", at + 1)) ++n;
    return n;
  };
  auto reads = [&](const std::string& path) { return count("  >> " + path); };
  auto run = RunSaver();
  ASSERT_TRUE(run->started());
  // A whole pass has failed.
  ASSERT_TRUE(Eventually(
      [&] {
        return reads(photos[0]) > 0 && reads(photos[1]) > 0 && reads(photos[2]) > 0 &&
               count("No image of this pass could be shown - waiting before the next pass") > 0;
      },
      60000))
      << "the pictures were never refused";
  const std::int64_t processorBefore = ProcessorMs(run->pid());
  const auto before = std::chrono::steady_clock::now();
  ASSERT_FALSE(run->Wait(15000)) << "the show ended by itself";
  const std::int64_t used = ProcessorMs(run->pid()) - processorBefore;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
  EXPECT_LT(used, elapsed / 10) << used << " ms of processor in " << elapsed << " ms";
  for (const std::string& path : photos) EXPECT_EQ(reads(path), 1) << path;

  constexpr std::uint32_t kPhoto = 0x20B040;
  WritePhoto(photos[1], kScreenW, kScreenH, kPhoto, kPhoto);
  EXPECT_TRUE(Eventually([&] { return Fills(kPhoto); }, 30000)) << "the picture that became a photo was not shown";
  PressKey("Escape");
  ASSERT_TRUE(run->Wait(15000)) << "Esc did not end the show";
  EXPECT_EQ(run->exitCode(), 0);
}

// A PNG of w x h in columns one pixel wide, black and white by turns: a
// picture that loses its columns when it is composed small and scaled up.
std::string WriteColumns(const std::string& path, int w, int h) {
  FIBITMAP* dib = FreeImage_Allocate(w, h, 24);
  for (int y = 0; y < h; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib, y);
    for (int x = 0; x < w * 3; ++x) line[x] = (x / 3) % 2 ? 0xFF : 0x00;
  }
  FreeImage_Save(FIF_PNG, dib, path.c_str());
  FreeImage_Unload(dib);
  return path;
}

TEST_F(SaverTest, AScaleFactorStillShowsThePhotoInDevicePixels) {
  dir.MakeDir("photos");
  WriteList({WriteColumns(dir.path() + "/photos/columns.png", kScreenW, kScreenH)});
  auto run = RunSaver({"QT_SCALE_FACTOR=2"});
  // Neighbouring columns black and white across the whole screen: the frame
  // was composed and blended at the screen's own resolution.
  auto sharp = [&] {
    for (auto [x, y] : {std::pair{2, 2},
                        {kScreenW / 2, kScreenH / 2},
                        {kScreenW - 4, kScreenH - 3},
                        {kScreenW / 4 + 1, kScreenH * 3 / 4}}) {
      const std::uint32_t a = Pixel(x, y), b = Pixel(x + 1, y);
      if (!(Near(a, 0x000000) && Near(b, 0xFFFFFF)) && !(Near(a, 0xFFFFFF) && Near(b, 0x000000))) return false;
    }
    return true;
  };
  EXPECT_TRUE(Eventually(sharp, 30000)) << "the photo's columns never showed one pixel wide";
  PressKey("Escape");
  EXPECT_TRUE(run->Wait(15000));
}

}  // namespace
}  // namespace glim
