// DRAFT by the battle engineer; owned by the cars engineer from here on.
#include "game/cars/HealthManager.h"

namespace rb::game {

void HealthManager::UpdateHealth(HealthType, float, AttackerType) {}

void HealthManager::UpdateHealthBar(float) {}

void HealthManager::ShowDamageSprite(float) {}

void HealthManager::CallForGameOver() {}

void HealthManager::HideDamageSprite() {}

void HealthManager::AssignMaxHealthToAi(int value) { health = static_cast<float>(value); }

void HealthManager::SetMaxHealth(int value) { maxHealth = static_cast<float>(value); }

int HealthManager::GetMaxHealth() const { return static_cast<int>(maxHealth); }

void HealthManager::ResetHealthValue(float) {}

void HealthManager::RevivePlayerHealth() {}

}  // namespace rb::game
