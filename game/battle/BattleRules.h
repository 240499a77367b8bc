// The battle's pure rules, apart from the components so that tests can call them directly.
#pragma once

#include <vector>

namespace rb::game::battle_rules {

// A coins power-up's value: u uniform from 1 to n, then an index uniform below u. The first values
// come up most: with n values, element i has probability (1/n) * (1/(i+1) + ... + 1/n).
// 0 when there are no values.
int DrawCoinValue(const std::vector<int>& coinsValues);

// A tournament opponent's stat at stage m (m >= 2): p * first * m + second, with p the stage
// percentage as a share (0.5 for 50 %), in single precision like the rest of the stats.
inline float StageScaled(float p, float first, int m, float second) {
  return p * first * static_cast<float>(m) + second;
}

// A stored index that is not a position of a list of `size` falls back to 0.
inline int IndexOrZero(int index, int size) { return index >= 0 && index < size ? index : 0; }

}  // namespace rb::game::battle_rules
