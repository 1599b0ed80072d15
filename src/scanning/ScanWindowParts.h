#pragma once
// Small pieces the scan windows share: a picture that reports clicks, the
// windows' own decorative pictures, and centring a window on the screen.
#include <QLabel>
#include <functional>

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

// left = (screen width - window width) / 2, top likewise.
void CentreOnScreen(QWidget& window);

}  // namespace glim
