// The show's sound effect on the real GStreamer engine (sink fakesink): a show
// with a sound effect on plays it at each photo change.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include "ShowFakes.h"
#include "platform/GstAudioEngine.h"
#include "show/ShowMusic.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"
#include "support/ToneWav.h"
#include "support/WaitFor.h"

namespace glim {
namespace {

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

TEST(ShowSound, TheSoundEffectPlaysAtEachPhotoChange) {
  test::TempDir dir;
  Quitting = false;
  InstallPath = dir.path();
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  dir.MakeDir("Sounds");
  test::WriteToneWav(dir / "Sounds/ding.wav", 3.0);

  CountingEngine audio;
  test::ShowRig rig;
  test::FakeTimer fade1, fade2;
  ShowMusic sounds(rig.state, audio, fade1, fade2);  // on its worker thread, as in the show
  rig.Rebuild([&](ShowParts& parts) {
    parts.audio = &audio;
    parts.sound = &sounds;
  });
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
    EXPECT_TRUE(test::WaitFor([&] { return audio.GetTrackposition(0) >= 100; }, 20000)) << "change " << change;
    EXPECT_LT(audio.GetTrackposition(0), 3000);
  }
  rig.e().Form_KeyDown(vk::Escape);
  EXPECT_TRUE(rig.e().StopDone());
  EXPECT_EQ(audio.GetTrackDuration(0), 0);  // released at the stop
  InstallPath.clear();
}

}  // namespace
}  // namespace glim
