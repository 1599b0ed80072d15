#pragma once
// The audio engine on GStreamer: one playbin per channel, built anew for every
// track and torn down (NULL state, then released) when the channel is
// released or loaded over. The only file of the program that knows GStreamer.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "services/AudioEngine.h"

namespace glim {

class GstAudioEngine : public AudioEngine {
 public:
  static constexpr int kChannels = 3;

  // sinkFactory names the GStreamer element that plays the sound (for
  // instance "fakesink", which keeps the engine silent). Empty takes the
  // environment variable GLIMMERLY_AUDIO_SINK, and without it the desktop's
  // default output. A sink that can synchronise to the clock always does, so
  // a silent sink still plays in real time.
  explicit GstAudioEngine(std::string sinkFactory = {});
  ~GstAudioEngine() override;
  GstAudioEngine(const GstAudioEngine&) = delete;
  GstAudioEngine& operator=(const GstAudioEngine&) = delete;

  // Applies from the next LoadTrack on.
  void SetAudioSink(std::string sinkFactory) { sink_ = std::move(sinkFactory); }
  const std::string& AudioSink() const { return sink_; }

  bool LoadTrack(std::int16_t player, const std::string& file) override;
  bool PlayTrack(std::int16_t player) override;
  // Halts the track where it is; it stays loaded (position and duration
  // readable) and PlayTrack goes on from there.
  bool StopTrack(std::int16_t player) override;
  bool TerminateEngine(std::int16_t player) override;
  bool SetPlayBackVolume(std::int16_t player, std::int32_t volume) override;
  std::int32_t GetPlayBackVolume(std::int16_t player) override;
  std::int32_t GetTrackDuration(std::int16_t player) override;
  std::int32_t GetTrackposition(std::int16_t player) override;
  bool SetTrackPosition(std::int16_t player, std::int32_t ms) override;
  std::string LoadFailure(std::int16_t player) const override;

 private:
  struct Channel;
  // The channel's state, or null for a number outside 0 to 2.
  Channel* ChannelAt(std::int16_t player) const;
  // The channel's state when it holds a track, after its pending messages.
  Channel* LoadedChannel(std::int16_t player) const;

  std::array<std::unique_ptr<Channel>, kChannels> channels_;
  std::string sink_;
};

// The program's one engine: the settings dialog and the show share its
// channels (the dialog's preview and the show's sound effect both use 0).
AudioEngine& TheAudioEngine();

}  // namespace glim
