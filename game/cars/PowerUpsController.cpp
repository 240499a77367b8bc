#include "game/cars/PowerUpsController.h"

#include "game/battle/BattleEvents.h"

namespace rb::game {

// The match controller answers (coinsToAdd, the removal after the mode's stay time); a pickup placed
// outside a battle lies until taken.
void PowerUpsController::Start() {
  BattleEvents::Of(*this).powerUpPlaced.Raise(
      {.pickup = &gameObject(), .power = powerType, .position = transform().position()});
}

void PowerUpsController::DestroyPowerupOnTime() { Destroy(gameObject()); }

}  // namespace rb::game
