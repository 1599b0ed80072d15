// Composition benchmarks: the shadow blur at small and large distances, the
// fill and the tiling against one plain pass over the canvas, loading,
// orienting and sizing a large JPEG for a 4K screen, and whole frames of the
// three layouts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "BenchPhoto.h"
#include "ComposeRig.h"
#include "composition/BitmapHelpers.h"
#include "composition/CompositionState.h"
#include "composition/ImageLoading.h"
#include "composition/Resample.h"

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

// The bicubic rescale of a decoded photo to a screen's size: the show's own
// (on several threads) against FreeImage's, which gives the same pixels.
Dib BenchPixels(int w, int h) {
  EnsureFreeImage();
  Dib dib(FreeImage_Allocate(w, h, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
  std::uint32_t seed = 1;
  for (int y = 0; y < h; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib.get(), y);
    for (int i = 0; i < 4 * w; ++i) line[i] = static_cast<BYTE>((seed = seed * 1664525u + 1013904223u) >> 24);
  }
  return dib;
}

void BM_RescaleRows(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = w * 9 / 16;
  const Dib src = BenchPixels(w * 4 / 3, h * 4 / 3);
  Dib dst(FreeImage_Allocate(w, h, 32));
  for (auto _ : state) RescaleRows(RowsOf(src.get()), RowsOf(dst.get()), 4);
}
BENCHMARK(BM_RescaleRows)->Arg(1920)->Arg(3840)->ArgName("width")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RescaleInFreeImage(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = w * 9 / 16;
  const Dib src = BenchPixels(w * 4 / 3, h * 4 / 3);
  for (auto _ : state) benchmark::DoNotOptimize(Dib(FreeImage_Rescale(src.get(), w, h, FILTER_BICUBIC)));
}
BENCHMARK(BM_RescaleInFreeImage)->Arg(1920)->Arg(3840)->ArgName("width")->Unit(benchmark::kMillisecond)->UseRealTime();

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

// Whole frames for a 3840 x 2160 screen from a 6000 x 4000 photo: Normal
// with a shadow on the background colour; four-up and pile frames with
// shadows, a mask and a tiled background, averaged over their sets.
void BM_Frame(benchmark::State& state) {
  const std::string photo = TempPath("photo-6000x4000.jpg");
  const std::string mask = TempPath("mask-1200x900.jpg");
  const std::string tile = TempPath("tile-512.jpg");
  if ((!std::filesystem::exists(photo) && !bench::WriteBenchPhoto(photo, 6000, 4000)) ||
      (!std::filesystem::exists(mask) && !bench::WriteBenchMask(mask, 1200, 900)) ||
      (!std::filesystem::exists(tile) && !bench::WriteBenchTile(tile, 512, 512))) {
    state.SkipWithError("cannot write the pictures");
    return;
  }
  const auto layout = static_cast<std::int16_t>(state.range(0));
  bench::ComposeRig rig(3840, 2160, {photo});
  if (layout != ShowLayout::Normal) {
    rig.settings.UseImageMasks = true;
    rig.settings.MaskPercent = 100;
    rig.settings.ImageMaskFile = mask;
    rig.settings.UseBackgroundImages = true;
    rig.settings.BackgroundPercent = 100;
    rig.settings.BackgroundImage = tile;
  }
  for (auto _ : state) {
    if (!rig.Frame(layout)) {
      state.SkipWithError("the frame failed");
      return;
    }
  }
}
BENCHMARK(BM_Frame)
    ->Arg(ShowLayout::Normal)
    ->Arg(ShowLayout::ImageStack)
    ->Arg(ShowLayout::FourUp)
    ->ArgName("layout")
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace glim

BENCHMARK_MAIN();
