// DRAFT by the battle engineer; owned by the cars engineer from here on.
#include "game/cars/PowerUpsController.h"

namespace rb::game {

void PowerUpsController::Start() {}

void PowerUpsController::DestroyPowerupOnTime() {}

}  // namespace rb::game
