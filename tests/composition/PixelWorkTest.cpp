#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "TestImages.h"
#include "composition/PixelWork.h"
#include "startup/ProcessState.h"
#include "support/WaitFor.h"

namespace glim {
namespace {

Dib Noise(int w, int h, int bpp) {
  Dib dib = test::MakeDib(w, h, bpp);
  std::mt19937 rng(3);
  for (int y = 0; y < h; ++y) {
    BYTE* line = FreeImage_GetScanLine(dib.get(), y);
    for (unsigned i = 0; i < FreeImage_GetLine(dib.get()); ++i) line[i] = static_cast<BYTE>((rng() % 64) + (y % 128));
  }
  return dib;
}

int LargestDifference(FIBITMAP* a, FIBITMAP* b) {
  int most = 0;
  for (unsigned y = 0; y < FreeImage_GetHeight(a); ++y) {
    const BYTE* p = FreeImage_GetScanLine(a, static_cast<int>(y));
    const BYTE* q = FreeImage_GetScanLine(b, static_cast<int>(y));
    for (unsigned i = 0; i < FreeImage_GetLine(a); ++i) most = std::max(most, std::abs(p[i] - q[i]));
  }
  return most;
}

TEST(ConvertTo32Bits, EqualsFreeImagesConversion) {
  Dib src = Noise(641, 300, 24);
  Dib ours = ConvertTo32Bits(src.get());
  Dib theirs(FreeImage_ConvertTo32Bits(src.get()));
  ASSERT_TRUE(ours);
  ASSERT_EQ(FreeImage_GetBPP(ours.get()), 32u);
  EXPECT_EQ(LargestDifference(ours.get(), theirs.get()), 0);
  Dib grey = test::MakeDib(5, 5, 8);
  EXPECT_EQ(FreeImage_GetBPP(ConvertTo32Bits(grey.get()).get()), 32u);
}

TEST(RunYielding, LetsEventsRunAndStopsOnQuitting) {
  test::QuitGuard guard;
  int events = 0;
  SetDoEventsHandler([&] { ++events; });
  bool ran = false;
  EXPECT_TRUE(RunYielding([&](const CancelFlag&) { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_GE(events, 1);

  SetDoEventsHandler([] { Quitting = true; });
  bool sawCancel = false;
  EXPECT_FALSE(RunYielding([&](const CancelFlag& cancel) {
    while (!cancel) std::this_thread::yield();
    sawCancel = true;
  }));
  EXPECT_TRUE(sawCancel);
}

// Work that hears no stop (a library's long step) is left to end on its
// own: the quit returns while it runs, the work keeps what it holds, and
// the worker then serves the next work.
TEST(RunYielding, AQuitLeavesWorkThatCannotStopToEndOnItsOwn) {
  test::QuitGuard guard;
  SetDoEventsHandler([] { Quitting = true; });
  std::atomic<bool> release{false}, returned{false};
  auto made = std::make_shared<int>(0);
  // The work goes on once the call has returned (or, when the call waits
  // for it, after the wait's bound).
  std::thread releaser([&] {
    test::WaitFor([&] { return returned.load(); });
    release = true;
  });
  const bool finished = RunYieldingLeavable([made, &release](const CancelFlag&) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    *made = 1;
  });
  const bool heldAtReturn = !release;
  const bool leftAtReturn = PixelWorkLeftRunning();
  returned = true;
  releaser.join();
  EXPECT_FALSE(finished);
  EXPECT_TRUE(heldAtReturn) << "the quit waited for the work";
  EXPECT_TRUE(leftAtReturn);
  ASSERT_TRUE(test::WaitFor([] { return !PixelWorkLeftRunning(); }));
  EXPECT_EQ(*made, 1);

  Quitting = false;
  SetDoEventsHandler({});
  bool ran = false;
  EXPECT_TRUE(RunYielding([&](const CancelFlag&) { ran = true; }));
  EXPECT_TRUE(ran);
}

// Every index once, whether the call comes from the user-interface thread,
// from inside a slice or from the work of RunYielding.
TEST(ParallelFor, CoversEveryIndexOnceEvenWhenNested) {
  constexpr std::int64_t kCount = 5000;
  auto cover = [](std::vector<std::atomic<int>>& hits, std::int64_t minPerSlice) {
    ParallelFor(kCount, minPerSlice, [&](std::int64_t b, std::int64_t e) {
      for (std::int64_t i = b; i < e; ++i) ++hits[static_cast<std::size_t>(i)];
    });
  };
  auto allOnce = [](const std::vector<std::atomic<int>>& hits) {
    for (const auto& h : hits)
      if (h != 1) return false;
    return true;
  };
  for (std::int64_t minPerSlice : {1, 7, 100000}) {
    std::vector<std::atomic<int>> hits(kCount);
    cover(hits, minPerSlice);
    EXPECT_TRUE(allOnce(hits)) << minPerSlice;
  }

  std::vector<std::vector<std::atomic<int>>> inner;
  for (int i = 0; i < 8; ++i) inner.emplace_back(kCount);
  ParallelFor(8, 1, [&](std::int64_t b, std::int64_t e) {
    for (std::int64_t i = b; i < e; ++i) cover(inner[static_cast<std::size_t>(i)], 10);
  });
  for (const auto& hits : inner) EXPECT_TRUE(allOnce(hits));

  std::vector<std::atomic<int>> fromWork(kCount);
  EXPECT_TRUE(RunYielding([&](const CancelFlag&) {
    cover(fromWork, 10);
    // Work that yields in turn runs where it is.
    EXPECT_TRUE(RunYielding([&](const CancelFlag&) { cover(fromWork, 10); }));
  }));
  for (const auto& h : fromWork) EXPECT_EQ(h, 2);
}

// Threads started per call would each keep an allocator arena: the pixel
// work runs on the same few threads, call after call.
TEST(ParallelFor, RunsOnTheSameThreadsCallAfterCall) {
  std::mutex mutex;
  std::set<pid_t> seen;
  auto work = [&] {
    ParallelFor(64, 1, [&](std::int64_t, std::int64_t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // so that the helpers take slices
      std::lock_guard lock(mutex);
      seen.insert(gettid());
    });
  };
  for (int i = 0; i < 30; ++i) {
    EXPECT_TRUE(RunYielding([&](const CancelFlag&) { work(); }));
    work();
  }
  // The helpers, the worker and this thread.
  EXPECT_LE(seen.size(), std::max(1u, std::thread::hardware_concurrency()) + 2);
  EXPECT_GE(seen.size(), 2u);
}

}  // namespace
}  // namespace glim
