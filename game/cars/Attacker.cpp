// DRAFT by the battle engineer; owned by the cars engineer from here on.
#include "game/cars/Attacker.h"

namespace rb::game {

void Attacker::OnCollisionEnter2D(const Collision2D&) {}

void Attacker::AddBounce(Transform&) {}

void Attacker::ResetRB() {}

void Attacker::ChangeTarget() {}

void Attacker::EnableEnemyLook() {}

}  // namespace rb::game
