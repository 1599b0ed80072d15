#pragma once
// What the whole-program tests share: waiting for a condition, finding a
// window by its title, reading the screen, the photos and preferences of a
// plain show. Include after gtest: Xlib's macros clash with gtest names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace glim {

struct Preferences;

// Waits until `p` holds, at most `ms` milliseconds.
template <typename Pred>
bool Eventually(Pred p, int ms = 15000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (p()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  return p();
}

// The environment the program runs in under test: the X server `display`
// (through the toolkit's X11 platform), its settings file below
// `configHome`, and silent sound.
std::vector<std::string> ProgramEnvironment(const std::string& display, const std::string& configHome);

// The mapped top-level window with this title, or 0.
Window FindWindow(Display* d, const char* title);

// The colour (0xRRGGBB) of one pixel of the screen.
std::uint32_t ScreenPixel(Display* d, int x, int y);
// Each channel within 12 of the other's.
bool NearColour(std::uint32_t a, std::uint32_t b);

// A JPEG of w x h in one colour per half (left and right as stored), with an
// EXIF orientation when `orientation` is not 0.
std::string WritePhoto(const std::string& path, int w, int h, std::uint32_t left, std::uint32_t right,
                       int orientation = 0);

// Preferences of a plain show: one photo at a time, sequentially, every 3
// seconds with a one-second crossfade, on black, without effects, captions,
// sound or night mode; any key or mouse move ends it. `change` alters them
// before they are written.
void WritePlainShowPrefs(const std::string& file, const std::function<void(Preferences&)>& change = {});

// An image list file of the photos (full paths) of `folder`, scanned today,
// never rescanned. False when it cannot be written.
bool WritePhotoList(const std::string& file, const std::string& folder, const std::vector<std::string>& photos);

}  // namespace glim
