// "/c": the settings dialog on a real X server, sized for the screen, placed a
// third of the free height down, and ended by its Cancel and Ok buttons.
#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "E2eKit.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace glim {
namespace {

class SettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    home.Write("config/Tallowmoor/Glimmerly.conf", "installDir=" + install.path() + "\n");
  }
  void TearDown() override {
    if (display) XCloseDisplay(display);
  }
  std::vector<std::string> Env() const { return ProgramEnvironment(server.display(), home.path() + "/config"); }
  // Clicks at a point of the dialog (xdotool stands in for the user).
  void ClickAt(int x, int y) {
    const std::string cmd = "DISPLAY=" + server.display() + " xdotool mousemove " + std::to_string(x) + " " +
                            std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // Waits for the dialog of a started program; its place on the screen.
  XWindowAttributes OpenDialog() {
    XWindowAttributes a{};
    Window w = 0;
    EXPECT_TRUE(Eventually([&] { return (w = FindWindow(display, "Glimmerly Settings")) != 0; }));
    if (w) XGetWindowAttributes(display, w, &a);
    return a;
  }

  test::Xvfb server{"1024x768x24"};
  Display* display = nullptr;
  test::TempDir home;
  test::TempDir install;
};

TEST_F(SettingsDialog, CancelEndsTheProgramWithoutWriting) {
  test::Process program({test::ProgramPath(), "/c"}, Env());
  ASSERT_TRUE(program.started());
  const XWindowAttributes a = OpenDialog();
  EXPECT_EQ(a.width, 800);
  EXPECT_EQ(a.height, 498);
  EXPECT_EQ(a.x, (1024 - 800) / 2);
  EXPECT_EQ(a.y, (768 - 498) / 3);
  ClickAt(a.x + 688, a.y + 18);  // "Cancel"
  ASSERT_TRUE(program.Wait(10000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(test::ReadFile(install.path() + "/Glimr_Prefs.txt"), "");
}

TEST_F(SettingsDialog, OkWritesThePreferencesAndEndsTheProgram) {
  test::Process program({test::ProgramPath()}, Env());
  ASSERT_TRUE(program.started());
  const XWindowAttributes a = OpenDialog();
  ClickAt(a.x + 518, a.y + 18);  // "Ok"
  ASSERT_TRUE(program.Wait(10000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_NE(test::ReadFile(install.path() + "/Glimr_Prefs.txt").find("\r\nINTERVAL,5\r\n"), std::string::npos);
}

}  // namespace
}  // namespace glim
