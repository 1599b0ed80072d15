#pragma once
// The X11 stand-ins for the Windows window-manager calls: top-level windows
// by title (hidden ones included), the hidden title window every instance
// carries, the geometry of a foreign window, and monitor power (DPMS).
// Without an X display every call answers as if only this program existed.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace glim::x11 {

// True when $DISPLAY names an X server that accepts us.
bool HaveDisplay();

// Top-level windows (hidden ones included) whose title, at most 255
// characters of it, begins with `prefix`, letter case and all. -1 without a
// display.
int CountWindowsWithTitlePrefix(const std::string& prefix);
// True when a top-level window's title is exactly `title`.
bool WindowWithTitleExists(const std::string& title);

// Creates an unmapped top-level window carrying `title` (WM_NAME and
// _NET_WM_NAME); it lives until the process ends. 0 without a display.
std::uint64_t CreateHiddenTitleWindow(const std::string& title);
// Destroys a window made by CreateHiddenTitleWindow (tests).
void DestroyWindow(std::uint64_t window);

// The size of the window's client area. False when the window does not exist.
bool GetWindowSize(std::uint64_t window, int& width, int& height);

// The area (x, y, w, h) of the screen (root window coordinates) as an RGB32
// picture, read through shared memory where the server offers it (a
// full-screen copy through the socket takes many times longer; the picture
// then keeps the shared pixels). Null when the area is not wholly on the
// screen or the screen's pixels are not 24-bit true colour.
QImage GrabScreenImage(int x, int y, int w, int h);

// Monitor power through the DPMS extension. MonitorPowerOff returns True when
// it switched the monitors off (so the caller knows to switch them on again).
bool MonitorPowerOff();
void MonitorPowerOn();

// Forcing the power level needs DPMS enabled. When the user had it disabled,
// Off enables it and On disables it again, so the desktop is left with the
// power saving it had.
class MonitorPower {
 public:
  struct Dpms {
    std::function<bool()> available;
    std::function<bool()> enabled;
    std::function<bool(bool on)> setEnabled;
    std::function<bool(bool on)> force;  // the monitors' power on or off
  };
  explicit MonitorPower(Dpms dpms);
  bool Off();
  void On();

 private:
  void RestoreEnabled();
  Dpms dpms_;
  bool enabledByUs_ = false;
};

}  // namespace glim::x11
