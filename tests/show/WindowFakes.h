#pragma once
// The show window's modules as fakes, for tests and benchmarks of the window
// itself: a composer of flat frames, a pool and a settings intake.
#include <memory>

#include "ShowFakes.h"
#include "show/frmSlideShow.h"

namespace glim::test {

inline frmSlideShow::Modules FakeWindowModules(ShowState& state) {
  frmSlideShow::Modules m;
  auto composer = std::make_unique<FakeComposer>();
  composer->state = &state;
  m.composer = std::move(composer);
  m.pool = std::make_unique<FakePool>();
  m.intake = std::make_unique<FakeIntake>();
  return m;
}

}  // namespace glim::test
