#pragma once
// The audio engine as the rest of the program sees it: three channels
// (0 sound effects and the dialog's preview, 1 and 2 music), each loading one
// file, playing, stopping and releasing it, with its volume (0 to 1000),
// duration and position in milliseconds. Every operation swallows its
// failures and answers False or 0; a failed load leaves its reason to be
// asked for. The GStreamer engine lives in platform/.
#include <cstdint>
#include <string>

namespace glim {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;
  virtual bool LoadTrack(std::int16_t player, const std::string& file) = 0;
  virtual bool PlayTrack(std::int16_t player) = 0;
  virtual bool StopTrack(std::int16_t player) = 0;
  virtual bool TerminateEngine(std::int16_t player) = 0;
  virtual bool SetPlayBackVolume(std::int16_t player, std::int32_t volume) = 0;
  virtual std::int32_t GetPlayBackVolume(std::int16_t player) = 0;
  virtual std::int32_t GetTrackDuration(std::int16_t player) = 0;
  virtual std::int32_t GetTrackposition(std::int16_t player) = 0;
  virtual bool SetTrackPosition(std::int16_t player, std::int32_t ms) = 0;
  // Why the channel's last LoadTrack failed, a sentence for the user ("The
  // file does not exist."); "" after a load that succeeded, or when the
  // engine cannot tell.
  virtual std::string LoadFailure(std::int16_t) const { return {}; }
};

// Releases a channel: forwards to TerminateEngine.
inline bool StopSoundChannel(AudioEngine& engine, std::int16_t player) { return engine.TerminateEngine(player); }

}  // namespace glim
