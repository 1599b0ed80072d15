// The settings dialog's frame: its size for the screen, the stack of option
// pages opening and closing in the scrolled viewport, growing the dialog to
// show a list's image lines, and dragging the dialog by its background.
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "configdialog/BackgroundMaskOptions.h"
#include "configdialog/ConfigWidgets.h"
#include "configdialog/EffectOptions.h"
#include "configdialog/PanoramaDemo.h"
#include "configdialog/frmConfig.h"
#include "listmanager/ImageListTable.h"
#include "platform/Timer.h"
#include "startup/ProcessState.h"

namespace glim {

// Lays the dialog out for the screen in a fixed order: the sizes first, then each page's full
// height is read while the page still has the height it was built with, then the page stack is
// formatted and placed, and only then are the scroll range and the final height set. Reading the
// heights after PlacePages would record the stack's current heights instead of the designed ones.
void frmConfig::FormatConfigForm() {
  // Every later size and place in this method is read from sizes_, so it must be filled first.
  sizes_ = FormatConfigFormSizes(services_.screenHeight());
  resize(kConfigFormWidth, sizes_.BaseHeight);
  PageHolder->resize(Portal->width(), PageHolder->height());
  Portal->resize(Portal->width(), sizes_.PortalHeight);
  lvwFolderList->resize(lvwFolderList->width(), sizes_.FolderListHeight);
  imgFileDetailsBacker->move(imgFileDetailsBacker->x(), sizes_.DetailsTop);
  lstImages0->setGeometry(sizes_.LinesLeft, sizes_.LinesTop, sizes_.LinesWidth, sizes_.LinesHeight);

  // Each page still has the height BuildPage gave it from kDesignedPageHeights; these become the
  // stack's full heights.
  std::array<int, PageStack::kPages> full{};
  for (int i = 0; i < PageStack::kPages; ++i) {
    QWidget* page = setPage[static_cast<std::size_t>(i)];
    full[static_cast<std::size_t>(i)] = page->height();
    page->show();
    // The icons sit at the page's top-left corner, where BuildPage put them, and the title begins
    // to their right.
    imgSetPageOpen[static_cast<std::size_t>(i)]->move(0, 3);
    imgSetPageClose[static_cast<std::size_t>(i)]->move(0, 3);
    imgSetPageClose[static_cast<std::size_t>(i)]->setToolTip("Collapse this panel of options");
    imgSetPageOpen[static_cast<std::size_t>(i)]->setToolTip("Expand this panel of options");
  }
  // PlacePages reads tops, heights and icon visibility from the stack, so it can only run once the
  // stack knows the full heights.
  pages_.Format(full);
  PlacePages();

  // Each close icon takes its open icon's place, so toggling between the two shows in one spot.
  imgSetPageClose[20]->move(imgSetPageOpen[20]->pos());
  imgSetPageClose[21]->move(imgSetPageOpen[21]->pos());
  imgSetPageOpen[21]->hide();

  // The scroll bar stands against the viewport's right edge and is as tall as the viewport, which
  // was just resized.
  portalScroll->setGeometry(Portal->x() + Portal->width(), Portal->y(), portalScroll->width(), Portal->height());
  portalScroll->setSingleStep(sizes_.ScrollSmallChange);
  portalScroll->setPageStep(sizes_.ScrollLargeChange);
  PageHolder->move(0, 0);
  // Routes wheel turns over the viewport to eventFilter.
  Portal->installEventFilter(this);

  backgrounds_->CheckForImageMask();
  backgrounds_->SetBackgroundWarning();
  // Sets the holder's height and the scroll range now that the pages are placed.
  UpdatePageHolder();

  // The two pile pictures share one place, so either one can be shown there.
  picStackedPreview[1]->move(picStackedPreview[0]->pos());
  effects_->ShowBorderIllustration(prefs_.AddBorder);
  imgBW->move(imgBW_contrast->pos());

  // The final height, set after everything inside the dialog has been placed.
  resize(kConfigFormWidth, sizes_.FormHeight);
  lblNightModeClock->lower();
  lblVersion->setText(QString::fromStdString(AppVersion));

  effects_->chkMultiMonUseMinHeight_Click();
  backgrounds_->CheckIfShowRandBackgroundImage();
  FormatFileDetails();
}

// Stacks the detail labels down the panel, each starting 2 pixels below the bottom of the one
// above, so the moves must run in this order. With the panel at y 357, lblLocation goes to 361
// and, being 15 high, puts lblImageCount at 378.
void frmConfig::FormatFileDetails() {
  const QRect panel = imgFileDetailsBacker->geometry();
  const auto below = [](const QWidget* w) { return w->y() + w->height() + 2; };
  lblLocation->move(lblLocation->x(), panel.y() + 4);
  lblImageCount->move(lblImageCount->x(), below(lblLocation));
  lblLastScan->move(lblLastScan->x(), below(lblImageCount));
  lblNextScan->move(lblNextScan->x(), below(lblLastScan));
  lblOption[1]->move(lblOption[1]->x(), below(lblNextScan));
  lblOption[2]->move(lblOption[2]->x(), below(lblOption[1]));
  lblOption[3]->move(lblOption[3]->x(), below(lblOption[2]));
  const int right = panel.x() + panel.width();
  // Both buttons line up with their labels, 10 pixels in from the panel's right edge.
  cmdOpenURLinBrowser->move(right - cmdOpenURLinBrowser->width() - 10, lblLocation->y());
  cmdRescanNow->move(right - cmdRescanNow->width() - 10, lblLastScan->y());
  // The delete button sits 8 pixels in from the panel's bottom-right corner, and its pressed look
  // takes exactly its geometry.
  imgButton[2]->move(right - imgButton[2]->width() - 8, panel.y() + panel.height() - imgButton[2]->height() - 8);
  imgButtonPressed[2]->setGeometry(imgButton[2]->geometry());
  // The image-lines icons sit 6 pixels in from the panel's bottom-left corner.
  imgSetPageOpen[21]->move(panel.x() + 6, panel.y() + panel.height() - imgSetPageOpen[21]->height() - 6);
  imgSetPageClose[21]->move(imgSetPageOpen[21]->pos());
}

// ---- The page stack ------------------------------------------------------------------

void frmConfig::PlacePages() {
  // The 5 pixels kept free match the width BuildPage gives each page.
  const int width = PageHolder->width() - 5;
  for (int i = 0; i < PageStack::kPages; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Every page and both its icons follow the stack, so any change to the stack is shown by
    // calling this.
    setPage[k]->setGeometry(0, pages_.Top(i), width, pages_.Height(i));
    imgSetPageOpen[k]->setVisible(pages_.OpenIconVisible(i));
    imgSetPageClose[k]->setVisible(pages_.CloseIconVisible(i));
  }
}

void frmConfig::UpdatePageHolder() {
  const int holder = pages_.HolderHeight();
  PageHolder->resize(PageHolder->width(), holder);
  // The holder is as tall as the whole stack; UpdatePortalScroll derives the scroll maximum and
  // visibility from that height, the viewport's height and the current value.
  const PortalScroll s = UpdatePortalScroll(holder, Portal->height(), portalScroll->value());
  // A smaller maximum pulls the value down, and the value moves the stack.
  portalScroll->setRange(0, s.Maximum);
  portalScroll->setVisible(s.Visible);
  // Called directly so the holder's position matches the value whether or not setRange changed it.
  portalScroll_Change(portalScroll->value());
}

// A value of 40 puts the holder at y -40, so the viewport shows the stack from its 40th pixel.
void frmConfig::portalScroll_Change(int value) { PageHolder->move(0, -value); }

bool frmConfig::eventFilter(QObject* watched, QEvent* event) {
  // A wheel turned over a page reaches the viewport when no control on the
  // page takes it; the scroll bar moves the stack as if it were under the
  // pointer.
  if (watched == Portal && event->type() == QEvent::Wheel) {
    QCoreApplication::sendEvent(portalScroll, event);
    // Returning true keeps the viewport from handling the wheel a second time.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool frmConfig::PageTimerExists(int page, bool opening) const {
  const auto& timers = opening ? openPageTimer_ : closePageTimer_;
  // False for an index outside the pages as well as for a timer never made or already discarded;
  // the QPointer reads null once its timer is deleted.
  return page >= 0 && page < PageStack::kPages && !timers[static_cast<std::size_t>(page)].isNull();
}

Timer* frmConfig::PageTimer(int index, bool opening) {
  // One slot per page and direction. The slot is a QPointer, so a timer deleted elsewhere reads as
  // missing and a new one is made here; the tick captures the page and the direction.
  auto& slot = (opening ? openPageTimer_ : closePageTimer_)[static_cast<std::size_t>(index)];
  if (!slot) {
    slot = new Timer(this, 0, false);
    slot->OnTimer = [this, index, opening] {
      if (opening)
        openPageTimer_Timer(index);
      else
        closePageTimer_Timer(index);
    };
  }
  return slot.data();
}

void frmConfig::StartPageTimer(int index, bool opening) {
  Timer* timer = PageTimer(index, opening);
  // Each step of a page's animation runs every 100 milliseconds.
  timer->SetInterval(100);
  timer->SetEnabled(true);
}

void frmConfig::DiscardPageTimer(int index, bool opening) {
  auto& slot = (opening ? openPageTimer_ : closePageTimer_)[static_cast<std::size_t>(index)];
  if (!slot) return;
  slot->SetEnabled(false);
  // Page 0 keeps its element; the others are discarded from inside their own
  // tick, so only after it has returned.
  if (index == 0) return;
  slot->deleteLater();
  // Clearing the slot now, before deleteLater takes effect, lets the next click make a fresh timer
  // instead of reusing the one being deleted.
  slot.clear();
}

void frmConfig::imgSetPageOpen_Click(int index) {
  if (index == 20) return imgSetPageOpen20_Click();
  if (index == 21) return imgSetPageOpen21_Click();
  // The stack decides whether this page may start opening; when it refuses, nothing changes on
  // screen.
  if (!pages_.StartOpening(index)) return;
  // The open icon stays hidden while the page grows; PageOpened shows the close icon when it is
  // done.
  imgSetPageOpen[static_cast<std::size_t>(index)]->hide();
  StartPageTimer(index, true);
}

void frmConfig::imgSetPageClose_Click(int index) {
  if (index == 20) return imgSetPageClose20_Click();
  if (index == 21) return imgSetPageClose21_Click();
  if (!pages_.StartClosing(index)) return;
  // Likewise for closing: PageClosed shows the open icon once the page has shrunk.
  imgSetPageClose[static_cast<std::size_t>(index)]->hide();
  StartPageTimer(index, false);
}

// Each tick moves the stack one step; finished tells AfterPageTick to end the animation.
void frmConfig::openPageTimer_Timer(int index) { AfterPageTick(index, pages_.OpenTick(index).finished, true); }

void frmConfig::closePageTimer_Timer(int index) { AfterPageTick(index, pages_.CloseTick(index).finished, false); }

void frmConfig::AfterPageTick(int index, bool finished, bool opening) {
  PlacePages();
  // Every page from the animated one down moves on each tick, so they are repainted at once rather
  // than when the event loop gets to them.
  for (int i = index; i < PageStack::kPages; ++i) setPage[static_cast<std::size_t>(i)]->repaint();
  if (finished) {
    if (opening)
      PageOpened(index);
    else
      PageClosed(index);
  }
  // The scroll range follows the stack's height on every tick, not only at the end.
  UpdatePageHolder();
}

void frmConfig::PageOpened(int index) {
  DiscardPageTimer(index, true);
  imgSetPageClose[static_cast<std::size_t>(index)]->show();
  // Opening the panoramas page runs its check box's handler, which decides from the record whether
  // the demo runs; closing the page stops the demo's timer.
  if (index == 3) panorama_->chkScrollPanos_Click();
}

void frmConfig::PageClosed(int index) {
  DiscardPageTimer(index, false);
  imgSetPageOpen[static_cast<std::size_t>(index)]->show();
  if (index == 3) ScrollDemoTimer->SetEnabled(false);
}

void frmConfig::imgSetPageOpen20_Click() {
  imgSetPageOpen[20]->hide();
  // Each page is opened as its own state in the stack says, not by whether its icon widget is
  // showing.
  for (int i = 0; i < PageStack::kPages; ++i)
    if (pages_.OpenIconVisible(i)) imgSetPageOpen_Click(i);
  imgSetPageClose[20]->show();
}

void frmConfig::imgSetPageClose20_Click() {
  imgSetPageClose[20]->hide();
  for (int i = 0; i < PageStack::kPages; ++i)
    if (pages_.CloseIconVisible(i)) imgSetPageClose_Click(i);
  imgSetPageOpen[20]->show();
}

// ---- Growing and shrinking the dialog --------------------------------------------

void frmConfig::imgSetPageOpen21_Click() {
  imgSetPageOpen[21]->hide();
  // The interval also marks the direction: expandConfigTimer_Timer reads Interval() to tell
  // growing from shrinking, so kGrowInterval and kShrinkInterval must differ.
  expandConfigTimer->SetInterval(kGrowInterval);
  expandConfigTimer->SetEnabled(true);
}

void frmConfig::imgSetPageClose21_Click() {
  imgSetPageClose[21]->hide();
  expandConfigTimer->SetInterval(kShrinkInterval);
  expandConfigTimer->SetEnabled(true);
}

void frmConfig::expandConfigTimer_Timer() {
  const bool growing = expandConfigTimer->Interval() == kGrowInterval;
  const int linesBottom = lstImages0->y() + lstImages0->height();
  // The target is the bottom of the image lines when growing and NormalFormHeight_ when shrinking;
  // ExpandConfigTick gives the next height and whether the target has been reached.
  const ExpandTick t = ExpandConfigTick(height(), growing, linesBottom, NormalFormHeight_);
  resize(width(), t.Height);
  if (!t.Finished) return;
  // When done, the icon for the other direction is shown in the shared place.
  expandConfigTimer->SetEnabled(false);
  (growing ? imgSetPageClose : imgSetPageOpen)[21]->show();
}

// ---- Dragging ---------------------------------------------------------------------------

void frmConfig::mousePressEvent(QMouseEvent* event) {
  // Only the uncovered background moves the dialog; a press on any control
  // (a page, the table, a label) does not.
  const QPoint at = event->position().toPoint();
  // buttons() must be exactly the left button, so a press while another button is held starts no
  // drag; grab_ keeps the press point in the dialog's own coordinates.
  if (event->buttons() == Qt::LeftButton && !childAt(at)) {
    DraggingForm = true;
    grab_ = at;
  }
  event->accept();
}

void frmConfig::mouseMoveEvent(QMouseEvent* event) {
  // Keeps the grabbed point under the pointer: with grab_ at (100, 20) and the pointer at (600,
  // 320) on the screen, the dialog's top-left goes to (500, 300).
  if (event->buttons() == Qt::LeftButton && DraggingForm) move(event->globalPosition().toPoint() - grab_);
  event->accept();
}

void frmConfig::mouseReleaseEvent(QMouseEvent* event) {
  // Any button's release ends the drag.
  DraggingForm = false;
  event->accept();
}

}  // namespace glim
