// The one random generator of the engine. Every random draw of the game goes through it, so a run
// seeded with --seed replays exactly.
#pragma once

#include <compare>
#include <cstdint>

#include "engine/core/Math.h"

namespace rb {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  static std::uint64_t seed();

  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform integer in [minInclusive, maxInclusive]; returns minInclusive when max < min.
  static int RangeInclusive(int minInclusive, int maxInclusive);
  // Uniform float in [min, max].
  static float Range(float min, float max);
  static float value();  // [0, 1]
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();
  // A fresh random 128-bit key, for shuffles by sort key.
  struct Key {
    std::uint64_t hi, lo;
    auto operator<=>(const Key&) const = default;
  };
  static Key Key128();
  static std::uint64_t NextU64();
};

}  // namespace rb
