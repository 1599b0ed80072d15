/*
 * DoEvents calls whatever pump is installed, and does nothing when none is. RandomIndex maps one
 * draw to an index, for example 5 × 0.99 = 4.95, which gives 4.
 */
#include "services/Events.h"

#include <cmath>

namespace glim {

namespace {
std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void DoEvents() {
  if (auto& h = Handler()) h();
}

void SetDoEventsHandler(std::function<void()> handler) { Handler() = std::move(handler); }

std::int64_t RandomIndex(RandomSource& rng, std::int64_t count) {
  if (count <= 0) return 0;
  const auto i = static_cast<std::int64_t>(std::floor(static_cast<double>(count) * static_cast<double>(rng.Rnd())));
  return i < 0 ? 0 : (i >= count ? count - 1 : i);
}

}  // namespace glim
