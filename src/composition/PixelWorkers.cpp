// The threads of the pixel work: one long-lived worker that runs the work of
// RunYielding, and a fixed set of helpers that share out the slices of
// ParallelFor. Threads started for each call would each leave an allocator
// arena behind, and the process would grow with every frame and every
// crossfade step; these live as long as the program.
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "composition/PixelWork.h"
#include "services/DebugLog.h"
#include "services/Events.h"
#include "startup/ProcessState.h"

namespace glim {

namespace {

int SliceLimit() {
  const unsigned n = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(n, 1u, 8u));
}

// Threads that run queued tasks one after another, started on first use and
// never ended (the process's end takes them).
class TaskThreads {
 public:
  explicit TaskThreads(int count) {
    for (int i = 0; i < count; ++i) {
      try {
        std::thread(&TaskThreads::Serve, this).detach();
        ++started_;
      } catch (const std::system_error&) {
        break;  // fewer threads: callers do the rest themselves
      }
    }
  }
  int Started() const { return started_; }
  void Post(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
  }
  // True on a thread of this set.
  static bool OnOwnThread() { return onOwnThread_; }

 private:
  void Serve() {
    onOwnThread_ = true;
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  int started_ = 0;
  static thread_local bool onOwnThread_;
};

thread_local bool TaskThreads::onOwnThread_ = false;

// Deliberately never destroyed: detached threads wait on its members until
// the process ends.
TaskThreads& Worker() {
  static auto* worker = new TaskThreads(1);
  return *worker;
}
TaskThreads& Helpers() {
  static auto* helpers = new TaskThreads(SliceLimit() - 1);
  return *helpers;
}

// One ParallelFor call: its slices go to whoever claims them first, the
// caller included, so the call finishes even when every helper is busy.
struct SliceBatch {
  std::int64_t count = 0;
  std::int64_t slices = 0;
  std::atomic<std::int64_t> next{0};
  std::mutex mutex;
  std::condition_variable allDone;
  std::int64_t done = 0;
  const std::function<void(std::int64_t, std::int64_t)>* fn = nullptr;

  // Runs slices until none is left to claim.
  void RunSlices() {
    for (;;) {
      const std::int64_t i = next.fetch_add(1);
      if (i >= slices) return;
      (*fn)(count * i / slices, count * (i + 1) / slices);
      std::lock_guard lock(mutex);
      if (++done == slices) allDone.notify_all();
    }
  }
};

// What the waiting thread and the work share. Each holds it, so that work
// a quit leaves running keeps what it uses.
struct WorkState {
  std::function<void(const CancelFlag& cancel)> work;
  CancelFlag cancel{false};
  std::vector<std::string> messages;
  std::mutex mutex;
  std::condition_variable doneSignal;
  bool done = false;
  bool left = false;  // the waiting thread has gone
};

// Work that a quit left running and that has not ended yet.
std::atomic<int> g_leftRunning{0};

bool RunWork(std::function<void(const CancelFlag& cancel)> work, const std::function<void()>& onWait,
             bool leaveOnQuit) {
  auto state = std::make_shared<WorkState>();
  state->work = std::move(work);

  auto body = [state] {
    {
      FreeImageMessageCapture capture;
      try {
        state->work(state->cancel);
      } catch (...) {
        // The work reports failure through what it leaves behind.
      }
      // What the work holds goes here, before it counts as ended.
      state->work = nullptr;
      state->messages = capture.Take();
    }
    // The temporaries of a decode or a rescale are freed by now; the
    // allocator would keep their pages, spread over the threads' arenas,
    // and the process would hold the largest a frame ever needed.
    malloc_trim(0);
    std::lock_guard lock(state->mutex);
    state->done = true;
    if (state->left) --g_leftRunning;
    state->doneSignal.notify_all();
  };

  // Work that itself yields, or no worker to be had: it is done here.
  if (TaskThreads::OnOwnThread() || Worker().Started() == 0)
    body();
  else
    Worker().Post(body);

  // Events run at least once, as any yielding step lets them.
  bool quit = false;
  for (;;) {
    if (!quit) {
      DoEvents();
      if (Quitting) {
        quit = true;
        state->cancel = true;
      } else if (onWait) {
        onWait();
      }
    }
    std::unique_lock lock(state->mutex);
    if (state->doneSignal.wait_for(lock, std::chrono::milliseconds(8), [&] { return state->done; })) break;
    if (quit && leaveOnQuit) {
      state->left = true;
      ++g_leftRunning;
      return false;
    }
  }
  if (Logging())
    for (const std::string& m : state->messages) BugLog(m);
  return !quit && !Quitting;
}

}  // namespace

bool RunYielding(const std::function<void(const CancelFlag& cancel)>& work, const std::function<void()>& onWait) {
  return RunWork(work, onWait, false);
}

bool RunYieldingLeavable(std::function<void(const CancelFlag& cancel)> work) {
  return RunWork(std::move(work), {}, true);
}

bool PixelWorkLeftRunning() { return g_leftRunning > 0; }

void ParallelFor(std::int64_t count, std::int64_t minPerSlice,
                 const std::function<void(std::int64_t begin, std::int64_t end)>& fn) {
  if (count <= 0) return;
  const std::int64_t slices = std::clamp<std::int64_t>(count / std::max<std::int64_t>(minPerSlice, 1), 1, SliceLimit());
  if (slices == 1 || Helpers().Started() == 0) {
    fn(0, count);
    return;
  }
  // Late helpers may still look at the batch after the call has returned.
  auto batch = std::make_shared<SliceBatch>();
  batch->count = count;
  batch->slices = slices;
  batch->fn = &fn;
  const std::int64_t helpers = std::min<std::int64_t>(slices - 1, Helpers().Started());
  for (std::int64_t i = 0; i < helpers; ++i) Helpers().Post([batch] { batch->RunSlices(); });
  batch->RunSlices();
  std::unique_lock lock(batch->mutex);
  batch->allDone.wait(lock, [&] { return batch->done == batch->slices; });
}

}  // namespace glim
