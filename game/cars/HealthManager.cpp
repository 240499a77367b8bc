/*
 * Keeps a car's health together with its bar and damage flash, and carries out its death.
 * UpdateHealth records the attacker, changes the value and hands it to UpdateHealthBar, which
 * limits it to 0..maxHealth and calls ShowDamageSprite; that method also handles death once health
 * is zero. A computer-driven car is reported and destroyed, while the player's car is stopped and
 * kept, so that RevivePlayerHealth can bring it back.
 */
#include "game/cars/HealthManager.h"

#include "engine/physics/Physics.h"
#include "game/battle/BattleEvents.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/PlayerController.h"

namespace rb::game {

float ApplyHealthChange(float health, HealthType type, float amount) {
  switch (type) {
    case HealthType::Regen:
      return health + amount;
    case HealthType::Damage:
      return health - amount;
    default:
      return health;
  }
}

void HealthManager::UpdateHealth(HealthType type, float amount, AttackerType attackerType) {
  // Stored first, because a death caused by this very change reports it as the killer before the
  // call returns.
  attacker = attackerType;
  health = ApplyHealthChange(health, type, amount);
  UpdateHealthBar(health);
}

void HealthManager::UpdateHealthBar(float value) {
  if (haveShield) return;
  // The limit is written back to the field as well: with a maximum of 100, 95 + 10 becomes 100,
  // and 3 - 5 becomes 0, which ShowDamageSprite then takes as death.
  if (value > maxHealth) {
    health = value = maxHealth;
  } else if (value < 0) {
    health = value = 0;
  }
  if (Image* bar = healthBar.get()) bar->setFillAmount(value / maxHealth);
  ShowDamageSprite(kFlashSeconds);
}

void HealthManager::ShowDamageSprite(float duration) {
  if (SpriteRenderer* overlay = damageSprite.get()) {
    overlay->setEnabled(true);
    overlay->gameObject().SetActive(true);
    Invoke("HideDamageSprite", duration);
  }
  // Any health above zero re-arms the report, so a revived car's next death is announced again.
  if (health > 0) {
    deathReported_ = false;
    return;
  }

  if (GetComponent<AI_Controller>()) {
    // Both bumpers of a head-on clash may report the same death within one frame.
    if (gameObject().isDestroyPending()) return;
    // The registry takes it off its list (and applies the mode's rule); sounds and effects show it.
    reportDeath(false);
    // Destroyed only after the report, whose listeners are handed this object.
    Destroy(gameObject());
  } else if (auto* player = GetComponent<PlayerController>()) {
    if (auto* registry = AIManager::instance.get()) registry->AiWanderingAndAttackingActivation(false);
    // A knock-back still running would hand control back when it ends, and the wreck would drive on
    // behind the game-over panel: the death ends it here. Only a revival gives control back.
    player->CancelInvoke("WaitForPlayerToControl");
    player->isBouncing = false;
    player->isCollided = false;
    player->canMove = false;
    if (auto* body = GetComponent<Rigidbody2D>()) body->setVelocity({0, 0});
    // Later hits on the same wreck must not raise carDestroyed again.
    if (!deathReported_) reportDeath(true);
    CallForGameOver();
  }
}

void HealthManager::reportDeath(bool playerCar) {
  deathReported_ = true;
  const Transform& t = transform();
  BattleEvents::Of(*this).carDestroyed.Raise({.car = &gameObject(),
                                              .attacker = attacker,
                                              .playerCar = playerCar,
                                              .position = t.position(),
                                              .rotation = t.rotation()});
}

void HealthManager::CallForGameOver() { BattleEvents::Of(*this).playerDeath.Raise({.car = &gameObject()}); }

void HealthManager::HideDamageSprite() {
  if (SpriteRenderer* overlay = damageSprite.get()) {
    overlay->setEnabled(false);
    overlay->gameObject().SetActive(false);
  }
}

void HealthManager::AssignMaxHealthToAi(int value) { health = static_cast<float>(value); }

void HealthManager::SetStartingHealth(float value) {
  health = value;
  maxHealth = value;
  if (Image* bar = healthBar.get()) bar->setFillAmount(1);
}

void HealthManager::SetMaxHealth(int value) {
  Log::Info("Setting Max health : ", value);
  maxHealth = static_cast<float>(value);
}

int HealthManager::GetMaxHealth() const { return static_cast<int>(maxHealth); }

void HealthManager::ResetHealthValue(float percentage) {
  // The percentage is of the maximum, not of current health: 25 with a maximum of 200 adds 50.
  const float added = maxHealth * percentage / 100;
  health += added;
  Log::Info("this is percentage added : ", added, " : and this is new health : ", health);
  UpdateHealthBar(health);
}

bool HealthManager::IsDead() const { return !haveShield && health <= 0; }

void HealthManager::RevivePlayerHealth() {
  if (auto* player = GetComponent<PlayerController>()) player->canMove = true;
  // The field is set before the call because ShowDamageSprite tests health, not the argument; a
  // leftover 0 would run the death again.
  health = kReviveHealth;
  UpdateHealthBar(kReviveHealth);
}

}  // namespace rb::game
