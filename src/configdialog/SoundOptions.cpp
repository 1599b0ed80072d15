/*
 * Handlers of the sound page, working on the dialog's controls through `d` and on audio channel 0
 * of the dialog's audio engine. Picking or typing a sound file refreshes the missing-file warning
 * and marks the dialog changed. Loading a file, whether to show its length or to preview it,
 * records that channel 0 holds a sound, so ReleaseChannel0 can stop it when the dialog unloads. A
 * load failure becomes one message whose second part is the engine's reason, or the GStreamer
 * advice when the engine gives none.
 */
#include "configdialog/SoundOptions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "configdialog/ConfigLists.h"
#include "configdialog/ConfigWidgets.h"
#include "configdialog/frmConfig.h"
#include "services/AudioEngine.h"
#include "services/Common.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {
// Sounds play through GStreamer: a file loads when it is there and a
// GStreamer plugin of the system can decode its format. The engine says
// which of the two failed; this is the advice when it cannot tell.
constexpr const char* kCheckFileAndFormat =
    "Please check that the file exists, and that GStreamer can play its format (that the GStreamer plugins for it "
    "are installed).";

// The two parts are split by a carriage return. An empty reason, as when there is no engine at
// all, falls back to the general advice.
std::string CannotLoad(const std::string& file, const std::string& reason) {
  return "Unable to load file " + file + "\r" + (reason.empty() ? kCheckFileAndFormat : reason);
}
}  // namespace

SoundOptions::SoundOptions(frmConfig& dialog) : OptionPage(dialog) {
  connect(d.chkPlaySound, &QCheckBox::stateChanged, this, [this] { chkPlaySound_Click(); });
  connect(d.txtSoundFile, &QLineEdit::textChanged, this, [this] { txtSoundFile_Change(); });
  connect(d.optSpecificSound, &QRadioButton::toggled, this, [this](bool on) {
    if (on) optSpecificSound_Click();
  });
  connect(d.cmdBrowseForSound, &QPushButton::clicked, this, [this] { cmdBrowseForSound_Click(); });
  connect(d.cmdBrowseForMusicPlaylist, &QPushButton::clicked, this, [this] { cmdBrowseForMusicPlaylist_Click(); });
  connect(d.cmdPreviewSound, &QPushButton::clicked, this, [this] { cmdPreviewSound_Click(); });
}

// Reads PlaySound from the record rather than from the check box, relying on the control's binding
// having stored its state before this handler runs; the three file controls follow that value.
void SoundOptions::chkPlaySound_Click() {
  txtSoundFile_Change();
  MarkChanged();
  const bool on = Prefs().PlaySound == 1;
  d.optSpecificSound->setEnabled(on);
  d.optRandomSound->setEnabled(on);
  d.txtSoundFile->setEnabled(on);
}

void SoundOptions::txtSoundFile_Change() {
  // The warning checks the saved SoundFile, not the box's text, and shows only while sounds are
  // switched on.
  d.lblSoundFileWarning->setVisible(Prefs().PlaySound == 1 && !FileExists(Prefs().SoundFile));
  d.txtSoundFile->setToolTip(d.txtSoundFile->text());
  // A path typed here is saved like any other setting, so Apply must see it.
  MarkChanged();
}

void SoundOptions::optSpecificSound_Click() {
  txtSoundFile_Change();
  MarkChanged();
}

bool SoundOptions::ShowSoundLength(const std::string& file) {
  AudioEngine* audio = d.DialogServices().audio;
  if (audio && audio->LoadTrack(0, file)) {
    channel0Loaded_ = true;
    d.lblSoundLength->setText(QString::fromStdString(MakeTimeString(audio->GetTrackDuration(0))));
    return true;
  }
  d.lblSoundLength->setText("err");
  return false;
}

void SoundOptions::cmdBrowseForSound_Click() {
  const std::string sounds = JoinPath(InstallPath, "Sounds");
  const std::string file =
      d.PickFile("Sound Files|*.WAV;*.MP3;*.MID;|All Files (*.*)|*.*", FileExists(sounds) ? sounds : "");
  if (file.empty()) return;
  MarkChanged();
  // Setting the text and checking the option run their own handlers through the signals wired in
  // the constructor, and those handlers refresh the warning.
  d.txtSoundFile->setText(QString::fromStdString(file));
  d.optSpecificSound->setChecked(true);
  if (!ShowSoundLength(file)) d.MsgBox("Can't open the sound file: \r" + file);
}

void SoundOptions::cmdBrowseForMusicPlaylist_Click() {
  const std::string file =
      d.PickFile("M3U playlist|*.M3U|All Files (*.*)|*.*", FileExists(InstallPath) ? InstallPath : "");
  if (file.empty()) return;
  MarkChanged();
  d.txtMusicPlaylist->setText(QString::fromStdString(file));
  d.optSpecificPlayList->setChecked(true);
}

void SoundOptions::cmdPreviewSound_Click() {
  AudioEngine* audio = d.DialogServices().audio;
  const std::string file = d.txtSoundFile->text().toStdString();
  if (!audio) {
    d.ErrorBox(CannotLoad(file, ""));
    return;
  }
  // A running preview is stopped before channel 0 is loaded again.
  if (d.SoundPreviewActive) StopSoundChannel(*audio, 0);
  if (!audio->LoadTrack(0, file)) {
    // Nothing loaded, nothing to play: one box says what and why.
    d.ErrorBox(CannotLoad(file, audio->LoadFailure(0)));
    return;
  }
  // Marked before playing, so ReleaseChannel0 stops the channel even when playing fails.
  d.SoundPreviewActive = true;
  channel0Loaded_ = true;
  d.lblSoundLength->setText(QString::fromStdString(MakeTimeString(audio->GetTrackDuration(0))));
  if (!audio->PlayTrack(0)) d.ErrorBox("Unable to start playing the  audio track.");
}

void SoundOptions::ReleaseChannel0() {
  AudioEngine* audio = d.DialogServices().audio;
  if (audio && (channel0Loaded_ || d.SoundPreviewActive)) StopSoundChannel(*audio, 0);
  channel0Loaded_ = false;
}

}  // namespace glim
