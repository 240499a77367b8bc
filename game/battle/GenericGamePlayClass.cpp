/*
 * Fills a battle with opponents and pickups from the points laid out under one parent object.
 * AddSpawnPointsArray sorts those points into start places for cars and points for roaming and
 * pickups, and has to run before anything is spawned. InitGenericClass then adds opponents
 * according to the game mode, gives each its health, damage and speed, passes the roaming points
 * to AIManager and starts the pickup loop. BuildNavigation prepares the mesh for the same layout.
 * The occupied marks on start points and the flag powerUpSpawned limit what can be spawned.
 */
#include "game/battle/GenericGamePlayClass.h"

#include "engine/nav/Nav.h"
#include "game/battle/BattleRules.h"
#include "game/battle/GameController.h"
#include "game/cars/AIManager.h"
#include "game/cars/HealthManager.h"
#include "game/content/ArenaContent.h"
#include "game/content/CarsCatalog.h"

namespace rb::game {

namespace {

// Room left between a car's side and an obstacle on the navigation mesh.
constexpr float kNavClearance = 0.05f;

// A computer-driven car's top speed lives on its path-finding agent.
void SetTopSpeed(GameObject& car, float speed) {
  if (auto* agent = car.GetComponent<PathAgent>()) agent->maxSpeed = speed;
}

}  // namespace

// Both lists are sized from StartingPointsSize before the children are sorted by their
// StartingPoint mark. With 12 children and a size of 4 there are 4 start slots and 8 others. Slots
// that find no matching child stay empty, which is why readers of the lists check for null.
// Without a parent the old lists are kept.
void GenericGamePlayClass::AddSpawnPointsArray() {
  Transform* parent = SpawnPointsParent.get();
  if (!parent) return;
  const int c = parent->childCount();
  AllSpawnPoints.assign(static_cast<size_t>(std::max(0, c - StartingPointsSize)), {});
  StartingPoints.assign(static_cast<size_t>(std::max(0, StartingPointsSize)), {});
  size_t start = 0, way = 0;
  for (int i = 0; i < c; ++i) {
    auto* point = parent->GetChild(i)->gameObject().GetComponent<SpawnPoint>();
    if (!point) continue;
    // The layout check at start-up keeps both counts right; a broken one must still not write past.
    if (point->StartingPoint) {
      if (start < StartingPoints.size()) StartingPoints[start++] = point;
    } else if (way < AllSpawnPoints.size()) {
      AllSpawnPoints[way++] = point;
    }
  }
}

// Marks the point occupied but does not ask whether it already was, so one place can serve
// opponents that come one after another.
Transform* GenericGamePlayClass::GetSingleSpawnPosition(int _index) {
  if (_index < 0 || static_cast<size_t>(_index) >= StartingPoints.size()) return nullptr;
  SpawnPoint* point = StartingPoints[static_cast<size_t>(_index)].get();
  if (!point) return nullptr;
  point->isOccupied = true;
  return &point->transform();
}

// Draws a random free start point and claims it. Index 0 is never drawn: with 5 points the draw
// covers 1 to 4, and with fewer than two points the result is null.
Transform* GenericGamePlayClass::GetSpawnPoint() {
  const int n = static_cast<int>(StartingPoints.size());
  bool anyFree = false;
  for (int a = 1; a < n && !anyFree; ++a) {
    const SpawnPoint* p = StartingPoints[static_cast<size_t>(a)].get();
    anyFree = p && !p->isOccupied;
  }
  // Drawing until a free point turns up would never end here.
  if (!anyFree) {
    noFreeStartPoint_ = true;
    Log::Error("No free start point for another opponent in ", gameObject().name,
               ": no further opponent spawned");
    return nullptr;
  }
  // At least one free point is known to exist, so repeated draws reach it sooner or later.
  for (;;) {
    const int a = Random::RangeInclusive(1, n - 1);
    SpawnPoint* p = StartingPoints[static_cast<size_t>(a)].get();
    if (p && !p->isOccupied) {
      p->isOccupied = true;
      pickedSpawnPoint = p;
      return &p->transform();
    }
  }
}

void GenericGamePlayClass::InitGenericClass() {
  AddAIsToArena();
  // The flag is static and so shared by all populations: opponents are added on every call, but
  // just the first call queues the pickup loop.
  if (!GameController::isGenericClassInit) {
    GameController::isGenericClassInit = true;
    Invoke("SpawnPowerOnStart", PowerUpsSpawnTime);
  }
}

void GenericGamePlayClass::AddAIsToArena() {
  GameController* gc = GameController::instance.get();
  GameModeController* mc = gc ? gc->currentModeController.get() : nullptr;
  const int count = static_cast<int>(EnemiesForThisMode.size());
  if (mc && count > 0) {
    switch (mc->gameMode) {
      case GameMode::Arena: {
        const int n = Random::RangeInclusive(minEnemies, maxEnemies);
        // GetSpawnPoint raises this flag when the start points run out, which ends the loop early.
        // With 6 opponents drawn and 4 free points, 4 are spawned and the error is logged once.
        noFreeStartPoint_ = false;
        for (int i = 0; i < n && !noFreeStartPoint_; ++i) SpawnEnemy(Random::Range(0, count));
        break;
      }
      case GameMode::Challenge:
      case GameMode::Survival:
        // These modes add one opponent per call and take the list in order: with three entries the
        // indices run 0, 1, 2, then 0 again.
        if (_currCounter >= count) _currCounter = 0;
        SpawnEnemy(_currCounter);
        _currCounter += 1;
        break;
      case GameMode::Tournament:
        SpawnEnemy(Random::Range(0, count));
        break;
      default:
        break;
    }
  }
  if (AIManager* ai = AIManager::instance.get()) {
    // The registry's rule for a death and the aggressive car's prey come from the battle in play.
    ai->battleMode = mc ? mc->gameMode : GameMode::none;
    ai->playerCar = gc ? gc->Player() : nullptr;
    ai->Init(AllSpawnPoints);
  }
}

void GenericGamePlayClass::SpawnEnemy(int _index) {
  if (_index < 0 || static_cast<size_t>(_index) >= EnemiesForThisMode.size()) return;
  AI_Controller* tmpl = EnemiesForThisMode[static_cast<size_t>(_index)].get();
  GameController* gc = GameController::instance.get();
  if (!tmpl || !gc) return;

  Transform* point = nullptr;
  const int mode = gc->currentMode;
  // Mode position 0 can hold several opponents at once and needs a free point for each, so none
  // means no car. Positions 1 to 3 use the fixed start point 1.
  if (mode == 0) {
    point = GetSpawnPoint();
    if (!point) return;
  } else if (mode >= 1 && mode <= 3) {
    point = GetSingleSpawnPosition(1);
  }

  GameObject& car = Instantiate(tmpl->gameObject(), point);
  if (auto* ai = car.GetComponent<AI_Controller>()) {
    if (Transform* spot = point ? point->GetChild(0) : nullptr) ai->pointToMoveOnStart = spot->position();
    ai->canMoveToThePoint = true;
  }
  car.name = car.name + ToString(Random::Range(0.01f, 100.0f));
  // The car was created under the start point to take its place; it is detached with its world
  // position kept, so it no longer depends on that point.
  car.transform().SetParent(nullptr, true);
  AssignStatsToEnemies(car);
}

void GenericGamePlayClass::AssignStatsToEnemies(GameObject& obj) {
  auto* health = obj.GetComponent<HealthManager>();
  auto* ai = obj.GetComponent<AI_Controller>();
  Attacker* bumper = ai ? ai->attacker.get() : nullptr;
  auto apply = [&](float h, float d, float s) {
    // The drawn health is the car's maximum too: a template's maximum would cut it at the first hit.
    if (health) health->SetStartingHealth(h);
    if (bumper) bumper->damageAmount = d;
    SetTopSpeed(obj, s);
  };
  const EnemyStats& stats = statsForEnemies;
  // Every opponent gets the plain stats first, so the early returns below still leave a fully set
  // up car.
  apply(static_cast<float>(stats.GetHealth()), static_cast<float>(stats.GetDamagePower()), stats.GetSpeed());

  GameController* gc = GameController::instance.get();
  if (!gc || gc->currentMode != 2) return;
  GameModeController* mc = gc->currentModeController.get();
  ObjecttiveController* objective = mc ? mc->currentObjectiveController.get() : nullptr;
  TournamentController* tournament = objective ? objective->currentTournamentController.get() : nullptr;
  if (!tournament) return;
  if (ai && !tournament->matches.empty()) ai->rosterName = tournament->matches.front().Second_Obj_name;
  const int m = tournament->currentMatch;
  // The first match of a tournament is played with unscaled stats; scaling by stage starts with
  // match 2.
  if (m <= 1) {
    apply(static_cast<float>(stats.GetHealth()), static_cast<float>(stats.GetDamagePower()),
          stats.GetSpeed());
    return;
  }
  // The setting is a percentage and becomes a fraction here, so 15 turns into 0.15.
  const float p = tournament->PercentageToAddForEachTournament / 100.0f;
  Log::Info("percentage to add : ", p);
  const float h1 = static_cast<float>(stats.GetHealth()), h2 = static_cast<float>(stats.GetHealth());
  const float d1 = static_cast<float>(stats.GetDamagePower()),
              d2 = static_cast<float>(stats.GetDamagePower());
  const float s1 = stats.GetSpeed(), s2 = stats.GetSpeed();
  const float H = battle_rules::StageScaled(p, h1, m, h2);
  const float D = battle_rules::StageScaled(p, d1, m, d2);
  const float S = battle_rules::StageScaled(p, s1, m, s2);
  Log::Info("Health : ", H, " : Damage : ", D, " : Speed : ", S);
  // Health and damage lose their fraction, so 137.8 becomes 137, while speed keeps its own.
  apply(static_cast<float>(static_cast<int>(H)), static_cast<float>(static_cast<int>(D)), S);
}

void GenericGamePlayClass::SpawnPowerOnStart() { StartRoutine(SpawnPowerUp(PowerUpsSpawnTime)); }

// Runs without end and tries once per WaitTime. As SpawnPowerOnStart is itself delayed by the same
// time, a setting of 10 seconds gives tries at about 10, 20 and 30 seconds.
Routine GenericGamePlayClass::SpawnPowerUp(float WaitTime) {
  for (;;) {
    // While powerUpSpawned is set no further pickup appears. This loop only sets the flag, so the
    // next pickup has to wait until it is cleared elsewhere.
    if (!powerUpSpawned && !powerUpsForThisMode.empty() && !AllSpawnPoints.empty()) {
      GameObject* tmpl = powerUpsForThisMode[static_cast<size_t>(Random::Range(
                                                 0, static_cast<int>(powerUpsForThisMode.size())))]
                             .get();
      SpawnPoint* point =
          AllSpawnPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(AllSpawnPoints.size())))]
              .get();
      if (tmpl && point) {
        GameObject& power = Instantiate(*tmpl, &point->transform());
        Log::Info("Power Instantiated : ", power.name);
        powerUpSpawned = true;
      }
    }
    // The wait stands outside the condition, so a round that spawns nothing also yields; otherwise
    // the loop would block the game.
    co_await Wait{WaitTime};
  }
}

void GenericGamePlayClass::BuildNavigation() {
  const ArenaContent& content = ArenaContent::Get();
  const CarsCatalog& cars = CarsCatalog::Get();
  // The layout's obstacles, inside the walls' inner rectangle (the walls themselves are off during
  // the approach, and they only bound the floor).
  // The margin is half the car's width and a little: with half its diagonal the mesh would leave out
  // gaps a car drives through (and gets knocked into), and cars in them could find no way out.
  NavBuildInput input =
      NavBuildInput::FromColliders(transform(), cars.chassis.bodySize.y * 0.5f + kNavClearance, true);
  // The bounds are centred on the origin: an interior of 40 by 30 spans -20 to 20 and -15 to 15.
  input.boundsMin = content.interior * -0.5f;
  input.boundsMax = content.interior * 0.5f;
  gameObject().scene()->Service<NavMesh>().Build(input);
}

// The flag noFreeStartPoint_ is not listed, since AddAIsToArena resets it before each arena fill.
void GenericGamePlayClass::reflect(Reflector& r) {
  r("SpawnPointsParent", SpawnPointsParent);
  r("AllSpawnPoints", AllSpawnPoints);
  r("StartingPoints", StartingPoints);
  r("StartingPointsSize", StartingPointsSize);
  r("EnemiesForThisMode", EnemiesForThisMode);
  r("minEnemies", minEnemies);
  r("maxEnemies", maxEnemies);
  r("statsForEnemies", statsForEnemies);
  r("powerUpsForThisMode", powerUpsForThisMode);
  r("powerUpSpawned", powerUpSpawned);
  r("PowerUpsSpawnTime", PowerUpsSpawnTime);
  r("PowerUpStayTime", PowerUpStayTime);
  r("_currCounter", _currCounter);
  r("pickedSpawnPoint", pickedSpawnPoint);
}

}  // namespace rb::game
