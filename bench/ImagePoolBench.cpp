// Loading a large image list and choosing through a whole pass in random
// order must stay linear in the pool: taking items out of its middle may not
// cost a copy of the rest. Reported with its complexity fit (expect ~N).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "imagelists/ImagePool.h"
#include "startup/ProcessState.h"

namespace {

using namespace glim;
namespace fs = std::filesystem;

// Every web image counts as cached: the benchmark measures the pool, not a disk.
struct AllCached : WebImageCache {
  // Every entry counts as cached: cachedPath is filled from GetURLfromEntry of the entry, so the
  // pool's web entries never wait on a download.
  bool WebImageExists(const std::string& entry, std::string& cachedPath) override {
    cachedPath = GetURLfromEntry(entry);
    return true;
  }
  void VetCache(const StringList&, const std::string&, bool) override {}
};

// A throwaway install folder holding one web image list, Imagelists/big.yil, of the given size;
// the size is in the folder's name, so each benchmark size gets its own folder, and the destructor
// deletes it.
struct InstallFolder {
  std::string path;
  explicit InstallFolder(std::int64_t images) {
    path = (fs::temp_directory_path() / ("glimmerly-bench-" + std::to_string(images))).string();
    fs::remove_all(path);
    fs::create_directories(path + "/Imagelists");
    // The COUNT line carries the same number as the IMAGE lines written below.
    std::vector<std::string> lines = {"Imagelist for Tovo's Glimmerly",
                                      "------------------------------",
                                      "TITLE",
                                      "Big",
                                      "PATH",
                                      "http://example.invalid/",
                                      "COUNT," + std::to_string(images),
                                      "LOCALORWEB,Web",
                                      "LASTSCAN,2024-01-01",
                                      "SCANINTERVAL,4000",
                                      "OPTION,",
                                      "OPTION,",
                                      "OPTION,",
                                      "OPTION,",
                                      "OPTION,",
                                      "IMAGES"};
    for (std::int64_t i = 0; i < images; ++i) {
      // Entries spread over 97 folder names; for example, i = 200 gives f6/img200.jpg.
      lines.push_back("IMAGE>http://example.invalid/f" + std::to_string(i % 97) + "/img" + std::to_string(i) + ".jpg");
      // Every third entry (i = 0, 3, 6, …) is followed by a TITLE line, so 12,500 images carry
      // 4,167 titles.
      if (i % 3 == 0) lines.push_back("TITLE>title " + std::to_string(i));
    }
    WriteTextLines(path + "/Imagelists/big.yil", lines);
  }
  ~InstallFolder() { fs::remove_all(path); }
};

void BM_LoadAndChooseWholePassRandomly(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  InstallFolder folder(n);
  InstallPath = folder.path;
  AllCached cache;
  SeededRandomSource random(42);
  ShowSettings settings;
  for (auto _ : state) {
    // A new pool each iteration keeps the list load inside the timing.
    ImagePool pool({nullptr, &cache, &random, nullptr, &settings, {}});
    pool.ResetForShow();
    pool.LoadImageLists();
    // One choice per image, with the arguments PoolScaleBench labels "random", so a finished pass
    // leaves ImageList empty, as checked below.
    for (std::int64_t i = 0; i < n; ++i) {
      pool.ChooseNextImage(1, true, false, false);
      pool.TakeQueueHeadOnScreen();
    }
    if (!pool.ImageList.empty()) state.SkipWithError("pass not finished");
    benchmark::DoNotOptimize(pool.ShownImageIndex);
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
// With multiplier 2, Range runs n = 12500, 16384, 32768, 65536 and 100000, and the oN fit is taken
// over these five sizes.
BENCHMARK(BM_LoadAndChooseWholePassRandomly)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The pool is loaded once, outside the timing; each iteration saves its remaining list, and a
// fresh pool then loads, which must end up with the same image count.
void BM_SaveAndResumeRemainingList(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  InstallFolder folder(n);
  InstallPath = folder.path;
  AllCached cache;
  SeededRandomSource random(42);
  ImagePool pool({nullptr, &cache, &random, nullptr, nullptr, {}});
  pool.ResetForShow();
  pool.LoadImageLists();
  for (auto _ : state) {
    pool.SaveRemainingList();
    ImagePool resumed({nullptr, &cache, &random, nullptr, nullptr, {}});
    resumed.ResetForShow();
    resumed.LoadImageLists();
    if (resumed.ImageList.ListCount() != pool.ImageList.ListCount()) state.SkipWithError("resume lost images");
  }
  fs::remove(pool.RemainListPath);
  state.SetComplexityN(n);
}
BENCHMARK(BM_SaveAndResumeRemainingList)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

// BENCHMARK_MAIN supplies main, so this program needs no Qt application.
BENCHMARK_MAIN();
