// A newcomer's road: "/c", the add-folder button, a folder typed and
// scanned, Ok in both windows; then "/s" shows the folder's photos. xdotool
// stands in for the user's mouse and keyboard.
#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include <string>
#include <vector>

#include "E2eKit.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace glim {
namespace {

constexpr int kScreenW = 1024, kScreenH = 768;

class AddListEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    install = dir.MakeDir("install");
    dir.MakeDir("install/Imagelists");
    dir.Write("config/Tallowmoor/Glimmerly.conf", "installDir=" + install + "\n");
    WritePlainShowPrefs(install + "/Glimr_Prefs.txt");
  }
  void TearDown() override {
    if (display) XCloseDisplay(display);
  }
  std::unique_ptr<test::Process> Run(const char* mode) {
    return std::make_unique<test::Process>(std::vector<std::string>{test::ProgramPath(), mode},
                                           ProgramEnvironment(server.display(), dir.path() + "/config"));
  }
  void Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    test::Process run(argv, {"DISPLAY=" + server.display()});
    ASSERT_TRUE(run.Wait(10000));
  }
  void ClickAt(int x, int y) { Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }
  // The place of a window once it is on screen.
  XWindowAttributes WaitForWindow(const char* title) {
    XWindowAttributes a{};
    Window w = 0;
    EXPECT_TRUE(Eventually([&] { return (w = FindWindow(display, title)) != 0; }, 20000)) << title;
    if (w) XGetWindowAttributes(display, w, &a);
    return a;
  }
  bool Fills(std::uint32_t colour) {
    for (auto [x, y] : {std::pair{2, 2}, {kScreenW / 2, kScreenH / 2}, {kScreenW - 3, kScreenH - 3}})
      if (!NearColour(ScreenPixel(display, x, y), colour)) return false;
    return true;
  }

  test::Xvfb server{std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24"};
  Display* display = nullptr;
  test::TempDir dir;
  std::string install;
};

TEST_F(AddListEndToEnd, AFolderAddedInTheDialogIsShown) {
  const std::string photos = dir.MakeDir("My Photos");
  WritePhoto(photos + "/p0.jpg", kScreenW, kScreenH, 0xD02020, 0xD02020);
  WritePhoto(photos + "/p1.jpg", kScreenW, kScreenH, 0x2040D0, 0x2040D0);

  auto settings = Run("/c");
  ASSERT_TRUE(settings->started());
  const XWindowAttributes dialog = WaitForWindow("Glimmerly Settings");
  ClickAt(dialog.x + 8 + 15, dialog.y + 74 + 13);  // the add-folder button

  const XWindowAttributes add = WaitForWindow("Adding Local Images");
  ClickAt(add.x + 10 + 170, add.y + 30 + 11);  // the folder box
  Xdotool({"key", "ctrl+a"});
  Xdotool({"type", "--delay", "5", photos});
  ClickAt(add.x + 10 + 110, add.y + 82 + 13);  // "Scan Selected Folder For Images"
  // Ok answers once the scan is done and its window has given the dialog
  // back; the add window then closes.
  ASSERT_TRUE(Eventually(
      [&] {
        ClickAt(add.x + 256 + 47, add.y + 384 + 13);
        return FindWindow(display, "Adding Local Images") == 0;
      },
      30000))
      << "the add window never took its Ok";

  const std::string list = test::ReadFile(install + "/Imagelists/My Photos_1.yil");
  EXPECT_NE(list.find("\r\nPATH\r\n" + photos + "/\r\n"), std::string::npos) << list;
  EXPECT_NE(list.find("\r\nIMAGE>" + photos + "/p0.jpg\r\nIMAGE>" + photos + "/p1.jpg\r\n"), std::string::npos);

  ASSERT_TRUE(Eventually(
      [&] {
        ClickAt(dialog.x + 518, dialog.y + 18);  // the dialog's "Ok", once it is enabled again
        return settings->Wait(500);
      },
      20000));
  EXPECT_EQ(settings->exitCode(), 0);

  auto show = Run("/s");
  ASSERT_TRUE(Eventually([&] { return Fills(0xD02020); }, 30000)) << "the first photo of the new list never showed";
  ASSERT_TRUE(Eventually([&] { return Fills(0x2040D0); }, 20000)) << "no second photo";
  Xdotool({"key", "Escape"});
  ASSERT_TRUE(show->Wait(15000));
  EXPECT_EQ(show->exitCode(), 0);
}

}  // namespace
}  // namespace glim
