// The folder scan of a tree of 50,000 image files against `find` on the
// same tree, in one run: the "ratio" counter (scan time / find time) should
// stay at or below 2.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "scanning/FolderScanner.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 500 folders (25 top folders of 20 sub-folders) of 100 image files each,
// plus a few files of other kinds; removed when the program ends.
struct ScanTree {
  std::string root = (fs::temp_directory_path() / "glimmerly-bench-scan").string();
  ScanTree() {
    fs::remove_all(root);
    for (int top = 0; top < 25; ++top) {
      for (int sub = 0; sub < 20; ++sub) {
        const std::string dir = root + "/Album " + std::to_string(top) + "/Day " + std::to_string(sub);
        fs::create_directories(dir);
        for (int f = 0; f < 100; ++f) std::ofstream(dir + "/IMG_" + std::to_string(1000 + f) + ".JPG");
        std::ofstream(dir + "/notes.txt");
      }
    }
  }
  ~ScanTree() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const std::string& Tree() {
  static const ScanTree tree;
  return tree.root;
}

double RunFind(const std::string& root) {
  const char* argv[] = {"find", root.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return seconds;
}

double RunScan(const std::string& root, std::size_t& lines) {
  const auto start = Clock::now();
  glim::StringList list;
  glim::ScanFolderTree(root, true, list);
  lines = list.ListCount();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FolderScanVersusFind(benchmark::State& state) {
  const std::string& root = Tree();
  std::size_t lines = 0;
  RunFind(root);  // warm the cache for both
  RunScan(root, lines);
  double scanTotal = 0, findTotal = 0;
  for (auto _ : state) {
    const double find = RunFind(root);
    const double scan = RunScan(root, lines);
    if (find < 0) {
      state.SkipWithError("find could not be started");
      break;
    }
    findTotal += find;
    scanTotal += scan;
    state.SetIterationTime(scan);
  }
  if (lines != 50000) state.SkipWithError("the scan did not find 50,000 images");
  state.counters["find_ms"] = benchmark::Counter(findTotal * 1000 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = findTotal > 0 ? scanTotal / findTotal : 0;
  state.counters["files"] = static_cast<double>(lines);
}
BENCHMARK(BM_FolderScanVersusFind)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
