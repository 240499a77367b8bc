/*
 * Draws a coin value, with early list entries favoured.
 */
#include "game/battle/BattleRules.h"

#include "engine/core/Random.h"

namespace rb::game::battle_rules {

int DrawCoinValue(const std::vector<int>& coinsValues) {
  if (coinsValues.empty()) return 0;
  const int u = Random::RangeInclusive(1, static_cast<int>(coinsValues.size()));
  // Of three values, u = 2 leaves indices 0 and 1.
  const int i = Random::Range(0, u);
  return coinsValues[static_cast<size_t>(i)];
}

}  // namespace rb::game::battle_rules
