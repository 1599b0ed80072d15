#include "OptionArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

QImage Canvas(int w, int h, const QColor& fill = QColor(0, 0, 0, 0)) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(fill);
  return img;
}

// A landscape photo inside r: a sky, a low sun, a far and a near range of
// hills, and a red-roofed cottage, so that colour, grey and contrast differ.
void Scene(QPainter& p, const QRectF& r) {
  p.save();
  p.setClipRect(r, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(70, 130, 210));
  sky.setColorAt(0.7, QColor(250, 200, 150));
  p.fillRect(r, sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 236, 160));
  const double s = std::min(r.width(), r.height());
  p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.35), s * 0.12, s * 0.12);
  QPainterPath far;
  far.moveTo(r.left(), r.top() + r.height() * 0.62);
  far.cubicTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.4, r.left() + r.width() * 0.55,
              r.top() + r.height() * 0.7, r.right(), r.top() + r.height() * 0.5);
  far.lineTo(r.bottomRight());
  far.lineTo(r.bottomLeft());
  p.fillPath(far, QColor(90, 120, 150));
  QPainterPath near;
  near.moveTo(r.left(), r.top() + r.height() * 0.8);
  near.quadTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.6, r.right(), r.top() + r.height() * 0.78);
  near.lineTo(r.bottomRight());
  near.lineTo(r.bottomLeft());
  p.fillPath(near, QColor(70, 150, 70));
  const QRectF house(r.left() + r.width() * 0.22, r.top() + r.height() * 0.66, r.width() * 0.14, r.height() * 0.12);
  p.fillRect(house, QColor(240, 230, 210));
  QPolygonF roof;
  roof << QPointF(house.left() - house.width() * 0.15, house.top())
       << QPointF(house.center().x(), house.top() - house.height() * 0.8)
       << QPointF(house.right() + house.width() * 0.15, house.top());
  p.setBrush(QColor(200, 50, 40));
  p.drawPolygon(roof);
  p.restore();
}

// A photo with a white frame, turned by `angle` degrees about its centre.
void FramedPhoto(QPainter& p, const QPointF& centre, double w, double h, double angle, double border) {
  p.save();
  p.translate(centre);
  p.rotate(angle);
  if (border > 0) p.fillRect(QRectF(-w / 2 - border, -h / 2 - border, w + 2 * border, h + 2 * border), Qt::white);
  Scene(p, QRectF(-w / 2, -h / 2, w, h));
  p.restore();
}

// A soft drop shadow: stacked translucent rectangles growing outwards.
void SoftShadow(QPainter& p, const QRectF& r, double spread) {
  p.save();
  p.setPen(Qt::NoPen);
  for (int i = static_cast<int>(spread); i >= 0; --i) {
    p.setBrush(QColor(0, 0, 0, static_cast<int>(60.0 / (i + 1))));
    p.drawRoundedRect(r.adjusted(-i, -i, i, i), i, i);
  }
  p.restore();
}

// The page's light background with the photo in the middle.
QImage DrawShadow(bool on) {
  QImage img = Canvas(120, 90, QColor(228, 232, 240));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF photo(22, 14, 70, 52);
  if (on) SoftShadow(p, photo.translated(8, 9), 6);
  p.fillRect(photo.adjusted(-2, -2, 2, 2), Qt::white);
  Scene(p, photo);
  return img;
}

// The sample photo in grey, plain or with more brightness and contrast.
QImage DrawBlackAndWhite(bool contrast) {
  QImage img = Canvas(120, 90);
  {
    QPainter p(&img);
    Scene(p, QRectF(0, 0, 120, 90));
  }
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      double v = qGray(line[x]);
      if (contrast) v = std::clamp((v - 128.0) * 1.45 + 128.0 + 18.0, 0.0, 255.0);
      const int g = static_cast<int>(std::lround(v));
      line[x] = qRgb(g, g, g);
    }
  }
  return img;
}

// A pile of three photos, each with or without its white border.
QImage DrawPile(bool border) {
  QImage img = Canvas(240, 200, QColor(30, 34, 44));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  FramedPhoto(p, QPointF(95, 85), 130, 95, -12, border ? 7 : 0);
  FramedPhoto(p, QPointF(145, 105), 130, 95, 9, border ? 7 : 0);
  FramedPhoto(p, QPointF(115, 125), 130, 95, -2, border ? 7 : 0);
  return img;
}

// Two monitors of different heights side by side, tops aligned, and a wide
// photo across them: filling the taller one (its top lost on the lower
// monitor), or kept within the height both share.
QImage DrawCommonHeight(bool common) {
  QImage img = Canvas(260, 92, QColor(228, 232, 240));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF tall(12, 6, 116, 78);
  const QRectF low(134, 30, 116, 54);  // bottoms aligned: the low one starts lower
  for (const QRectF& m : {tall, low}) {
    p.fillRect(m.adjusted(-4, -4, 4, 4), QColor(50, 55, 65));
    p.fillRect(m, QColor(10, 10, 14));
  }
  const QRectF band = common ? QRectF(tall.left(), low.top(), low.right() - tall.left(), low.height())
                             : QRectF(tall.left(), tall.top(), low.right() - tall.left(), tall.height());
  for (const QRectF& m : {tall, low}) {
    p.save();
    p.setClipRect(m);
    Scene(p, band);
    p.restore();
  }
  if (!common) {  // what the lower monitor cannot show
    p.setPen(QPen(QColor(220, 40, 40), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(low.left(), tall.top(), low.width(), low.top() - tall.top() - 4));
  }
  return img;
}

// Up to four monitors on a desk, each showing a photo.
QImage DrawMultiMonitor() {
  QImage img = Canvas(260, 140, QColor(228, 232, 240));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF screens[] = {{10, 30, 72, 54}, {94, 16, 80, 60}, {186, 30, 64, 48}, {96, 84, 76, 40}};
  for (const QRectF& s : screens) {
    p.fillRect(QRectF(s.center().x() - 4, s.bottom() + 2, 8, 8), QColor(80, 85, 95));
    p.fillRect(s.adjusted(-4, -4, 4, 4), QColor(50, 55, 65));
    Scene(p, s);
  }
  return img;
}

// A widescreen display showing a photo with a round sun: in its proportions
// (pillars at the sides), or stretched across the whole width.
QImage DrawWidescreen(bool adjusted) {
  QImage img = Canvas(180, 136, QColor(228, 232, 240));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF screen(8, 22, 164, 92);
  p.fillRect(screen.adjusted(-5, -5, 5, 5), QColor(40, 44, 52));
  p.fillRect(QRectF(76, 119, 28, 6), QColor(60, 64, 72));
  p.fillRect(screen, Qt::black);
  // The photo in its own proportions, then drawn into its place: across the
  // whole width its round sun is stretched.
  QImage picture = Canvas(122, 92);
  {
    QPainter pp(&picture);
    Scene(pp, QRectF(0, 0, 122, 92));
  }
  const QRectF photo = adjusted ? QRectF(screen.center().x() - 61, screen.top(), 122, screen.height()) : screen;
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(photo, picture);
  return img;
}

// A sample background: a quiet woven texture.
QImage DrawSampleBackground() {
  QImage img = Canvas(130, 130, QColor(200, 186, 160));
  QPainter p(&img);
  p.setPen(QPen(QColor(178, 162, 134), 2));
  for (int i = -130; i < 260; i += 8) {
    p.drawLine(i, 0, i + 130, 130);
    p.drawLine(i + 130, 0, i, 130);
  }
  return img;
}

// Four different background textures with a question mark: one is chosen at
// random.
QImage DrawRandomBackgrounds() {
  QImage img = Canvas(130, 130);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor bases[] = {QColor(200, 186, 160), QColor(60, 70, 90), QColor(120, 160, 120), QColor(170, 110, 120)};
  for (int k = 0; k < 4; ++k) {
    const QRectF tile((k % 2) * 65, (k / 2) * 65, 65, 65);
    p.fillRect(tile, bases[k]);
    p.save();
    p.setClipRect(tile);
    p.setPen(QPen(bases[k].lighter(125), 2));
    for (int i = -65; i < 130; i += 6 + 3 * k)
      k % 2 ? p.drawLine(QPointF(tile.left() + i, tile.top()), QPointF(tile.left() + i, tile.bottom()))
            : p.drawLine(QPointF(tile.left() + i, tile.top()), QPointF(tile.left() + i + 65, tile.bottom()));
    p.restore();
  }
  QFont f = p.font();
  f.setPixelSize(64);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QPen(Qt::white));
  p.drawText(img.rect(), Qt::AlignCenter, "?");
  return img;
}

// A photo cut out by a mask shape, over the dark page of a show.
void MaskedPhoto(QPainter& p, const QRectF& r, int shape) {
  QPainterPath clip;
  if (shape == 0)
    clip.addEllipse(r);
  else if (shape == 1)
    clip.addRoundedRect(r, r.width() * 0.25, r.height() * 0.25);
  else
    clip.addEllipse(QRectF(r.center().x() - r.height() / 2, r.top(), r.height(), r.height()));
  p.save();
  p.setClipPath(clip);
  Scene(p, r);
  p.restore();
}

QImage DrawRandomMasks() {
  QImage img = Canvas(158, 138, QColor(24, 26, 34));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  MaskedPhoto(p, QRectF(6, 8, 80, 60), 0);
  MaskedPhoto(p, QRectF(80, 24, 72, 54), 1);
  MaskedPhoto(p, QRectF(30, 70, 96, 62), 2);
  return img;
}

QImage DrawNoMask() {
  QImage img = Canvas(158, 138, QColor(24, 26, 34));
  QPainter p(&img);
  Scene(p, QRectF(14, 22, 130, 94));
  return img;
}

// A wide panorama: a long mountain range over a lake, with a sun at one end
// and a moon at the other, so that its sliding shows.
QImage DrawPanoramaStrip() {
  QImage img = Canvas(560, 140);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 560, 0);
  sky.setColorAt(0, QColor(250, 180, 120));
  sky.setColorAt(0.5, QColor(120, 170, 230));
  sky.setColorAt(1, QColor(40, 60, 120));
  p.fillRect(img.rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 230, 150));
  p.drawEllipse(QPointF(60, 40), 18, 18);
  p.setBrush(QColor(240, 240, 230));
  p.drawEllipse(QPointF(500, 34), 12, 12);
  QPainterPath range;
  range.moveTo(0, 96);
  const double peaks[] = {70, 40, 82, 30, 64, 50, 88, 36, 72, 58, 44, 80};
  for (int i = 0; i < 12; ++i) range.lineTo(24 + i * 46, peaks[i]);
  range.lineTo(560, 90);
  range.lineTo(560, 140);
  range.lineTo(0, 140);
  p.fillPath(range, QColor(80, 90, 120));
  QPainterPath snow;
  for (int i = 0; i < 12; ++i) {
    if (peaks[i] > 45) continue;
    const double x = 24 + i * 46, y = peaks[i];
    snow.moveTo(x, y);
    snow.lineTo(x - 9, y + 11);
    snow.lineTo(x + 9, y + 11);
    snow.closeSubpath();
  }
  p.fillPath(snow, QColor(245, 248, 255));
  QLinearGradient lake(0, 104, 0, 140);
  lake.setColorAt(0, QColor(70, 120, 180));
  lake.setColorAt(1, QColor(30, 60, 110));
  p.fillRect(QRectF(0, 104, 560, 36), lake);
  for (int x = 10; x < 560; x += 37) p.fillRect(QRectF(x, 100, 3, 10), QColor(30, 80, 40));
  return img;
}

// A tall photo inside the screen's outline, with arrows up and down.
QImage DrawVerticalPan() {
  QImage img = Canvas(120, 140, QColor(228, 232, 240));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF photo(30, 4, 60, 132);
  p.setOpacity(0.45);
  Scene(p, photo);
  p.setOpacity(1);
  const QRectF screen(14, 44, 92, 52);
  p.save();
  p.setClipRect(screen);
  Scene(p, photo);
  p.restore();
  p.setPen(QPen(QColor(30, 34, 44), 3));
  p.setBrush(Qt::NoBrush);
  p.drawRect(screen);
  p.setPen(QPen(QColor(200, 40, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (double dir : {-1.0, 1.0}) {
    const double y0 = dir < 0 ? 34 : 106;
    const double y1 = dir < 0 ? 12 : 128;
    p.drawLine(QPointF(104, y0), QPointF(104, y1));
    p.drawLine(QPointF(98, y1 - dir * 7), QPointF(104, y1));
    p.drawLine(QPointF(110, y1 - dir * 7), QPointF(104, y1));
  }
  return img;
}

// The night clock: a dark face with its hands at ten, and a crescent moon.
QImage DrawNightClock() {
  QImage img = Canvas(88, 88);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient face(44, 40, 44);
  face.setColorAt(0, QColor(50, 60, 110));
  face.setColorAt(1, QColor(16, 20, 44));
  p.setBrush(face);
  p.setPen(QPen(QColor(200, 200, 220), 3));
  p.drawEllipse(QRectF(4, 4, 80, 80));
  p.setPen(QPen(QColor(220, 220, 235), 3, Qt::SolidLine, Qt::RoundCap));
  for (int h = 0; h < 12; ++h) {
    const double a = h * M_PI / 6;
    p.drawLine(QPointF(44 + 32 * std::sin(a), 44 - 32 * std::cos(a)),
               QPointF(44 + 36 * std::sin(a), 44 - 36 * std::cos(a)));
  }
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(44, 44), QPointF(44 - 18 * std::sin(M_PI / 3), 44 - 18 * std::cos(M_PI / 3)));
  p.drawLine(QPointF(44, 44), QPointF(44, 16));
  QPainterPath moon;
  moon.addEllipse(QRectF(50, 50, 22, 22));
  QPainterPath bite;
  bite.addEllipse(QRectF(57, 45, 22, 22));
  p.fillPath(moon.subtracted(bite), QColor(255, 236, 150));
  return img;
}

// The night-mode bar: a day from midnight to midnight, muted twilight at
// both ends, dawn and dusk in warm colours and a light noon, with a tick
// every three hours. The ends stay well lighter than the dark shading laid
// over the chosen night, so that only the chosen hours look like night.
QImage DrawSkyBar() {
  QImage img = Canvas(700, 56);
  QPainter p(&img);
  QLinearGradient day(0, 0, 700, 0);
  day.setColorAt(0.0, QColor(96, 104, 168));
  day.setColorAt(0.22, QColor(112, 120, 182));
  day.setColorAt(0.29, QColor(250, 170, 110));
  day.setColorAt(0.4, QColor(130, 190, 240));
  day.setColorAt(0.6, QColor(120, 180, 235));
  day.setColorAt(0.78, QColor(245, 150, 100));
  day.setColorAt(0.86, QColor(112, 120, 182));
  day.setColorAt(1.0, QColor(96, 104, 168));
  p.fillRect(img.rect(), day);
  p.setPen(QPen(QColor(255, 255, 255, 150), 2));
  for (int h = 3; h < 24; h += 3) p.drawLine(QPointF(h * 700.0 / 24, 44), QPointF(h * 700.0 / 24, 56));
  return img;
}

}  // namespace

const std::vector<OptionPicture>& OptionPictures() {
  static const std::vector<OptionPicture> pictures = {
      {"opt_shadow_on.png", [] { return DrawShadow(true); }},
      {"opt_shadow_off.png", [] { return DrawShadow(false); }},
      {"opt_bw.png", [] { return DrawBlackAndWhite(false); }},
      {"opt_bw_contrast.png", [] { return DrawBlackAndWhite(true); }},
      {"opt_pile.png", [] { return DrawPile(false); }},
      {"opt_pile_border.png", [] { return DrawPile(true); }},
      {"opt_minheight_off.png", [] { return DrawCommonHeight(false); }},
      {"opt_minheight_on.png", [] { return DrawCommonHeight(true); }},
      {"opt_multimon.png", DrawMultiMonitor},
      {"opt_widescreen.png", [] { return DrawWidescreen(true); }},
      {"opt_widescreen_stretched.png", [] { return DrawWidescreen(false); }},
      {"opt_background.png", DrawSampleBackground},
      {"opt_random_backgrounds.png", DrawRandomBackgrounds},
      {"opt_random_masks.png", DrawRandomMasks},
      {"opt_no_mask.png", DrawNoMask},
      {"opt_pano_strip.png", DrawPanoramaStrip},
      {"opt_vertical_pan.png", DrawVerticalPan},
      {"opt_night_clock.png", DrawNightClock},
      {"opt_sky_bar.png", DrawSkyBar},
  };
  return pictures;
}
