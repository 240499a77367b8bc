// SoundVariation: the draws that make each hit sound a little different. A generator of its own,
// seeded from the engine's seed: a seeded run still sounds the same every time, and how many hits
// were heard (with effects on or off) never shifts the game's own random draws.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Random.h"

namespace rb::game {

class SoundVariation {
 public:
  SoundVariation() : state_(Random::seed() * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
    if (state_ == 0) state_ = 1;  // the one state xorshift never leaves
  }

  // Uniform in [-1, 1].
  float bipolar() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t x = state_ * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(static_cast<double>(x >> 11) * (2.0 / 9007199254740992.0) - 1.0);
  }

  // A playback speed within +-semitones of the original.
  float pitch(float semitones) { return std::pow(2.0f, bipolar() * semitones / 12.0f); }

 private:
  std::uint64_t state_;
};

}  // namespace rb::game
