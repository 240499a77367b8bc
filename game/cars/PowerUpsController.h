// PowerUpsController: on a power-up pickup lying in the arena (a trigger collider tagged "Power"). It
// says which power the pickup carries and removes the pickup the mode's stay time (10 s by default)
// after its first frame unless the player's car took it first. Only the player's car picks power-ups
// up (PlayerController); computer-driven cars pass over them.
#pragma once

#include "engine/core/Core.h"
#include "game/Types.h"

namespace rb::game {

class PowerUpsController : public Component {
  RB_COMPONENT(PowerUpsController)
 public:
  PowerType powerType = PowerType::none;
  int coinsToAdd = 10;              // drawn on the first frame; a coins pickup pays killScore instead
  Ref<GameObject> CoinsPickEffect;  // effect template spawned where a Coins pickup is taken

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
