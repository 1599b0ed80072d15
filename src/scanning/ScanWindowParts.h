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

// Sets the label's text, as plain text, and repaints it at once, while a scan still holds
// the event loop.
void SetAndRepaint(QLabel* label, const std::string& text);

// left = (screen width - window width) / 2, top likewise, at the window's
// present size.
void CentreOnScreen(QWidget& window);

}  // namespace glim
