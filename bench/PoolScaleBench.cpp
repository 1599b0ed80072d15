// Pools of a million images: loading the list in the process, the first
// photo of a show against a one-image list, and saving and resuming the
// remaining list. Local entries name real files (970 of them, in 97
// folders), so that the choice accepts the first entry it takes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "imagelists/ImagePool.h"
#include "services/Conventions.h"
#include "startup/ProcessState.h"

namespace {

using namespace glim;
namespace fs = std::filesystem;

constexpr std::int64_t kMillion = 1000000;

// An install folder with one local list of `images` entries (a title for
// every third) and the photos they name.
struct BigInstall {
  std::string path;
  explicit BigInstall(std::int64_t images) {
    path = (fs::temp_directory_path() / ("glimmerly-pool-bench-" + std::to_string(images))).string();
    fs::remove_all(path);
    fs::create_directories(path + "/Imagelists");
    for (int f = 0; f < 97; ++f) {
      fs::create_directories(path + "/Photos/f" + std::to_string(f));
      for (int k = 0; k < 10; ++k) std::ofstream(Photo(f, k)) << "x";
    }
    std::string text = "Imagelist for Tovo's Glimmerly\r\n------------------------------\r\nTITLE\r\nBig\r\nPATH\r\n" +
                       path + "/Photos/\r\nCOUNT," + std::to_string(images) +
                       "\r\nLOCALORWEB,Local\r\nLASTSCAN,2024-01-01\r\nSCANINTERVAL,4000\r\nOPTION,RECURSE==True\r\n"
                       "OPTION,\r\nOPTION,\r\nOPTION,\r\nOPTION,\r\nIMAGES\r\n";
    for (std::int64_t i = 0; i < images; ++i) {
      text += "IMAGE>" + Photo(static_cast<int>(i % 97), static_cast<int>(i % 10)) + "\r\n";
      if (i % 3 == 0) text += "TITLE>title " + std::to_string(i) + "\r\n";
    }
    std::ofstream(path + "/Imagelists/big.yil", std::ios::binary) << text;
  }
  ~BigInstall() { fs::remove_all(path); }
  std::string Photo(int folder, int k) const {
    return path + "/Photos/f" + std::to_string(folder) + "/img" + std::to_string(k) + ".jpg";
  }
};

// The install folder made current, and fresh pools of a show over it.
struct BigShow {
  BigInstall install;
  SeededRandomSource random{42};
  ShowSettings settings;
  explicit BigShow(std::int64_t images) : install(images) { InstallPath = install.path; }
  ImagePool FreshPool() {
    ImagePool pool({nullptr, nullptr, &random, nullptr, &settings, {}});
    pool.ResetForShow();
    return pool;
  }
};

void BM_LoadListOfAMillion(benchmark::State& state) {
  BigShow show(kMillion);
  for (auto _ : state) {
    ImagePool pool = show.FreshPool();
    pool.LoadImageLists();
    if (pool.ImageList.ListCount() != kMillion) state.SkipWithError("images lost");
  }
}
BENCHMARK(BM_LoadListOfAMillion)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the start of the load to the first photo taken out of the queue, in
// each of the four orders (argument 1), for a list of argument 0 images.
void BM_FirstPhoto(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const int order = static_cast<int>(state.range(1));
  BigShow show(n);
  for (auto _ : state) {
    ImagePool pool = show.FreshPool();
    pool.LoadImageLists();
    pool.ChooseNextImage(1, order == 1 || order == 3, order >= 2, false);
    pool.TakeQueueHeadOnScreen();
    if (pool.CurrentImagePath.empty() || pool.CurrentImagePath == kLogoEntry) state.SkipWithError("no photo");
  }
  static const char* const kOrders[] = {"sequential", "random", "random folder", "random in random folder"};
  state.SetLabel(kOrders[order]);
}
BENCHMARK(BM_FirstPhoto)
    ->ArgsProduct({{1, kMillion}, {0, 1, 2, 3}})
    ->ArgNames({"images", "order"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The remaining list of a million images: saved at the stop (all three
// files), then resumed at the next start.
void BM_RemainingListOfAMillion(benchmark::State& state) {
  const bool save = state.range(0) == 0;
  BigShow show(kMillion);
  ImagePool pool = show.FreshPool();
  pool.LoadImageLists();
  pool.SaveRemainingList();
  for (auto _ : state) {
    if (save) {
      if (!pool.SaveRemainingList()) state.SkipWithError("not saved");
    } else {
      ImagePool resumed = show.FreshPool();
      resumed.LoadImageLists();
      if (!resumed.ResumedFromRemainList || resumed.ImageList.ListCount() != kMillion) state.SkipWithError("lost");
    }
  }
  state.SetLabel(save ? "save" : "resume");
}
BENCHMARK(BM_RemainingListOfAMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
