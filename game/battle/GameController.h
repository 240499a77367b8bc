// GameController: the match controller of the battle scene ("GamePlay"). It creates the player's car
// from the garage selection, switches on the stored mode and arena or tournament, runs the start
// sequence (fade, objective panel, approach, opponents, get-ready text, countdown with the camera zoom,
// fight), counts kills and pays coins, and ends the battle with the level-complete or game-over panel.
// It also revives the player after a rewarded video and resets the player between duels. The player's
// car gets what it needs of the garage and the profile as a loadout at spawn (game/cars/CarLoadout.h).
//
//   if (auto* gc = GameController::instance.get()) gc->UpdateKillCounter();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/ArenaClass.h"
#include "game/battle/BattleHud.h"
#include "game/battle/DestroyObject.h"
#include "game/battle/GameModeController.h"
#include "game/hud/UiController.h"
#include "game/tournament/TournamentUiController.h"

namespace rb::game {

class FlagsList;
class GarageCarsList;
class GenericGamePlayClass;
class PlayerController;
struct CarLoadout;
struct PowerUpPlaced;

class GameController : public Component, public IntroHandOver, public BattleFlow, public TournamentHost {
  RB_COMPONENT(GameController)
 public:
  inline static Ref<GameController> instance;
  std::shared_ptr<::rb::game::GarageCarsList> GarageCarsList;
  std::shared_ptr<::rb::game::FlagsList> FlagsList;
  Ref<UiController> uiController;
  Ref<TournamentUiController> tournamentUiController;
  Ref<GameObject> cuurentPlayerController;  // the player's car
  Ref<Camera> mainCamera;
  Ref<GameObject> arenaCollider;  // the enclosing walls; on only while a fight runs
  int KillCounter = 0;
  int killScore = 10;
  int completeScore = 100;
  bool isZoomingCamera = false;
  int EnemyActivationTime = 3;
  int countDownWaitingTime = 3;
  int countDownTime = 5;
  std::vector<int> coinsValues;
  std::vector<Ref<GameObject>> PlayerCarsList;  // one template per garage car, in garage order
  std::vector<Ref<GameObject>> Modes;           // mode positions 0 to 3
  Ref<GameModeController> currentModeController;
  int currentMode = 0;
  std::vector<ArenaClass> levels;
  int currentLevel = 0;
  std::vector<SpritePtr> Environments;  // floor pictures
  std::vector<SpritePtr> Boundries;     // boundary pictures
  Ref<SpriteRenderer> EnvironmentRenderer;
  Ref<SpriteRenderer> boundryRenderer;
  std::vector<int> tournamentWinRewads;
  bool isInitLevelAlready = false;
  inline static bool isGenericClassInit = false;  // never cleared: power-ups start once per run
  int Timer = 6;
  bool isplayedOnce = false;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void Init();
  void SetRandomEnvironment();
  void UnlockMode(int _mode);
  void CheckForMode();
  void UnlockLevel(int num);
  void InitLevel();
  void StartGamePlay(GameObject* objToDisable);
  void StartGamePlay(GameObject& intro) override { StartGamePlay(&intro); }
  void FadeIn();
  void ActivatePlayer();
  void ShowObjectiveOfCurrentLevel();
  void InitGamePlay();
  void InitGenericClass();
  void ShowCountdown();
  void StartCountDown();
  void countdownSound();
  Routine StartCount();
  void UpdateKillCounter();
  void UpdateXP();
  int GetRandomCoinVal() const;
  void CheckforLevelComplete();
  void LevelComplete();
  void ShowLevelCompletePanel();
  void ShowGameOverPanel();
  void ShowGOPanel();
  void RevivePlayer();
  void ReSetPlayer();
  void PlayerDied();
  void CheckForRewardedVideo();
  // What the player's car is spawned with: the garage selection with its fitted parts (after the
  // ownership check) and the profile's flag.
  CarLoadout PlayerLoadout() const;

  // The answers to the battle's events (BattleEvents.h): a new pickup's coin value and lifetime, the
  // next duel or bracket match.
  void PlacePowerUp(const PowerUpPlaced& e);
  void NextBattle(GameMode mode);

  // The population in play: the tournament's objective in position 2, else the mode controller.
  GenericGamePlayClass* ActivePopulation() const;
  PlayerController* Player() const;
  // The player's car is destroyed (and not yet revived): whatever else happens, the battle is lost.
  bool PlayerIsDead() const;
  // The interface's port (BattleHud.h): what the battle shows goes through it.
  BattleHud* hud() const { return uiController.get(); }
  // What the interface asks of the battle (BattleFlow): the end panels' ads, leaving and playing again
  // are decided here, not in the interface.
  bool IsFightRunning() const override;  // between the release of the cars and the end of the battle
  bool RevivalsOffered() const override;
  void ObjectiveRead() override { InitGamePlay(); }
  void Paused() override;
  void LeaveBattle(Leave where) override;
  void PlayAgain() override;
  void RateUsAnswered() override { ShowLevelCompletePanel(); }
  bool CanShowRevivalVideo() const override;
  void ShowRevivalVideo() override;
  void VideoRewarded() override { RevivePlayer(); }
  // What the bracket and the versus screen ask of the match (TournamentHost).
  GameObject* PlayerCar() const override { return cuurentPlayerController.get(); }
  TournamentUiController* BracketScreen() const override { return tournamentUiController.get(); }
  void VersusShown() override { ShowCountdown(); }
  void StartBracket() override { InitLevel(); }
  void ContinueBracket() override { ReSetPlayer(); }
  void BracketWon() override { CheckforLevelComplete(); }
  // The interstitial a panel of the battle shows a second after it opens.
  void AdsCall();

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(GameController, Component, RB_METHOD(GameController, ActivatePlayer),
                  RB_METHOD(GameController, InitGenericClass), RB_METHOD(GameController, StartCountDown),
                  RB_METHOD(GameController, countdownSound), RB_METHOD(GameController, LevelComplete),
                  RB_METHOD(GameController, ShowGOPanel), RB_METHOD(GameController, AdsCall))

 private:
  bool opponentsCleared_ = false;  // the last opponent is down; the win is pending or paid
};

}  // namespace rb::game
