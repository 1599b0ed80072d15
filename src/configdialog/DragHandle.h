#pragma once
// A slider knob or a night-mode tab: a picture the user drags along its
// track. Besides the picture button's press, release and click it reports,
// with the pointer's horizontal screen position, a press and every move
// while a button is held (the pointer's position, not the event's place on
// the picture, so the handle follows the pointer even off the picture).
#include "configdialog/ConfigWidgets.h"

namespace glim {

class DragHandle : public ImageButton {
  Q_OBJECT
 public:
  using ImageButton::ImageButton;

 signals:
  void grabbed(Qt::MouseButton button, Qt::MouseButtons buttons, int pointerX);
  void dragged(Qt::MouseButtons buttons, int pointerX);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace glim
