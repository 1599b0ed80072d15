#pragma once
// Small pieces the scan windows share: a picture that reports clicks, the
// windows' own decorative pictures, status labels that repaint at once, and
// centring a window on the screen.
#include <QLabel>
#include <functional>
#include <string>

class QWidget;

namespace glim {

class PictureLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture of a photo being looked over (`magnifier`) or of a small stack of
// photos, drawn by code.
QPixmap DrawScanPicture(int size, bool magnifier);

// A window that a scan window opens over and that keeps part of its input
// while the scan runs: the show keeps its exits, so that Esc, a mouse move
// or a click still end it (and with it the scan). Any other calling window
// is disabled while a scan window is open over it.
class ScanWindowCaller {
 public:
  virtual ~ScanWindowCaller() = default;
  // `scanWindow` has opened over this window (open) or closed (not open).
  virtual void ScanWindowOpen(const QWidget* scanWindow, bool open) = 0;
};

// Holds `caller` back while `scanWindow` is open over it (hold), or lets it
// go again. Safe to repeat; a null caller is ignored.
void HoldCaller(QWidget* caller, const QWidget* scanWindow, bool hold);

// Sets the label's text, as plain text, and repaints it at once, while a scan still holds
// the event loop.
void SetAndRepaint(QLabel* label, const std::string& text);

// left = (screen width - window width) / 2, top likewise, at the window's
// present size.
void CentreOnScreen(QWidget& window);

}  // namespace glim
