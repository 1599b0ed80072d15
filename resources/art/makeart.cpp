// Draws Glimmerly's own pictures into the folder given on the command line.
// Every picture the program ships is made here, so the repository holds no
// binary art. Add a picture by writing a Draw function and listing it in
// kPictures and in resources/CMakeLists.txt.
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "OptionArt.h"

namespace {

// Four-pointed sparkle centred on (cx, cy).
void Sparkle(QPainter& p, double cx, double cy, double r, const QColor& c) {
  QPainterPath path;
  const double w = r * 0.22;
  path.moveTo(cx, cy - r);
  path.quadTo(cx + w, cy - w, cx + r, cy);
  path.quadTo(cx + w, cy + w, cx, cy + r);
  path.quadTo(cx - w, cy + w, cx - r, cy);
  path.quadTo(cx - w, cy - w, cx, cy - r);
  p.fillPath(path, c);
}

// The program's logo: a stack of framed photos under a sparkle, with the name.
QImage DrawLogo() {
  QImage img(695, 676, QImage::Format_ARGB32);
  img.fill(QColor(16, 20, 38));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient glow(347, 300, 380);
  glow.setColorAt(0, QColor(70, 90, 170));
  glow.setColorAt(1, QColor(16, 20, 38));
  p.fillRect(img.rect(), glow);
  const QColor frames[] = {QColor(230, 120, 90), QColor(110, 190, 140), QColor(240, 200, 90)};
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(347, 300);
    p.rotate(-14 + i * 14);
    p.fillRect(QRectF(-170, -120, 340, 240), QColor(250, 248, 240));
    QLinearGradient sky(0, -105, 0, 105);
    sky.setColorAt(0, frames[i].lighter(130));
    sky.setColorAt(1, frames[i].darker(140));
    p.fillRect(QRectF(-155, -105, 310, 210), sky);
    p.restore();
  }
  Sparkle(p, 520, 150, 70, QColor(255, 250, 220));
  Sparkle(p, 470, 215, 26, QColor(255, 240, 190));
  QFont f = p.font();
  f.setPixelSize(92);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 246, 214));
  p.drawText(QRect(0, 500, 695, 130), Qt::AlignCenter, "Glimmerly");
  return img;
}

// The outline shared by the small logo and its mask: a rounded plate.
QPainterPath LogoPlate() {
  QPainterPath plate;
  plate.addRoundedRect(QRectF(4, 4, 392, 92), 22, 22);
  return plate;
}

// The small logo the show puts on screen when it has no photos (400 x 100).
QImage DrawInternalLogo() {
  QImage img(400, 100, QImage::Format_RGB888);
  img.fill(QColor(0, 0, 0));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient plate(0, 0, 0, 100);
  plate.setColorAt(0, QColor(46, 58, 112));
  plate.setColorAt(1, QColor(16, 20, 38));
  p.fillPath(LogoPlate(), plate);
  const QColor frames[] = {QColor(230, 120, 90), QColor(110, 190, 140), QColor(240, 200, 90)};
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(62, 52);
    p.rotate(-16 + i * 16);
    p.fillRect(QRectF(-34, -24, 68, 48), QColor(250, 248, 240));
    p.fillRect(QRectF(-30, -20, 60, 40), frames[i]);
    p.restore();
  }
  Sparkle(p, 98, 22, 15, QColor(255, 250, 220));
  QFont f = p.font();
  f.setPixelSize(46);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 246, 214));
  p.drawText(QRect(120, 0, 270, 100), Qt::AlignVCenter | Qt::AlignLeft, "Glimmerly");
  return img;
}

// The logo's mask: white over the plate, black around it, soft at the edge.
QImage DrawLogoMask() {
  QImage img(400, 100, QImage::Format_Grayscale8);
  img.fill(0);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(LogoPlate(), QColor(255, 255, 255));
  return img;
}

// Three built-in pictures beside the logo: a dawn, a lake and a night sky.
QImage DrawLandscape(const QColor& skyTop, const QColor& skyBottom, const QColor& land, bool stars) {
  QImage img(640, 480, QImage::Format_RGB888);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, 300);
  sky.setColorAt(0, skyTop);
  sky.setColorAt(1, skyBottom);
  p.fillRect(QRect(0, 0, 640, 480), sky);
  if (stars) {
    for (int i = 0; i < 60; ++i) Sparkle(p, (i * 97) % 640, (i * 53) % 280, 2 + (i % 4), QColor(255, 250, 225));
  } else {
    QRadialGradient sun(420, 290, 90);
    sun.setColorAt(0, QColor(255, 240, 190));
    sun.setColorAt(1, QColor(255, 240, 190, 0));
    p.fillRect(QRect(0, 0, 640, 480), sun);
  }
  QPainterPath hills;
  hills.moveTo(0, 330);
  hills.cubicTo(160, 250, 300, 360, 640, 290);
  hills.lineTo(640, 480);
  hills.lineTo(0, 480);
  p.fillPath(hills, land);
  return img;
}

QImage DrawDawn() { return DrawLandscape(QColor(70, 90, 170), QColor(250, 170, 120), QColor(60, 80, 60), false); }
QImage DrawLake() { return DrawLandscape(QColor(90, 160, 230), QColor(200, 230, 250), QColor(40, 110, 150), false); }
QImage DrawNightSky() { return DrawLandscape(QColor(8, 10, 30), QColor(30, 40, 90), QColor(10, 14, 24), true); }

// ---- Settings dialog pictures ----------------------------------------------------

QImage Transparent(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

// A small framed photo (landscape under a sky), used on several buttons.
void Photo(QPainter& p, const QRectF& r) {
  p.fillRect(r, QColor(250, 248, 240));
  const QRectF in = r.adjusted(2, 2, -2, -2);
  QLinearGradient sky(in.topLeft(), in.bottomLeft());
  sky.setColorAt(0, QColor(120, 170, 230));
  sky.setColorAt(1, QColor(200, 225, 250));
  p.fillRect(in, sky);
  QPainterPath hill;
  hill.moveTo(in.left(), in.bottom());
  hill.lineTo(in.left(), in.bottom() - in.height() * 0.35);
  hill.quadTo(in.center().x(), in.top() + in.height() * 0.35, in.right(), in.bottom() - in.height() * 0.4);
  hill.lineTo(in.right(), in.bottom());
  p.fillPath(hill, QColor(80, 150, 90));
}

// Page header icons: a round button with a chevron down (open) or up (close).
QImage DrawPageIcon(bool open) {
  QImage img = Transparent(20, 20);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(8, 7, 12);
  g.setColorAt(0, QColor(120, 150, 220));
  g.setColorAt(1, QColor(40, 70, 150));
  p.setBrush(g);
  p.setPen(QPen(QColor(25, 40, 90), 1));
  p.drawEllipse(QRectF(1, 1, 18, 18));
  QPen chevron(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(chevron);
  p.setBrush(Qt::NoBrush);
  QPolygonF v;
  if (open)
    v << QPointF(5.5, 8) << QPointF(10, 12.5) << QPointF(14.5, 8);
  else
    v << QPointF(5.5, 12) << QPointF(10, 7.5) << QPointF(14.5, 12);
  p.drawPolyline(v);
  return img;
}

// The list buttons (30 x 26): a picture of the source with a green plus, or a
// red cross for delete.
QImage DrawListButton(int kind) {
  QImage img = Transparent(30, 26);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient face(0, 0, 0, 26);
  face.setColorAt(0, QColor(245, 246, 250));
  face.setColorAt(1, QColor(200, 205, 220));
  p.setBrush(face);
  p.setPen(QColor(120, 125, 145));
  p.drawRoundedRect(QRectF(0.5, 0.5, 29, 25), 4, 4);
  switch (kind) {
    case 0: {  // folder
      QPainterPath folder;
      folder.addRoundedRect(QRectF(4, 7, 18, 13), 2, 2);
      folder.addRoundedRect(QRectF(4, 5, 8, 4), 1, 1);
      p.fillPath(folder, QColor(235, 190, 80));
      p.setPen(QColor(160, 120, 40));
      p.drawPath(folder);
      break;
    }
    case 1: {  // web: a globe
      p.setBrush(QColor(90, 150, 220));
      p.setPen(QColor(30, 70, 140));
      p.drawEllipse(QRectF(4, 4, 17, 17));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(9, 4, 7, 17));
      p.drawLine(QPointF(4, 12.5), QPointF(21, 12.5));
      break;
    }
    case 3: {  // Flickr: two dots
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 99, 220));
      p.drawEllipse(QRectF(4, 8, 9, 9));
      p.setBrush(QColor(255, 0, 132));
      p.drawEllipse(QRectF(13, 8, 9, 9));
      break;
    }
    default:  // delete: a photo under a red cross
      Photo(p, QRectF(4, 5, 18, 15));
      break;
  }
  if (kind == 2) {
    p.setPen(QPen(QColor(210, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 12), QPointF(26, 20));
    p.drawLine(QPointF(26, 12), QPointF(18, 20));
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 160, 60));
    p.drawEllipse(QRectF(17, 12, 11, 11));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(22.5, 14.5), QPointF(22.5, 20.5));
    p.drawLine(QPointF(19.5, 17.5), QPointF(25.5, 17.5));
  }
  return img;
}

// The row icons of the image-list table (16 x 16).
QImage DrawListIcon(int kind) {
  QImage img = Transparent(16, 16);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (kind == 0) {
    QPainterPath folder;
    folder.addRoundedRect(QRectF(1, 4, 14, 10), 1.5, 1.5);
    folder.addRoundedRect(QRectF(1, 2.5, 6, 3), 1, 1);
    p.fillPath(folder, QColor(235, 190, 80));
    p.setPen(QColor(160, 120, 40));
    p.drawPath(folder);
  } else if (kind == 1) {
    p.setBrush(QColor(90, 150, 220));
    p.setPen(QColor(30, 70, 140));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5.5, 1.5, 5, 13));
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 99, 220));
    p.drawEllipse(QRectF(0.5, 4.5, 7, 7));
    p.setBrush(QColor(255, 0, 132));
    p.drawEllipse(QRectF(8.5, 4.5, 7, 7));
  }
  return img;
}

// The backing of the details panel below the image-list table (323 x 127).
QImage DrawDetailsBacker() {
  QImage img = Transparent(323, 127);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, 127);
  g.setColorAt(0, QColor(236, 240, 250));
  g.setColorAt(1, QColor(214, 221, 238));
  p.setBrush(g);
  p.setPen(QColor(150, 160, 190));
  p.drawRoundedRect(QRectF(0.5, 0.5, 322, 126), 8, 8);
  return img;
}

// The small picture of the button that opens a list's source (21 x 13).
QImage DrawBrowserButton() {
  QImage img = Transparent(21, 13);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(90, 150, 220));
  p.setPen(QColor(30, 70, 140));
  p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
  p.setPen(QPen(QColor(40, 40, 40), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(13, 6.5), QPointF(20, 6.5));
  p.drawLine(QPointF(17, 3.5), QPointF(20, 6.5));
  p.drawLine(QPointF(17, 9.5), QPointF(20, 6.5));
  return img;
}

// The bold-letter picture of the caption page's bold button (16 x 16).
QImage DrawBoldButton() {
  QImage img = Transparent(16, 16);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  f.setPixelSize(15);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(img.rect(), Qt::AlignCenter, "B");
  return img;
}

// The play symbol of the sound preview button (16 x 16).
QImage DrawPlayButton() {
  QImage img = Transparent(16, 16);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPolygonF tri;
  tri << QPointF(4, 2) << QPointF(14, 8) << QPointF(4, 14);
  p.setBrush(QColor(30, 130, 50));
  p.setPen(QColor(10, 70, 20));
  p.drawPolygon(tri);
  return img;
}

// ---- the show window's pictures ----------------------------------------------

// The colour the stamps treat as transparent.
const QColor kStampTransparent(255, 0, 255);

// A panel with the sparkle and the name, inside a hard-edged rounded frame
// (no blended edge pixels, so the magenta around it stays exactly magenta).
void DrawNamePanel(QImage& img, const QString& subtitle) {
  img.fill(kStampTransparent);
  QPainter p(&img);
  QPainterPath frame;
  frame.addRoundedRect(QRectF(0, 0, img.width(), img.height()), 18, 18);
  p.fillPath(frame, QColor(16, 20, 38));
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient band(0, 0, 0, img.height());
  band.setColorAt(0, QColor(44, 56, 110));
  band.setColorAt(1, QColor(18, 22, 44));
  p.setClipPath(frame);
  p.fillRect(QRectF(4, 4, img.width() - 8, img.height() - 8), band);
  Sparkle(p, 62, 60, 40, QColor(255, 250, 220));
  Sparkle(p, 100, 96, 15, QColor(255, 240, 190));
  QFont f = p.font();
  f.setPixelSize(56);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 246, 214));
  p.drawText(QRect(120, 12, img.width() - 130, 76), Qt::AlignLeft | Qt::AlignVCenter, "Glimmerly");
  f.setPixelSize(20);
  f.setBold(false);
  p.setFont(f);
  p.setPen(QColor(200, 210, 240));
  p.drawText(QRect(124, 88, img.width() - 134, 40), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
}

// The splash of the start panel, 504 x 145.
QImage DrawSplash() {
  QImage img(504, 145, QImage::Format_RGB32);
  DrawNamePanel(img, "your photos, gently shown");
  return img;
}

// The night picture, 504 x 145: the name panel with a row of Z letters.
QImage DrawNight() {
  QImage img(504, 145, QImage::Format_RGB32);
  DrawNamePanel(img, "Night mode is on");
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  f.setBold(true);
  for (int i = 0; i < 5; ++i) {
    f.setPixelSize(14 + i * 5);
    p.setFont(f);
    p.setPen(QColor(160, 180, 255, 255 - i * 25));
    p.drawText(QPointF(320 + i * 30, 128 - i * 7), "Z");
  }
  return img;
}

// The hint for the F1 key under the start panel, on the panel's black.
QImage DrawPressF1() {
  QImage img(360, 28, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = p.font();
  f.setPixelSize(16);
  p.setFont(f);
  p.setPen(QColor(150, 150, 160));
  p.drawText(img.rect(), Qt::AlignCenter, "Press F1 to see the keys you can use");
  return img;
}

// A sign of 176 x 26 shown over the photo.
QImage DrawSign(const QString& text, const QColor& colour) {
  QImage img(176, 26, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0, 0, 0, 170));
  p.setPen(QPen(colour, 1.5));
  p.drawRoundedRect(QRectF(1, 1, 174, 24), 12, 12);
  QFont f = p.font();
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(img.rect(), Qt::AlignCenter, text);
  return img;
}
QImage DrawPausedSign() { return DrawSign("PAUSED", QColor(255, 214, 110)); }
QImage DrawForwardSign() { return DrawSign("NEXT PHOTO  >>", QColor(150, 220, 255)); }
QImage DrawBackSign() { return DrawSign("<<  EARLIER SCREEN", QColor(150, 220, 255)); }

// The download bar, 300 x 14: empty, and full (shown cut to the fraction).
QImage DrawDownloadBar(bool full) {
  QImage img(300, 14, QImage::Format_RGB32);
  img.fill(QColor(30, 30, 36));
  QPainter p(&img);
  if (full) {
    QLinearGradient g(0, 0, 0, 14);
    g.setColorAt(0, QColor(120, 190, 255));
    g.setColorAt(1, QColor(40, 100, 200));
    p.fillRect(QRect(1, 1, 298, 12), g);
  }
  p.setPen(QColor(140, 140, 150));
  p.drawRect(0, 0, 299, 13);
  return img;
}
QImage DrawDownloadStart() { return DrawDownloadBar(false); }
QImage DrawDownloadProgress() { return DrawDownloadBar(true); }

// The background of the key-help box, 371 x 269.
QImage DrawCommandsBackground() {
  QImage img(371, 269, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, 0, 269);
  g.setColorAt(0, QColor(250, 246, 232));
  g.setColorAt(1, QColor(222, 216, 196));
  p.fillRect(img.rect(), g);
  p.setPen(QPen(QColor(90, 80, 60), 2));
  p.drawRect(1, 1, 369, 267);
  return img;
}

// ---- Files shipped in the install folder ----------------------------------------

// Image masks: white keeps the photo, black hides it, grey blends.
QImage DrawOvalMask() {
  QImage img(800, 600, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(400, 300, 400);
  g.setColorAt(0.0, Qt::white);
  g.setColorAt(0.62, Qt::white);
  g.setColorAt(0.75, Qt::black);
  p.scale(1.0, 0.75);
  p.translate(0, 100);
  p.fillRect(QRectF(0, -100, 800, 800), g);
  return img;
}

QImage DrawSoftFrameMask() {
  QImage img(800, 600, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 24; ++i) {  // a soft edge from concentric rounded plates
    const int v = 255 * (i + 1) / 24;
    p.setBrush(QColor(v, v, v));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(20 + i * 2, 20 + i * 2, 760 - i * 4, 560 - i * 4), 60, 60);
  }
  return img;
}

QImage DrawRoundMask() {
  QImage img(600, 600, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(30, 30, 540, 540));
  return img;
}

// Background images: quiet textures to sit behind the photos.
QImage DrawTexture(QColor base, QColor line, int spacing) {
  QImage img(512, 512, QImage::Format_RGB32);
  img.fill(base);
  QPainter p(&img);
  p.setPen(QPen(line, 1));
  for (int i = -512; i < 1024; i += spacing) {
    p.drawLine(i, 0, i + 512, 512);
    p.drawLine(i + 512, 0, i, 512);
  }
  return img;
}

struct Picture {
  const char* name;
  std::function<QImage()> draw;
};

const Picture kPictures[] = {
    {"logo.png", DrawLogo},
    // shipped in the install folder
    {"oval.jpg", DrawOvalMask},
    {"soft-frame.jpg", DrawSoftFrameMask},
    {"round.jpg", DrawRoundMask},
    {"linen.png", [] { return DrawTexture(QColor(214, 206, 190), QColor(200, 191, 174), 6); }},
    {"slate.png", [] { return DrawTexture(QColor(46, 52, 60), QColor(56, 63, 72), 9); }},
    {"internal-image-0.png", DrawInternalLogo},
    {"internal-image-1.png", DrawDawn},
    {"internal-image-2.png", DrawLake},
    {"internal-image-3.png", DrawNightSky},
    {"logo-mask.png", DrawLogoMask},
    // settings dialog
    {"page_open.png", [] { return DrawPageIcon(true); }},
    {"page_close.png", [] { return DrawPageIcon(false); }},
    {"btn_addfolder.png", [] { return DrawListButton(0); }},
    {"btn_addweb.png", [] { return DrawListButton(1); }},
    {"btn_delete.png", [] { return DrawListButton(2); }},
    {"btn_addflickr.png", [] { return DrawListButton(3); }},
    {"icon_folder.png", [] { return DrawListIcon(0); }},
    {"icon_web.png", [] { return DrawListIcon(1); }},
    {"icon_flickr.png", [] { return DrawListIcon(2); }},
    {"details_backer.png", DrawDetailsBacker},
    {"btn_browser.png", DrawBrowserButton},
    {"btn_bold.png", DrawBoldButton},
    {"btn_play.png", DrawPlayButton},
    // The show window's pictures.
    {"splash.png", DrawSplash},
    {"pressf1.png", DrawPressF1},
    {"zzzz.png", DrawNight},
    {"paused.png", DrawPausedSign},
    {"jumpforward.png", DrawForwardSign},
    {"jumpback.png", DrawBackSign},
    {"dlstart.png", DrawDownloadStart},
    {"dlprogress.png", DrawDownloadProgress},
    {"commands.png", DrawCommandsBackground},
};

}  // namespace

// A short two-note chime for the Sounds folder: 16-bit mono PCM at 22050 Hz.
bool WriteChime(const std::string& path) {
  const int rate = 22050, samples = rate * 7 / 10;
  std::string data;
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double env = std::exp(-5.0 * t);
    const double v = 0.35 * env * (std::sin(2 * M_PI * 880 * t) + (t > 0.12 ? 0.8 * std::sin(2 * M_PI * 1318.5 * t) : 0));
    const auto s16 = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    data.push_back(static_cast<char>(s16 & 0xFF));
    data.push_back(static_cast<char>((s16 >> 8) & 0xFF));
  }
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const std::string wav = "RIFF" + u32(36 + data.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                          u32(rate * 2) + u16(2) + u16(16) + "data" + u32(data.size()) + data;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(wav.data(), 1, wav.size(), f) == wav.size();
  return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: glimmerly-makeart OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const auto save = [&folder](const char* name, const QImage& image) {
    const std::string path = folder + "/" + name;
    if (image.save(QString::fromStdString(path))) return true;
    std::fprintf(stderr, "glimmerly-makeart: cannot write %s\n", path.c_str());
    return false;
  };
  for (const Picture& pic : kPictures)
    if (!save(pic.name, pic.draw())) return 1;
  for (const OptionPicture& pic : OptionPictures())
    if (!save(pic.name, pic.draw())) return 1;
  if (!WriteChime(folder + "/chime.wav")) {
    std::fprintf(stderr, "glimmerly-makeart: cannot write %s/chime.wav\n", folder.c_str());
    return 1;
  }
  return 0;
}
