/*
 * Draws everything from one shared 64-bit generator, so the same seed and the same order of calls
 * give the same results. Adding, dropping or reordering a draw shifts all later ones.
 */
#include "engine/core/Random.h"

#include <random>

namespace rb {
namespace {
struct RandomState {
  // Declared before gen, which is initialised from it. Two device draws fill the high and low
  // halves.
  std::uint64_t seed = std::random_device{}() ^ (std::uint64_t{std::random_device{}()} << 32);
  std::mt19937_64 gen{seed};
};
RandomState& state() {
  static RandomState s;
  return s;
}
// Unbiased integer in [0, n) by rejection, so results do not depend on the library's distributions.
std::uint64_t below(std::uint64_t n) {
  if (n == 0) return 0;
  // The largest multiple of n that fits; values from there up would favour small remainders. For n
  // = 10 the top six values are drawn again.
  std::uint64_t limit = UINT64_MAX - (UINT64_MAX % n);
  std::uint64_t x;
  do {
    x = state().gen();
  } while (x >= limit);
  return x % n;
}
double unit() { return static_cast<double>(state().gen() >> 11) * 0x1.0p-53; }  // [0, 1)
}  // namespace

void Random::InitState(std::uint64_t seed) {
  state().seed = seed;
  state().gen.seed(seed);
}
std::uint64_t Random::seed() { return state().seed; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, as the difference of two ints can overflow an int.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(below(span)));
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive < minInclusive) return minInclusive;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(below(span)));
}

float Random::Range(float min, float max) {
  // Written as a negation so that NaN bounds also return min; no draw is used up.
  if (!(max > min)) return min;
  // Inclusive of both ends: the top of [0,1) is stretched to reach max.
  double u = static_cast<double>(state().gen() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

float Random::value() { return Range(0.0f, 1.0f); }

Vec3 Random::insideUnitSphere() {
  // Points of the enclosing cube outside the sphere are thrown away, which keeps the rest uniform
  // but makes the number of draws vary.
  for (;;) {
    Vec3 p{static_cast<float>(unit() * 2 - 1), static_cast<float>(unit() * 2 - 1),
           static_cast<float>(unit() * 2 - 1)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 p{static_cast<float>(unit() * 2 - 1), static_cast<float>(unit() * 2 - 1)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Random::Key Random::Key128() {
  std::uint64_t hi = state().gen();
  return {hi, state().gen()};
}

std::uint64_t Random::NextU64() { return state().gen(); }

}  // namespace rb
