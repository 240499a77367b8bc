// OwnRandom: a generator of its own for what only shows or sounds (the fight's effects, the variation of
// hit sounds), seeded from the engine's seed: a seeded run looks and sounds the same every time, and
// however many draws it makes, the game's own random draws never shift. Each user mixes the seed with
// constants of its own, so their streams differ.
//
//   OwnRandom r(0x9E3779B97F4A7C15ull, 0x632BE59BD9B4E019ull);   double u = r.unit();   // [0, 1)
#pragma once

#include <cstdint>

#include "engine/core/Random.h"

namespace rb::game {

class OwnRandom {
 public:
  OwnRandom(std::uint64_t multiplier, std::uint64_t offset) : state_(Random::seed() * multiplier + offset) {
    if (state_ == 0) state_ = 1;  // the one state xorshift never leaves
  }

  // Uniform in [0, 1), with 53 random bits.
  double unit() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t x = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(x >> 11) * (1.0 / 9007199254740992.0);
  }

 private:
  std::uint64_t state_;
};

}  // namespace rb::game
