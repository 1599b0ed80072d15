// "/p <window id>": the logo embedded into a host window, filling it, and the
// program's end when the host goes away.
#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include <chrono>
#include <thread>

#include "E2eKit.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace glim {
namespace {

// A plain top-level window that the test creates to stand in for the host whose id follows "/p".
class Host {
 public:
  Host(Display* d, int w, int h) : d_(d) {
    // The window sits at 10,10 with no border and a white background.
    win_ = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, w, h, 0, 0, 0xFFFFFF);
    XMapWindow(d, win_);
    // Syncing makes the window exist on the server before its id is passed to the program.
    XSync(d, False);
  }
  Window id() const { return win_; }
  // The first child window, or 0.
  Window Child() const {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    Window child = 0;
    // XQueryTree allocates the child list, which is freed whether or not it has entries; with no
    // children, 0 is returned.
    if (XQueryTree(d_, win_, &root, &parent, &kids, &n) && n > 0) child = kids[0];
    if (kids) XFree(kids);
    return child;
  }

 private:
  Display* d_;
  Window win_;
};

TEST(Preview, EmbedsTheLogoIntoTheHostAndEndsWithIt) {
  test::Xvfb server("640x480x24");
  ASSERT_TRUE(server.ok());
  Display* d = XOpenDisplay(server.display().c_str());
  ASSERT_NE(d, nullptr);
  Host host(d, 152, 112);

  // The window id is passed in decimal as its own argument after "/p".
  test::Process program({test::ProgramPath(), "/p", std::to_string(host.id())},
                        {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.display()});
  ASSERT_TRUE(program.started());

  Window child = 0;
  XWindowAttributes attrs{};
  // The poll keeps the last child and its attributes for the checks that follow, and it succeeds
  // only once the child is viewable and exactly 152 x 112, the size of the host.
  ASSERT_TRUE(Eventually([&] {
    child = host.Child();
    return child && XGetWindowAttributes(d, child, &attrs) && attrs.map_state == IsViewable && attrs.width == 152 &&
           attrs.height == 112;
  })) << "no preview window filled the host";
  EXPECT_EQ(attrs.x, 0);
  EXPECT_EQ(attrs.y, 0);

  // The logo is drawn: the middle of the preview is not the black background.
  ASSERT_TRUE(Eventually([&] {
    // This reads one pixel at x 76, half of the 152-pixel width, and 20 rows down; a value of 0 is
    // black on this 24-bit screen.
    XImage* img = XGetImage(d, child, 76, 20, 1, 1, AllPlanes, ZPixmap);
    if (!img) return false;
    const unsigned long pixel = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return pixel != 0;
  }));

  // Destroying the host also destroys the embedded child, and the program must notice this and end
  // with code 0.
  XDestroyWindow(d, host.id());
  XSync(d, False);
  EXPECT_TRUE(program.Wait(15000)) << "the preview outlived its host";
  EXPECT_EQ(program.exitCode(), 0);
  XCloseDisplay(d);
}

TEST(Preview, EndsAtOnceWithoutAUsableHost) {
  test::Xvfb server("640x480x24");
  ASSERT_TRUE(server.ok());
  // Each string is a single argument: the first has no id at all, and the second carries an id
  // inside the same argument that names no window the test created.
  for (const char* arg : {"/p", "/p 12345678"}) {
    test::Process program({test::ProgramPath(), arg}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.display()});
    EXPECT_TRUE(program.Wait(15000)) << arg;
    EXPECT_EQ(program.exitCode(), 0) << arg;
  }
}

TEST(Startup, UnknownSwitchesEndWithoutAWindow) {
  test::Xvfb server("640x480x24");
  ASSERT_TRUE(server.ok());
  for (const char* arg : {"/a", "/x"}) {
    test::Process program({test::ProgramPath(), arg}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.display()});
    EXPECT_TRUE(program.Wait(15000)) << arg;
    EXPECT_EQ(program.exitCode(), 0) << arg;
  }
}

TEST(Startup, WithoutAnX11DisplayItSaysSoAndFails) {
  test::TempDir dir;
  const std::string err = dir / "stderr.txt";
  // No display at all in a Wayland session, and a display nobody serves.
  for (const std::string setting :
       {"unset DISPLAY; export WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland", "export DISPLAY=:397"}) {
    for (const char* arg : {"/s", "/c"}) {
      SCOPED_TRACE(setting + " " + arg);
      test::Process program(
          {"/bin/sh", "-c",
           setting + "; unset QT_QPA_PLATFORM; exec '" + test::ProgramPath() + "' " + arg + " 2>'" + err + "'"});
      ASSERT_TRUE(program.Wait(15000));
      EXPECT_NE(program.exitCode(), 0);
      const std::string said = test::ReadFile(err);
      // The message must name the missing X11 display and must not suggest reinstalling.
      EXPECT_NE(said.find("needs an X11 display"), std::string::npos) << said;
      EXPECT_EQ(said.find("Reinstalling"), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace glim
