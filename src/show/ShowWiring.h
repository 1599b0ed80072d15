#pragma once
// The real modules behind the show's interfaces, put together for one show
// window: the settings intake over the dialog's record, the image pool with
// its scanners and web cache, and the frame composition.
#include <memory>
#include <string>

#include "imagelists/ImagePool.h"
#include "settings/Preferences.h"
#include "show/frmSlideShow.h"

namespace glim {

class QtHttpClient;
class WebCache;
class ScanWindows;
class frmScanning;

// The intake over the dialog's Preferences record (read when the show
// starts, so the record's current values count, saved or not).
class PrefsIntake : public SettingsIntake {
 public:
  PrefsIntake(const Preferences& prefs, StatusPanel& status, AudioEngine* audio, std::string& CurrentRandomFolder)
      : prefs_(prefs), status_(status), audio_(audio), currentRandomFolder_(CurrentRandomFolder) {}
  void ReadPrefsFromConfigForm(ShowState& show) override;

 private:
  const Preferences& prefs_;
  StatusPanel& status_;
  AudioEngine* audio_;
  std::string& currentRandomFolder_;
};

// The image pool of a show, with the scan windows over the show window and
// the web cache that downloads into the lists' cache folders.
class PoolPort : public ShowPool {
 public:
  PoolPort(ShowState& state, frmSlideShow& window);
  ~PoolPort() override;

  void ResetForShow() override { pool_->ResetForShow(); }
  void LoadImageLists() override { pool_->LoadImageLists(); }
  PhotoOnScreen PhotoRecord() override;
  void SaveRemainingList() override { pool_->SaveRemainingList(); }
  bool TakeQueueHeadOnScreen(PhotoOnScreen& photo) override;
  void DropQueueHead() override { pool_->DropQueueHead(); }
  bool PassUsedUp() override;
  void QueueLogoFirst() override;
  void StopDownload() override;

  ImagePool& Pool() { return *pool_; }

 private:
  struct WindowDeleter {
    void operator()(QWidget* w) const;
  };
  std::unique_ptr<QtHttpClient> http_;
  std::unique_ptr<WebCache> cache_;
  std::unique_ptr<frmScanning, WindowDeleter> folderScan_;
  std::unique_ptr<ScanWindows> scanners_;
  std::unique_ptr<ImagePool> pool_;
};

// The modules of a show whose settings come from `prefs`.
frmSlideShow::ModuleFactory ShowModulesFor(const Preferences& prefs);

}  // namespace glim
