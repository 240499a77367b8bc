/*
 * Draws an opponent's stats from its ranges; each call draws afresh, so keep the result.
 */
#include "game/battle/EnemyStats.h"

namespace rb::game {

int EnemyStats::GetHealth() const { return Random::RangeInclusive(minHealth, maxHealth); }

int EnemyStats::GetDamagePower() const { return Random::RangeInclusive(minDamagePower, maxDamagePower); }

float EnemyStats::GetSpeed() const { return Random::Range(minSpeed, maxSpeed); }

}  // namespace rb::game
