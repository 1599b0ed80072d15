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

struct Picture {
  const char* name;
  std::function<QImage()> draw;
};

const Picture kPictures[] = {
    {"logo.png", DrawLogo},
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
