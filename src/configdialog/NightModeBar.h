#pragma once
// The night-mode page's time bar: the start tab on the bar's top edge and
// the end tab on its bottom edge are dragged along the day, the night
// between them is shaded, and the two labels show the times.
#include <cstdint>

#include "configdialog/OptionPage.h"
#include "configdialog/SkyBarRules.h"

namespace glim {

class NightModeBar : public OptionPage {
 public:
  explicit NightModeBar(frmConfig& dialog);

  // Places both tabs for these quarter hours and shades the night between.
  void SetNightModeSkyBar(std::int16_t StartPoint, std::int16_t EndPoint);
  // Shades the night from the tabs' present places.
  void AdjustSkyBarMask();

  void imgSkyTab_MouseDown(int Index, Qt::MouseButton button, Qt::MouseButtons buttons, int pointerX);
  void imgSkyTab_MouseMove(int Index, Qt::MouseButtons buttons, int pointerX);
  void imgSkyTab_MouseUp();

 private:
  TabTrack Track(int Index) const;
  BarRect Bar() const;
  void ShowTime(int Index, int quarter);
};

}  // namespace glim
