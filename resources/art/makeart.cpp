// Draws Glimmerly's own pictures into the folder given on the command line.
// Every picture the program ships is made here, so the repository holds no
// binary art. Add a picture by writing a Draw function and listing it in
// kPictures and in resources/CMakeLists.txt.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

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

struct Picture {
  const char* name;
  std::function<QImage()> draw;
};

const Picture kPictures[] = {
    {"logo.png", DrawLogo},
    {"internal-image-0.png", DrawInternalLogo},
    {"internal-image-1.png", DrawDawn},
    {"internal-image-2.png", DrawLake},
    {"internal-image-3.png", DrawNightSky},
    {"logo-mask.png", DrawLogoMask},
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: glimmerly-makeart OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (const Picture& pic : kPictures) {
    const std::string path = folder + "/" + pic.name;
    if (!pic.draw().save(QString::fromStdString(path))) {
      std::fprintf(stderr, "glimmerly-makeart: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
