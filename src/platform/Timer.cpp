/*
 * Wraps a QTimer so that every change to the interval or the enabled flag passes through Apply,
 * which stops the QTimer and restarts it only when enabled with a positive interval. Each timeout
 * is forwarded to OnTimer.
 */
#include "platform/Timer.h"

namespace glim {

Timer::Timer(QObject* parent, int interval, bool enabled) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (enabled_ && OnTimer) OnTimer();
  });
  interval_ = interval < 0 ? 0 : interval;
  enabled_ = enabled;
  Apply();
}

bool Timer::SetInterval(int ms) {
  if (ms < 0) return false;
  interval_ = ms;
  Apply();
  return true;
}

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Apply();
}

void Timer::Apply() {
  timer_.stop();
  if (enabled_ && interval_ > 0) timer_.start(interval_);
}

}  // namespace glim
