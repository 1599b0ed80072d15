// The show's sound effect on the real GStreamer engine (sink fakesink): a show
// with a sound effect on plays it at each photo change.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "ShowFakes.h"
#include "platform/GstAudioEngine.h"
#include "show/ShowMusic.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"

namespace glim {
namespace {

// A mono 16-bit PCM WAV of `seconds` of a 440 Hz tone.
void WriteWav(const std::string& path, double seconds) {
  const std::uint32_t rate = 8000;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::string data;
  for (std::uint32_t i = 0; i < samples; ++i) {
    const auto v = static_cast<std::int16_t>(8000.0 * std::sin(2 * 3.14159265358979 * 440.0 * i / rate));
    data += static_cast<char>(v & 0xFF);
    data += static_cast<char>((v >> 8) & 0xFF);
  }
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  std::ofstream out(path, std::ios::binary);
  out << "RIFF" << u32(36 + static_cast<std::uint32_t>(data.size())) << "WAVEfmt " << u32(16) << u16(1) << u16(1)
      << u32(rate) << u32(rate * 2) << u16(2) << u16(16) << "data" << u32(static_cast<std::uint32_t>(data.size()))
      << data;
}

// The real engine, counting what succeeded.
class CountingEngine : public GstAudioEngine {
 public:
  CountingEngine() : GstAudioEngine("fakesink") {}
  bool LoadTrack(std::int16_t p, const std::string& file) override {
    const bool ok = GstAudioEngine::LoadTrack(p, file);
    if (ok && p == 0) ++loads;
    return ok;
  }
  bool PlayTrack(std::int16_t p) override {
    const bool ok = GstAudioEngine::PlayTrack(p);
    if (ok && p == 0) ++plays;
    return ok;
  }
  std::atomic<int> loads{0}, plays{0};
};

template <typename Pred>
bool Eventually(Pred p, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (p()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return p();
}

TEST(ShowSound, TheSoundEffectPlaysAtEachPhotoChange) {
  test::TempDir dir;
  Quitting = false;
  InstallPath = dir.path();
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  dir.MakeDir("Sounds");
  WriteWav(dir / "Sounds/ding.wav", 3.0);

  CountingEngine audio;
  test::ShowRig rig;
  test::FakeTimer fade1, fade2;
  ShowMusic sounds(rig.state, audio, fade1, fade2);  // on its worker thread, as in the show
  ShowParts parts;
  parts.view = &rig.view;
  parts.clock = &rig.clock;
  parts.MainTimer = &rig.mainTimer;
  parts.LongProcessTimer = &rig.longTimer;
  parts.ScrollTimer = &rig.scrollTimer;
  parts.composer = &rig.composer;
  parts.pool = &rig.pool;
  parts.intake = &rig.intake;
  parts.host = &rig.host;
  parts.audio = &audio;
  parts.sound = &sounds;
  parts.displayDevices = [&rig] { return rig.devices; };
  parts.primaryScreen = [] { return ScreenRect{0, 0, 1920, 1080}; };
  rig.engine = std::make_unique<ShowEngine>(parts, rig.state);
  rig.intake.settings.PlaySound = true;
  rig.intake.settings.RandomSound = true;
  rig.state.SoundsFileBox.SetPath(dir / "Sounds");

  rig.e().StartShow();
  sounds.WaitForSoundWork();
  EXPECT_EQ(audio.plays, 0);  // no sound while the show starts up
  for (int change = 1; change <= 3; ++change) {
    rig.clock.now = rig.s().NextChangeTime + 1;
    rig.e().MainTimer_Timer();
    sounds.WaitForSoundWork();
    EXPECT_EQ(audio.loads, change);
    EXPECT_EQ(audio.plays, change);
    // It plays: its position moves on from the start, in real time.
    EXPECT_TRUE(Eventually([&] { return audio.GetTrackposition(0) >= 100; }, 20000)) << "change " << change;
    EXPECT_LT(audio.GetTrackposition(0), 3000);
  }
  rig.e().Form_KeyDown(vk::Escape);
  EXPECT_TRUE(rig.e().StopDone());
  EXPECT_EQ(audio.GetTrackDuration(0), 0);  // released at the stop
  InstallPath.clear();
}

}  // namespace
}  // namespace glim
