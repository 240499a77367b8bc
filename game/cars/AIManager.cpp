#include "game/cars/AIManager.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/SpawnPoint.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"

namespace rb::game {

namespace {

constexpr size_t kCornerCount = 4;

Rigidbody2D* BodyOf(GameObject* car) { return car ? car->GetComponent<Rigidbody2D>() : nullptr; }

}  // namespace

void AIManager::reflect(Reflector& r) {
  r("instance", instance);
  r("Ai_s", Ai_s);
  r("wayPoints", wayPoints);
  r("cornerPoints", cornerPoints);
}

void AIManager::Awake() {
  instance = this;
  BattleEvents::Of(*this).carDestroyed.Subscribe(*this, [this](const CarDestroyed& e) { OnCarDestroyed(e); });
}

void AIManager::OnCarDestroyed(const CarDestroyed& e) {
  if (e.playerCar) return;
  if (auto* car = e.car ? e.car->GetComponent<AI_Controller>() : nullptr) RemoveAi(*car);
}

void AIManager::Init(const std::vector<Ref<SpawnPoint>>& waypoints) {
  wayPoints = waypoints;
  AddCornerPoints();
  AddAllAIsToList();
}

void AIManager::AddCornerPoints() {
  cornerPoints.assign(kCornerCount, nullptr);
  size_t filled = 0;
  for (const Ref<SpawnPoint>& p : wayPoints) {
    if (!p || !p->CornerPoint) continue;
    if (filled == kCornerCount) {
      // A fifth flagged point has no slot: keep the first four rather than fail the whole set-up.
      Log::Error("More than ", kCornerCount, " corner points; '", p->gameObject().name,
                 "' is not used as one");
      continue;
    }
    cornerPoints[filled++] = p;
  }
}

void AIManager::AddAllAIsToList() {
  for (AI_Controller* car : FindObjectsOfType<AI_Controller>()) {
    // A car still alive from an earlier placement is registered once: a second entry would outlive its
    // death in the list and the arena could never be cleared.
    if (IndexOf(*car) >= 0) continue;
    Ai_s.emplace_back(car);
  }
}

void AIManager::InitAllAIs() {
  // Init may not change the list, but a handle copy keeps the walk safe whatever it does.
  const std::vector<Ref<AI_Controller>> cars = Ai_s;
  for (const Ref<AI_Controller>& car : cars)
    if (AI_Controller* c = car.get()) c->Init();
}

int AIManager::IndexOf(const AI_Controller& car) const {
  for (size_t i = 0; i < Ai_s.size(); ++i)
    if (Ai_s[i].get() == &car) return static_cast<int>(i);
  return -1;
}

void AIManager::RemoveAi(AI_Controller& car) {
  // Both bumpers of a head-on clash report the same death in one step; it counts once.
  if (car.removedFromRegistry) return;
  car.removedFromRegistry = true;
  AttackerType attacker = AttackerType::none;
  if (auto* health = car.GetComponent<HealthManager>()) attacker = health->attacker;
  std::erase_if(Ai_s, [&](const Ref<AI_Controller>& r) { return !r || r.get() == &car; });
  CheckForRemainingAIs(attacker);
}

// A kill by the player is counted by the match controller, which hears the same CarDestroyed.
void AIManager::CheckForRemainingAIs(AttackerType) { CheckForMode(); }

void AIManager::CheckForMode() {
  PlayerController* player = playerCar.get();
  switch (battleMode) {
    case GameMode::Arena:
      if (Ai_s.size() == 1) {
        if (AI_Controller* last = Ai_s.front().get()) last->StartRoutine(last->AggressiveMode(true));
      } else if (Ai_s.empty()) {
        if (player) player->canMove = false;
        BattleEvents::Of(*this).opponentsCleared.Raise({});
      }
      break;
    case GameMode::Challenge:
    case GameMode::Survival:
      if (player) {
        player->isInitilized = false;
        if (auto* body = player->GetComponent<Rigidbody2D>()) body->setBodyType(RigidbodyType2D::Static);
      }
      Invoke("InitGamePlayAgain", 1);
      break;
    case GameMode::Tournament:
      Invoke("InitGamePlayAgain", 1);
      break;
    default:
      break;
  }
}

void AIManager::InitGamePlayAgain() {
  if (battleMode == GameMode::none) return;
  PlayerController* player = playerCar.get();
  // The player's car went down with its opponent: the game-over panel ends the battle, there is no
  // next duel and no next stage of the bracket.
  if (const auto* health = player ? player->GetComponent<HealthManager>() : nullptr;
      health && health->IsDead()) {
    Log::Info("No next battle: the player's car was destroyed");
    return;
  }
  if (Rigidbody2D* body = BodyOf(player ? &player->gameObject() : nullptr)) body->setVelocity({});
  if (battleMode == GameMode::Tournament && player) player->canMove = false;
  // The match controller resets the player for the next duel or moves the bracket on; the interface
  // puts the controls away until the next fight.
  BattleEvents::Of(*this).nextBattleDue.Raise({.mode = battleMode});
}

Transform* AIManager::GetWaypoint() {
  const int i = Random::Range(0, static_cast<int>(wayPoints.size()));
  SpawnPoint* p =
      static_cast<size_t>(i) < wayPoints.size() ? wayPoints[static_cast<size_t>(i)].get() : nullptr;
  if (p) return &p->transform();
  Log::Error("WayPoint is null");
  return nullptr;
}

bool AIManager::HasWaypointOtherThan(const Transform* t) const {
  return std::any_of(wayPoints.begin(), wayPoints.end(), [&](const Ref<SpawnPoint>& p) {
    const Transform* pt = p ? &p->transform() : nullptr;
    return pt != t;
  });
}

void AIManager::AiWanderingAndAttackingActivation(bool on) {
  for (const Ref<AI_Controller>& ref : Ai_s) {
    AI_Controller* car = ref.get();
    if (!car) continue;
    if (!on) {
      // A knock-back or a scan pause still running would hand control back in a moment and the car
      // would drive on while the player lies dead: end them here, the release restarts the car.
      car->CancelInvoke("WaitForPlayerToControl");
      car->CancelInvoke("EnableEnemyDetection");
      car->isCollided = false;
      car->isBouncing = false;
    }
    car->canMove = on;
    car->CanLookForEnemies = on;
    car->MirrorCanMove();
    if (auto* body = car->GetComponent<Rigidbody2D>()) {
      body->setVelocity({});
      body->setAngularVelocity(0);  // a car halted mid-turn would otherwise spin on the spot
    }
  }
}

}  // namespace rb::game
