/*
 * Shows the built-in PNG logo, scaled, on a black native widget that is re-parented into a foreign
 * X11 window, and polls that window every 250 ms. EmbedInto must be called after construction: it
 * records the host id, sizes the widget to the host, places the logo and starts the timer. Each
 * tick then follows the host's size, and ends the application once the host's size can no longer
 * be read. resizeEvent re-places the logo on every size change.
 */
#include "startup/frmPreview.h"

#include <QApplication>
#include <QPixmap>
#include <QWindow>

#include "platform/X11Windows.h"
#include "services/BuiltinResources.h"
#include "startup/CommandLine.h"

namespace glim {

frmPreview::frmPreview(QWidget* parent) : QWidget(parent), HostTimer(this, 250, false) {
  setAttribute(Qt::WA_NativeWindow);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  Image1 = new QLabel(this);
  Image1->setScaledContents(true);
  const auto logo = BuiltinResource("logo.png");
  QPixmap pm;
  pm.loadFromData(logo.data(), static_cast<uint>(logo.size()), "PNG");
  Image1->setPixmap(pm);
  HostTimer.OnTimer = [this] { HostTimer_Timer(); };
}

bool frmPreview::EmbedInto(std::uint64_t hostWindow) {
  int w = 0, h = 0;
  // A zero id, or a window whose size cannot be read, is refused before any Qt window is wrapped
  // around it.
  if (hostWindow == 0 || !x11::GetWindowSize(hostWindow, w, h)) return false;
  QWindow* host = QWindow::fromWinId(static_cast<WId>(hostWindow));
  if (!host) return false;
  host_ = hostWindow;
  winId();  // create the native window before re-parenting it
  windowHandle()->setParent(host);
  setGeometry(0, 0, w, h);
  show();
  UpdateLogo();
  HostTimer.SetEnabled(true);
  return true;
}

void frmPreview::UpdateLogo() {
  const LogoPlacement p = PlaceLogo(static_cast<float>(width()), static_cast<float>(height()));
  // When PlaceLogo reports the logo invisible, the label keeps its last geometry.
  if (!p.visible) return;
  Image1->setGeometry(qRound(p.left), qRound(p.top), qRound(p.width), qRound(p.height));
}

void frmPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateLogo();
}

void frmPreview::HostTimer_Timer() {
  int w = 0, h = 0;
  if (!x11::GetWindowSize(host_, w, h)) {
    HostTimer.SetEnabled(false);
    QCoreApplication::exit(0);  // the host took our window with it: nothing to close
    return;
  }
  // Only a change of size is followed; the preview always stays at the host's origin.
  if (w != width() || h != height()) setGeometry(0, 0, w, h);
}

}  // namespace glim
