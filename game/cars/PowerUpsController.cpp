#include "game/cars/PowerUpsController.h"

#include "game/battle/GameController.h"

namespace rb::game {

void PowerUpsController::Start() {
  GameController* gc = GameController::instance.get();
  if (!gc) return;
  coinsToAdd = gc->GetRandomCoinVal();
  if (GameModeController* mode = gc->currentModeController.get())
    Invoke("DestroyPowerupOnTime", mode->PowerUpStayTime);
}

void PowerUpsController::DestroyPowerupOnTime() { Destroy(gameObject()); }

}  // namespace rb::game
