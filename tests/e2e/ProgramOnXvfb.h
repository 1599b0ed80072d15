#pragma once
// The fixture of the whole-program tests: the program on a private X server.
// gtest comes before Xlib: Xlib's macros (None, Bool) clash with gtest names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "E2eKit.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace glim {

// A private X server of width x height and an install folder (with its
// Imagelists folder) that the program finds through its settings file.
class ProgramOnXvfb : public ::testing::Test {
 protected:
  ProgramOnXvfb(int width, int height);
  void SetUp() override;
  void TearDown() override;

  // The program started with `args`, in its test environment plus `more`.
  std::unique_ptr<test::Process> Start(const std::vector<std::string>& args, const std::vector<std::string>& more = {});
  // xdotool stands in for the user.
  void Xdotool(const std::vector<std::string>& args);
  void ClickAt(int x, int y);
  // The place of a window once it is on screen.
  XWindowAttributes WaitForWindow(const char* title, int ms = 20000);
  std::string SettingsFile() const { return dir.path() + "/config/Tallowmoor/Glimmerly.conf"; }

  test::Xvfb server;
  Display* display = nullptr;
  test::TempDir dir;
  std::string install;
};

}  // namespace glim
