/*
 * Drives a mode object of the battle scene: an ordinary mode just collects its spawn points, while
 * the tournament mode walks through a list of objective objects, switched on one at a time. Init
 * picks the stored tournament and hands over to EnableNextObject, which prepares that objective
 * and starts the match through GameController. When an objective is finished, ObjectiveComplete
 * moves the index currentTournament forward and calls EnableNextObject again, until the index
 * passes the list and the level is completed.
 */
#include "game/battle/GameModeController.h"

#include "game/battle/BattleRules.h"
#include "game/battle/GameController.h"
#include "game/hud/UiController.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {

// Gives null for an empty reference as well as for an object without the component, so callers
// test the result.
ObjecttiveController* ObjectiveOf(const Ref<GameObject>& obj) {
  GameObject* g = obj.get();
  return g ? g->GetComponent<ObjecttiveController>() : nullptr;
}

}  // namespace

void GameModeController::Init() {
  if (gameMode != GameMode::Tournament) {
    AddSpawnPointsArray();
    return;
  }
  Log::Info(gameObject().name);
  currentTournament = battle_rules::IndexOrZero(
      GameConfiguration::GetIntegerKeyValue(GameConfiguration::SelectedTournamentKey),
      static_cast<int>(TournamentsList.size()));
  if (!TournamentsList.empty()) {
    currentObjectiveController = ObjectiveOf(TournamentsList[static_cast<size_t>(currentTournament)]);
    if (ObjecttiveController* objective = currentObjectiveController.get()) objective->Init();
  }
  DisableAllObjectives();
  EnableNextObject();
}

void GameModeController::DisableAllObjectives() {
  for (auto& obj : TournamentsList)
    if (GameObject* g = obj.get()) g->SetActive(false);
}

void GameModeController::EnableNextObject() {
  Log::Info("enabling next objective");
  GameController* gc = GameController::instance.get();
  // An index past the list means that no objective is left: with three tournaments, finishing
  // index 2 makes it 3 and the level completes here.
  if (currentTournament < 0 || static_cast<size_t>(currentTournament) >= TournamentsList.size()) {
    if (gc) gc->LevelComplete();
    return;
  }
  Ref<GameObject>& next = TournamentsList[static_cast<size_t>(currentTournament)];
  currentObjectiveController = ObjectiveOf(next);
  if (gc)
    if (TournamentUiController* bracket = gc->tournamentUiController.get())
      bracket->gameObject().SetActive(true);
  if (GameObject* g = next.get()) g->SetActive(true);
  if (ObjecttiveController* objective = currentObjectiveController.get()) {
    // The objective is a population of its own, so its points and navigation must be ready before
    // StartGamePlay below.
    objective->AddSpawnPointsArray();
    objective->BuildNavigation();
  }
  if (gc) gc->StartGamePlay(nullptr);
}

void GameModeController::ObjectiveComplete() {
  AddSpawnPointsArray();
  DisableAllObjectives();
  // Once the index equals the list's size it stays there, so a repeated call cannot complete the
  // level again.
  if (currentTournament < static_cast<int>(TournamentsList.size())) {
    currentTournament += 1;
    EnableNextObject();
  }
}

void GameModeController::CheckForObjectives() {
  if (gameMode == GameMode::Tournament) ObjectiveComplete();
}

void GameModeController::ShowEachObjectiveText() { Invoke("ShowPanel", 0.5f); }

// Invoke finds this method by name through RB_INVOKE_TABLE, so a rename must be made there too.
void GameModeController::ShowPanel() {
  if (UiController* ui = UiController::instance.get()) ui->ShowObjectivePanel(LoadDescription());
}

std::string GameModeController::LoadDescription() const {
  if (currentTournament < 0 || static_cast<size_t>(currentTournament) >= TournamentsDescription.size())
    return {};
  return TournamentsDescription[static_cast<size_t>(currentTournament)];
}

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
