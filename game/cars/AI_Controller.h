// AI_Controller: a computer-driven car. A path-finding agent on the same object drives the car towards
// a target transform; this component only chooses the target: a random waypoint, a corner, the
// player's car or another car found nearby, every detectionRate seconds. It also pauses its scan after
// collisions and, as the last opponent of an arena, alternates aggressive and calm phases.
// DRAFT by the battle engineer; owned by the ai engineer from here on.
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/cars/MyActorController.h"

namespace rb::game {

class AI_Controller : public MyActorController {
  RB_COMPONENT(AI_Controller)
 public:
  // destinationSetter and path (the navigation agent's components) join here first, with engine/nav.
  float detectionRange = 5;
  float attackingRange = 5;
  float detectionRate = 0.5f;
  float AggressionDuration = 5;
  bool AttackingMode = false;
  bool CanLookForEnemies = true;
  Ref<Transform> tempTrans;

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

  void Init();
  Routine SearchForOponent(float duration);
  void AssignCornerPoint();
  void AssignNewTarget();
  void AssignPlayerAsTarget();
  void DisableDetectionForSomeTime();
  void EnableEnemyDetection();
  void StartAggression(bool on);
  Routine AggressiveMode(bool on);

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(AI_Controller, MyActorController, RB_METHOD(AI_Controller, EnableEnemyDetection))
};

}  // namespace rb::game
