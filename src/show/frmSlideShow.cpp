#include "show/frmSlideShow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "composition/Stamps.h"
#include "platform/DibImage.h"
#include "platform/Screens.h"
#include "platform/X11Windows.h"
#include "services/BuiltinResources.h"
#include "services/Conventions.h"
#include "show/Crossfade.h"
#include "show/ShowLog.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

// A saved screen: the show area as it looked.
struct QtScreenPicture : ScreenPicture {
  explicit QtScreenPicture(QImage i) : image(std::move(i)) {}
  QImage image;
};

// Full-screen pictures kept for the next use: at most this many spares. A
// photo change takes three pictures (the saved screen, FadeFrom, FadeTo)
// and gives three back, all but one before they are needed: the screen
// that leaves the stack comes back before the capture, the photo on screen
// before FadeTo. One spare between photo changes serves them and the second
// place takes what comes back first; more would only hold memory while the
// next photo is decoded.
constexpr std::size_t kSparePictures = 2;

QImage BuiltinImage(const char* name) {
  const auto bytes = BuiltinResource(name);
  QImage image;
  image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
  return image;
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Backdrop, thePhoto, an earlier screen and FadeFrom, painted bottom to top;
// FadeFrom, when shown, covers the others. The pictures are in device pixels
// and are painted one to one, whatever the scale factor.
class ShowSurface : public QWidget {
 public:
  explicit ShowSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  qreal dpr = 1;  // device pixels per widget pixel
  QImage backdrop;
  QImage photo;
  QPoint photoPos;
  bool photoVisible = false;
  QImage earlier;
  bool earlierVisible = false;
  QImage fadeFrom;
  bool fadeFromVisible = false;

  QRect PhotoRect() const { return QRect(photoPos, photo.size()); }
  QRect ToDevice(const QRect& r) const {
    return QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toAlignedRect();
  }
  // The widget area that covers a rectangle of device pixels.
  QRect ToWidget(const QRect& r) const {
    return QRectF(r.x() / dpr, r.y() / dpr, r.width() / dpr, r.height() / dpr).toAlignedRect();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.scale(1 / dpr, 1 / dpr);
    for (const QRect& area : event->region()) {
      const QRect r = ToDevice(area);
      // Black only where the bottom picture leaves the area uncovered: every
      // crossfade step repaints its screen, and a needless fill of the whole
      // area doubles what each step writes.
      const bool fading = fadeFromVisible && !fadeFrom.isNull();
      const QImage& bottom = fading ? fadeFrom : backdrop;
      if (bottom.isNull() || !bottom.rect().contains(r)) p.fillRect(r, Qt::black);
      if (fading) {
        p.drawImage(r.topLeft(), fadeFrom, r);
        continue;
      }
      if (earlierVisible && !earlier.isNull() && earlier.rect().contains(r)) {
        p.drawImage(r.topLeft(), earlier, r);  // it covers the others
        continue;
      }
      // The backdrop only where the photo leaves it uncovered: a full-screen
      // photo would paint every pixel twice.
      const QRect part = photoVisible && !photo.isNull() ? r & PhotoRect() : QRect();
      if (!backdrop.isNull())
        for (const QRect& open : QRegion(r) - QRegion(part)) p.drawImage(open.topLeft(), backdrop, open);
      if (!part.isEmpty()) p.drawImage(part.topLeft(), photo, part.translated(-photoPos));
      if (earlierVisible && !earlier.isNull()) p.drawImage(r.topLeft(), earlier, r);
    }
  }
};

frmSlideShow::frmSlideShow(ShowHost& host, const ModuleFactory& makeModules, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
      host_(host) {
  setWindowTitle(kProgramTitle);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  BuildControls();

  modules_ = makeModules(state_, *this);
  ShowParts parts;
  parts.view = this;
  parts.clock = modules_.clock ? modules_.clock.get() : &systemClock_;
  parts.MainTimer = &mainPort_;
  parts.LongProcessTimer = &longPort_;
  parts.ScrollTimer = &scrollPort_;
  parts.composer = modules_.composer.get();
  parts.pool = modules_.pool.get();
  parts.intake = modules_.intake.get();
  parts.host = &host_;
  parts.audio = modules_.audio;
  parts.captions = modules_.captions.get();
  parts.sound = modules_.sound.get();
  parts.programFolder = QCoreApplication::applicationDirPath().toStdString();
  parts.displayDevices = ScreenDevices;
  parts.primaryScreen = PrimaryScreenRect;
  engine_ = std::make_unique<ShowEngine>(parts, state_);

  MainTimer.SetInterval(1000);
  LongProcessTimer.SetInterval(20000);
  ScrollTimer.SetInterval(50);
  MainTimer.OnTimer = [this] { engine_->MainTimer_Timer(); };
  LongProcessTimer.OnTimer = [this] { engine_->LongProcessTimer_Timer(); };
  ScrollTimer.OnTimer = [this] { engine_->ScrollTimer_Timer(); };

  TheDebugLog().SetSink(this);
}

frmSlideShow::~frmSlideShow() {
  if (TheDebugLog().Sink() == this) TheDebugLog().SetSink(nullptr);
  if (inputGrabbed_) releaseKeyboard();
}

void frmSlideShow::BuildControls() {
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);

  surface_ = new ShowSurface(this);

  // Each sign picture is decoded once; the four monitors' labels share it.
  const QPixmap paused = QPixmap::fromImage(BuiltinImage("paused.png"));
  const QPixmap jumpForward = QPixmap::fromImage(BuiltinImage("jumpforward.png"));
  const QPixmap jumpBack = QPixmap::fromImage(BuiltinImage("jumpback.png"));
  auto sign = [this](const QPixmap& picture) {
    auto* label = new QLabel(this);
    label->setPixmap(picture);
    label->setFixedSize(kSignWidth, kSignHeight);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
  };
  for (int i = 1; i <= 4; ++i) {
    picPaused[i] = sign(paused);
    picJumpingForward[i] = sign(jumpForward);
    picJumpingBack[i] = sign(jumpBack);
  }

  for (int i = 0; i < 2; ++i) {
    CaptionBox[i] = new QFrame(this);
    CaptionBox[i]->setAutoFillBackground(true);
    CaptionBox[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Captions carry outside text (page titles, feed descriptions, EXIF):
    // plain text only, never rich text that could load what it names.
    auto label = [this, i] {
      auto* l = new QLabel(CaptionBox[i]);
      l->setTextFormat(Qt::PlainText);
      l->setTextInteractionFlags(Qt::NoTextInteraction);
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
      return l;
    };
    lblTopCaption[i] = label();
    lblCaption[i] = label();
    lblDescription[i] = label();
    CaptionBox[i]->hide();
  }

  picBootStatus = new QFrame(this);
  picBootStatus->setAutoFillBackground(true);
  QPalette panel = picBootStatus->palette();
  panel.setColor(QPalette::Window, QColor(24, 24, 28));
  panel.setColor(QPalette::WindowText, QColor(230, 230, 230));
  picBootStatus->setPalette(panel);
  picBootStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
  picBootStatus->resize(640, kStatusPanelHeight);
  lblBootStatus = new QLabel(picBootStatus);
  lblBootStatus->setGeometry(8, 1, 2000, 16);
  lblBootStatus2 = new QLabel(picBootStatus);
  lblBootStatus2->setGeometry(8, 16, 2000, 16);
  picBootStatus->hide();

  picDLProgressBar = new QLabel(this);
  picDLProgressBar->setFixedSize(kDownloadBarWidth, kDownloadBarHeight);
  picDLProgressBar->setAttribute(Qt::WA_TransparentForMouseEvents);
  picDLStart = new QLabel(picDLProgressBar);
  picDLStart->setPixmap(QPixmap::fromImage(BuiltinImage("dlstart.png")));
  picDLStart->setGeometry(0, 0, kDownloadBarWidth, kDownloadBarHeight);
  picDLProgress = new QLabel(picDLProgressBar);
  picDLProgress->setPixmap(QPixmap::fromImage(BuiltinImage("dlprogress.png")));
  picDLProgress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picDLProgress->setGeometry(0, 0, 0, kDownloadBarHeight);
  picDLProgressBar->hide();

  // The key-help box: a heading, then one grid row per key, so that every
  // key stands on the line of its description whatever the font.
  picCommands = new QFrame(this);
  picCommands->setAttribute(Qt::WA_TransparentForMouseEvents);
  commandsBackground_ = new QLabel(picCommands);
  commandsBackground_->setPixmap(QPixmap::fromImage(BuiltinImage("commands.png")));
  commandsBackground_->setScaledContents(true);
  QPalette ink = picCommands->palette();
  ink.setColor(QPalette::WindowText, Qt::black);
  picCommands->setPalette(ink);
  auto* grid = new QGridLayout(picCommands);
  grid->setContentsMargins(8, 6, 10, 10);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(6);
  Label1 = new QLabel(kCommandsHeading, picCommands);
  Label1->setTextFormat(Qt::PlainText);
  QFont heading("Arial");
  heading.setPointSizeF(9.75);
  heading.setBold(true);
  Label1->setFont(heading);
  grid->addWidget(Label1, 0, 0, 1, 2);
  QFont keys("Arial");
  keys.setPointSizeF(9);
  QFont descriptions = keys;
  keys.setBold(true);
  for (std::size_t r = 0; r < std::size(kKeyHelpRows); ++r) {
    lblCommands1[r] = new QLabel(kKeyHelpRows[r].key, picCommands);
    lblCommands1[r]->setFont(keys);
    lblCommands2[r] = new QLabel(kKeyHelpRows[r].description, picCommands);
    lblCommands2[r]->setFont(descriptions);
    const int row = static_cast<int>(r) + 1;
    grid->addWidget(lblCommands1[r], row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(lblCommands2[r], row, 1, Qt::AlignLeft | Qt::AlignVCenter);
  }
  grid->setColumnStretch(1, 1);
  picCommands->setGeometry(kCommandsLeft, kCommandsTop, kCommandsWidth, kCommandsHeight);
  LayoutCommandsBox();
  picCommands->hide();

  picDeBug = new QFrame(this);
  picDeBug->setFrameShape(QFrame::Box);
  picDeBug->setAutoFillBackground(true);
  // Light on dark grey: the show window's own palette is black on black.
  QPalette debugInk = picDeBug->palette();
  debugInk.setColor(QPalette::Window, QColor(48, 48, 56));
  debugInk.setColor(QPalette::WindowText, QColor(240, 240, 240));
  picDeBug->setPalette(debugInk);
  picDeBug->setGeometry(kDebugWindowLeft, kDebugWindowTop, kDebugWindowWidth, kDebugWindowHeight);
  Label2 = new QLabel(kDebugWindowTitle, picDeBug);
  QFont title = Label2->font();
  title.setBold(true);
  Label2->setFont(title);
  Label2->setGeometry(8, 4, 400, 18);
  lblCloseDebugWindow = new QLabel(kDebugWindowClose, picDeBug);
  QFont close = lblCloseDebugWindow->font();
  close.setUnderline(true);
  lblCloseDebugWindow->setFont(close);
  lblCloseDebugWindow->setCursor(Qt::PointingHandCursor);
  lblCloseDebugWindow->setGeometry(kDebugWindowWidth - 48, 4, 40, 18);
  lblCloseDebugWindow->installEventFilter(this);
  picDeBug->setMouseTracking(true);
  picDeBug->installEventFilter(this);
  lstDebug = new QListWidget(picDeBug);
  lstDebug->setGeometry(6, 24, kDebugWindowWidth - 12, kDebugWindowHeight - 30);
  lstDebug->setFocusPolicy(Qt::NoFocus);
  picDeBug->hide();
}

// ---- the window --------------------------------------------------------------------

QRect frmSlideShow::ShowRect() const {
  return QRect(state_.mon.ShowLeft, state_.mon.ShowTop, state_.mon.ShowWidth, state_.mon.ShowHeight);
}

void frmSlideShow::MakeTopmost() {
  if (isVisible()) raise();
}

qreal frmSlideShow::ShowAreaScale(const MonitorInfo& mon) {
  QScreen* home = QGuiApplication::primaryScreen();
  for (QScreen* screen : QGuiApplication::screens())
    if (DeviceGeometry(screen).contains(mon.ShowLeft, mon.ShowTop)) home = screen;
  return home ? home->devicePixelRatio() : 1.0;
}

QRect frmSlideShow::WidgetRect(const ScreenRect& r) const {
  return surface_->ToWidget(QRect(r.left, r.top, r.width, r.height));
}

QPoint frmSlideShow::WidgetPosKeepingCentre(const OverlayPoint& p, const QSize& size) const {
  return QPointF((p.x + size.width() / 2.0) / dpr_ - size.width() / 2.0,
                 (p.y + size.height() / 2.0) / dpr_ - size.height() / 2.0)
      .toPoint();
}

void frmSlideShow::PrepScreen(const MonitorInfo& mon, const OverlayPlacement& placement) {
  ShowLog("Preparing Screens ... ");
  // The monitor table is in device pixels; the window and its controls are
  // placed in Qt's scaled pixels, the window's corner where the display has it.
  dpr_ = ShowAreaScale(mon);
  surface_->dpr = dpr_;
  const QSize size = WidgetRect({0, 0, mon.ShowWidth, mon.ShowHeight}).size();
  setGeometry(QRect(QPoint(mon.ShowLeft, mon.ShowTop), size));
  ShowLog("Form now at " + std::to_string(mon.ShowLeft * 15) + "," + std::to_string(mon.ShowTop * 15) +
          "  pixels = " + std::to_string(mon.ShowLeft) + "," + std::to_string(mon.ShowTop));
  surface_->setGeometry(QRect(QPoint(0, 0), size));
  // No backdrop yet: the surface is black where it has none.
  Recycle(surface_->backdrop, QImage());
  surface_->fadeFromVisible = false;
  ClearFadeTo();
  picDLProgressBar->hide();
  picBootStatus->hide();

  surface_->lower();
  for (int i = 1; i <= 4; ++i) {
    picJumpingForward[i]->raise();
    picJumpingBack[i]->raise();
  }
  CaptionBox[0]->raise();
  CaptionBox[1]->raise();
  picBootStatus->raise();
  picDLProgressBar->raise();
  picCommands->raise();
  picDeBug->raise();

  for (int i = 1; i <= 4; ++i) {
    if (placement.signsPlaced[i]) {
      const QSize sign(kSignWidth, kSignHeight);
      picPaused[i]->move(WidgetPosKeepingCentre(placement.pausedSign[i], sign));
      picJumpingForward[i]->move(WidgetPosKeepingCentre(placement.jumpSign[i], sign));
      picJumpingBack[i]->move(WidgetPosKeepingCentre(placement.jumpSign[i], sign));
    }
    picPaused[i]->hide();
    picJumpingForward[i]->hide();
    picJumpingBack[i]->hide();
  }
  const QRect panel = WidgetRect(placement.statusPanel);
  picBootStatus->setGeometry(panel.x(), panel.y(), panel.width(), picBootStatus->height());
  lblBootStatus2->resize(WidgetRect({0, 0, placement.status2Width, 1}).width(), lblBootStatus2->height());
  // The download bar keeps to its corner.
  const OverlayPoint bar = placement.downloadBar;
  picDLProgressBar->move(bar.x > 0 ? size.width() - kDownloadBarWidth : 0,
                         bar.y > 0 ? size.height() - kDownloadBarHeight : 0);
  picDLStart->move(0, 0);
  picDLProgress->move(0, 0);
  picDeBug->move(placement.debugWindow.x, placement.debugWindow.y);

  LayoutCommandsBox();
}

void frmSlideShow::LayoutCommandsBox() {
  QLayout* grid = picCommands->layout();
  grid->invalidate();  // the labels' fonts may have changed
  const QSize size = grid->sizeHint().expandedTo(QSize(kCommandsWidth, kCommandsHeight));
  // Inside the window when it can be: a large font must not push the box's
  // last rows off the screen.
  int left = kCommandsLeft, top = kCommandsTop;
  if (width() > 0 && left + size.width() > width()) left = std::max(0, width() - size.width());
  if (height() > 0 && top + size.height() > height()) top = std::max(0, height() - size.height());
  picCommands->setGeometry(left, top, size.width(), size.height());
  // Placed now, also while the box is hidden.
  grid->setGeometry(QRect(QPoint(0, 0), size));
  commandsBackground_->setGeometry(0, 0, size.width(), size.height());
  commandsBackground_->lower();
}

void frmSlideShow::ShowWindow() {
  show();
  raise();
  activateWindow();
  setFocus();
  GrabInput();
  // The first grab can come before the server has mapped the window.
  QTimer::singleShot(250, this, [this] { GrabInput(); });
  // What the window shows goes to the screen as soon as the server has
  // mapped it, not at the next turn of the event loop.
  QElapsedTimer waited;
  waited.start();
  const QWindow* native = windowHandle();
  while (native && !native->isExposed() && waited.elapsed() < 200) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!native->isExposed()) QThread::msleep(1);
  }
  repaint();
}

// The keyboard only: the pointer stays free for the Abort buttons of the
// scan windows that can open over the show.
void frmSlideShow::GrabInput() {
  if (!isVisible()) return;
  grabKeyboard();
  inputGrabbed_ = true;
}

void frmSlideShow::HideWindow() {
  if (inputGrabbed_) {
    releaseKeyboard();
    inputGrabbed_ = false;
  }
  hide();
}

void frmSlideShow::HidePointer() {
  setCursor(Qt::BlankCursor);
  if (pointerHidden_) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
  pointerHidden_ = true;
}

CursorPoint frmSlideShow::CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void frmSlideShow::CriticalMessage(const std::string& text) {
  QMessageBox::critical(nullptr, kMessageTitle, Text(text));
}

// ---- status panel --------------------------------------------------------------------

void frmSlideShow::SetBootStatus(const std::string& text) {
  lblBootStatus->setText(Text(text));
  if (picBootStatus->isVisible()) lblBootStatus->repaint();
}

void frmSlideShow::SetBootStatus2(const std::string& text) {
  lblBootStatus2->setText(Text(text));
  if (picBootStatus->isVisible()) lblBootStatus2->repaint();
}

void frmSlideShow::ShowStatusPanel(bool visible) {
  picBootStatus->setVisible(visible);
  if (visible) {
    picBootStatus->raise();
    picBootStatus->repaint();
  }
}

void frmSlideShow::ShowDLPicture(DLPicture which, bool visible) {
  QWidget* picture = which == DLPicture::picDLProgressBar ? static_cast<QWidget*>(picDLProgressBar)
                     : which == DLPicture::picDLProgress  ? picDLProgress
                                                          : picDLStart;
  picture->setVisible(visible);
  if (!visible) return;
  if (picture == picDLProgressBar) picDLProgressBar->raise();
  picture->repaint();
}

void frmSlideShow::SetDLProgressWidth(float fraction) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  picDLProgress->resize(static_cast<int>(fraction * static_cast<float>(picDLProgressBar->width())), kDownloadBarHeight);
  if (picDLProgressBar->isVisible()) picDLProgressBar->repaint();
}

// ---- FadeFrom as a drawing surface ------------------------------------------------------

QImage frmSlideShow::TakePicture(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  for (auto it = spares_.begin(); it != spares_.end(); ++it) {
    if (it->width() == w && it->height() == h && it->isDetached()) {
      QImage picture = std::move(*it);
      spares_.erase(it);
      return picture;
    }
  }
  ++picturesMade_;
  return QImage(w, h, QImage::Format_RGB32);
}

void frmSlideShow::KeepPicture(QImage&& picture) {
  // A picture that is also held elsewhere frees nothing by going, and
  // could not be drawn on while the other holder keeps it. One larger than
  // the show area (a panorama's, kept whole to scroll) has a size that no
  // crossfade asks for.
  if (picture.isNull() || picture.format() != QImage::Format_RGB32 || !picture.isDetached() ||
      picture.width() > state_.mon.ShowWidth || picture.height() > state_.mon.ShowHeight) {
    picture = QImage();
    return;
  }
  if (spares_.size() >= kSparePictures) spares_.erase(spares_.begin());
  spares_.push_back(std::move(picture));
  picture = QImage();
}

void frmSlideShow::Recycle(QImage& slot, QImage&& next) {
  KeepPicture(std::move(slot));
  slot = std::move(next);
}

void frmSlideShow::ClearFadeFrom() {
  Recycle(surface_->fadeFrom, TakePicture(state_.mon.ShowWidth, state_.mon.ShowHeight));
  surface_->fadeFrom.fill(Qt::black);
  if (surface_->fadeFromVisible) surface_->update();
}

void frmSlideShow::SetFadeFromVisible(bool visible) {
  surface_->fadeFromVisible = visible;
  surface_->update();
}

QImage frmSlideShow::Picture(StampPicture picture) const {
  switch (picture) {
    case StampPicture::Splash:
      return BuiltinImage("splash.png");
    case StampPicture::PressF1:
      return BuiltinImage("pressf1.png");
    case StampPicture::Zzzz:
      return BuiltinImage("zzzz.png");
  }
  return QImage();
}

StampScreens frmSlideShow::StampScreensOfShow() const {
  StampScreens screens;
  screens.xAR = state_.settings.xAR;
  screens.MultiMonitors = state_.settings.MultiMonitors;
  screens.Monitors = state_.mon.table;
  return screens;
}

void frmSlideShow::StampOnFadeFrom(StampPicture picture, int location) {
  if (surface_->fadeFrom.isNull()) ClearFadeFrom();
  StampOnPicture(Picture(picture), surface_->fadeFrom, static_cast<std::int16_t>(location), StampScreensOfShow());
  if (surface_->fadeFromVisible) surface_->update();
}

Dib frmSlideShow::FadeFromToDib() { return ImageToDib(surface_->fadeFrom); }

Dib frmSlideShow::StampedBlackDib(const std::vector<std::pair<StampPicture, int>>& stamps) {
  QImage canvas = TakePicture(state_.mon.ShowWidth, state_.mon.ShowHeight);
  canvas.fill(Qt::black);
  for (const auto& [picture, location] : stamps)
    StampOnPicture(Picture(picture), canvas, static_cast<std::int16_t>(location), StampScreensOfShow());
  Dib dib = ImageToDib(canvas);
  KeepPicture(std::move(canvas));
  return dib;
}

bool frmSlideShow::GrabDesktopIntoFadeFrom() {
  const QRect area = ShowRect();
  ShowLog(" Get Screen Capture " + std::to_string(area.x()) + " " + std::to_string(area.y()) + " " +
          std::to_string(area.width()) + " " + std::to_string(area.height()) + " ");
  if (QImage desktop = x11::GrabScreenImage(area.x(), area.y(), area.width(), area.height()); !desktop.isNull()) {
    Recycle(surface_->fadeFrom, std::move(desktop));
    if (surface_->fadeFromVisible) surface_->update();
    return true;
  }
  ClearFadeFrom();
  QPainter p(&surface_->fadeFrom);
  bool any = false;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect g = DeviceGeometry(screen);
    const QRect part = g & area;
    if (part.isEmpty()) continue;
    // The grab is asked for in the screen's scaled pixels and comes in
    // device pixels.
    const qreal f = screen->devicePixelRatio();
    const QRect asked =
        QRectF((part.x() - g.x()) / f, (part.y() - g.y()) / f, part.width() / f, part.height() / f).toAlignedRect();
    QPixmap shot = screen->grabWindow(0, asked.x(), asked.y(), asked.width(), asked.height());
    if (shot.isNull()) continue;
    shot.setDevicePixelRatio(1);
    p.drawPixmap(part.topLeft() - area.topLeft(), shot, QRect(QPoint(0, 0), part.size()));
    any = true;
  }
  return any;
}

// ---- the crossfade --------------------------------------------------------------------------

QImage frmSlideShow::RenderShowArea() {
  const int w = std::max(state_.mon.ShowWidth, 1), h = std::max(state_.mon.ShowHeight, 1);
  ShowLog(" Get Screen Capture " + std::to_string(state_.mon.ShowLeft) + " " + std::to_string(state_.mon.ShowTop) +
          " " + std::to_string(w) + " " + std::to_string(h) + " ");
  // The surface paints every pixel of the window.
  QImage image = TakePicture(w, h);
  image.setDevicePixelRatio(dpr_);  // the window and its controls drawn at device resolution
  render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  image.setDevicePixelRatio(1);
  return image;
}

ScreenPicturePtr frmSlideShow::CaptureShowArea() {
  // A screen that leaves the stack gives its picture to the next capture.
  return ScreenPicturePtr(new QtScreenPicture(RenderShowArea()), [this](const ScreenPicture* picture) {
    auto* saved = const_cast<QtScreenPicture*>(static_cast<const QtScreenPicture*>(picture));
    KeepPicture(std::move(saved->image));
    delete saved;
  });
}

void frmSlideShow::StartFadeFromScreen() {
  Recycle(surface_->fadeFrom, RenderShowArea());
  surface_->fadeFromVisible = true;
  surface_->photoVisible = false;
  // FadeFrom covers the backdrop until the crossfade's end puts another in
  // its place: its picture may serve the crossfade meanwhile.
  Recycle(surface_->backdrop, QImage());
  surface_->update();
}

void frmSlideShow::HideEarlierScreens() {
  if (!surface_->earlierVisible) return;
  surface_->earlierVisible = false;
  surface_->earlier = QImage();
  surface_->update();
}

void frmSlideShow::ClearPhoto() {
  Recycle(surface_->photo, QImage());
  surface_->photoVisible = false;
  surface_->update();
}

bool frmSlideShow::LoadFadeTo(FIBITMAP* dib, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) {
    ClearFadeTo();
    return false;
  }
  QImage picture = TakePicture(w, h);
  const bool copied = DibRectToImage(dib, x, y, w, h, picture);
  // Nothing to copy: the screen fades to black.
  if (!copied) picture.fill(Qt::black);
  Recycle(fadeTo_, std::move(picture));
  fadeToSource_ = dib;
  fadeToWhole_ = copied && x == 0 && y == 0 && w == static_cast<int>(FreeImage_GetWidth(dib)) &&
                 h == static_cast<int>(FreeImage_GetHeight(dib));
  return copied;
}

void frmSlideShow::ClearFadeTo() {
  Recycle(fadeTo_, QImage());
  fadeToSource_ = nullptr;
  fadeToWhole_ = false;
}

void frmSlideShow::BlendStep(int alpha, int left, int top) {
  QImage& from = surface_->fadeFrom;
  if (from.isNull() || fadeTo_.isNull()) return;
  BlendConstantAlpha(
      {reinterpret_cast<std::uint32_t*>(from.bits()), from.width(), from.height(), from.bytesPerLine() / 4}, left, top,
      {reinterpret_cast<const std::uint32_t*>(fadeTo_.constBits()), fadeTo_.width(), fadeTo_.height(),
       fadeTo_.bytesPerLine() / 4},
      alpha);
  // Only the target rectangle changed: only it goes to the screen.
  surface_->repaint(surface_->ToWidget(QRect(left, top, fadeTo_.width(), fadeTo_.height())) & surface_->rect());
}

void frmSlideShow::FinishCrossfade(FIBITMAP* dib, int photoX, int photoY) {
  QImage faded = std::move(surface_->fadeFrom);
  surface_->fadeFrom = QImage();
  surface_->fadeFromVisible = false;
  if (dib) {
    if (dib == fadeToSource_ && fadeToWhole_) {
      Recycle(surface_->photo, std::move(fadeTo_));
    } else {
      QImage photo = TakePicture(static_cast<int>(FreeImage_GetWidth(dib)), static_cast<int>(FreeImage_GetHeight(dib)));
      DibRectToImage(dib, 0, 0, photo.width(), photo.height(), photo);
      Recycle(surface_->photo, std::move(photo));
    }
    surface_->photoPos = QPoint(photoX, photoY);
    surface_->photoVisible = true;
  }
  // A crossfade over the whole show area ends on exactly the pixels it
  // fades to (its steps round every byte to the target). When those are the
  // photo's, in the photo's place, as the comparison confirms, the backdrop
  // beneath the photo shares its pixels rather than keep a copy of them.
  const QImage& photo = surface_->photo;
  if (dib && surface_->photoPos.isNull() && !faded.isNull() && faded.size() == photo.size() &&
      faded.bytesPerLine() == photo.bytesPerLine() &&
      std::memcmp(faded.constBits(), photo.constBits(), static_cast<std::size_t>(faded.sizeInBytes())) == 0) {
    KeepPicture(std::move(faded));
    Recycle(surface_->backdrop, QImage(photo));
  } else {
    Recycle(surface_->backdrop, std::move(faded));
  }
  ClearFadeTo();
  surface_->update();
}

frmSlideShow::ScreenPictures frmSlideShow::HeldPictures() const {
  std::vector<const QImage*> held = {&surface_->backdrop, &surface_->photo, &surface_->earlier, &surface_->fadeFrom,
                                     &fadeTo_};
  for (const QImage& spare : spares_) held.push_back(&spare);
  ScreenPictures out;
  out.made = picturesMade_;
  std::set<const uchar*> counted;
  for (const QImage* picture : held)
    if (!picture->isNull() && counted.insert(picture->constBits()).second) {
      ++out.pictures;
      out.bytes += picture->sizeInBytes();
    }
  return out;
}

// ---- earlier screens and the photo ----------------------------------------------------------

void frmSlideShow::ShowEarlierScreen(const ScreenPicture& picture) {
  surface_->earlier = static_cast<const QtScreenPicture&>(picture).image;
  surface_->earlierVisible = true;
  surface_->update();
}

void frmSlideShow::SetPhotoVisible(bool visible) {
  surface_->photoVisible = visible;
  surface_->update();
}

CursorPoint frmSlideShow::PhotoPos() { return {surface_->photoPos.x(), surface_->photoPos.y()}; }

void frmSlideShow::MovePhoto(int x, int y) {
  const QRect before = surface_->PhotoRect();
  surface_->photoPos = QPoint(x, y);
  surface_->update(QRegion(surface_->ToWidget(before)) + QRegion(surface_->ToWidget(surface_->PhotoRect())));
}

// ---- overlays ----------------------------------------------------------------------------------

void frmSlideShow::SetSignVisible(SignKind kind, int monitor, bool visible) {
  if (monitor < 1 || monitor > 4) return;
  QLabel* sign = kind == SignKind::Paused           ? picPaused[monitor]
                 : kind == SignKind::JumpingForward ? picJumpingForward[monitor]
                                                    : picJumpingBack[monitor];
  sign->setVisible(visible);
  if (visible) sign->raise();
}

void frmSlideShow::SetCommandsBoxVisible(bool visible) {
  if (visible) LayoutCommandsBox();
  picCommands->setVisible(visible);
  if (visible) picCommands->raise();
}

void frmSlideShow::SetDebugWindowVisible(bool visible) {
  picDeBug->setVisible(visible);
  if (visible) picDeBug->raise();
}

void frmSlideShow::HideCaptions() {
  CaptionBox[0]->hide();
  CaptionBox[1]->hide();
}

bool frmSlideShow::MonitorPowerOff() { return x11::MonitorPowerOff(); }
void frmSlideShow::MonitorPowerOn() { x11::MonitorPowerOn(); }

// ---- caption boxes ---------------------------------------------------------------------------

namespace {

QColor ColourOf(std::int32_t bgr) { return QColor(RedOf(bgr), GreenOf(bgr), BlueOf(bgr)); }

QString PlainLines(const std::string& text) { return Text(ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\r", "\n")); }

}  // namespace

CaptionLabelSizes frmSlideShow::WriteCaptionBox(int box, const CaptionTexts& texts, const CaptionStyle& style) {
  const auto i = static_cast<std::size_t>(box & 1);
  QPalette ink = CaptionBox[i]->palette();
  ink.setColor(QPalette::Window, ColourOf(style.backColor));
  ink.setColor(QPalette::WindowText, ColourOf(style.foreColor));
  CaptionBox[i]->setPalette(ink);

  // The first line and the description keep the window's face; the chosen
  // face reaches the second label only (a face that does not exist leaves
  // the toolkit's fallback).
  QFont base = QApplication::font();
  if (style.fontSize > 0) base.setPointSizeF(style.fontSize);
  QFont top = base;
  top.setBold(style.bold);
  top.setItalic(style.italic);
  QFont lines = base;
  if (!style.fontName.empty()) {
    lines.setFamily(Text(style.fontName));
    lines.setStyleHint(QFont::SansSerif);  // a missing face falls back to a sans face
  }

  auto write = [](QLabel* label, const QFont& font, const std::string& text) {
    label->setFont(font);
    label->setWordWrap(false);
    label->setText(PlainLines(text));
    label->adjustSize();
  };
  write(lblTopCaption[i], top, texts.top);
  write(lblCaption[i], lines, texts.caption);
  write(lblDescription[i], base, texts.description);

  // The boxes are placed on the monitor table, which counts device pixels.
  CaptionLabelSizes sizes;
  sizes.topWidth = lblTopCaption[i]->width() * dpr_;
  sizes.topHeight = lblTopCaption[i]->height() * dpr_;
  sizes.captionWidth = lblCaption[i]->width() * dpr_;
  sizes.captionHeight = lblCaption[i]->height() * dpr_;
  sizes.descriptionWidth = lblDescription[i]->width() * dpr_;
  sizes.descriptionHeight = lblDescription[i]->height() * dpr_;
  sizes.topEmpty = Trim(texts.top).empty();
  sizes.captionEmpty = Trim(texts.caption).empty();
  sizes.descriptionEmpty = Trim(texts.description).empty();
  return sizes;
}

int frmSlideShow::WrappedDescriptionHeight(int box, int width) {
  QLabel* description = lblDescription[static_cast<std::size_t>(box & 1)];
  description->setWordWrap(true);
  const int h = description->heightForWidth(qRound(width / dpr_));
  return qRound((h > 0 ? h : description->sizeHint().height()) * dpr_);
}

void frmSlideShow::PlaceCaptionBox(int box, const CaptionBoxLayout& layout) {
  const auto i = static_cast<std::size_t>(box & 1);
  QFrame* frame = CaptionBox[i];
  frame->setFrameShape(layout.border ? QFrame::Box : QFrame::NoFrame);
  frame->setLineWidth(1);
  frame->setGeometry(WidgetRect({layout.left, layout.top, layout.width, layout.height}));
  auto widget = [this](std::int32_t devicePixels) { return qRound(devicePixels / dpr_); };
  const Qt::Alignment align = layout.align == CaptionAlign::Right    ? Qt::AlignRight
                              : layout.align == CaptionAlign::Centre ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
  auto place = [&](QLabel* label, const CaptionLabelPlace& at, Qt::Alignment a, int h) {
    label->setVisible(at.placed);
    if (!at.placed) return;
    label->setAlignment(a | Qt::AlignTop);
    label->setGeometry(widget(at.left), widget(at.top), widget(layout.labelWidth), h);
  };
  place(lblTopCaption[i], layout.topLabel, align, lblTopCaption[i]->height());
  place(lblCaption[i], layout.captionLabel, align, lblCaption[i]->height());
  lblDescription[i]->setWordWrap(true);
  place(lblDescription[i], layout.descriptionLabel, Qt::AlignLeft, widget(layout.descriptionHeight));
  frame->raise();
  frame->show();
  frame->repaint();
}

void frmSlideShow::HideCaptionBox(int box) { CaptionBox[static_cast<std::size_t>(box & 1)]->hide(); }

// ---- scan windows over the show ------------------------------------------------------------

void frmSlideShow::ScanWindowOpen(const QWidget* scanWindow, bool open) {
  if (open)
    scanWindowsOpen_.insert(scanWindow);
  else
    scanWindowsOpen_.erase(scanWindow);
  state_.ScanWindowOpen = !scanWindowsOpen_.empty();
}

// ---- debug list -------------------------------------------------------------------------------

void frmSlideShow::AppendDebugLine(const std::string& line) {
  lstDebug->addItem(Text(line));
  lstDebug->setCurrentRow(lstDebug->count() - 1);
  if (picDeBug->isVisible()) lstDebug->repaint();
}

void frmSlideShow::ReportDebugLogError(const std::string& message) {
  QMessageBox::warning(nullptr, kMessageTitle, Text(message));
}

// ---- input --------------------------------------------------------------------------------------

int frmSlideShow::VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  if ((modifiers & Qt::KeypadModifier) && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // the same codes
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vk::F1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return vk::Back;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Shift:
      return vk::Shift;
    case Qt::Key_Control:
      return vk::Control;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return vk::Menu;
    case Qt::Key_Pause:
      return 19;
    case Qt::Key_CapsLock:
      return 20;
    case Qt::Key_Escape:
      return vk::Escape;
    case Qt::Key_Space:
      return vk::Space;
    case Qt::Key_PageUp:
      return vk::PageUp;
    case Qt::Key_PageDown:
      return vk::PageDown;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return vk::Left;
    case Qt::Key_Up:
      return vk::Up;
    case Qt::Key_Right:
      return vk::Right;
    case Qt::Key_Down:
      return vk::Down;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return 91;
    case Qt::Key_Super_R:
      return 92;
    case Qt::Key_Menu:
      return 93;
    case Qt::Key_Asterisk:
      return 106;
    case Qt::Key_Plus:
      return 107;
    case Qt::Key_Minus:
      return 109;
    case Qt::Key_Period:
      return 110;
    case Qt::Key_Slash:
      return 111;
    case Qt::Key_NumLock:
      return 144;
    case Qt::Key_ScrollLock:
      return 145;
    default:
      return 0;
  }
}

void frmSlideShow::keyPressEvent(QKeyEvent* event) {
  const int code = VirtualKeyOf(event->key(), event->modifiers());
  keysDown_.insert(code);
  engine_->Form_KeyDown(code);
}

void frmSlideShow::keyReleaseEvent(QKeyEvent* event) {
  keysDown_.erase(VirtualKeyOf(event->key(), event->modifiers()));
}

void frmSlideShow::mouseMoveEvent(QMouseEvent*) { engine_->Form_MouseMove(); }

bool frmSlideShow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblCloseDebugWindow && event->type() == QEvent::MouseButtonRelease) {
    engine_->lblCloseDebugWindow_Click();
    return true;
  }
  // Pointer moves over the debug window count as moves over the show.
  if (watched == picDeBug && event->type() == QEvent::MouseMove) engine_->Form_MouseMove();
  return QWidget::eventFilter(watched, event);
}

void frmSlideShow::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = (event->position() * dpr_).toPoint();
  if (surface_->fadeFromVisible)
    engine_->FadeFrom_Click();
  else if (surface_->photoVisible && surface_->PhotoRect().contains(p))
    engine_->thePhoto_Click();
  else if (!surface_->backdrop.isNull())
    engine_->Backdrop_Click();
  else
    engine_->Form_Click();
}

}  // namespace glim
