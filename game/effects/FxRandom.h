// FxRandom: the draws of the fight's feedback (where a puff drifts, how a spark is turned, how the
// camera jolts on a kill). A generator of its own, seeded from the engine's seed: a seeded run looks the
// same every time, and however many effects were shown, the game's own random draws never shift.
#pragma once

#include "engine/core/Math.h"
#include "game/OwnRandom.h"

namespace rb::game {

class FxRandom {
 public:
  // Uniform in [0, 1).
  float value() { return static_cast<float>(random_.unit()); }
  float range(float lo, float hi) { return lo + (hi - lo) * value(); }
  // A point inside the unit circle, by rejection (a few draws at most on average).
  Vec2 insideUnitCircle() {
    for (;;) {
      const Vec2 p{range(-1, 1), range(-1, 1)};
      if (p.x * p.x + p.y * p.y <= 1) return p;
    }
  }

 private:
  OwnRandom random_{0xD1B54A32D192ED03ull, 0x8CB92BA72F3D8DD7ull};
};

}  // namespace rb::game
