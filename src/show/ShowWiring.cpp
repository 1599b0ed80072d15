/*
 * Builds the show's real modules from the dialog's Preferences, once per show window. The factory
 * creates the pool port first (HTTP client, web cache, scan windows and image pool), because the
 * intake, the composer and the caption lookups all take references into its ImagePool. It then
 * adds the sound port and moves the pool into the Modules last. PoolPort forwards the ShowPool
 * calls to the ImagePool and copies the pool's photo record out. PrefsIntake hands the pool's
 * random-folder string and the show's lists to the shared intake routine.
 */
#include "show/ShowWiring.h"

#include "imagelists/ImageEntries.h"
#include "imagelists/WebCache.h"
#include "platform/GstAudioEngine.h"
#include "platform/QtHttpClient.h"
#include "platform/Timer.h"
#include "scanning/ScanWindows.h"
#include "scanning/frmScanning.h"
#include "services/Common.h"
#include "settings/ShowIntake.h"
#include "show/Captions.h"
#include "show/ShowComposer.h"
#include "show/ShowMusic.h"
#include "startup/ProcessState.h"

namespace glim {

void PrefsIntake::ReadPrefsFromConfigForm(ShowState& show) {
  std::int32_t watchdog = 20000;  // the engine sets its timer from the same rule
  IntakeEnvironment env{&status_,
                        audio_,
                        show.lstBackgroundImages,
                        show.lstMasks,
                        show.SoundsFileBox,
                        currentRandomFolder_,
                        show.SoundLoaded[0],
                        watchdog};
  glim::ReadPrefsFromConfigForm(prefs_, show.settings, env);
}

// ---- the image pool ----------------------------------------------------------------

void PoolPort::WindowDeleter::operator()(QWidget* w) const {
  if (w) w->deleteLater();  // it may still count down its close
}

// Members start in declaration order (http_, cache_, folderScan_, scanners_, pool_), so *http_
// exists before the cache takes it. Destruction runs the other way, so the pool goes before the
// scanners and the cache it points at.
PoolPort::PoolPort(ShowState& state, frmSlideShow& window)
    : http_(std::make_unique<QtHttpClient>()), cache_(std::make_unique<WebCache>(*http_, &window, &window)) {
  scanners_ = std::make_unique<ScanWindows>(
      [this, &window](const std::string& folder, bool recurse, StringList& lines, std::int64_t& count, bool& aborted) {
        // The folder scan window is made on the first rescan and reused for later ones; its
        // deleter only schedules deletion with deleteLater.
        if (!folderScan_) folderScan_.reset(new frmScanning);
        folderScan_->ScanningFormParent = &window;
        folderScan_->RescanFolder(folder, recurse, lines, count, aborted);
      },
      http_.get());
  scanners_->SetCallingWindow(&window);
  ImagePoolServices services;
  services.Scanners = scanners_.get();
  services.WebCache = cache_.get();
  services.Random = &state.rng;
  services.Status = &window;
  services.Settings = &state.settings;
  pool_ = std::make_unique<ImagePool>(std::move(services));
}

PoolPort::~PoolPort() = default;

PhotoOnScreen PoolPort::PhotoRecord() {
  return {pool_->CurrentImagePath, pool_->ShownImageIndex, pool_->CaptionPathPart, pool_->CaptionFolderPart};
}

bool PoolPort::TakeQueueHeadOnScreen(PhotoOnScreen& photo) {
  // With an empty queue, photo is left as it was and nothing is taken.
  if (pool_->ShowList.empty()) return false;
  pool_->TakeQueueHeadOnScreen();
  photo = PhotoRecord();
  return true;
}

bool PoolPort::PassUsedUp() {
  // The choice puts the random folder's members back into the pool before it
  // takes from it.
  return pool_->ImageList.empty() && pool_->RandomFolderFileList.empty() && pool_->ShowList.empty();
}

void PoolPort::QueueLogoFirst() {
  // The logo goes to the front of both the show list and the captions list, so the heads of the
  // two lists stay in step.
  pool_->ShowList.InsertItem(0, kLogoEntry, 0);
  pool_->CaptionsList.insert(pool_->CaptionsList.begin(), LogoCaption());
}

void PoolPort::StopDownload() { cache_->AbandonDownload(); }

// ---- sound and music ------------------------------------------------------------------

// The show's sound and music with their two fade timers VolDownTimer(1, 2).
class SoundPort : public ShowSound {
 public:
  // port1_ and port2_ are declared after the timers and before music_, so each port wraps a
  // constructed timer before ShowMusic receives it.
  SoundPort(ShowState& state, AudioEngine& audio) : music_(state, audio, port1_, port2_) {
    VolDownTimer1.OnTimer = [this] { music_.VolDownTimer_Timer(1); };
    VolDownTimer2.OnTimer = [this] { music_.VolDownTimer_Timer(2); };
  }
  void PlayAudio(std::int16_t channel) override { music_.PlayAudio(channel); }
  void PlayBackgroundMusic() override { music_.PlayBackgroundMusic(); }
  void StopSound() override { music_.StopSound(); }

  Timer VolDownTimer1, VolDownTimer2;

 private:
  TimerPort port1_{VolDownTimer1}, port2_{VolDownTimer2};
  ShowMusic music_;
};

frmSlideShow::ModuleFactory ShowModulesFor(const Preferences& prefs) {
  // prefs is captured by reference, here and in lookups.prefixes, so the Preferences record must
  // outlive the factory and every module it builds.
  return [&prefs](ShowState& state, frmSlideShow& window) {
    frmSlideShow::Modules m;
    m.audio = &TheAudioEngine();
    auto pool = std::make_unique<PoolPort>(state, window);
    // The intake keeps a reference to the pool's CurrentRandomFolder. The ImagePool lives on the
    // heap, so moving the unique_ptr into m.pool later leaves that reference valid.
    m.intake = std::make_unique<PrefsIntake>(prefs, window, m.audio, pool->Pool().CurrentRandomFolder);
    m.composer = std::make_unique<ShowComposer>(state, pool->Pool(), window);
    ImagePool& images = pool->Pool();
    CaptionLookups lookups;
    lookups.title = [&images](std::int32_t id, std::string& info) { return ExtraInfo(id, images.ImageTitles, info); };
    lookups.description = [&images](std::int32_t id, std::string& info) {
      return ExtraInfo(id, images.ImageDescriptions, info);
    };
    // The dialog's current prefix list, read at every caption.
    lookups.prefixes = [&prefs] { return prefs.DSCFilterList; };
    lookups.imagelistsFolder = [] { return JoinPath(InstallPath, "Imagelists"); };
    m.captions = std::make_unique<ShowCaptions>(state, window, window, std::move(lookups));
    m.sound = std::make_unique<SoundPort>(state, *m.audio);
    m.pool = std::move(pool);
    return m;
  };
}

}  // namespace glim
