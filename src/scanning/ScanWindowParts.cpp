/*
 * Helpers shared by the scan windows: a clickable picture label, a photo picture painted by code
 * at any size, holding back the calling window, label updates that show at once, and centring a
 * window on the screen.
 */
#include "scanning/ScanWindowParts.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

namespace glim {

void PictureLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // The base handler runs first; a release outside the label, after the press was dragged off it,
  // calls nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

QPixmap DrawScanPicture(int size, bool magnifier) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Every coordinate and pen width is a fraction of size, so the picture scales: at size 64 the
  // frame pen is 1.6 pixels wide.
  const qreal s = size;
  auto photo = [&](QRectF r, QColor sky) {
    p.setPen(QPen(QColor(60, 60, 60), s / 40));
    p.setBrush(Qt::white);
    p.drawRect(r);
    const QRectF inner = r.adjusted(r.width() / 10, r.height() / 10, -r.width() / 10, -r.height() / 10);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(inner);
    QPainterPath hills;
    hills.moveTo(inner.bottomLeft());
    hills.lineTo(inner.left() + inner.width() * 0.35, inner.top() + inner.height() * 0.45);
    hills.lineTo(inner.left() + inner.width() * 0.6, inner.top() + inner.height() * 0.7);
    hills.lineTo(inner.left() + inner.width() * 0.8, inner.top() + inner.height() * 0.5);
    hills.lineTo(inner.bottomRight());
    hills.closeSubpath();
    p.setBrush(QColor(70, 140, 70));
    p.drawPath(hills);
  };
  if (magnifier) {
    photo(QRectF(s * 0.05, s * 0.1, s * 0.7, s * 0.55), QColor(120, 170, 230));
    p.setPen(QPen(QColor(90, 60, 30), s / 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.68, s * 0.68), QPointF(s * 0.92, s * 0.92));
    p.setPen(QPen(QColor(40, 40, 40), s / 25));
    p.setBrush(QColor(255, 255, 255, 90));
    // The lens is drawn after the handle, so it covers the handle's inner end; its alpha of 90
    // lets the photo show through.
    p.drawEllipse(QPointF(s * 0.55, s * 0.55), s * 0.2, s * 0.2);
  } else {
    photo(QRectF(s * 0.25, s * 0.05, s * 0.65, s * 0.5), QColor(240, 190, 120));
    photo(QRectF(s * 0.1, s * 0.4, s * 0.65, s * 0.5), QColor(120, 170, 230));
  }
  return pixmap;
}

void HoldCaller(QWidget* caller, const QWidget* scanWindow, bool hold) {
  if (!caller) return;
  // A ScanWindowCaller decides for itself what input to keep; any other window is disabled as a
  // whole, and hold false enables it again.
  if (auto* keepsInput = dynamic_cast<ScanWindowCaller*>(caller))
    keepsInput->ScanWindowOpen(scanWindow, hold);
  else
    caller->setEnabled(!hold);
}

void SetAndRepaint(QLabel* label, const std::string& text) {
  // Folder names, addresses and titles come from outside: never markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromStdString(text));
  label->repaint();
}

void CentreOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  // On a screen 1920 pixels wide at left 0, a window 400 pixels wide gets left 760; the screen's
  // full geometry is used, including areas the desktop reserves.
  window.move(area.left() + (area.width() - window.width()) / 2, area.top() + (area.height() - window.height()) / 2);
}

}  // namespace glim
