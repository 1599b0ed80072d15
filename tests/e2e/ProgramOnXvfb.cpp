/*
 * Starts a private Xvfb of the given size and, in SetUp, opens an Xlib connection to it and lays
 * out a temporary install folder whose path goes into a settings file below the temporary config
 * folder. Start hands that same config folder to ProgramEnvironment, so the launched program reads
 * the settings and finds the install folder. Xdotool and ClickAt drive input on the same display,
 * and WaitForWindow polls through the open connection. So SetUp must have passed before any of
 * them is called.
 */
#include "ProgramOnXvfb.h"

namespace glim {

// The Xvfb screen string is "<w>x<h>x24", so 1024, 768 gives "1024x768x24", a 24-bit depth.
ProgramOnXvfb::ProgramOnXvfb(int width, int height)
    : server(std::to_string(width) + "x" + std::to_string(height) + "x24") {}

void ProgramOnXvfb::SetUp() {
  ASSERT_TRUE(server.ok());
  display = XOpenDisplay(server.display().c_str());
  ASSERT_NE(display, nullptr);
  install = dir.MakeDir("install");
  dir.MakeDir("install/Imagelists");
  // The settings path under dir/config matches SettingsFile and the configHome passed in Start;
  // without this line the program would not know the install folder.
  dir.Write("config/Tallowmoor/Glimmerly.conf", "installDir=" + install + "\n");
}

void ProgramOnXvfb::TearDown() {
  // display stays null when SetUp stopped at an earlier assertion, so it is closed only when
  // opened.
  if (display) XCloseDisplay(display);
}

std::unique_ptr<test::Process> ProgramOnXvfb::Start(const std::vector<std::string>& args,
                                                    const std::vector<std::string>& more) {
  std::vector<std::string> argv{test::ProgramPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  // The kit's variables come first and the test's `more` entries are appended after them.
  std::vector<std::string> env = ProgramEnvironment(server.display(), dir.path() + "/config");
  env.insert(env.end(), more.begin(), more.end());
  return std::make_unique<test::Process>(argv, env);
}

void ProgramOnXvfb::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  test::Process run(argv, {"DISPLAY=" + server.display()});
  // An assertion here ends only this helper: a 10 s timeout is recorded as a fatal failure, but
  // the calling test goes on unless it checks HasFatalFailure.
  ASSERT_TRUE(run.Wait(10000));
}

void ProgramOnXvfb::ClickAt(int x, int y) {
  Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

XWindowAttributes ProgramOnXvfb::WaitForWindow(const char* title, int ms) {
  XWindowAttributes a{};
  Window w = 0;
  // The lambda stores the window it found so it can be used after polling; on a timeout the
  // failure is non-fatal and zeroed attributes are returned.
  EXPECT_TRUE(Eventually([&] { return (w = FindWindow(display, title)) != 0; }, ms)) << title;
  if (w) XGetWindowAttributes(display, w, &a);
  return a;
}

}  // namespace glim
