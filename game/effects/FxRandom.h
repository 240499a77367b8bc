// FxRandom: the draws of the fight's feedback (where a puff drifts, how a spark is turned, how the
// camera jolts on a kill). A generator of its own, seeded from the engine's seed: a seeded run looks the
// same every time, and however many effects were shown, the game's own random draws never shift.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace rb::game {

class FxRandom {
 public:
  FxRandom() : state_(Random::seed() * 0xD1B54A32D192ED03ull + 0x8CB92BA72F3D8DD7ull) {
    if (state_ == 0) state_ = 1;  // the one state xorshift never leaves
  }

  // Uniform in [0, 1).
  float value() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t x = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(static_cast<double>(x >> 11) * (1.0 / 9007199254740992.0));
  }
  float range(float lo, float hi) { return lo + (hi - lo) * value(); }
  // A point inside the unit circle, by rejection (a few draws at most on average).
  Vec2 insideUnitCircle() {
    for (;;) {
      const Vec2 p{range(-1, 1), range(-1, 1)};
      if (p.x * p.x + p.y * p.y <= 1) return p;
    }
  }

 private:
  std::uint64_t state_;
};

}  // namespace rb::game
