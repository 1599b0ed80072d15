#pragma once
// The sounds page: the sound played with each new photo (one file or a
// random one from the Sounds folder), the music (a playlist or the photo's
// own folder), the pickers, the missing-sound warning, and the preview that
// plays the sound on audio channel 0 and shows its length.
#include <string>

#include "configdialog/OptionPage.h"

namespace glim {

class SoundOptions : public OptionPage {
 public:
  explicit SoundOptions(frmConfig& dialog);

  void chkPlaySound_Click();
  void txtSoundFile_Change();
  void optSpecificSound_Click();
  void cmdBrowseForSound_Click();
  void cmdBrowseForMusicPlaylist_Click();
  void cmdPreviewSound_Click();

  // Loads the file on channel 0 and shows its length, or "err"; False when
  // it does not load.
  bool ShowSoundLength(const std::string& file);
  // Stops and releases channel 0 when this page loaded something on it.
  void ReleaseChannel0();

 private:
  // Channel 0 holds a sound this page loaded (length or preview).
  bool channel0Loaded_ = false;
};

}  // namespace glim
