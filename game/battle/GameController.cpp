/*
 * Runs a battle from scene start to end panel as a chain of delayed steps. Init spawns the
 * player's car and switches on the stored mode, whose InitLevel leads through an optional intro to
 * the objective panel. InitGamePlay then begins the approach, and the countdown follows by Invoke
 * and routine until StartCount raises the walls and releases the cars. Events from the cars and
 * the registry drive kills, pickups, the next duel and both endings. The steps share currentMode
 * and currentModeController, which must be settled before InitLevel runs.
 */
#include "game/battle/GameController.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/BrantelAds.h"
#include "game/ads/RewardedVideo.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleRules.h"
#include "game/battle/ObjecttiveController.h"
#include "game/cars/AIManager.h"
#include "game/cars/CarLoadout.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/cars/PowerUpsController.h"
#include "game/garage/CarOwnership.h"
#include "game/garage/CarsData.h"
#include "game/hud/PlaySound.h"
#include "game/menus/FlagsList.h"
#include "game/scenes/Navigation.h"
#include "game/state/Coins.h"
#include "game/state/GameConfiguration.h"
#include "game/state/PointsSystem.h"
#include "game/tournament/ChallengeModeController.h"
#include "game/tournament/TournamentController.h"

namespace rb::game {

namespace {

using GC = GameConfiguration;

// The camera shows the approach from further out and zooms to the whole arena during the countdown.
constexpr float kApproachCameraSize = battle_camera::kApproachSize;
constexpr float kArenaCameraSize = battle_camera::kFightSize;
constexpr float kZoomStepPerPhysicsStep = battle_camera::kZoomStepPerPhysicsStep;

// Gives null both for an empty reference and for an object without the component, so callers have
// one case to test.
GameModeController* ModeControllerOf(const Ref<GameObject>& obj) {
  GameObject* g = obj.get();
  return g ? g->GetComponent<GameModeController>() : nullptr;
}

}  // namespace

void GameController::Awake() {
  instance = this;
  // What the cars and the registry tell the battle.
  BattleEvents& events = BattleEvents::Of(*this);
  // An opponent whose last damage came from anything but the player still dies, but it adds
  // nothing to the kill count or the points.
  events.carDestroyed.Subscribe(*this, [this](const CarDestroyed& e) {
    if (!e.playerCar && e.attacker == AttackerType::Player) UpdateKillCounter();
  });
  events.playerDeath.Subscribe(*this, [this](const PlayerDeath&) { ShowGameOverPanel(); });
  // A coins pickup goes through the same UpdateXP as a kill, so killScore is handed to the points
  // system here too.
  events.powerUpTaken.Subscribe(*this, [this](const PowerUpTaken& e) {
    if (e.power == PowerType::Coins) UpdateXP();
  });
  events.powerUpPlaced.Subscribe(*this, [this](const PowerUpPlaced& e) { PlacePowerUp(e); });
  events.opponentsCleared.Subscribe(*this, [this](const OpponentsCleared&) { CheckforLevelComplete(); });
  events.nextBattleDue.Subscribe(*this, [this](const NextBattleDue& e) { NextBattle(e.mode); });
}

// A coin value is drawn for the pickup whatever its power. Its removal is timed only when a mode
// controller is set; without one, nothing here takes it away.
void GameController::PlacePowerUp(const PowerUpPlaced& e) {
  auto* pickup = e.pickup ? e.pickup->GetComponent<PowerUpsController>() : nullptr;
  if (!pickup) return;
  pickup->coinsToAdd = GetRandomCoinVal();
  if (GameModeController* mode = currentModeController.get())
    pickup->Invoke("DestroyPowerupOnTime", mode->PowerUpStayTime);
}

// Challenge and survival duels go on in place with the same car. A tournament match is reported to
// the bracket instead, found through the mode's current objective; if a link of that path is
// empty, nothing happens.
void GameController::NextBattle(GameMode mode) {
  if (mode != GameMode::Tournament) {
    ReSetPlayer();
    return;
  }
  GameModeController* mc = currentModeController.get();
  ObjecttiveController* objective = mc ? mc->currentObjectiveController.get() : nullptr;
  if (TournamentController* tc = objective ? objective->currentTournamentController.get() : nullptr)
    tc->TournamentMatchCompleted();
}

void GameController::Start() { Init(); }

void GameController::FixedUpdate() {
  Camera* cam = mainCamera.get();
  if (!isZoomingCamera || !cam || cam->orthographicSize <= kArenaCameraSize) return;
  // From 7 to 4.02 at 0.02 a step is about 149 physics steps. The max keeps the last step from
  // passing the arena size.
  cam->orthographicSize = std::max(cam->orthographicSize - kZoomStepPerPhysicsStep, kArenaCameraSize);
}

void GameController::Init() {
  // The walls double as the sign of a running fight: IsFightRunning reads their active state, so
  // they stay off until StartCount releases the cars.
  if (GameObject* walls = arenaCollider.get()) walls->SetActive(false);
  mainCamera = Camera::main();

  int carIndex = GarageCarsList ? GarageCarsList->selectedCarIndex : 0;
  if (GarageCarsList) {
    // Never a battle in a car the player does not own (a selection left over from browsing).
    const int owned = OwnedCarOrFallback(*GarageCarsList, carIndex);
    if (owned != carIndex) {
      Log::Info("Selected car ", carIndex, " is not owned; the battle uses car ", owned);
      // The replacement is stored in the garage list before PlayerLoadout builds the car from that
      // same list.
      GarageCarsList->SelectCarFromGarage(owned);
      carIndex = owned;
    }
  }
  if (!PlayerCarsList.empty()) {
    // The garage list and the list of car templates can differ in length. With five templates, a
    // selected car 7 gives index 0; only the template falls back, as the loadout still comes from
    // the garage list.
    const int index = battle_rules::IndexOrZero(carIndex, static_cast<int>(PlayerCarsList.size()));
    if (index != carIndex) Log::Error("No player car for the selected car ", carIndex, "; using car 0");
    if (GameObject* tmpl = PlayerCarsList[static_cast<size_t>(index)].get())
      cuurentPlayerController = &SpawnPlayerCar(*tmpl, PlayerLoadout());
    // Listeners run inside Raise, so they hear of the car before this battle has read its mode or
    // set a mode controller.
    if (cuurentPlayerController)
      BattleEvents::Of(*this).playerCarSpawned.Raise({.car = cuurentPlayerController});
  }

  // The interface is wired before UnlockMode below, because outside the tournament that call can
  // run straight through InitLevel into the fade.
  if (UiController* ui = uiController.get()) {
    ui->Init();
    ui->SetFlow(*this);
    ui->UpdteXP(ToString(PointsSystem::GetXpPoints()));
  }
  // An earned revival video comes back to this battle.
  if (RewardedVideo* video = RewardedVideo::Instance.get()) video->SetBattle(*this);

  currentMode = GC::GetIntegerKeyValue(GC::SelectedModeKey);
  Log::Info("Selected Mode index : ", currentMode);
  SetRandomEnvironment();
  UnlockMode(currentMode);
}

// The leading ::rb::game:: is needed: inside this class the members GarageCarsList and FlagsList
// hide the types of the same names.
CarLoadout GameController::PlayerLoadout() const {
  // The match's own garage records and flags; the run's when the scene gave none.
  const std::shared_ptr<::rb::game::GarageCarsList> garage =
      GarageCarsList ? GarageCarsList : ::rb::game::GarageCarsList::Get();
  const std::shared_ptr<::rb::game::FlagsList> flags =
      FlagsList ? FlagsList : ::rb::game::FlagsList::Shared();
  // Flags may be null and are passed on as a pointer. Missing garage records are replaced by an
  // empty list, since the loadout takes those by reference.
  const int flagIndex = GC::GetIntegerKeyValue(GC::UserFlagKey);
  return garage ? CarLoadout::Of(*garage, flags.get(), flagIndex)
                : CarLoadout::Of(::rb::game::GarageCarsList{}, flags.get(), flagIndex);
}

// Floor and walls are drawn independently, so their pictures mix freely. An empty list leaves the
// renderer with the picture it already has.
void GameController::SetRandomEnvironment() {
  if (SpriteRenderer* floor = EnvironmentRenderer.get(); floor && !Environments.empty())
    floor->sprite =
        Environments[static_cast<size_t>(Random::Range(0, static_cast<int>(Environments.size())))];
  if (SpriteRenderer* walls = boundryRenderer.get(); walls && !Boundries.empty())
    walls->sprite = Boundries[static_cast<size_t>(Random::Range(0, static_cast<int>(Boundries.size())))];
}

// Leaves one mode object active. CheckForMode runs in the middle of the loop, before later modes
// are switched off, and it reads currentMode and not _mode, so the caller must pass the same
// value, as Init does. An index that matches no entry turns every mode off and starts nothing.
void GameController::UnlockMode(int _mode) {
  for (size_t i = 0; i < Modes.size(); ++i) {
    GameObject* mode = Modes[i].get();
    if (!mode) continue;
    if (static_cast<int>(i) == _mode) {
      mode->SetActive(true);
      CheckForMode();
    } else {
      mode->SetActive(false);
    }
  }
}

void GameController::CheckForMode() {
  switch (currentMode) {
    case 0:
      // The stored arena may lie outside this scene's list: with four levels, a stored 6 plays
      // level 0.
      currentLevel = battle_rules::IndexOrZero(GC::GetIntegerKeyValue(GC::SelectedArenaKey),
                                               static_cast<int>(levels.size()));
      UnlockLevel(currentLevel);
      break;
    case 1:
    case 3:
      // In these modes the controller sits on the mode object itself, and there is no list of
      // levels to choose from.
      if (static_cast<size_t>(currentMode) < Modes.size())
        currentModeController = ModeControllerOf(Modes[currentMode]);
      InitLevel();
      break;
    case 2:
      currentLevel = GC::GetIntegerKeyValue(GC::SelectedTournamentKey);
      // The controller comes first because the list of cups that bounds the stored index belongs
      // to it. LevelComplete adds one to that index after a won cup without a limit, so with three
      // cups a stored 3 falls back to cup 0.
      if (Modes.size() > 2) currentModeController = ModeControllerOf(Modes[2]);
      if (GameModeController* mc = currentModeController.get())
        currentLevel = battle_rules::IndexOrZero(currentLevel, static_cast<int>(mc->TournamentsList.size()));
      UnlockLevel(currentLevel);
      break;
    default:
      break;
  }
  // The mode is settled: a power the player's car takes lasts the mode's stay time.
  if (PlayerController* player = Player())
    if (GameModeController* mc = currentModeController.get()) player->powerUpStayTime = mc->PowerUpStayTime;
}

// Leaves entry num as the active one of its list; modes other than 0 and 2 pass through untouched.
// An arena starts at once, while a tournament only opens its bracket screen.
void GameController::UnlockLevel(int num) {
  if (currentMode == 0) {
    for (size_t i = 0; i < levels.size(); ++i) {
      GameObject* level = levels[i]._object.get();
      if (!level) continue;
      if (static_cast<int>(i) == num) {
        level->SetActive(true);
        // The chosen arena carries the controller, so it must be set before InitLevel, which
        // returns at once without one.
        currentModeController = level->GetComponent<GameModeController>();
        InitLevel();
      } else {
        level->SetActive(false);
      }
    }
  } else if (currentMode == 2) {
    GameModeController* mc = currentModeController.get();
    if (!mc) return;
    for (size_t i = 0; i < mc->TournamentsList.size(); ++i) {
      GameObject* tournament = mc->TournamentsList[i].get();
      if (!tournament) continue;
      if (static_cast<int>(i) == num) {
        tournament->SetActive(true);
        // The tournament waits on the bracket screen until its start button calls InitLevel.
        if (TournamentUiController* bracket = tournamentUiController.get())
          bracket->gameObject().SetActive(true);
      } else {
        tournament->SetActive(false);
      }
    }
  }
}

// The setup runs once per battle, guarded by isInitLevelAlready. The part after it runs on every
// call, so a repeated call can play the intro or start the fade again without moving the car or
// building navigation twice.
void GameController::InitLevel() {
  GameModeController* mc = currentModeController.get();
  if (!mc) return;
  if (!isInitLevelAlready) {
    isInitLevelAlready = true;
    mc->Init();
    GenericGamePlayClass* population = ActivePopulation();
    if (population && currentMode != 2) population->BuildNavigation();
    if (population && cuurentPlayerController) {
      if (Transform* start = population->GetSingleSpawnPosition(0)) {
        Transform& car = cuurentPlayerController->transform();
        car.setPosition(start->position());
        car.setRotation(start->localRotation());
      }
    }
  }
  // With an intro the fade waits: DestroyObject on a Cutscene object calls StartGamePlay when the
  // play time is up. Without one the fade starts here, except in a tournament, where this method
  // starts nothing more.
  if (GameObject* intro = mc->IntroCutSceneObj.get()) {
    if (BattleHud* ui = hud()) ui->QuickFadeIn();
    intro->SetActive(true);
  } else if (currentMode != 2) {
    StartGamePlay(nullptr);
  }
}

void GameController::StartGamePlay(GameObject* objToDisable) {
  // The intro stays for one more second, the same delay that FadeIn sets before the objective
  // panel, so it is not pulled away at the start of the fade.
  if (objToDisable) Destroy(*objToDisable, 1);
  FadeIn();
}

void GameController::FadeIn() {
  if (BattleHud* ui = hud()) ui->FadeIn();
  // The step is named by a string, so renaming the method means changing the string as well.
  Invoke("ActivatePlayer", 1);
}

void GameController::ActivatePlayer() { ShowObjectiveOfCurrentLevel(); }

// The chain stops here and schedules no next step. The interface reports that the panel was read
// through BattleFlow::ObjectiveRead.
void GameController::ShowObjectiveOfCurrentLevel() {
  BattleHud* ui = hud();
  GameModeController* mc = currentModeController.get();
  if (ui && mc) ui->ShowObjectivePanel(mc->objectString);
}

// Begins the approach, for the first fight and again from ReSetPlayer for each following duel, so
// it puts back everything the previous countdown changed: the movement lock, the timer and the
// camera size.
void GameController::InitGamePlay() {
  PlayerController* player = Player();
  if (player) player->canMove = false;
  // One more than the count to show, because StartCount subtracts before it displays: a
  // countDownTime of 3 sets 4 and shows 3, 2, 1.
  Timer = countDownTime + 1;
  if (Camera* cam = mainCamera.get()) cam->orthographicSize = kApproachCameraSize;
  if (player) {
    GenericGamePlayClass* population = ActivePopulation();
    const SpawnPoint* start =
        population && !population->StartingPoints.empty() ? population->StartingPoints[0].get() : nullptr;
    // The first child of starting point 0 marks where the car drives to by itself. canMove stays
    // false meanwhile, and the drive has its own flag.
    if (Transform* spot = start ? start->transform().GetChild(0) : nullptr) {
      player->pointToMoveOnStart = spot->position();
      player->canMoveToThePoint = true;
    }
  }
  Invoke("InitGenericClass", static_cast<float>(EnemyActivationTime));
}

// Sets up the opponents before any countdown. In mode 1 a ChallengeModeController takes over and
// this method returns without starting the countdown; if that component is absent, the common path
// is used.
void GameController::InitGenericClass() {
  if (GenericGamePlayClass* population = ActivePopulation()) population->InitGenericClass();
  if (currentMode == 1) {
    GameObject* challenge = Modes.size() > 1 ? Modes[1].get() : nullptr;
    if (auto* versus = challenge ? challenge->GetComponent<ChallengeModeController>() : nullptr) {
      versus->Init();
      return;
    }
  }
  ShowCountdown();
}

void GameController::ShowCountdown() {
  if (BattleHud* ui = hud()) ui->ShowWarning("GET READY FOR YOUR NEXT BATTLE");
  Invoke("StartCountDown", static_cast<float>(countDownWaitingTime));
}

void GameController::StartCountDown() {
  isZoomingCamera = true;
  // StartCount also waits one second before its first number, so the sound and that number come
  // together.
  Invoke("countdownSound", 1);
  StartRoutine(StartCount());
}

void GameController::countdownSound() { PlaySound(SoundType::countdown); }

// Each run handles one number. With Timer at 4, three runs show 3, 2 and 1, and the run that
// reaches 1 goes on to start the fight.
Routine GameController::StartCount() {
  co_await Wait{1};
  Timer -= 1;
  if (BattleHud* ui = hud()) ui->ShowWarning(ToString(Timer));
  // countDownTime must be at least 1. With 0 the timer goes from 1 to 0, so the routine ends here
  // without a successor and the cars are not released.
  if (Timer != 1) {
    // One routine at a time: each step starts its successor and ends.
    if (Timer > 0) StartRoutine(StartCount());
    co_return;
  }
  // The zoom ends on the count of 1 at whatever size it has reached. A count of n gives it about n
  // seconds, so a shorter count can leave the camera further out.
  isZoomingCamera = false;
  co_await Wait{1};

  // The controls appear a second before the release: canMove is set only after the next wait.
  if (BattleHud* ui = hud()) ui->ShowPlayerControls(true);
  PlaySound(SoundType::Fight_Begin);
  PlaySound(SoundType::Buzzer);
  if (BattleHud* ui = hud()) ui->ShowWarning("LET THE FIGHT BEGIN!!!!");
  co_await Wait{1};

  if (BattleHud* ui = hud()) ui->HideWarning();
  // From this line on IsFightRunning can return true. The player's car is set up next, and the
  // opponents start last.
  if (GameObject* walls = arenaCollider.get()) walls->SetActive(true);
  if (PlayerController* player = Player()) {
    player->Init();
    player->canMove = true;
  }
  if (AIManager* ai = AIManager::instance.get()) ai->InitAllAIs();
}

void GameController::UpdateKillCounter() {
  // ReSetPlayer does not clear this count, so it runs on through the duels of a battle and the
  // game-over text shows the total.
  KillCounter += 1;
  UpdateXP();
  if (BattleHud* ui = hud()) ui->UpdteKillCount(ToString(KillCounter));
}

void GameController::UpdateXP() {
  PointsSystem::SetXpPoints(killScore);
  // The display gets the balance read back after the change, not killScore itself.
  if (BattleHud* ui = hud()) ui->UpdteXP(ToString(PointsSystem::GetXpPoints()));
}

int GameController::GetRandomCoinVal() const { return battle_rules::DrawCoinValue(coinsValues); }

void GameController::CheckforLevelComplete() {
  // Set at once, ahead of the two-second delay below, because ShowGOPanel can run in between: it
  // comes half a second after a death and needs to know that nobody is left to fight.
  opponentsCleared_ = true;
  if (currentMode == 0 || currentMode == 2) Invoke("LevelComplete", 2);
}

// Decides a won arena or cup two seconds after the last opponent fell, which leaves time for the
// player's car to die as well. Payment does not depend on the interface; without one the coins are
// still added and only the panels are left out.
void GameController::LevelComplete() {
  // The player's car went down with the last opponent: the battle is lost, and a lost battle pays and
  // unlocks nothing.
  if (PlayerIsDead()) {
    Log::Info("No level complete: the player's car was destroyed");
    return;
  }
  // Read before anything is paid. With 900 coins, a MaxScore of 1000 and a reward of 200 no notice
  // appears, although the player ends with 1100.
  const int coins = GC::GetIntegerKeyValue(GC::CoinsKey);
  BattleHud* ui = hud();
  std::string paid;  // what this call pays, for the win panel
  if (currentMode == 0 && currentLevel >= 0 && static_cast<size_t>(currentLevel) < levels.size()) {
    // Compared with the balance before this level's reward.
    if (coins >= levels[static_cast<size_t>(currentLevel)].MaxScore && ui)
      ui->ShowCompleteNotice("Now you can unlock new Arena!");
  }
  if (currentMode == 2) {
    // The prize, the next tournament and the cup a won final opens reach the save in one commit.
    auto batch = PlayerPrefs::BeginBatch();
    const int tournament = currentModeController ? currentModeController->currentTournament : 0;
    if (tournament >= 0 && static_cast<size_t>(tournament) < tournamentWinRewads.size()) {
      const int prize = tournamentWinRewads[static_cast<size_t>(tournament)];
      AddCoins(prize);
      paid = Concat("Cup prize: ", prize, " coins");
    } else {
      Log::Error("No tournament reward for tournament ", tournament);
    }
    GC::SetIntegerKeyValue(GC::SelectedTournamentKey, GC::GetIntegerKeyValue(GC::SelectedTournamentKey) + 1);
    // A won final opens the next cup; replaying an earlier cup never locks a later one again.
    const int next = tournament + 1;
    // With three cups, winning cup 0 while 0 is the highest open one stores 1. Winning it again
    // with 2 open stores nothing, and winning cup 2 gives 3, which is no cup.
    const int cups =
        currentModeController ? static_cast<int>(currentModeController->TournamentsList.size()) : 0;
    if (next < cups && next > GC::GetIntegerKeyValue(GC::UnlockedTournamentKey))
      GC::SetIntegerKeyValue(GC::UnlockedTournamentKey, next);
  } else if (!isplayedOnce) {
    // Guards the level reward against a second payment. A repeated call leaves the paid text
    // empty, and the win panel gets an empty line.
    isplayedOnce = true;
    AddCoins(completeScore);
    paid = Concat("Reward: ", completeScore, " coins");
  }
  if (ui) {
    // The balance on the HUD and the win panel's line say what was just paid.
    ui->UpdteXP(ToString(PointsSystem::GetXpPoints()));
    ui->ShowReward(paid);
  }
  ShowLevelCompletePanel();
}

void GameController::ShowLevelCompletePanel() {
  BattleHud* ui = hud();
  if (!ui) return;
  // The rate-us panel takes the place of the win panel from index 1 on, until ReviewedKey is set.
  // In a tournament currentLevel is the cup's index. This path returns before the advertisement is
  // scheduled.
  if (currentLevel >= 1 && GC::GetIntegerKeyValue(GC::ReviewedKey) < 1) {
    ui->ShowRateUsPanael(true);
    return;
  }
  ui->ShowGameCompletePanel();
  // The end panels (and the pause panel) are followed by an interstitial a second later.
  Invoke("AdsCall", 1);
}

void GameController::ShowGameOverPanel() { Invoke("ShowGOPanel", 0.5f); }

void GameController::ShowGOPanel() {
  BattleHud* ui = hud();
  if (!ui) return;
  // The count is read when the panel opens, so a kill in the half second after the death is still
  // included.
  ui->ShowGameOverPanael(true, Concat("You Defeated ", KillCounter, " Enemies!"));
  Invoke("AdsCall", 1);
  // Died with the last opponent: a revival would continue a fight with nobody left in it.
  if (opponentsCleared_) ui->HideReviveButton();
}

// Restoring the health is what ends the repeated PlayerDeath events. Without it they would halt
// the opponents and ask for the game-over panel again.
void GameController::RevivePlayer() {
  if (GameObject* car = cuurentPlayerController.get())
    if (auto* health = car->GetComponent<HealthManager>()) health->RevivePlayerHealth();
  if (BattleHud* ui = hud()) ui->HideGameOverPanel();
  if (AIManager* ai = AIManager::instance.get()) ai->AiWanderingAndAttackingActivation(true);
}

// Prepares the surviving car for the next duel. Lowering the walls also makes IsFightRunning false
// until the next countdown ends, and InitGamePlay then replays the approach from the start
// position.
void GameController::ReSetPlayer() {
  if (GameObject* walls = arenaCollider.get()) walls->SetActive(false);
  GenericGamePlayClass* population = ActivePopulation();
  if (population && cuurentPlayerController) {
    if (Transform* start = population->GetSingleSpawnPosition(0)) {
      Transform& car = cuurentPlayerController->transform();
      car.setPosition(start->position());
      car.setRotation(start->localRotation());
    }
  }
  // Mode 3 passes 25 and mode 1 passes 100 to the health reset; 0 means that the health is left as
  // it is.
  const float refill = currentMode == 3 ? 25.0f : currentMode == 1 ? 100.0f : 0.0f;
  if (refill > 0) {
    if (GameObject* car = cuurentPlayerController.get())
      if (auto* health = car->GetComponent<HealthManager>()) health->ResetHealthValue(refill);
  }
  InitGamePlay();
}

// Opens the same panel as ShowGOPanel, but without the half-second delay and without touching the
// revive button.
void GameController::PlayerDied() {
  if (BattleHud* ui = hud()) {
    ui->ShowGameOverPanael(true, Concat("You killed ", KillCounter, " Enemies!"));
    Invoke("AdsCall", 1);
  }
}

void GameController::CheckForRewardedVideo() {
  BattleHud* ui = hud();
  if (GC::GetIntegerKeyValue(GC::GiveRewardKey) != 1) {
    if (ui) ui->ShowObjectivePanel("Rewarded video is not loaded Please try again after few seconds!");
    return;
  }
  if (ui) {
    ui->ShowGameOverPanael(false, {});
    Invoke("AdsCall", 1);
  }
  // The reward is used up here: a second call finds 0 and takes the branch above.
  GC::SetIntegerKeyValue(GC::GiveRewardKey, 0);
  if (ui) ui->ShowObjectivePanel("Congrats! You have been rewarded!");
  StopAllRoutines();
}

// True for mode 0 and for values outside 1 to 3, so a stored mode of 2 gives false.
bool GameController::RevivalsOffered() const { return currentMode < 1 || currentMode > 3; }

void GameController::Paused() { Invoke("AdsCall", 1); }

void GameController::AdsCall() {
  if (BrantelAds* ads = BrantelAds::Instance.get()) ads->PanelAds();
}

// Both ways out go through GoToMainMenu; the only difference made here is the banner request for
// ToMenu.
void GameController::LeaveBattle(Leave where) {
  navigation::GoToMainMenu();
  if (where == Leave::ToMenu)
    if (BrantelAds* ads = BrantelAds::Instance.get()) ads->RequestBanner();
}

void GameController::PlayAgain() { navigation::ReloadBattle(); }

// Tells only that the video component exists, not that a video is ready to play.
bool GameController::CanShowRevivalVideo() const { return RewardedVideo::Instance.get() != nullptr; }

void GameController::ShowRevivalVideo() {
  if (RewardedVideo* video = RewardedVideo::Instance.get()) video->Show_RewardedVideo();
}

// In a tournament the opponents belong to the current match's objective controller, in other modes
// to the mode controller itself. Either may be unset, so callers must test for null.
GenericGamePlayClass* GameController::ActivePopulation() const {
  GameModeController* mc = currentModeController.get();
  if (!mc) return nullptr;
  if (currentMode == 2) return mc->currentObjectiveController.get();
  return mc;
}

// A missing car or health component counts as not dead, so LevelComplete goes on to pay in that
// case.
bool GameController::PlayerIsDead() const {
  GameObject* car = cuurentPlayerController.get();
  auto* health = car ? car->GetComponent<HealthManager>() : nullptr;
  return health && health->IsDead();
}

// cuurentPlayerController holds the car's object and not a controller, so the component is looked
// up on each call.
PlayerController* GameController::Player() const {
  GameObject* car = cuurentPlayerController.get();
  return car ? car->GetComponent<PlayerController>() : nullptr;
}

bool GameController::IsFightRunning() const {
  GameObject* walls = arenaCollider.get();
  if (!walls || !walls->activeSelf()) return false;
  BattleHud* ui = hud();
  // Without an interface the walls alone decide; with one, an open blocking panel counts as no
  // running fight even while the walls are up.
  return !ui || !ui->IsBlockingPanelOpen();
}

// The strings repeat the members' spelling, odd ones included, and must keep it for whatever finds
// a field by name. opponentsCleared_ is not among them.
void GameController::reflect(Reflector& r) {
  r("instance", instance);
  r("GarageCarsList", GarageCarsList);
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
