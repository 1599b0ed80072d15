#pragma once
// Yielding to the event loop from inside a long step, and the show's one
// random generator. The windows install the real event pump; tests install
// their own or none.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace glim {

// Lets pending window events and timer ticks run. Every caller tests
// Quitting (and its own abort flag) when it returns.
void DoEvents();
// Installs the event pump behind DoEvents (none: DoEvents does nothing).
void SetDoEventsHandler(std::function<void()> handler);

// The show's random generator: uniform single-precision values in [0, 1).
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float Rnd() = 0;
  // A generator that gives the draws this one will give from now on,
  // leaving this one as it is: work done ahead of time can learn where
  // its draws will fall. Null for a generator that cannot be copied.
  virtual std::unique_ptr<RandomSource> Clone() const { return nullptr; }
};

// The generator the show uses, seeded once at each show start.
class SeededRandomSource : public RandomSource {
 public:
  explicit SeededRandomSource(std::uint32_t seed = 1) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  float Rnd() override {
    // 24 random bits give every float of [0, 1) on a grid of 2^-24, never 1.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
  }
  std::unique_ptr<RandomSource> Clone() const override { return std::make_unique<SeededRandomSource>(*this); }

 private:
  std::mt19937 engine_;
};

// A random index into a list of `count` items: Int(count × Rnd), never equal
// to count; 0 for an empty list.
std::int64_t RandomIndex(RandomSource& rng, std::int64_t count);

// The two lines of the show's status panel. Setting a line repaints it at once.
class StatusPanel {
 public:
  virtual ~StatusPanel() = default;
  virtual void SetBootStatus(const std::string& text) = 0;   // lblBootStatus
  virtual void SetBootStatus2(const std::string& text) = 0;  // lblBootStatus2
};

}  // namespace glim
