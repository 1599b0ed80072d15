// The show window on the offscreen platform: what it draws for the engine,
// its keys and its clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "ShowFakes.h"
#include "WindowFakes.h"
#include "services/Conventions.h"
#include "show/CaptionBoxes.h"
#include "show/Crossfade.h"
#include "show/frmSlideShow.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// A clock whose sleeps take no time, so that crossfades run at once.
class InstantClock : public test::FakeClock {
 public:
  void Sleep(std::int32_t ms) override { now += ms; }
};

class SlideShowWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Quitting = false;
    InstallPath = dir.path();
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    window = std::make_unique<frmSlideShow>(host, [this](ShowState& state, frmSlideShow&) {
      frmSlideShow::Modules m;
      auto composer = std::make_unique<test::FakeComposer>();
      composer->state = &state;
      composer->colours = {0xFF0000, 0x00FF00};
      this->composer = composer.get();
      m.composer = std::move(composer);
      auto pool = std::make_unique<test::FakePool>();
      this->pool = pool.get();
      m.pool = std::move(pool);
      auto intake = std::make_unique<test::FakeIntake>();
      intake->settings.LayoutThreshold = {100, 100, 100};
      this->intake = intake.get();
      m.intake = std::move(intake);
      auto clock = std::make_unique<InstantClock>();
      this->clock = clock.get();
      m.clock = std::move(clock);
      return m;
    });
  }
  void TearDown() override {
    window.reset();
    Quitting = false;
    InstallPath.clear();
  }
  QRgb Pixel(int x, int y) {
    QImage shot(window->size(), QImage::Format_RGB32);
    window->render(&shot);
    return shot.pixel(x, y) & 0xFFFFFF;
  }

  test::TempDir dir;
  test::FakeHost host;
  test::FakeComposer* composer = nullptr;
  test::FakePool* pool = nullptr;
  test::FakeIntake* intake = nullptr;
  InstantClock* clock = nullptr;
  std::unique_ptr<frmSlideShow> window;
};

TEST_F(SlideShowWindowTest, ShowsTheStartPanelThenThePhoto) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window->StartShow();
  ASSERT_EQ(window->geometry(), screen);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->picBootStatus->isVisible());
  // The start panel: black, the splash two thirds of the way down.
  EXPECT_EQ(Pixel(5, 5), 0x000000u);
  const int splashTop = static_cast<int>(2.0 * (screen.height() - 145) / 3.0 + 0.5);
  EXPECT_NE(Pixel(screen.width() / 2, splashTop + 72), 0x000000u);

  clock->now = window->State().NextChangeTime + 1;
  window->Engine().MainTimer_Timer();
  EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(screen.width() - 1, screen.height() - 1), 0xFF0000u);
  clock->now = window->State().NextChangeTime + 1;
  window->Engine().MainTimer_Timer();
  EXPECT_EQ(Pixel(screen.width() / 2, screen.height() / 2), 0x00FF00u);

  // Back shows the screen before, with the red photo.
  window->Engine().Form_KeyDown(vk::Left);
  EXPECT_EQ(Pixel(screen.width() / 2, screen.height() / 2), 0xFF0000u);
}

TEST_F(SlideShowWindowTest, CrossfadeBlendsOnlyItsScreen) {
  DisplayDevice a, b;
  a.width = b.width = 200;
  a.height = b.height = 100;
  a.primary = true;
  b.x = 200;
  const MonitorInfo mon = GetScreenSize({a, b}, true, false, {0, 0, 400, 100});
  window->State().mon = mon;
  window->PrepScreen(mon, PlaceOverlays(mon, true, {4, 6}));
  window->show();
  window->StartFadeFromScreen();
  Dib blue(FreeImage_Allocate(200, 100, 24));
  const RGBQUAD q{255, 0, 0, 0};
  FreeImage_FillBackground(blue.get(), &q);
  window->LoadFadeTo(blue.get(), 0, 0, 200, 100);
  window->BlendStep(128, 200, 0);
  EXPECT_EQ(Pixel(100, 50), 0x000000u);  // monitor 1 untouched
  EXPECT_EQ(Pixel(300, 50), 0x000080u);  // monitor 2 half way
  window->FinishCrossfade(blue.get(), 200, 0);
  EXPECT_EQ(Pixel(199, 99), 0x000000u);
  EXPECT_EQ(Pixel(200, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(399, 99), 0x0000FFu);
}

// Between photo changes the window holds the screen's picture (the photo,
// with the backdrop beneath it sharing its pixels) and one spare for the
// next crossfade; once the earlier screens are all saved, a photo change
// makes no picture of its own, and the screen shows what it showed.
TEST_F(SlideShowWindowTest, BetweenPhotoChangesItHoldsTheScreenAndOneSpare) {
  window->StartShow();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const qsizetype picture = static_cast<qsizetype>(screen.width()) * screen.height() * 4;
  QRgb last = 0;
  int made = 0;
  for (int change = 1; change <= 8; ++change) {
    SCOPED_TRACE(change);
    clock->now = window->State().NextChangeTime + 1;
    window->Engine().MainTimer_Timer();
    const QRgb shown = Pixel(5, 5);
    EXPECT_TRUE(shown == 0xFF0000u || shown == 0x00FF00u);
    EXPECT_NE(shown, last);
    EXPECT_EQ(Pixel(screen.width() - 1, screen.height() - 1), shown);
    last = shown;
    const frmSlideShow::ScreenPictures held = window->HeldPictures();
    EXPECT_EQ(held.pictures, 2);
    EXPECT_EQ(held.bytes, 2 * picture);
    if (change > 4) {
      EXPECT_EQ(held.made, made);
    }
    made = held.made;
    if (change == 6) {
      // Back: the screen before, over the photo, until the next change.
      window->Engine().Form_KeyDown(vk::Left);
      EXPECT_NE(Pixel(5, 5), shown);
    }
  }
}

// A panorama's picture, larger than the show area to scroll, is let go with
// the panorama: no crossfade asks for a picture of its size.
TEST_F(SlideShowWindowTest, APanoramasPictureGoesWithThePanorama) {
  DisplayDevice a;
  a.width = 200;
  a.height = 100;
  a.primary = true;
  const MonitorInfo mon = GetScreenSize({a}, true, false, {0, 0, 200, 100});
  window->State().mon = mon;
  window->PrepScreen(mon, PlaceOverlays(mon, true, {4, 6}));
  window->show();
  // The window's part of a photo change, as the engine calls it.
  auto change = [&](int w, BYTE blue) {
    Dib dib(FreeImage_Allocate(w, 100, 24));
    const RGBQUAD q{blue, 0, 0, 0};
    FreeImage_FillBackground(dib.get(), &q);
    window->StartFadeFromScreen();
    window->ClearPhoto();
    window->LoadFadeTo(dib.get(), 0, 0, 200, 100);
    for (int alpha : CrossfadeAlphas()) window->BlendStep(alpha, 0, 0);
    window->FinishCrossfade(dib.get(), 0, 0);
  };
  change(600, 0xFF);
  EXPECT_EQ(Pixel(199, 50), 0x0000FFu);
  EXPECT_GE(window->HeldPictures().bytes, 600 * 100 * 4);
  change(200, 0x80);
  EXPECT_EQ(Pixel(199, 50), 0x000080u);
  EXPECT_LE(window->HeldPictures().bytes, 2 * 200 * 100 * 4);
}

TEST_F(SlideShowWindowTest, ClickOnThePhotoEndsTheShow) {
  window->StartShow();
  clock->now = window->State().NextChangeTime + 1;
  window->Engine().MainTimer_Timer();
  const QPointF centre(window->width() / 2.0, window->height() / 2.0);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, window->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &release);
  EXPECT_TRUE(Quitting);
  EXPECT_EQ(host.handOvers, 1);
  EXPECT_EQ(pool->saves, 1);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(SlideShowWindowTest, KeysAndOverlays) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int code;
  };
  const Case keys[] = {{Qt::Key_Escape, Qt::NoModifier, 27},   {Qt::Key_Space, Qt::NoModifier, 32},
                       {Qt::Key_PageUp, Qt::NoModifier, 33},   {Qt::Key_PageDown, Qt::NoModifier, 34},
                       {Qt::Key_Left, Qt::NoModifier, 37},     {Qt::Key_Right, Qt::NoModifier, 39},
                       {Qt::Key_Left, Qt::KeypadModifier, 37}, {Qt::Key_4, Qt::KeypadModifier, 100},
                       {Qt::Key_6, Qt::KeypadModifier, 102},   {Qt::Key_4, Qt::NoModifier, 52},
                       {Qt::Key_C, Qt::NoModifier, 67},        {Qt::Key_M, Qt::ShiftModifier, 77},
                       {Qt::Key_F1, Qt::NoModifier, 112},      {Qt::Key_Shift, Qt::ShiftModifier, 16}};
  for (const Case& k : keys) EXPECT_EQ(frmSlideShow::VirtualKeyOf(k.qtKey, k.modifiers), k.code) << k.qtKey;

  window->StartShow();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &f1);
  EXPECT_TRUE(window->picCommands->isVisible());
  ASSERT_EQ(window->lblCommands1.size(), 8u);  // eight rows
  EXPECT_EQ(window->lblCommands1[7]->text(), "F1");
  EXPECT_EQ(window->lblCommands2[7]->text(), "Show / hide this info box.");
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &space);
  EXPECT_TRUE(window->picPaused[1]->isVisible());
  const QRect screen = window->rect();
  EXPECT_EQ(window->picPaused[1]->x(), (screen.width() - 176) / 2);
  EXPECT_FALSE(window->isHidden());
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &esc);
  EXPECT_EQ(host.handOvers, 1);
}

// Captions carry outside text (page titles, feed descriptions, EXIF): the
// labels show it as it stands, measured as it stands, and the box is placed
// where the geometry puts it.
TEST_F(SlideShowWindowTest, CaptionLabelsShowOutsideTextAsItStands) {
  window->StartShow();
  const std::string top = "<b>Red</b> sky", lines = "<img src=\"file:///nowhere/x.png\"> & <i>more</i>",
                    description = "<a href=\"http://127.0.0.1:1/\">link</a> words";
  const CaptionStyle style{"", 12, true, false, RGB(255, 255, 255), RGB(0, 0, 0)};
  const CaptionLabelSizes sizes = window->WriteCaptionBox(0, {top, lines, description}, style);
  const std::pair<QLabel*, std::string> labels[] = {
      {window->lblTopCaption[0], top}, {window->lblCaption[0], lines}, {window->lblDescription[0], description}};
  for (const auto& [label, text] : labels) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text().toStdString(), text);
    // Read as rich text it would shrink to "Red sky" and the like.
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(QString::fromStdString(text)));
    EXPECT_FALSE(label->openExternalLinks());
  }
  EXPECT_GE(sizes.topWidth, QFontMetrics(window->lblTopCaption[0]->font()).horizontalAdvance("<b>Red</b> sky"));

  const ScreenRect screen{0, 0, window->width(), window->height()};
  const CaptionBoxLayout layout = PositionCaptionBox(
      sizes, [&](int width) { return window->WrappedDescriptionHeight(0, width); }, true, 4, screen);
  window->PlaceCaptionBox(0, layout);
  EXPECT_TRUE(window->CaptionBox[0]->isVisibleTo(window.get()));
  EXPECT_EQ(window->CaptionBox[0]->geometry(),
            QRect(10, screen.height - 10 - layout.height, layout.width, layout.height));
  window->HideCaptionBox(0);
  EXPECT_FALSE(window->CaptionBox[0]->isVisibleTo(window.get()));
}

// The key-help box: every key on the line of its description, and the whole
// box (its last row with a margin) inside, whatever the font.
TEST_F(SlideShowWindowTest, KeyHelpRowsStandOnTheirLinesWhateverTheFont) {
  for (const double points : {9.0, 16.0, 26.0}) {
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    QApplication::setFont(font);
    auto* box = new frmSlideShow(host, [](ShowState& state, frmSlideShow&) { return test::FakeWindowModules(state); });
    // Fonts bigger than the designed ones for every label.
    for (std::size_t r = 0; r < box->lblCommands1.size(); ++r) {
      QFont big = box->lblCommands1[r]->font();
      big.setPointSizeF(points);
      box->lblCommands1[r]->setFont(big);
      box->lblCommands2[r]->setFont(big);
    }
    box->resize(1280, 1024);
    MonitorInfo mon = GetScreenSize({{0, 0, 1280, 1024, true, true}}, true, false, {0, 0, 1280, 1024});
    box->PrepScreen(mon, PlaceOverlays(mon, true, {4, 6}));
    box->SetCommandsBoxVisible(true);
    const QRect inside = box->picCommands->rect();
    for (std::size_t r = 0; r < box->lblCommands1.size(); ++r) {
      const QRect key = box->lblCommands1[r]->geometry();
      const QRect text = box->lblCommands2[r]->geometry();
      EXPECT_EQ(key.center().y(), text.center().y()) << points << " pt, row " << r;
      EXPECT_LE(key.right(), text.left()) << points << " pt, row " << r;
      EXPECT_TRUE(inside.contains(key)) << points << " pt, row " << r;
      EXPECT_TRUE(inside.contains(text)) << points << " pt, row " << r;
      // Each row's text fits its label: nothing cut off.
      EXPECT_GE(key.width(), box->lblCommands1[r]->sizeHint().width());
      EXPECT_GE(text.width(), box->lblCommands2[r]->sizeHint().width());
      EXPECT_GE(text.height(), box->lblCommands2[r]->sizeHint().height());
      if (r > 0) {
        EXPECT_GT(key.top(), box->lblCommands1[r - 1]->geometry().bottom());
      }
    }
    // The last row keeps clear of the box's edge.
    EXPECT_LE(box->lblCommands2.back()->geometry().bottom(), inside.bottom() - 4);
    EXPECT_TRUE(box->rect().contains(box->picCommands->geometry()));
    delete box;
  }
  QApplication::setFont(QFont());
}

// The debug window's title and close label are light on its dark ground.
TEST_F(SlideShowWindowTest, DebugWindowTitleAndCloseAreReadable) {
  auto luminance = [](const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
  const QColor ground = window->picDeBug->palette().color(QPalette::Window);
  for (QLabel* label : {window->Label2, window->lblCloseDebugWindow}) {
    const QColor ink = label->palette().color(label->foregroundRole());
    EXPECT_GT(std::abs(luminance(ink) - luminance(ground)), 0.6) << label->text().toStdString();
  }
  // Drawn, the title shows light pixels on the dark ground.
  window->resize(1100, 700);
  window->SetDebugWindowVisible(true);
  QImage shot(window->picDeBug->size(), QImage::Format_RGB32);
  window->picDeBug->render(&shot);
  const QRect title = window->Label2->geometry();
  int light = 0;
  for (int y = title.top(); y <= title.bottom(); ++y)
    for (int x = title.left(); x < std::min(title.right(), title.left() + 160); ++x)
      if (qGray(shot.pixel(x, y)) > 160) ++light;
  EXPECT_GT(light, 20);
  EXPECT_LT(qGray(shot.pixel(title.right() - 2, title.top() + 1)), 100);  // the ground stays dark
}

TEST_F(SlideShowWindowTest, ItsMessageBoxesCarryTheProgramsName) {
  const std::function<void()> boxes[] = {[this] { window->CriticalMessage("Cannot find the install path: "); },
                                         [this] { window->ReportDebugLogError("Error opening debug log file : "); }};
  for (const auto& show : boxes) {
    QString title;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      box->close();
    });
    show();
    EXPECT_EQ(title, "Glimmerly");
  }
}

}  // namespace
}  // namespace glim
