// AIManager: the registry of the battle's computer-driven cars. It keeps the living cars (Ai_s) and the
// arena's waypoints with their four corner points, which the cars wander to. It starts the cars at the
// end of the countdown, halts and resumes them all at once, and decides what a car's death means in the
// current mode: in the arena the last car turns aggressive and the level completes when none is left;
// in the challenge and survival duels the player is reset for the next duel; in the tournament the
// bracket moves on.
//
//   if (auto* ai = AIManager::instance.get()) ai->AiWanderingAndAttackingActivation(false);
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "game/Types.h"
#include "game/battle/SpawnPoint.h"
#include "game/cars/AI_Controller.h"

namespace rb::game {

class AIManager : public Component {
  RB_COMPONENT(AIManager)
 public:
  inline static Ref<AIManager> instance;
  std::vector<Ref<AI_Controller>> Ai_s;       // registered cars, in registration order
  std::vector<Ref<SpawnPoint>> wayPoints;     // the active population's waypoints
  std::vector<Ref<SpawnPoint>> cornerPoints;  // four slots: the waypoints flagged CornerPoint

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
  GameMode CurrentGameMode() const;
};

}  // namespace rb::game
