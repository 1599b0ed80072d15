/*
 * Handles the percentage sliders and the layout check boxes. A knob press stores the dialog's
 * KnobDragState, and each move turns the knob's left edge into a whole share through SliderRules
 * and writes it to Prefs().LayoutSetting. Release marks the settings changed. Each change to knobs
 * 0 to 2 rebalances the other enabled layouts and moves their knobs.
 */
#include "configdialog/LayoutSliders.h"

#include <QLabel>
#include <cmath>

#include "configdialog/ConfigWidgets.h"
#include "configdialog/DragHandle.h"
#include "configdialog/frmConfig.h"

namespace glim {

LayoutSliders::LayoutSliders(frmConfig& dialog) : OptionPage(dialog) {
  for (int i = 0; i < static_cast<int>(d.imgLayoutSlider.size()); ++i) {
    DragHandle* knob = d.imgLayoutSlider[static_cast<std::size_t>(i)];
    // A null slot in the knob array gets no handlers, and SetLayoutSlider ignores it too.
    if (!knob) continue;
    connect(knob, &DragHandle::grabbed, this,
            [this, i](Qt::MouseButton b, Qt::MouseButtons bs, int x) { imgLayoutSlider_MouseDown(i, b, bs, x); });
    connect(knob, &DragHandle::dragged, this,
            [this, i](Qt::MouseButtons bs, int x) { imgLayoutSlider_MouseMove(i, bs, x); });
    connect(knob, &DragHandle::released, this, [this] { imgLayoutSlider_MouseUp(); });
  }
  // Check boxes 0 to 2 index LayoutEnabled and LayoutSetting alike.
  for (int k = 0; k < 3; ++k)
    connect(d.chkLayout[static_cast<std::size_t>(k)], &QCheckBox::stateChanged, this,
            [this, k] { chkLayout_Click(k); });
}

void LayoutSliders::ShowShare(std::size_t i) {
  // The float share is floored, so 33.9 shows as "33 %".
  d.lblLayoutSetting[i]->setText(QString::number(static_cast<long long>(std::floor(Prefs().LayoutSetting[i]))) + " %");
  d.lblLayoutSetting[i]->repaint();
}

SliderTrack LayoutSliders::Track(int Index) const {
  const QRect bar = d.LayoutSliderBar[static_cast<std::size_t>(Index)]->geometry();
  return SliderTrackFor(bar.x(), bar.width());
}

void LayoutSliders::SetLayoutSlider(std::int16_t Index, std::int16_t Percent) {
  if (Index < 0 || Index >= static_cast<std::int16_t>(d.imgLayoutSlider.size())) return;
  const auto i = static_cast<std::size_t>(Index);
  if (!d.imgLayoutSlider[i]) return;
  ShowShare(i);
  d.imgLayoutSlider[i]->move(KnobLeftForShare(Percent, Track(Index)), d.imgLayoutSlider[i]->y());
}

void LayoutSliders::BalanceLayoutSettings(int Index) {
  Preferences& p = Prefs();
  // The free function adjusts the shares in place and reports which sliders it rewrote, and only
  // those knobs move. With two or more layouts on, slider Index is never among them, so it stays
  // where the pointer put it.
  const auto placed = glim::BalanceLayoutSettings(p.LayoutSetting, p.LayoutEnabled, Index);
  for (std::size_t k = 0; k < placed.size(); ++k)
    if (placed[k]) SetLayoutSlider(static_cast<std::int16_t>(k), static_cast<std::int16_t>(p.LayoutSetting[k]));
}

void LayoutSliders::chkLayout_Click(int Index) {
  // Check-box changes made while the dialog is Initialising trigger no rebalance and mark nothing
  // changed.
  if (d.Initialising) return;
  Preferences& p = Prefs();
  const auto k = static_cast<std::size_t>(Index);
  // This reads LayoutEnabled, not the box, so Prefs must already hold the new state. A layout
  // switched off drops to 0 before the others take up its share.
  if (p.LayoutEnabled[k] != 1) {
    p.LayoutSetting[k] = 0;
    SetLayoutSlider(static_cast<std::int16_t>(Index), 0);
  }
  BalanceLayoutSettings(Index);
  MarkChanged();
}

void LayoutSliders::imgLayoutSlider_MouseDown(int Index, Qt::MouseButton button, Qt::MouseButtons buttons,
                                              int pointerX) {
  // Only a press of the left button with no other button held starts a drag.
  if (button != Qt::LeftButton || buttons != Qt::LeftButton) return;
  const auto i = static_cast<std::size_t>(Index);
  // Stores the pointer and knob positions at the press and the share then. MouseMove uses them for
  // relative motion and to restore the exact share.
  d.KnobDragState = {true, pointerX, d.imgLayoutSlider[i]->x(), Prefs().LayoutSetting[i]};
}

void LayoutSliders::imgLayoutSlider_MouseMove(int Index, Qt::MouseButtons buttons, int pointerX) {
  const KnobDrag& drag = d.KnobDragState;
  if (buttons != Qt::LeftButton || !drag.DraggingKnob) return;
  Preferences& p = Prefs();
  const auto i = static_cast<std::size_t>(Index);
  // A layout that is switched off keeps its knob where it is (at 0 once
  // switched off here): the show would otherwise use a layout the user
  // switched off.
  if (Index < 3 && p.LayoutEnabled[i] != 1) return;
  const SliderTrack track = Track(Index);
  const int left = DraggedLeft(drag, pointerX, track.MinLeft, track.MaxLeft);
  // Placing rounds down and reading rounds down: a knob back where it was
  // pressed keeps the share it had, not one less.
  p.LayoutSetting[i] =
      left == drag.KnobStartLeft ? drag.KnobStartValue : static_cast<float>(ShareForKnobLeft(left, track));
  ShowShare(i);
  d.imgLayoutSlider[i]->move(left, d.imgLayoutSlider[i]->y());
  // Sliders 10 to 12 stand alone; only layouts rebalance.
  if (Index < 3) BalanceLayoutSettings(Index);
}

void LayoutSliders::imgLayoutSlider_MouseUp() {
  // The change is marked once, at release, rather than on every move.
  d.KnobDragState.DraggingKnob = false;
  MarkChanged();
}

}  // namespace glim
