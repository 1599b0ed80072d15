#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/Timer.h"

namespace glim {
namespace {

// Runs the event loop until `done` or a generous bound of events.
template <typename Pred>
void RunUntil(Pred done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(Timer, TicksOnlyWhileEnabledWithAnInterval) {
  Timer timer(nullptr, 0, true);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 0);  // interval 0: no ticks

  EXPECT_TRUE(timer.SetInterval(10));
  RunUntil([&] { return ticks >= 2; });
  EXPECT_GE(ticks, 2);

  timer.SetEnabled(false);
  const int seen = ticks;
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ticks, seen);
}

TEST(Timer, RefusesANegativeInterval) {
  Timer timer(nullptr, 20000, false);
  EXPECT_FALSE(timer.SetInterval(-5));
  EXPECT_EQ(timer.Interval(), 20000);
}

}  // namespace
}  // namespace glim
