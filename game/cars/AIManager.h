// AIManager: the registry of the computer-driven cars of the battle scene. It keeps the living cars and
// the arena's waypoints and corners, starts the cars at the end of the countdown, halts and resumes
// them, and decides what a car's death means in the current mode (the last car turns aggressive, the
// level completes, the next duel or the next tournament stage begins).
// DRAFT by the battle engineer; owned by the ai engineer from here on.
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
  std::vector<Ref<AI_Controller>> Ai_s;
  std::vector<Ref<SpawnPoint>> wayPoints;
  std::vector<Ref<SpawnPoint>> cornerPoints;  // four

  void Awake() override;

  void Init(const std::vector<Ref<SpawnPoint>>& waypoints);
  void AddCornerPoints();
  void AddAllAIsToList();
  void InitAllAIs();
  void RemoveAi(AI_Controller& car);
  void CheckForRemainingAIs(AttackerType attacker);
  void CheckForMode();
  void InitGamePlayAgain();
  Transform* GetWaypoint();
  void AiWanderingAndAttackingActivation(bool on);

  void reflect(Reflector& r) override {
    r("instance", instance);
    r("Ai_s", Ai_s);
    r("wayPoints", wayPoints);
    r("cornerPoints", cornerPoints);
  }
  RB_INVOKE_TABLE(AIManager, Component, RB_METHOD(AIManager, InitGamePlayAgain))
};

}  // namespace rb::game
