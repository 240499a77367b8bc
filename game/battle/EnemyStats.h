// EnemyStats: the stat ranges of a layout's opponents. Each getter draws one value through the engine's
// generator, so seeded runs replay.
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

struct EnemyStats {
  int minHealth = 0, maxHealth = 0;            // inclusive
  int minDamagePower = 0, maxDamagePower = 0;  // inclusive, per bumper hit
  float minSpeed = 0, maxSpeed = 0;            // world units per second

  int GetHealth() const;
  int GetDamagePower() const;
  float GetSpeed() const;

  void reflect(Reflector& r) {
    r("minHealth", minHealth);
    r("maxHealth", maxHealth);
    r("minDamagePower", minDamagePower);
    r("maxDamagePower", maxDamagePower);
    r("minSpeed", minSpeed);
    r("maxSpeed", maxSpeed);
  }
};

}  // namespace rb::game
