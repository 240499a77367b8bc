#include "game/battle/GameModeController.h"

#include "game/battle/ObjecttiveController.h"

namespace rb::game {

void GameModeController::Init() {}
void GameModeController::DisableAllObjectives() {}
void GameModeController::EnableNextObject() {}
void GameModeController::ObjectiveComplete() {}
void GameModeController::CheckForObjectives() {}
void GameModeController::ShowEachObjectiveText() {}
void GameModeController::ShowPanel() {}
std::string GameModeController::LoadDescription() const { return {}; }

void GameModeController::reflect(Reflector& r) {
  GenericGamePlayClass::reflect(r);
  r("gameMode", gameMode);
  r("objectString", objectString);
  r("IntroCutSceneObj", IntroCutSceneObj);
  r("TournamentsList", TournamentsList);
  r("TournamentsDescription", TournamentsDescription);
  r("currentTournament", currentTournament);
  r("currentObjectiveController", currentObjectiveController);
}

}  // namespace rb::game
