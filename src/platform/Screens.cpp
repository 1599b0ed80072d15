/*
 * Lists Qt's screens as DisplayDevice records in device pixels, primary first, and gives the
 * primary screen's rectangle. DeviceGeometry scales a screen's size by its pixel ratio, DeviceOf
 * fills one record from it, and ScreenDevices marks a screen as mirroring when an earlier unmarked
 * one has the same rectangle.
 */
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace glim {

QRect DeviceGeometry(const QScreen* screen) {
  // With a scale factor Qt keeps a screen's top-left corner where the
  // display has it and divides only its size.
  const QRect g = screen->geometry();
  const qreal dpr = screen->devicePixelRatio();
  // A 1280 x 720 screen at ratio 1.5 becomes 1920 x 1080.
  return QRect(g.topLeft(), QSize(qRound(g.width() * dpr), qRound(g.height() * dpr)));
}

namespace {

DisplayDevice DeviceOf(QScreen* screen, bool primary) {
  DisplayDevice d;
  const QRect g = DeviceGeometry(screen);
  d.x = g.x();
  d.y = g.y();
  d.width = g.width();
  d.height = g.height();
  d.attached = true;
  d.primary = primary;
  d.name = (screen->manufacturer() + " " + screen->model()).trimmed().toStdString();
  d.description = screen->name().toStdString();
  d.bitsPerPixel = screen->depth();
  // Rounds to the nearest hertz: 59.94 gives 60.
  d.frequency = static_cast<std::int32_t>(screen->refreshRate() + 0.5);
  return d;
}

}  // namespace

std::vector<DisplayDevice> ScreenDevices() {
  std::vector<DisplayDevice> devices;
  QScreen* primary = QGuiApplication::primaryScreen();
  std::vector<QScreen*> ordered;
  // Listing the primary first means that of two screens sharing a rectangle, the other one is
  // marked as mirroring.
  if (primary) ordered.push_back(primary);
  for (QScreen* s : QGuiApplication::screens())
    if (s != primary) ordered.push_back(s);
  for (QScreen* s : ordered) {
    DisplayDevice d = DeviceOf(s, s == primary);
    for (const DisplayDevice& earlier : devices) {
      if (!earlier.mirroring && earlier.x == d.x && earlier.y == d.y && earlier.width == d.width &&
          earlier.height == d.height)
        d.mirroring = true;
    }
    devices.push_back(d);
  }
  return devices;
}

ScreenRect PrimaryScreenRect() {
  QScreen* primary = QGuiApplication::primaryScreen();
  // With no primary screen, a 640 x 480 rectangle at the origin stands in.
  if (!primary) return {0, 0, 640, 480};
  const QRect g = DeviceGeometry(primary);
  return {g.x(), g.y(), g.width(), g.height()};
}

}  // namespace glim
