#include "game/battle/GameController.h"

#include "game/battle/GameModeController.h"
#include "game/cars/PlayerController.h"
#include "game/hud/UiController.h"
#include "game/tournament/TournamentUiController.h"

namespace rb::game {

void GameController::Awake() { instance = this; }
void GameController::Start() {}
void GameController::FixedUpdate() {}
void GameController::Init() {}
void GameController::SetRandomEnvironment() {}
void GameController::UnlockMode(int) {}
void GameController::CheckForMode() {}
void GameController::UnlockLevel(int) {}
void GameController::InitLevel() {}
void GameController::StartGamePlay(GameObject*) {}
void GameController::FadeIn() {}
void GameController::ActivatePlayer() {}
void GameController::ShowObjectiveOfCurrentLevel() {}
void GameController::InitGamePlay() {}
void GameController::InitGenericClass() {}
void GameController::ShowCountdown() {}
void GameController::StartCountDown() {}
void GameController::countdownSound() {}
Routine GameController::StartCount() { co_return; }
void GameController::UpdateKillCounter() {}
void GameController::UpdateXP() {}
int GameController::GetRandomCoinVal() const { return 0; }
void GameController::CheckforLevelComplete() {}
void GameController::LevelComplete() {}
void GameController::ShowLevelCompletePanel() {}
void GameController::ShowGameOverPanel() {}
void GameController::ShowGOPanel() {}
void GameController::RevivePlayer() {}
void GameController::ReSetPlayer() {}
void GameController::PlayerDied() {}
void GameController::CheckForRewardedVideo() {}
GenericGamePlayClass* GameController::ActivePopulation() const { return nullptr; }
PlayerController* GameController::Player() const { return nullptr; }
bool GameController::IsFightRunning() const { return false; }

void GameController::reflect(Reflector& r) {
  r("instance", instance);
  r("FlagsList", FlagsList);
  r("uiController", uiController);
  r("tournamentUiController", tournamentUiController);
  r("cuurentPlayerController", cuurentPlayerController);
  r("mainCamera", mainCamera);
  r("arenaCollider", arenaCollider);
  r("KillCounter", KillCounter);
  r("killScore", killScore);
  r("completeScore", completeScore);
  r("isZoomingCamera", isZoomingCamera);
  r("EnemyActivationTime", EnemyActivationTime);
  r("countDownWaitingTime", countDownWaitingTime);
  r("countDownTime", countDownTime);
  r("coinsValues", coinsValues);
  r("PlayerCarsList", PlayerCarsList);
  r("Modes", Modes);
  r("currentModeController", currentModeController);
  r("currentMode", currentMode);
  r("levels", levels);
  r("currentLevel", currentLevel);
  r("Environments", Environments);
  r("Boundries", Boundries);
  r("EnvironmentRenderer", EnvironmentRenderer);
  r("boundryRenderer", boundryRenderer);
  r("tournamentWinRewads", tournamentWinRewads);
  r("isInitLevelAlready", isInitLevelAlready);
  r("isGenericClassInit", isGenericClassInit);
  r("Timer", Timer);
  r("isplayedOnce", isplayedOnce);
}

}  // namespace rb::game
