#pragma once
// The real modules behind the show's interfaces, put together for one show
// window: the settings intake over the dialog's record, the image pool and
// the frame composition.
#include "settings/Preferences.h"
#include "show/frmSlideShow.h"

namespace glim {

// The intake over the dialog's Preferences record (read when the show
// starts, so the record's current values count, saved or not).
class PrefsIntake : public SettingsIntake {
 public:
  PrefsIntake(const Preferences& prefs, StatusPanel& status, AudioEngine* audio)
      : prefs_(prefs), status_(status), audio_(audio) {}
  void ReadPrefsFromConfigForm(ShowState& show) override;

 private:
  const Preferences& prefs_;
  StatusPanel& status_;
  AudioEngine* audio_;
};

// The modules of a show whose settings come from `prefs`.
frmSlideShow::ModuleFactory ShowModulesFor(const Preferences& prefs);

}  // namespace glim
