// HealthManager: the health of a car, the player's and each computer-driven one. It changes health,
// drives the car's health bar and a short damage flash, remembers who dealt the last change, and
// decides death: a dead computer-driven car is reported (CarDestroyed, see game/battle/BattleEvents.h:
// the registry takes it off its list, sounds and effects show it) and removed; a dead player's car
// halts the computer-driven cars, is reported once per death (CarDestroyed) and asks for the game-over
// panel (PlayerDeath, again on every later displayed update while it stays dead).
//
// While haveShield is set, changes are kept in `health` but neither shown nor able to kill; the first
// displayed update after the shield clamps what was owed.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/Types.h"

namespace rb::game {

// The pure arithmetic of a health change: the new health before display.
float ApplyHealthChange(float health, HealthType type, float amount);

class HealthManager : public Component {
  RB_COMPONENT(HealthManager)
 public:
  float health = 100;
  float maxHealth = 100;
  Ref<Image> healthBar;  // filled image, fill = health / maxHealth
  bool haveShield = false;
  Ref<SpriteRenderer> damageSprite;  // optional overlay flashed on every change
  AttackerType attacker = AttackerType::none;

  static constexpr float kFlashSeconds = 0.5f;
  static constexpr float kReviveHealth = 5;

  void UpdateHealth(HealthType type, float amount, AttackerType attackerType);
  void UpdateHealthBar(float value);
  void ShowDamageSprite(float duration);
  void CallForGameOver();
  void HideDamageSprite();
  void AssignMaxHealthToAi(int value);
  // An opponent's rolled (or stage-scaled) health, which is also its maximum: the bar starts full.
  void SetStartingHealth(float value);
  void SetMaxHealth(int value);
  int GetMaxHealth() const;
  void ResetHealthValue(float percentage);
  void RevivePlayerHealth();
  // Dead: no health left and no defence shield holding the damage back.
  bool IsDead() const;

  void reflect(Reflector& r) override {
    r("health", health);
    r("maxHealth", maxHealth);
    r("healthBar", healthBar);
    r("haveShield", haveShield);
    r("damageSprite", damageSprite);
    r("attacker", attacker);
  }
  RB_INVOKE_TABLE(HealthManager, Component, RB_METHOD(HealthManager, HideDamageSprite))

 private:
  void reportDeath(bool playerCar);
  bool deathReported_ = false;  // this death's CarDestroyed has been raised; cleared while alive
};

}  // namespace rb::game
