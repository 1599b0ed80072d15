// The option pages as a person sees them on a real X server (a private
// Xvfb): each page opened in turn, its illustrations drawn on the screen and
// no control cut off by the page's edge or too narrow for its own text; a
// drop-down list draws its items.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include "DialogFixture.h"
#include "configdialog/ConfigWidgets.h"
#include "imagelists/ImageListFile.h"
#include "listmanager/ImageListTable.h"
#include "platform/EventPump.h"
#include "support/Xvfb.h"

namespace glim::test {
namespace {

// What the screen shows inside a widget's rectangle.
QImage OnScreen(const QWidget* w) {
  const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
  return QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
}

// Drawn, not blank: many colours and a real spread of brightness.
bool LooksDrawn(const QImage& img) {
  std::set<QRgb> colours;
  int lo = 255, hi = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      colours.insert(c);
      lo = std::min(lo, qGray(c));
      hi = std::max(hi, qGray(c));
    }
  return colours.size() >= 12 && hi - lo >= 60;
}

// The share of black pixels.
double BlackShare(const QImage& img) {
  if (img.isNull() || img.width() * img.height() == 0) return 1.0;
  long black = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) black += qGray(img.pixel(x, y)) < 10;
  return static_cast<double>(black) / (img.width() * img.height());
}

// Every widget inside `page` that the user can see.
std::vector<QWidget*> ShownControls(QWidget* page) {
  std::vector<QWidget*> shown;
  for (QWidget* w : page->findChildren<QWidget*>())
    if (w->isVisibleTo(page) && !w->isWindow()) shown.push_back(w);
  return shown;
}

// The width a control needs for its own text (0 when it shows none), and
// for a wrapped label whether its lines fit its height.
int NeededWidth(const QWidget* w) {
  if (auto* b = qobject_cast<const QPushButton*>(w))
    return b->text().isEmpty() ? 0 : b->fontMetrics().horizontalAdvance(b->text()) + 8;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text().isEmpty() ? 0 : b->sizeHint().width();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text().isEmpty() || l->wordWrap() ? 0 : l->sizeHint().width();
  return 0;
}
bool LinesCut(const QWidget* w) {
  auto* l = qobject_cast<const QLabel*>(w);
  return l && l->wordWrap() && !l->text().isEmpty() && l->heightForWidth(l->width()) > l->height();
}

// A control that hides what lies under it (the invisible label that reveals
// the shadow fields hides nothing).
bool Opaque(const QWidget* w) {
  if (w->testAttribute(Qt::WA_TranslucentBackground)) return false;
  if (auto* l = qobject_cast<const QLabel*>(w))
    return !l->text().isEmpty() || !l->pixmap().isNull() || l->autoFillBackground() || !l->styleSheet().isEmpty();
  return true;
}

// Counts the paints a widget gets while the counter lives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

class OptionPagesOnScreen : public DialogTest {
 protected:
  // The part of `w` inside the dialog's viewport.
  QRect InView(QWidget* w) const {
    return QRect(w->mapTo(dlg->Portal, QPoint(0, 0)), w->size()).intersected(dlg->Portal->rect());
  }

  // Brings the page to the top of the viewport and waits until it is drawn:
  // the page stands where the scroll bar puts it, and each of `pictures`
  // that lies in the viewport has been painted since and shows drawn on the
  // screen.
  void ShowPage(int page, const std::vector<QWidget*>& pictures) {
    QWidget* p = dlg->setPage[static_cast<std::size_t>(page)];
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (QWidget* w : pictures) counters.push_back(std::make_unique<PaintCounter>(w));
    dlg->portalScroll->setValue(std::min(p->y(), dlg->portalScroll->maximum()));
    QApplication::processEvents();
    dlg->repaint();
    WaitUntil([&] {
      if (dlg->PageHolder->y() != -dlg->portalScroll->value()) return false;
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        QWidget* w = pictures[i];
        if (!w->isVisibleTo(p) || InView(w).isEmpty()) continue;  // the checks below report it
        if (counters[i]->paints == 0 || !LooksDrawn(OnScreen(w))) return false;
      }
      return true;
    });
  }
};

TEST_F(OptionPagesOnScreen, EveryPageShowsItsIllustrationsAndNothingIsCutOff) {
  Open();
  ASSERT_TRUE(WaitUntil([this] { return dlg->isVisible() && dlg->windowHandle()->isExposed(); }, 30000));
  dlg->imgSetPageOpen[20]->clicked();
  ASSERT_TRUE(WaitUntil(
      [this] {
        for (int i = 0; i < PageStack::kPages; ++i)
          if (dlg->Pages().PageState(i) != PageStack::State::Open) return false;
        return true;
      },
      30000));

  const std::vector<std::pair<int, std::vector<QWidget*>>> illustrated = {
      {1, {dlg->picRandomBackground}},
      {2, {dlg->CaptionExample}},
      {3, {dlg->picPanoDemoScroller, dlg->picVertPan}},
      {4, {dlg->picStackedPreview[0]}},
      {5, {dlg->imgBW, dlg->imgRandomMask, dlg->imgShadowOff}},
      {6, {dlg->imgMinHeight[0], dlg->imgMultiMonDemo}},
      {7, {dlg->lblNightModeClock, dlg->imgSkyBar}},
      {8, {dlg->imgWidescreenStretched}},
  };
  for (int page = 0; page < PageStack::kPages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    std::vector<QWidget*> pagePictures;
    for (const auto& [number, pictures] : illustrated)
      if (number == page) pagePictures = pictures;
    ShowPage(page, pagePictures);
    QWidget* p = dlg->setPage[static_cast<std::size_t>(page)];
    // To look at the pages: GLIMMERLY_SCREENSHOTS=<folder>.
    if (const char* folder = std::getenv("GLIMMERLY_SCREENSHOTS"))
      OnScreen(dlg.get()).save(QString("%1/page%2.png").arg(folder).arg(page));
    for (QWidget* w : ShownControls(p)) {
      // The panorama slides within its window, which cuts it by design.
      if (w->parentWidget() == dlg->picPanoDemo) continue;
      const QRect r(w->mapTo(p, QPoint(0, 0)), w->size());
      EXPECT_TRUE(p->rect().contains(r)) << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                         << r.width() << "x" << r.height() << " leaves the page " << p->width() << "x"
                                         << p->height();
      EXPECT_LE(NeededWidth(w), w->width()) << w->objectName().toStdString() << " cuts its text \""
                                            << w->property("text").toString().toStdString() << "\"";
      EXPECT_FALSE(LinesCut(w)) << w->objectName().toStdString() << " cuts its lines \""
                                << w->property("text").toString().toStdString() << "\"";
    }
    // Nothing stands on a control's text (as a number box once covered the
    // end of "every").
    for (QWidget* w : ShownControls(p)) {
      const int needed = NeededWidth(w);
      if (needed == 0 || qobject_cast<const QPushButton*>(w)) continue;
      const QRect text(w->pos(), QSize(needed, w->height()));
      for (QWidget* other : ShownControls(p)) {
        if (other == w || other->parentWidget() != w->parentWidget() || !Opaque(other)) continue;
        EXPECT_FALSE(text.intersects(other->geometry()))
            << other->objectName().toStdString() << " covers the text of " << w->objectName().toStdString();
      }
    }
    for (const auto& [number, pictures] : illustrated) {
      if (number != page) continue;
      for (QWidget* w : pictures) {
        EXPECT_TRUE(w->isVisibleTo(p)) << w->objectName().toStdString();
        // The part of the picture inside the viewport is what the user sees.
        const QRect inView = InView(w);
        ASSERT_FALSE(inView.isEmpty()) << w->objectName().toStdString() << " is outside the viewport";
        EXPECT_TRUE(LooksDrawn(OnScreen(w))) << w->objectName().toStdString() << " is blank on the screen";
      }
    }
  }
}

TEST_F(OptionPagesOnScreen, ADropDownListDrawsItsItems) {
  // A desktop with many fonts: the font list is long.
  frmConfig::Services services = MakeServices();
  services.fontNames = [] {
    std::vector<std::string> names{"Arial"};
    for (int i = 0; i < 300; ++i) names.push_back("Family " + std::to_string(i));
    return names;
  };
  dlg = std::make_unique<frmConfig>(services);
  dlg->RunConfig();
  ASSERT_TRUE(WaitUntil([this] { return dlg->isVisible() && dlg->windowHandle()->isExposed(); }, 30000));
  dlg->imgSetPageOpen[0]->clicked();
  ASSERT_TRUE(WaitUntil([this] { return dlg->Pages().PageState(0) == PageStack::State::Open; }, 30000));
  for (QComboBox* list : {dlg->cmbImageOrder, dlg->cmbFontList}) {
    SCOPED_TRACE(list->objectName().toStdString());
    if (list == dlg->cmbFontList) {
      dlg->imgSetPageOpen[2]->clicked();
      ASSERT_TRUE(WaitUntil([this] { return dlg->Pages().PageState(2) == PageStack::State::Open; }, 30000));
    }
    list->showPopup();
    QWidget* popup = list->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // Not a black rectangle even before its items are drawn ...
    EXPECT_LT(BlackShare(OnScreen(popup)), 0.1);
    // ... and then its items.
    EXPECT_TRUE(WaitUntil([popup] { return LooksDrawn(OnScreen(popup)); }, 30000));
    list->hidePopup();
  }
}

TEST_F(OptionPagesOnScreen, TheDetailsPanelKeepsItsPartsApartWithAListShown) {
  ImageListRecord r;
  r.Title = "Holidays";
  r.Path = "https://www.example.org/a/very/long/address/of/a/gallery/page/that/goes/on/and/on.html";
  r.Kind = "Web";
  r.FileName = install.path() + "/Imagelists/holidays.yil";
  r.LastScan = "2024-01-01";
  r.ScanInterval = "7";
  r.Options = {"EXCLUDEGIF==False", "PAGEIMAGES==True", "LINKIMAGES==False", "", ""};
  r.Images = {"IMAGE>https://www.example.org/1.jpg"};
  install.MakeDir("Imagelists");
  ASSERT_TRUE(WriteImageList(r));
  Open();
  ASSERT_TRUE(WaitUntil([this] { return dlg->isVisible() && dlg->windowHandle()->isExposed(); }, 30000));
  // A person's click on the row.
  ImageListTable* table = dlg->lvwFolderList;
  const QRect item = table->visualItemRect(table->topLevelItem(0));
  const QPoint row = table->viewport()->mapToGlobal(QPoint(30, item.center().y()));
  const std::string click = "xdotool mousemove " + std::to_string(row.x()) + " " + std::to_string(row.y()) + " click 1";
  ASSERT_EQ(std::system(click.c_str()), 0);
  ASSERT_TRUE(WaitUntil([this] { return dlg->cmdRescanNow->isVisible(); }, 30000));
  // The panel on the screen: its link button painted and drawn there.
  PaintCounter linkPaints(dlg->cmdOpenURLinBrowser);
  dlg->update();
  WaitUntil([&] { return linkPaints.paints > 0 && LooksDrawn(OnScreen(dlg->cmdOpenURLinBrowser)); });
  if (const char* folder = std::getenv("GLIMMERLY_SCREENSHOTS"))
    OnScreen(dlg.get()).save(QString("%1/details.png").arg(folder));

  const QRect panel = dlg->imgFileDetailsBacker->geometry();
  const std::vector<QWidget*> texts{dlg->lblLocation,  dlg->lblImageCount, dlg->lblLastScan, dlg->lblNextScan,
                                    dlg->lblOption[1], dlg->lblOption[2],  dlg->lblOption[3]};
  const std::vector<QWidget*> buttons{dlg->cmdOpenURLinBrowser, dlg->cmdRescanNow, dlg->imgButton[2],
                                      dlg->imgSetPageOpen[21]};
  for (QWidget* w : texts) {
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(panel.contains(w->geometry())) << w->objectName().toStdString();
    // The lines stand in one column, each whole line high enough for its text.
    EXPECT_GE(w->height(), w->fontMetrics().height() - 2) << w->objectName().toStdString();
    for (QWidget* b : buttons)
      EXPECT_FALSE(w->geometry().intersects(b->geometry()))
          << b->objectName().toStdString() << " stands on " << w->objectName().toStdString();
  }
  for (QWidget* b : buttons) EXPECT_TRUE(panel.contains(b->geometry())) << b->objectName().toStdString();
  EXPECT_TRUE(LooksDrawn(OnScreen(dlg->cmdOpenURLinBrowser)));
}

TEST_F(OptionPagesOnScreen, TheMouseWheelOverAPageScrollsThePages) {
  Open();
  ASSERT_TRUE(WaitUntil([this] { return dlg->isVisible() && dlg->windowHandle()->isExposed(); }, 30000));
  dlg->imgSetPageOpen[2]->clicked();
  ASSERT_TRUE(WaitUntil([this] { return dlg->Pages().PageState(2) == PageStack::State::Open; }, 30000));
  ASSERT_TRUE(dlg->portalScroll->isVisible());
  auto* text = dlg->findChild<QLabel*>("lblDSCExplain");
  ASSERT_NE(text, nullptr);
  QPoint over = text->mapToGlobal(QPoint(10, 10));
  // xdotool turns the wheel as a person does: buttons 5 (down) and 4 (up).
  const auto wheel = [&](int button) {
    const std::string cmd = "xdotool mousemove " + std::to_string(over.x()) + " " + std::to_string(over.y()) +
                            " click " + std::to_string(button);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  };
  wheel(5);
  EXPECT_TRUE(WaitUntil([this] { return dlg->portalScroll->value() > 0; }, 30000));
  EXPECT_EQ(dlg->PageHolder->y(), -dlg->portalScroll->value());
  wheel(4);
  EXPECT_TRUE(WaitUntil([this] { return dlg->portalScroll->value() == 0; }, 30000));

  // Over a drop-down list the wheel scrolls the pages too and leaves the
  // list's choice alone.
  const int size = dlg->cmbFontSize->currentIndex();
  over = dlg->cmbFontSize->mapToGlobal(dlg->cmbFontSize->rect().center());
  wheel(5);
  EXPECT_TRUE(WaitUntil([this] { return dlg->portalScroll->value() > 0; }, 30000));
  EXPECT_EQ(dlg->cmbFontSize->currentIndex(), size);
  EXPECT_FALSE(dlg->cmbFontSize->hasFocus());
}

}  // namespace
}  // namespace glim::test

// The tests need a real X server: a private Xvfb, started before the
// application connects to it.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  glim::test::Xvfb server("1024x768x24");
  if (!server.ok()) {
    std::fprintf(stderr, "Xvfb could not be started\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  glim::InstallEventPump();
  return RUN_ALL_TESTS();
}
