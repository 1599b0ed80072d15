#include "show/ShowWiring.h"

#include "platform/GstAudioEngine.h"
#include "settings/ShowIntake.h"

namespace glim {

void PrefsIntake::ReadPrefsFromConfigForm(ShowState& show) {
  std::int32_t watchdog = 20000;  // the engine sets the timer itself
  IntakeEnvironment env{&status_,          audio_,           show.lstBackgroundImages, show.lstMasks,
                        show.SoundsFileBox, show.CurrentRandomFolder, show.SoundLoaded[0], watchdog};
  glim::ReadPrefsFromConfigForm(prefs_, show.settings, env);
}

namespace {

// Until the image pool and the frame composition are part of the program:
// a pool without images and a composer that composes nothing.
class NoImagesPool : public ShowPool {
 public:
  void ResetForShow() override {}
  void LoadImageLists() override {}
  void SaveRemainingList() override {}
  StringList& ShowList() override { return queue_; }
  StringList& CaptionsList() override { return captions_; }
  void StopDownload() override {}

 private:
  StringList queue_, captions_;
};

class NoFrameComposer : public FrameComposer {
 public:
  void ResetForShow() override {}
  void AssembleCanvas(std::int16_t) override {}
};

}  // namespace

frmSlideShow::ModuleFactory ShowModulesFor(const Preferences& prefs) {
  return [&prefs](ShowState&, frmSlideShow& window) {
    frmSlideShow::Modules m;
    m.audio = &TheAudioEngine();
    m.intake = std::make_unique<PrefsIntake>(prefs, window, m.audio);
    m.pool = std::make_unique<NoImagesPool>();
    m.composer = std::make_unique<NoFrameComposer>();
    return m;
  };
}

}  // namespace glim
