#pragma once
// A timer with the system's semantics: an interval of 0 gives no ticks, a
// negative interval is refused (the old one stays), setting the interval
// while enabled restarts the count, and ticks arrive on the event loop while
// Enabled is True.
#include <QObject>
#include <QTimer>
#include <functional>

namespace glim {

class Timer : public QObject {
  Q_OBJECT
 public:
  explicit Timer(QObject* parent = nullptr, int interval = 0, bool enabled = false);

  int Interval() const { return interval_; }
  // False (and nothing changes) for a negative interval.
  bool SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Milliseconds until the next tick: 0 once it is due (it arrives when
  // events next run), -1 while no tick is coming.
  int RemainingMs() const { return timer_.remainingTime(); }

  // Called at every tick.
  std::function<void()> OnTimer;

 private:
  void Apply();
  QTimer timer_;
  int interval_ = 0;
  bool enabled_ = false;
};

}  // namespace glim
