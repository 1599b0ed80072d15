// One crossfade step, blend alone and blend put on screen through the show
// window on a private Xvfb, at 1920 x 1080 and 3840 x 2160; and whole
// crossfades of one and three seconds with the real clock, which should last
// their time within 5 %.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ShowFakes.h"
#include "WindowFakes.h"
#include "platform/EventPump.h"
#include "platform/GstAudioEngine.h"
#include "services/Events.h"
#include "show/Crossfade.h"
#include "show/ShowMusic.h"
#include "show/frmSlideShow.h"
#include "startup/ProcessState.h"
#include "support/TempDir.h"
#include "support/ToneWav.h"
#include "support/Xvfb.h"

namespace {

using namespace glim;

void BM_BlendStep(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> from(static_cast<std::size_t>(w) * h, 0xFF102030u), to(from.size(), 0xFFF0E0D0u);
  const auto alphas = CrossfadeAlphas();
  std::size_t step = 0;
  for (auto _ : state) {
    BlendConstantAlpha({from.data(), w, h, w}, 0, 0, {to.data(), w, h, w}, alphas[step++ % alphas.size()]);
    benchmark::DoNotOptimize(from.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_BlendStep)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// A show window over one monitor of w x h, mid-crossfade to a flat frame.
struct FadingWindow {
  test::FakeHost host;
  ShowState* state = nullptr;
  std::unique_ptr<frmSlideShow> window;
  Dib frame;

  FadingWindow(int w, int h) {
    window = std::make_unique<frmSlideShow>(host, [this](ShowState& s, frmSlideShow&) {
      state = &s;
      return test::FakeWindowModules(s);
    });
    DisplayDevice d;
    d.width = w;
    d.height = h;
    d.primary = true;
    state->mon = GetScreenSize({d}, true, false, {0, 0, w, h});
    window->PrepScreen(state->mon, PlaceOverlays(state->mon, true, {4, 6}));
    window->show();
    QCoreApplication::processEvents();
    frame.reset(FreeImage_Allocate(w, h, 24));
    const RGBQUAD q{40, 180, 220, 0};
    FreeImage_FillBackground(frame.get(), &q);
    window->StartFadeFromScreen();
    window->LoadFadeTo(frame.get(), 0, 0, w, h);
  }
};

void BM_BlendAndShowStep(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  FadingWindow fading(w, h);
  const auto alphas = CrossfadeAlphas();
  std::size_t step = 0;
  for (auto _ : state) {
    fading.window->BlendStep(alphas[step++ % alphas.size()], 0, 0);
    QCoreApplication::processEvents();  // as the crossfade yields after each step
  }
  QGuiApplication::sync();
}
BENCHMARK(BM_BlendAndShowStep)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// Whole crossfades of the engine with the machine's clock, each started from
// the first-run step time as the first fade of a show is: how long the steps
// took against the wanted duration (range 2), in per cent off.
void BM_WholeCrossfade(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const float wanted = static_cast<float>(state.range(2));
  FadingWindow fading(w, h);
  double worstOff = 0, sum = 0;
  int fades = 0;
  for (auto _ : state) {
    fading.state->settings.xFadeStepTime = kFallbackStepTime;
    Dib frame(FreeImage_Clone(fading.frame.get()));
    fading.window->Engine().NewCrossfade(frame, 0, 0, w, h, 0, 0, 0, wanted, CrossfadeKind::StartPanel);
    QGuiApplication::sync();
    const double off = 100.0 * (fading.state->xFadeDuration - wanted) / wanted;
    worstOff = std::max(worstOff, std::abs(off));
    sum += fading.state->xFadeDuration;
    ++fades;
  }
  state.counters["lasted_s"] = sum / std::max(fades, 1);
  state.counters["worst_off_pct"] = worstOff;
}
BENCHMARK(BM_WholeCrossfade)
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 3})
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 3})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ---- the sound effect beside the crossfade ---------------------------------------
// A random sound effect is loaded and started at the start of every photo
// crossfade. Loading waits for the audio pipeline; it must never hold the
// crossfade. Arg 0: no sound; 1: the sound effect as the show plays it (its
// work beside the show); 2: the same work on the show's own thread, as a
// show without the worker would do it. Counters: the time from the call to
// the first step (the screen grab and the sound effect's start), the time the
// sound effect held the show's thread, the longest gap between two steps, and
// the steps later than twice the usual gap.

// The show's sound, timing how long its sound effect holds the show's thread.
class TimedSound : public ShowSound {
 public:
  explicit TimedSound(std::unique_ptr<ShowMusic> music) : music_(std::move(music)) {}
  void PlayAudio(std::int16_t channel) override {
    const auto start = std::chrono::steady_clock::now();
    music_->PlayAudio(channel);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worstMs = std::max(worstMs, ms);
  }
  void PlayBackgroundMusic() override { music_->PlayBackgroundMusic(); }
  void StopSound() override { music_->StopSound(); }
  double worstMs = 0;

 private:
  std::unique_ptr<ShowMusic> music_;
};

void BM_OneSecondCrossfadeWithSound(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const int w = 1920, h = 1080;
  test::TempDir sounds;
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) test::WriteToneWav(sounds / name, 4.0, 44100, 2, 523.25);
  GstAudioEngine audio("fakesink");
  test::FakeTimer fade1, fade2;
  test::FakeHost host;
  ShowState* shown = nullptr;
  TimedSound* sound = nullptr;
  auto window = std::make_unique<frmSlideShow>(host, [&](ShowState& s, frmSlideShow&) {
    shown = &s;
    frmSlideShow::Modules m = test::FakeWindowModules(s);
    m.audio = &audio;
    auto timed = std::make_unique<TimedSound>(std::make_unique<ShowMusic>(
        s, audio, fade1, fade2, mode == 2 ? ShowMusic::SoundWork::Inline : ShowMusic::SoundWork::OnWorkerThread));
    sound = timed.get();
    m.sound = std::move(timed);
    return m;
  });
  ShowState& s = *shown;
  DisplayDevice d;
  d.width = w;
  d.height = h;
  d.primary = true;
  s.mon = GetScreenSize({d}, true, false, {0, 0, w, h});
  window->PrepScreen(s.mon, PlaceOverlays(s.mon, true, {4, 6}));
  window->show();
  QCoreApplication::processEvents();
  s.settings.PlaySound = mode != 0;
  s.settings.RandomSound = true;
  s.SoundsFileBox.SetPath(sounds.path());
  Dib frame(FreeImage_Allocate(w, h, 24));

  std::vector<std::chrono::steady_clock::time_point> steps;
  SetDoEventsHandler([&] {
    steps.push_back(std::chrono::steady_clock::now());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  });
  double firstStep = 0, worstGap = 0;
  int lateSteps = 0;
  for (auto _ : state) {
    s.settings.xFadeStepTime = kFallbackStepTime;
    Dib next(FreeImage_Clone(frame.get()));
    steps.clear();
    const auto start = std::chrono::steady_clock::now();
    window->Engine().NewCrossfade(next, 0, 0, w, h, 0, 0, 0, 1.0f, CrossfadeKind::StartPanel);
    QGuiApplication::sync();
    if (steps.empty()) continue;
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    firstStep = std::max(firstStep, ms(start, steps[0]));
    std::vector<double> gaps;
    for (std::size_t i = 1; i < steps.size(); ++i) gaps.push_back(ms(steps[i - 1], steps[i]));
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const double usual = sorted[sorted.size() / 2];
    for (double g : gaps) {
      worstGap = std::max(worstGap, g);
      if (g > 2 * usual) ++lateSteps;
    }
  }
  InstallEventPump();
  window->Engine().StoptheShow();
  state.counters["first_step_ms"] = firstStep;
  state.counters["worst_gap_ms"] = worstGap;
  state.counters["late_steps"] = lateSteps;
  // How long the sound effect held the show's thread at the crossfade's start.
  state.counters["sound_hold_ms"] = sound->worstMs;
}
BENCHMARK(BM_OneSecondCrossfadeWithSound)
    ->ArgName("sound")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  glim::test::Xvfb server("3840x2160x24");
  if (!server.ok()) return 1;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  QApplication app(argc, argv);
  glim::InstallEventPump();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
