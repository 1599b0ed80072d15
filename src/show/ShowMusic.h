#pragma once
// Sound and music: the sound effect of every photo change on
// channel 0, and the background music from a playlist (channel 1) or from
// the photo's folder (channels 1 and 2 taking turns, the old track fading
// out over 1.4 s). The crossfade calls PlayAudio at its start, and
// PlayBackgroundMusic unless it fades into the night; the two fade timers
// call VolDownTimer_Timer.
//
// The sound effect never holds the crossfade: loading (and rewinding) a
// file waits for the audio pipeline, so that work runs on a worker thread of
// its own, which alone touches channel 0 while the show runs. The decisions
// (which file, whether anything plays) stay on the show's thread; the
// worker's log lines reach the debug log at the next call from the show.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/AudioEngine.h"
#include "services/FileListing.h"
#include "services/StringList.h"
#include "show/ShowEngine.h"
#include "show/ShowState.h"

namespace glim {

class SoundJobs;

class ShowMusic : public ShowSound {
 public:
  // Where the sound effect's audio work runs.
  enum class SoundWork { OnWorkerThread, Inline };

  // `volDown1` and `volDown2` are the fade timers VolDownTimer(1) and (2);
  // their ticks must call VolDownTimer_Timer(1) and (2).
  ShowMusic(ShowState& state, AudioEngine& audio, ShowTimer& volDown1, ShowTimer& volDown2,
            SoundWork work = SoundWork::OnWorkerThread);
  ~ShowMusic() override;
  ShowMusic(const ShowMusic&) = delete;
  ShowMusic& operator=(const ShowMusic&) = delete;

  // ---- ShowSound
  void PlayAudio(std::int16_t channel) override;
  void PlayBackgroundMusic() override;
  // The orderly stop: waits for the sound effect's work, stops the fades.
  void StopSound() override;

  void PlayPlaylist();
  void PlayMusicFromFolder();
  std::string PickANewTrackFromPlaylist();
  void LoadMusicPlaylist();
  void VolDownTimer_Timer(std::int16_t Index);

  // Waits until the sound effect's work asked for so far is done (tests).
  void WaitForSoundWork();

  FileList MusicFileBox{"*.mp3;*.wav;*.mid"};
  StringList lstMusicPlayList;  // playlist tracks not yet played in this pass

 private:
  ShowTimer& VolDownTimer(std::int16_t index) { return index == 1 ? volDown1_ : volDown2_; }
  bool Loaded(std::int16_t channel) const { return s_.SoundLoaded[static_cast<std::size_t>(channel)]; }
  void MarkLoaded(std::int16_t channel) { s_.SoundLoaded[static_cast<std::size_t>(channel)] = true; }
  // Stops the channel's fade and releases its track.
  void ReleaseChannel(std::int16_t channel);
  void FlushSoundLog();

  ShowState& s_;
  AudioEngine& audio_;
  ShowTimer& volDown1_;
  ShowTimer& volDown2_;
  std::unique_ptr<SoundJobs> jobs_;
  bool playlistMissingLogged_ = false;
  bool playlistEmptyLogged_ = false;
};

}  // namespace glim
