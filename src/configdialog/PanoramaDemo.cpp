/*
 * Ties the panorama page's check boxes to its illustrations. Turning scrolling on shows the strip
 * and, when the pages report CloseIconVisible(3), starts ScrollDemoTimer. Each tick of that timer
 * moves the strip one pixel and flips DemoMovingLeft at either end.
 */
#include "configdialog/PanoramaDemo.h"

#include <QFrame>
#include <QLabel>

#include "configdialog/ConfigWidgets.h"
#include "configdialog/frmConfig.h"
#include "platform/Timer.h"

namespace glim {

PanoramaDemo::PanoramaDemo(frmConfig& dialog) : OptionPage(dialog) {
  connect(d.chkScrollPanos, &QCheckBox::stateChanged, this, [this] { chkScrollPanos_Click(); });
  connect(d.chkScrollAllVerticalImages, &QCheckBox::stateChanged, this, [this] { chkScrollAllVerticalImages_Click(); });
  d.ScrollDemoTimer->OnTimer = [this] { ScrollDemoTimer_Timer(); };
}

void PanoramaDemo::chkScrollPanos_Click() {
  if (Prefs().ScrollPanos == 1) {
    d.picPanoDemoScroller->show();
    if (d.Pages().CloseIconVisible(3)) d.ScrollDemoTimer->SetEnabled(true);
  } else {
    d.ScrollDemoTimer->SetEnabled(false);
    d.picPanoDemoScroller->hide();
  }
  // The vertical-pan box stays enabled for any nonzero ScrollPanos, not only 1.
  d.chkScrollAllVerticalImages->setEnabled(Prefs().ScrollPanos != 0);
  MarkChanged();
}

void PanoramaDemo::chkScrollAllVerticalImages_Click() {
  d.picVertPan->setVisible(Prefs().ScrollAllVerticalImages == 1);
  MarkChanged();
}

void PanoramaDemo::ScrollDemoTimer_Timer() {
  QLabel* pic = d.picPanoDemoScroller;
  if (d.DemoMovingLeft) {
    pic->move(pic->x() - 1, 0);
    // Leftward travel turns once x drops below the window width minus the strip width. For
    // example, with a 300-pixel window and a 500-pixel strip, it turns below -200.
    if (d.picPanoDemo->contentsRect().width() - pic->width() > pic->x()) d.DemoMovingLeft = false;
  } else {
    pic->move(pic->x() + 1, 0);
    // Rightward travel turns when the strip's left edge reaches x = 0.
    if (pic->x() >= 0) d.DemoMovingLeft = true;
  }
}

void PanoramaDemo::ShowIllustrations() {
  d.picPanoDemoScroller->setVisible(Prefs().ScrollPanos == 1);
  d.picVertPan->setVisible(Prefs().ScrollAllVerticalImages == 1);
}

}  // namespace glim
