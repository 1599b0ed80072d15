// "/c": the settings dialog on a real X server, sized for the screen, placed a
// third of the free height down, and ended by its Cancel and Ok buttons.
#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include "ProgramOnXvfb.h"

namespace glim {
namespace {

class SettingsDialog : public ProgramOnXvfb {
 protected:
  SettingsDialog() : ProgramOnXvfb(1024, 768) {}
};

TEST_F(SettingsDialog, CancelEndsTheProgramWithoutWriting) {
  auto program = Start({"/c"});
  ASSERT_TRUE(program->started());
  const XWindowAttributes a = WaitForWindow("Glimmerly Settings", 15000);
  EXPECT_EQ(a.width, 800);
  EXPECT_EQ(a.height, 498);
  EXPECT_EQ(a.x, (1024 - 800) / 2);
  EXPECT_EQ(a.y, (768 - 498) / 3);
  ClickAt(a.x + 688, a.y + 18);  // "Cancel"
  ASSERT_TRUE(program->Wait(10000));
  EXPECT_EQ(program->exitCode(), 0);
  EXPECT_EQ(test::ReadFile(install + "/Glimr_Prefs.txt"), "");
}

TEST_F(SettingsDialog, OkWritesThePreferencesAndEndsTheProgram) {
  auto program = Start({});
  ASSERT_TRUE(program->started());
  const XWindowAttributes a = WaitForWindow("Glimmerly Settings", 15000);
  ClickAt(a.x + 518, a.y + 18);  // "Ok"
  ASSERT_TRUE(program->Wait(10000));
  EXPECT_EQ(program->exitCode(), 0);
  EXPECT_NE(test::ReadFile(install + "/Glimr_Prefs.txt").find("\r\nINTERVAL,5\r\n"), std::string::npos);
}

}  // namespace
}  // namespace glim
