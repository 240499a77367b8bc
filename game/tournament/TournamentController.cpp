// MINIMAL STUB by the battle engineer; owned by the tournament engineer from here on.
#include "game/tournament/TournamentController.h"

#include "game/battle/GameController.h"
#include "game/cars/HealthManager.h"
#include "game/tournament/TournamentUiController.h"

namespace rb::game {

void TournamentController::Start() { currentMatch = 1; }

void TournamentController::TournamentMatchCompleted() {
  numberOfMatches -= 1;
  currentMatch += 1;
  Log::Info("Match Completed");
  GameController* gc = GameController::instance.get();
  if (!gc) return;
  if (numberOfMatches <= 0) {
    gc->CheckforLevelComplete();
    return;
  }
  // The bracket screen's continue button starts the next stage's battle.
  if (TournamentUiController* bracket = gc->tournamentUiController.get())
    bracket->gameObject().SetActive(true);
  if (GameObject* car = gc->cuurentPlayerController.get())
    if (auto* health = car->GetComponent<HealthManager>()) health->ResetHealthValue(100);
}

}  // namespace rb::game
