#pragma once
// How the settings dialog and the show meet. The dialog starts every show
// (its "Preview Slideshow" button, and "/s" through the hidden dialog) and
// gets control back after the show's orderly stop through its one-shot
// StopShowTimer, whose tick unloads the show and returns to the dialog or
// ends the program.
#include <functional>
#include <memory>

#include "settings/Preferences.h"

namespace glim {

// What the show uses of the dialog that started it.
class ShowOwner {
 public:
  virtual ~ShowOwner() = default;
  // The dialog's settings as they stand, saved or not. The show takes them
  // at its start and reads the camera-prefix list at each caption; the
  // dialog changes nothing while a show runs.
  virtual const Preferences& ConfigPrefs() const = 0;
  // The last step of the show's orderly stop. The tick comes 100 ms later
  // from the event loop, after the stop has returned.
  virtual void EnableStopShowTimer() = 0;
};

// One show, started from the dialog. Destroying it unloads the show window;
// the dialog does so only in its StopShowTimer tick, never while StartShow
// is on the stack. A show window that must outlive its own handlers defers
// its deletion (deleteLater).
class SlideShow {
 public:
  virtual ~SlideShow() = default;
  // The show's start-up sequence; returns once it is done (the show then
  // runs on its own timers) or once a stop has cut it short.
  virtual void StartShow() = 0;
  // Asks for the orderly stop, as an exit key does: sets Quitting and stops
  // the show once its stack has unwound; the stop ends by enabling the
  // owner's StopShowTimer.
  virtual void RequestStop() = 0;
};

using SlideShowFactory = std::function<std::unique_ptr<SlideShow>(ShowOwner&)>;

// The show the program's dialog starts; the show's module registers itself
// here. Without one, a show stops as soon as it has started.
void SetSlideShowFactory(SlideShowFactory factory);
const SlideShowFactory& RegisteredSlideShowFactory();

}  // namespace glim
