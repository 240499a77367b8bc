// PowerUpsController: on a power-up pickup lying in the arena. It says which power it carries and
// removes the pickup after the mode's stay time unless the player's car took it first.
// DRAFT by the battle engineer; owned by the cars engineer from here on.
#pragma once

#include "engine/core/Core.h"
#include "game/Types.h"

namespace rb::game {

class PowerUpsController : public Component {
  RB_COMPONENT(PowerUpsController)
 public:
  PowerType powerType = PowerType::none;
  int coinsToAdd = 10;
  Ref<GameObject> CoinsPickEffect;  // effect template

  void Start() override;
  void DestroyPowerupOnTime();

  void reflect(Reflector& r) override {
    r("powerType", powerType);
    r("coinsToAdd", coinsToAdd);
    r("CoinsPickEffect", CoinsPickEffect);
  }
  RB_INVOKE_TABLE(PowerUpsController, Component, RB_METHOD(PowerUpsController, DestroyPowerupOnTime))
};

}  // namespace rb::game
