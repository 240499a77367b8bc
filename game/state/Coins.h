// The coin balance under GameConfiguration::CoinsKey and every addition to it. A balance near the
// 32-bit limit stops at the limit (as the experience points always did) instead of wrapping to a
// negative number that would then be saved; every place that pays coins goes through AddCoins.
//
//   AddCoins(watchVideoReward);           // stored before it returns
//   GrantFirstTimeReward(firstTimeReward);  // the first-run flag and the gift in one commit
#pragma once

namespace rb::game {

// balance + amount, held at the limits of int.
int SaturatingAdd(int balance, int amount);

// Adds to the stored balance (a negative amount lowers it, within the limits) and returns the new one.
int AddCoins(int amount);

// Marks the first run as played and pays its gift in one commit: a kill between two separate writes
// used to leave the flag without the coins, and the gift lost for good.
void GrantFirstTimeReward(int reward);

}  // namespace rb::game
