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

struct Picture {
  const char* name;
  std::function<QImage()> draw;
};

const Picture kPictures[] = {
    {"logo.png", DrawLogo},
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
