// MINIMAL STUB by the battle engineer; owned by the tournament engineer from here on.
#include "game/tournament/ChallengeModeController.h"

#include "game/battle/GameController.h"

namespace rb::game {

void ChallengeModeController::Init() {
  if (GameController* gc = GameController::instance.get()) gc->ShowCountdown();
}

}  // namespace rb::game
