#pragma once
// Waiting in a window test: events run until a condition holds. Only for
// tests that link the windows (Qt).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <thread>

namespace glim::test {

// Lets events run until `done` holds or `ms` have passed; the bound is
// generous, so that a busy machine only makes the test slower.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Polls `done` without letting events run (a timer that falls due meanwhile
// keeps its tick pending) until it holds or `ms` have passed.
inline bool PollUntil(const std::function<bool()>& done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace glim::test
