// Composition benchmarks: the shadow blur at small and large distances, the
// fill and the tiling against one plain pass over the canvas, and loading,
// orienting and sizing a large JPEG for a 4K screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "BenchPhoto.h"
#include "composition/BitmapHelpers.h"
#include "composition/CompositionState.h"
#include "composition/ImageLoading.h"

namespace glim {
namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("glimmerly-bench-" + name)).string();
}

// A 3000 x 2000 alpha mask: an opaque rectangle with a soft edge.
Dib MakeMask() {
  EnsureFreeImage();
  Dib mask(FreeImage_Allocate(3000, 2000, 8));
  for (int y = 0; y < 2000; ++y) {
    BYTE* line = FreeImage_GetScanLine(mask.get(), y);
    for (int x = 0; x < 3000; ++x) {
      const int edge = std::min(std::min(x, 2999 - x), std::min(y, 1999 - y));
      line[x] = static_cast<BYTE>(std::clamp(edge * 8 - 200, 0, 255));
    }
  }
  return mask;
}

void BM_BlurShadowMask(benchmark::State& state) {
  const Dib original = MakeMask();
  const auto distance = static_cast<std::int16_t>(state.range(0));
  const bool noMask = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    Dib mask(FreeImage_Clone(original.get()));
    state.ResumeTiming();
    BlurShadowMask(mask, distance, distance, 100, noMask, nullptr);
    benchmark::DoNotOptimize(FreeImage_GetBits(mask.get()));
  }
}
BENCHMARK(BM_BlurShadowMask)
    ->ArgsProduct({{4, 32}, {0, 1}})
    ->ArgNames({"distance", "noMask"})
    ->Unit(benchmark::kMillisecond);

// The yardstick for the fill and the tiling: one plain pass over the canvas.
void BM_OnePassOverCanvas(benchmark::State& state) {
  Dib canvas(FreeImage_Allocate(3840, 2160, 24));
  for (auto _ : state) {
    for (int y = 0; y < 2160; ++y) std::memset(FreeImage_GetScanLine(canvas.get(), y), y & 0xFF, 3840 * 3);
    benchmark::DoNotOptimize(FreeImage_GetBits(canvas.get()));
  }
}
BENCHMARK(BM_OnePassOverCanvas)->Unit(benchmark::kMillisecond);

void BM_FillDIB(benchmark::State& state) {
  Dib canvas(FreeImage_Allocate(3840, 2160, 24));
  for (auto _ : state) {
    FillDIB(canvas, 0x00336699);
    benchmark::DoNotOptimize(FreeImage_GetBits(canvas.get()));
  }
}
BENCHMARK(BM_FillDIB)->Unit(benchmark::kMillisecond);

void BM_TileBackground(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::string path = TempPath("tile-" + std::to_string(side) + ".png");
  {
    Dib tile(FreeImage_Allocate(side, side, 24));
    FillDIB(tile, 0x00204080);
    FreeImage_Save(FIF_PNG, tile.get(), path.c_str(), 0);
  }
  Dib canvas(FreeImage_Allocate(3840, 2160, 24));
  std::string failure;
  for (auto _ : state) {
    TileBackground(path, canvas, failure);
    benchmark::DoNotOptimize(FreeImage_GetBits(canvas.get()));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_TileBackground)->Arg(1)->Arg(64)->Arg(1000)->ArgName("tile")->Unit(benchmark::kMillisecond);

// Load, orient and size a 6000 x 4000 photo for a 3840 x 2160 screen.
void BM_LoadOrientAndSize(benchmark::State& state) {
  const std::string path = TempPath("photo-6000x4000.jpg");
  if (!std::filesystem::exists(path) && !bench::WriteBenchPhoto(path, 6000, 4000)) {
    state.SkipWithError("cannot write the photo");
    return;
  }
  ShowSettings settings;
  MonitorTable monitors;
  monitors.MonWidth[0] = 3840;
  monitors.MonHeight[0] = 2160;
  StringList queue;
  queue.AddItem(path);
  CompositionState cs(settings, monitors, nullptr, nullptr, &queue);
  for (auto _ : state) {
    Dib image;
    bool noMask = false;
    if (!LoadNextImageIntoDIB(cs, image, noMask) || !ResizeDIBImage(cs, image, 3840, 2160, false, false)) {
      state.SkipWithError("load failed");
      return;
    }
    benchmark::DoNotOptimize(FreeImage_GetBits(image.get()));
  }
}
BENCHMARK(BM_LoadOrientAndSize)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glim

BENCHMARK_MAIN();
