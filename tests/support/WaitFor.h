#pragma once
// Waiting for a condition in a test without an event loop (audio, threads):
// a poll every 10 ms.
#include <chrono>
#include <thread>

namespace glim::test {

// Polls until `done`, within a generous bound of polls (a busy machine only
// makes the test slower); false when it never came.
template <typename Pred>
bool WaitFor(Pred done, int boundMs = 30000) {
  for (int waited = 0; waited < boundMs; waited += 10) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

}  // namespace glim::test
