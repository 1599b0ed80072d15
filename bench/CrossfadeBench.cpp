// One crossfade step, blend alone and blend put on screen through the show
// window on a private Xvfb, at 1920 x 1080 and 3840 x 2160; and whole
// crossfades of one and three seconds with the real clock, which should last
// their time within 5 %.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ShowFakes.h"
#include "platform/EventPump.h"
#include "services/Events.h"
#include "show/Crossfade.h"
#include "show/frmSlideShow.h"
#include "startup/ProcessState.h"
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
      frmSlideShow::Modules m;
      auto composer = std::make_unique<test::FakeComposer>();
      composer->state = &s;
      m.composer = std::move(composer);
      m.pool = std::make_unique<test::FakePool>();
      m.intake = std::make_unique<test::FakeIntake>();
      return m;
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
    fading.window->Engine().NewCrossfade(frame, 0, 0, w, h, 0, 0, 0, wanted);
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
