#include "configdialog/SliderRules.h"

#include <algorithm>
#include <cmath>

#include "services/Conventions.h"

namespace glim {

namespace {

// A share as the dialog stores it: whole, within 0 to 100, never "-0".
float WholeShare(float share) {
  const double whole = RoundHalfEven(static_cast<double>(share));
  return static_cast<float>(std::clamp(whole, 0.0, 100.0)) + 0.0f;
}

// Far more turns than moving 200 points in steps of 0.1 over two layouts
// takes; only a damaged start could need them.
constexpr int kMaxBalanceSteps = 30000;

}  // namespace

SliderTrack SliderTrackFor(int barLeft, int barWidth) { return {barLeft, barLeft + barWidth - kKnobTrackEnd}; }

int KnobLeftForShare(double percent, SliderTrack track) {
  const double span = track.MaxLeft - track.MinLeft;
  const double left = std::floor(percent / 100.0 * span) + track.MinLeft;
  if (!(left >= track.MinLeft)) return track.MinLeft;
  return static_cast<int>(std::min<double>(left, track.MaxLeft));
}

int ShareForKnobLeft(int left, SliderTrack track) {
  const int span = track.MaxLeft - track.MinLeft;
  if (span <= 0) return 0;
  const int clamped = std::clamp(left, track.MinLeft, track.MaxLeft);
  return static_cast<int>(std::floor(static_cast<double>(clamped - track.MinLeft) / span * 100.0));
}

int DraggedLeft(const KnobDrag& drag, int pointerX, int lo, int hi) {
  return std::clamp(drag.KnobStartLeft + (pointerX - drag.KnobStartX), lo, std::max(lo, hi));
}

std::array<bool, 3> BalanceLayoutSettings(std::array<float, 13>& shares, const std::array<std::int16_t, 3>& enabled,
                                          int index) {
  std::array<bool, 3> placed{};
  const auto on = [&](int k) { return enabled[static_cast<std::size_t>(k)] == 1; };
  const int count = on(0) + on(1) + on(2);
  if (count == 0) return placed;
  if (count == 1) {
    for (std::size_t k = 0; k < 3; ++k) {
      shares[k] = enabled[k] == 1 ? 100.0f : 0.0f;
      placed[k] = true;
    }
    return placed;
  }
  // The sum is taken before each step, so one step is still taken when the
  // first sum already rounds to 100 without being exactly 100.
  bool changedThisRound = false;
  int k = 0;
  for (int step = 0; step < kMaxBalanceSteps; ++step) {
    const float sum = shares[0] + shares[1] + shares[2];
    auto& share = shares[static_cast<std::size_t>(k)];
    if (on(k) && k != index) {
      if (sum < 100.0f && share < 100.0f) {
        share = static_cast<float>(share + 0.1);
        changedThisRound = true;
      } else if (sum > 100.0f && share > 0.0f) {
        share = static_cast<float>(share - 0.1);
        changedThisRound = true;
      }
    }
    if (RoundHalfEven(static_cast<double>(sum) * 10.0) == 1000.0) break;
    k = (k + 1) % 3;
    if (k == 0) {
      if (!changedThisRound) break;
      changedThisRound = false;
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (static_cast<int>(i) == index) continue;
    shares[i] = WholeShare(shares[i]);
    placed[i] = true;
  }
  return placed;
}

}  // namespace glim
