// A newcomer's road: "/c", the add-folder button, a folder typed and
// scanned, Ok in both windows; then "/s" shows the folder's photos. xdotool
// stands in for the user's mouse and keyboard.
#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include <string>
#include <vector>

#include "ProgramOnXvfb.h"

namespace glim {
namespace {

constexpr int kScreenW = 1024, kScreenH = 768;

class AddListEndToEnd : public ProgramOnXvfb {
 protected:
  AddListEndToEnd() : ProgramOnXvfb(kScreenW, kScreenH) {}
  void SetUp() override {
    ProgramOnXvfb::SetUp();
    if (HasFatalFailure()) return;
    WritePlainShowPrefs(install + "/Glimr_Prefs.txt");
  }
  bool Fills(std::uint32_t colour) {
    for (auto [x, y] : {std::pair{2, 2}, {kScreenW / 2, kScreenH / 2}, {kScreenW - 3, kScreenH - 3}})
      if (!NearColour(ScreenPixel(display, x, y), colour)) return false;
    return true;
  }
};

TEST_F(AddListEndToEnd, AFolderAddedInTheDialogIsShown) {
  const std::string photos = dir.MakeDir("My Photos");
  WritePhoto(photos + "/p0.jpg", kScreenW, kScreenH, 0xD02020, 0xD02020);
  WritePhoto(photos + "/p1.jpg", kScreenW, kScreenH, 0x2040D0, 0x2040D0);

  auto settings = Start({"/c"});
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

  auto show = Start({"/s"});
  ASSERT_TRUE(Eventually([&] { return Fills(0xD02020); }, 30000)) << "the first photo of the new list never showed";
  ASSERT_TRUE(Eventually([&] { return Fills(0x2040D0); }, 20000)) << "no second photo";
  Xdotool({"key", "Escape"});
  ASSERT_TRUE(show->Wait(15000));
  EXPECT_EQ(show->exitCode(), 0);
}

}  // namespace
}  // namespace glim
