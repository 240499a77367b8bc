// HealthManager: the health of a car. It changes health, drives the health bar and the damage flash,
// remembers who dealt the last change and decides death: a dead computer-driven car is reported to the
// registry and removed, a dead player's car halts the opponents and asks for the game-over panel.
// DRAFT by the battle engineer; owned by the cars engineer from here on.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/Types.h"

namespace rb::game {

class HealthManager : public Component {
  RB_COMPONENT(HealthManager)
 public:
  float health = 100;
  float maxHealth = 100;
  Ref<Image> healthBar;  // filled image
  bool haveShield = false;
  Ref<SpriteRenderer> damageSprite;  // optional overlay
  AttackerType attacker = AttackerType::none;

  void UpdateHealth(HealthType type, float amount, AttackerType attackerType);
  void UpdateHealthBar(float value);
  void ShowDamageSprite(float duration);
  void CallForGameOver();
  void HideDamageSprite();
  void AssignMaxHealthToAi(int value);
  void SetMaxHealth(int value);
  int GetMaxHealth() const;
  void ResetHealthValue(float percentage);
  void RevivePlayerHealth();

  void reflect(Reflector& r) override {
    r("health", health);
    r("maxHealth", maxHealth);
    r("healthBar", healthBar);
    r("haveShield", haveShield);
    r("damageSprite", damageSprite);
    r("attacker", attacker);
  }
  RB_INVOKE_TABLE(HealthManager, Component, RB_METHOD(HealthManager, HideDamageSprite))
};

}  // namespace rb::game
