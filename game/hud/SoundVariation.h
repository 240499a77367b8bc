// SoundVariation: the draws that make each hit sound a little different. A generator of its own,
// seeded from the engine's seed: a seeded run still sounds the same every time, and how many hits
// were heard (with effects on or off) never shifts the game's own random draws.
#pragma once

#include <cmath>

#include "game/OwnRandom.h"

namespace rb::game {

class SoundVariation {
 public:
  // Uniform in [-1, 1].
  float bipolar() { return static_cast<float>(2.0 * random_.unit() - 1.0); }

  // A playback speed within +-semitones of the original.
  float pitch(float semitones) { return std::pow(2.0f, bipolar() * semitones / 12.0f); }

 private:
  OwnRandom random_{0x9E3779B97F4A7C15ull, 0x632BE59BD9B4E019ull};
};

}  // namespace rb::game
