/*
 * Forwards presses and moves with the pointer's rounded global x, so a drag is measured on the
 * screen.
 */
#include "configdialog/DragHandle.h"

#include <QMouseEvent>
#include <cmath>

namespace glim {

namespace {
int PointerX(const QMouseEvent* event) { return static_cast<int>(std::lround(event->globalPosition().x())); }
}  // namespace

void DragHandle::mousePressEvent(QMouseEvent* event) {
  // grabbed goes out before the base handler emits pressed.
  emit grabbed(event->button(), event->buttons(), PointerX(event));
  ImageButton::mousePressEvent(event);
}

void DragHandle::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  emit dragged(event->buttons(), PointerX(event));
}

}  // namespace glim
