#pragma once
// The panorama page: its two check boxes, the panorama strip that slides to
// and fro in its window while the page is open and scrolling is on, and the
// vertical-pan picture.
#include "configdialog/OptionPage.h"

namespace glim {

class PanoramaDemo : public OptionPage {
 public:
  explicit PanoramaDemo(frmConfig& dialog);

  void chkScrollPanos_Click();
  void chkScrollAllVerticalImages_Click();
  // One step of the demonstration: a pixel left or right, turning at either
  // end of the strip.
  void ScrollDemoTimer_Timer();
  // The strip and the vertical-pan picture as the settings say, without
  // marking anything: the dialog's start.
  void ShowIllustrations();
};

}  // namespace glim
