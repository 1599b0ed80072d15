#include "platform/X11Windows.h"

#include <gtest/gtest.h>

#include "startup/modMain.h"
#include "support/Xvfb.h"

namespace glim {
namespace {

// One X server for the whole test program: the X11 layer keeps its
// connection for the life of the process.
test::Xvfb& Server() {
  static test::Xvfb server;
  return server;
}

TEST(X11Windows, CountsHiddenWindowsByTitlePrefixLetterCaseAndAll) {
  ASSERT_TRUE(Server().ok()) << "Xvfb did not start";
  ASSERT_TRUE(x11::HaveDisplay());
  EXPECT_EQ(x11::CountWindowsWithTitlePrefix("SCRNSAVE:Glimmerly"), 0);

  const auto own = x11::CreateHiddenTitleWindow("SCRNSAVE:Glimmerly");
  ASSERT_NE(own, 0u);
  EXPECT_EQ(x11::CountWindowsWithTitlePrefix("SCRNSAVE:Glimmerly"), 1);
  EXPECT_FALSE(OtherInstanceRunning("SCRNSAVE:Glimmerly"));

  const auto otherCase = x11::CreateHiddenTitleWindow("scrnsave:glimmerly");
  EXPECT_FALSE(OtherInstanceRunning("SCRNSAVE:Glimmerly"));

  const auto longer = x11::CreateHiddenTitleWindow("SCRNSAVE:Glimmerly - second");
  EXPECT_EQ(x11::CountWindowsWithTitlePrefix("SCRNSAVE:Glimmerly"), 2);
  EXPECT_TRUE(OtherInstanceRunning("SCRNSAVE:Glimmerly"));

  x11::DestroyWindow(longer);
  EXPECT_FALSE(OtherInstanceRunning("SCRNSAVE:Glimmerly"));
  x11::DestroyWindow(otherCase);
  x11::DestroyWindow(own);
}

TEST(X11Windows, FindsAWindowByItsWholeTitle) {
  ASSERT_TRUE(Server().ok());
  EXPECT_FALSE(x11::WindowWithTitleExists("Display Properties"));
  const auto w = x11::CreateHiddenTitleWindow("Display Properties");
  EXPECT_TRUE(x11::WindowWithTitleExists("Display Properties"));
  EXPECT_FALSE(x11::WindowWithTitleExists("Display"));
  x11::DestroyWindow(w);
}

TEST(X11Windows, SizeOfAForeignWindow) {
  ASSERT_TRUE(Server().ok());
  const auto w = x11::CreateHiddenTitleWindow("host");
  int width = 0, height = 0;
  EXPECT_TRUE(x11::GetWindowSize(w, width, height));
  EXPECT_EQ(width, 1);
  x11::DestroyWindow(w);
  EXPECT_FALSE(x11::GetWindowSize(w, width, height));
  EXPECT_FALSE(x11::GetWindowSize(0, width, height));
  EXPECT_FALSE(x11::GetWindowSize(0x1FFFFFFFFull, width, height));
}

}  // namespace
}  // namespace glim
