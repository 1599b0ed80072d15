#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/Timer.h"
#include "support/QtWait.h"

namespace glim {
namespace {

TEST(Timer, TicksOnlyWhileEnabledWithAnInterval) {
  Timer timer(nullptr, 0, true);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 0);  // interval 0: no ticks

  EXPECT_TRUE(timer.SetInterval(10));
  test::WaitUntil([&] { return ticks >= 2; });
  EXPECT_GE(ticks, 2);

  timer.SetEnabled(false);
  const int seen = ticks;
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ticks, seen);
}

TEST(Timer, TellsWhenItsNextTickIsDue) {
  Timer timer(nullptr, 20000, false);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  EXPECT_EQ(timer.RemainingMs(), -1);  // disabled: no tick coming
  timer.SetEnabled(true);
  EXPECT_GT(timer.RemainingMs(), 0);
  EXPECT_LE(timer.RemainingMs(), 20000);

  // A short interval runs out while no events run: the tick is due, and
  // arrives with the next events.
  EXPECT_TRUE(timer.SetInterval(1));
  EXPECT_TRUE(test::PollUntil([&] { return timer.RemainingMs() == 0; }));
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(test::WaitUntil([&] { return ticks >= 1; }));

  timer.SetEnabled(false);
  EXPECT_EQ(timer.RemainingMs(), -1);
}

TEST(Timer, RefusesANegativeInterval) {
  Timer timer(nullptr, 20000, false);
  EXPECT_FALSE(timer.SetInterval(-5));
  EXPECT_EQ(timer.Interval(), 20000);
}

}  // namespace
}  // namespace glim
