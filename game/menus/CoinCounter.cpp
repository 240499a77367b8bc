/*
 * Compares the stored balance with the last one drawn, so a call every frame rewrites the text
 * only after a change.
 */
#include "game/menus/CoinCounter.h"

#include "game/state/GameConfiguration.h"

namespace rb::game {

void CoinCounter::Refresh() {
  const int coins = GameConfiguration::GetIntegerKeyValue(GameConfiguration::CoinsKey);
  Text* t = coinsTxt.get();
  if (!t || coins == shown_) return;
  shown_ = coins;
  t->text = ToString(coins);
}

}  // namespace rb::game
