// AIManager: the registry of the battle's computer-driven cars. It keeps the living cars (Ai_s) and the
// arena's waypoints with their four corner points, which the cars wander to. It starts the cars at the
// end of the countdown, halts and resumes them all at once, and decides what a car's death means in the
// current mode: in the arena the last car turns aggressive and the level completes when none is left;
// in the challenge and survival duels the player is reset for the next duel; in the tournament the
// bracket moves on.
//
// It meets the rest of the battle through its events (game/battle/BattleEvents.h): it hears a car's
// CarDestroyed and takes the car off its list, and it tells what the death meant (OpponentsCleared,
// NextBattleDue) to the match controller and the interface. What it needs of the battle (the mode and
// the player's car) is handed over with the cars.
//
//   if (auto* ai = AIManager::instance.get()) ai->AiWanderingAndAttackingActivation(false);
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "game/Types.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/SpawnPoint.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/PlayerController.h"

namespace rb::game {

class AIManager : public Component {
  RB_COMPONENT(AIManager)
 public:
  inline static Ref<AIManager> instance;
  std::vector<Ref<AI_Controller>> Ai_s;       // registered cars, in registration order
  std::vector<Ref<SpawnPoint>> wayPoints;     // the active population's waypoints
  std::vector<Ref<SpawnPoint>> cornerPoints;  // four slots: the waypoints flagged CornerPoint
  // The battle the registry serves: the mode whose rule a death follows, and the player's car (the
  // aggressive car's prey, reset between duels). The arena population hands both over with the cars;
  // outside a battle (none) a death only leaves the list.
  GameMode battleMode = GameMode::none;
  Ref<PlayerController> playerCar;

  void Awake() override;

  void Init(const std::vector<Ref<SpawnPoint>>& waypoints);
  void AddCornerPoints();
  void AddAllAIsToList();
  void InitAllAIs();
  void RemoveAi(AI_Controller& car);
  void CheckForRemainingAIs(AttackerType attacker);
  void CheckForMode();
  void InitGamePlayAgain();
  // A uniformly drawn waypoint's transform; nullptr and "WayPoint is null" when it has none.
  Transform* GetWaypoint();
  void AiWanderingAndAttackingActivation(bool on);

  // Whether some waypoint other than `t` could be drawn (so a draw that must differ from `t` ends).
  bool HasWaypointOtherThan(const Transform* t) const;
  // The car's position in Ai_s, or -1.
  int IndexOf(const AI_Controller& car) const;

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(AIManager, Component, RB_METHOD(AIManager, InitGamePlayAgain))

 private:
  void OnCarDestroyed(const CarDestroyed& e);
};

}  // namespace rb::game
