#pragma once
// The six percentage sliders (layouts 0 to 2 on the layouts page, image
// masks 10 and black-and-white 12 on the effects page, background images 11
// on the background page) and the layout check boxes, which keep the three
// layout shares balanced.
#include <cstddef>
#include <cstdint>

#include "configdialog/OptionPage.h"
#include "configdialog/SliderRules.h"

namespace glim {

class LayoutSliders : public OptionPage {
 public:
  explicit LayoutSliders(frmConfig& dialog);

  // Places knob Index for Percent and shows the stored share in its label.
  void SetLayoutSlider(std::int16_t Index, std::int16_t Percent);
  // Brings the other layouts that are on to a sum of 100 and places them.
  void BalanceLayoutSettings(int Index);
  void chkLayout_Click(int Index);

  void imgLayoutSlider_MouseDown(int Index, Qt::MouseButton button, Qt::MouseButtons buttons, int pointerX);
  void imgLayoutSlider_MouseMove(int Index, Qt::MouseButtons buttons, int pointerX);
  void imgLayoutSlider_MouseUp();

 private:
  SliderTrack Track(int Index) const;
  // The stored share of slider i in its label, whole per cent rounded down.
  void ShowShare(std::size_t i);
};

}  // namespace glim
