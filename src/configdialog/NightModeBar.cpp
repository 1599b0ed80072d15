/*
 * Runs the night-mode time bar. SetNightModeSkyBar places both tabs from quarter-hour values.
 * Dragging either tab turns its left edge into a quarter through SkyBarRules, stores it in
 * Prefs().NightModeSetting, reshades the night and updates that tab's time label. The drag uses
 * the dialog's KnobDragState, the same record as the layout sliders, and the change is marked only
 * at release.
 */
#include "configdialog/NightModeBar.h"

#include <QLabel>
#include <algorithm>

#include "configdialog/DragHandle.h"
#include "configdialog/frmConfig.h"

namespace glim {

NightModeBar::NightModeBar(frmConfig& dialog) : OptionPage(dialog) {
  for (int i = 0; i < 2; ++i) {
    DragHandle* tab = d.imgSkyTab[static_cast<std::size_t>(i)];
    connect(tab, &DragHandle::grabbed, this,
            [this, i](Qt::MouseButton b, Qt::MouseButtons bs, int x) { imgSkyTab_MouseDown(i, b, bs, x); });
    connect(tab, &DragHandle::dragged, this, [this, i](Qt::MouseButtons bs, int x) { imgSkyTab_MouseMove(i, bs, x); });
    connect(tab, &DragHandle::released, this, [this] { imgSkyTab_MouseUp(); });
  }
}

BarRect NightModeBar::Bar() const {
  const QRect r = d.imgSkyBar->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

TabTrack NightModeBar::Track(int Index) const {
  const BarRect bar = Bar();
  // The track keeps the tab's centre on the bar, so its left edge runs half a tab width past each
  // end.
  return TabTrackFor(bar.x, bar.w, d.imgSkyTab[static_cast<std::size_t>(Index)]->width());
}

void NightModeBar::ShowTime(int Index, int quarter) {
  const auto& times = d.TimeList;
  // An empty TimeList leaves the label as it was. Otherwise the quarter is clamped into the list,
  // so a quarter past the end shows the last time.
  if (times.empty()) return;
  const auto q = static_cast<std::size_t>(std::clamp(quarter, 0, static_cast<int>(times.size()) - 1));
  QLabel* label = d.lblTime[static_cast<std::size_t>(Index)];
  label->setText(QString::fromStdString(times[q]));
  label->repaint();
}

void NightModeBar::SetNightModeSkyBar(std::int16_t StartPoint, std::int16_t EndPoint) {
  const BarRect bar = Bar();
  const TabTrack track = Track(0);
  const std::int16_t points[2] = {StartPoint, EndPoint};
  for (int k = 0; k < 2; ++k) {
    DragHandle* tab = d.imgSkyTab[static_cast<std::size_t>(k)];
    // The start tab is centred vertically on the bar's top edge, and the end tab on its bottom
    // edge.
    const int top = k == 0 ? bar.y - tab->height() / 2 : bar.y + bar.h - tab->height() / 2;
    tab->move(TabLeftForQuarter(points[k], track), top);
  }
  AdjustSkyBarMask();
  ShowTime(0, StartPoint);
  ShowTime(1, EndPoint);
}

void NightModeBar::AdjustSkyBarMask() {
  const SkyMasks m = SkyBarMasks(d.imgSkyTab[0]->x(), d.imgSkyTab[1]->x(), d.imgSkyTab[0]->width(), Bar());
  d.imgSkyMask[0]->setGeometry(m.mask0.x, m.mask0.y, std::max(0, m.mask0.w), m.mask0.h);
  d.imgSkyMask[1]->setGeometry(m.mask1.x, m.mask1.y, std::max(0, m.mask1.w), m.mask1.h);
  d.imgSkyMask[1]->setVisible(m.mask1Shown);
  // Raising both tabs keeps them above the shading masks just placed.
  for (DragHandle* tab : d.imgSkyTab) tab->raise();
}

void NightModeBar::imgSkyTab_MouseDown(int Index, Qt::MouseButton button, Qt::MouseButtons buttons, int pointerX) {
  if (button != Qt::LeftButton || buttons != Qt::LeftButton) return;
  const auto i = static_cast<std::size_t>(Index);
  // The starting value is the stored quarter, so an unmoved tab gets it back exactly.
  d.KnobDragState = {true, pointerX, d.imgSkyTab[i]->x(), static_cast<float>(Prefs().NightModeSetting[i])};
}

void NightModeBar::imgSkyTab_MouseMove(int Index, Qt::MouseButtons buttons, int pointerX) {
  const KnobDrag& drag = d.KnobDragState;
  if (buttons != Qt::LeftButton || !drag.DraggingKnob) return;
  const auto i = static_cast<std::size_t>(Index);
  const TabTrack track = Track(Index);
  const int left = DraggedLeft(drag, pointerX, track.LeftX, track.RightX);
  DragHandle* tab = d.imgSkyTab[i];
  // The tab moves first because AdjustSkyBarMask below reads its new x.
  tab->move(left, tab->y());
  const std::int16_t quarter =
      left == drag.KnobStartLeft ? static_cast<std::int16_t>(drag.KnobStartValue) : QuarterForTabLeft(left, track);
  Prefs().NightModeSetting[i] = quarter;
  AdjustSkyBarMask();
  ShowTime(Index, quarter);
}

void NightModeBar::imgSkyTab_MouseUp() {
  d.KnobDragState.DraggingKnob = false;
  MarkChanged();
}

}  // namespace glim
