/*
 * Changes the stored coin balance by reading it, adding with clamping and writing it back.
 */
#include "game/state/Coins.h"

#include <cstdint>
#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

int SaturatingAdd(int balance, int amount) {
  // Overflow of int is undefined, so the sum is made in 64 bits: 2147483647 + 10 becomes
  // 2147483657, then clamps to 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

int AddCoins(int amount) {
  using GC = GameConfiguration;
  const int balance = SaturatingAdd(GC::GetIntegerKeyValue(GC::CoinsKey), amount);
  GC::SetIntegerKeyValue(GC::CoinsKey, balance);
  return balance;
}

void GrantFirstTimeReward(int reward) {
  using GC = GameConfiguration;
  // The batch is a named local so that it lasts over both writes below.
  auto batch = PlayerPrefs::BeginBatch();
  GC::SetIntegerKeyValue(GC::FirstTimePlayedKey, 1);
  AddCoins(reward);
}

}  // namespace rb::game
