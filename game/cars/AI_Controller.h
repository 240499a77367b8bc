// AI_Controller: the brain of a computer-driven car. The car's path-finding agent (`path`) drives it;
// this component only chooses where to, by writing the target of the agent's destination setter
// (`destinationSetter`): a random waypoint of the arena, a random corner point, the player's car, or
// another car it scanned nearby. It also mirrors the car's `canMove` onto the agent every physics step.
//
// Behaviour, in short:
//   - SearchForOponent scans a circle of detectionRange every detectionRate seconds and picks targets
//     (restless chasing: a held car target is dropped for a waypoint at the next scan that sees it);
//   - a ram (contact with a bumper or a car body) pauses the scan for 2 x waitDuration and sends the
//     car to a fresh waypoint;
//   - AggressiveMode alternates AggressionDuration seconds of hunting the player (body tinted red, no
//     scan) with as long of normal scanning (white);
//   - a car pressed against a wall or another car without progress for stuckTimeout backs off for
//     backOffSeconds and heads for a new waypoint, so nobody stays pinned to a wall;
//   - standing short of a target the mesh has no way to counts as getting nowhere as well, and a car
//     knocked off the mesh into a pocket backs out the way it came until it is on the mesh again.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Core.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "game/cars/MyActorController.h"

namespace rb::game {

class AI_Controller : public MyActorController {
  RB_COMPONENT(AI_Controller)
 public:
  Ref<DestinationSetter> destinationSetter;  // set by Init
  Ref<PathAgent> path;                       // set by Init
  std::string rosterName;  // the tournament roster's name of this rival, given at spawn; empty elsewhere
  float detectionRange = 5;
  float attackingRange = 5;
  float detectionRate = 0.5f;
  float AggressionDuration = 5;
  bool AttackingMode = false;
  bool CanLookForEnemies = true;
  Ref<Transform> tempTrans;  // the waypoint chosen last

  // Stuck recovery: a car that drives for longer than stuckTimeout without getting stuckDistance away
  // from where it was (pressed against a wall, or bumping a car that cannot give way) reverses for
  // backOffSeconds at backOffSpeed and then picks a new waypoint. Time without control (a knock-back,
  // a halt) does not count.
  float stuckTimeout = 2;
  float stuckDistance = 0.5f;
  float backOffSeconds = 0.6f;
  float backOffSpeed = 2;
  // Standing "arrived" farther than this from its target (the mesh has no way on to it) counts as
  // getting nowhere too.
  float reachSlack = 1;

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

  void Init();
  Routine SearchForOponent(float duration);
  // One pass of the scan's rules: SearchForOponent runs one every detectionRate seconds.
  void ScanOnce();
  void AssignCornerPoint();
  void AssignNewTarget();
  void AssignPlayerAsTarget();
  void DisableDetectionForSomeTime();
  void EnableEnemyDetection();
  void StartAggression(bool on);
  Routine AggressiveMode(bool on);

  // Hands canMove to the agent now, not only at the next physics step, so a stop takes effect before
  // the agent steers again whatever the order of the two components on the car.
  void MirrorCanMove();
  // The destination's target, or nullptr (no setter yet, or no target).
  Transform* CurrentTarget() const;
  bool IsBackingOff() const { return backingOff_; }
  // Set by the registry when it has taken this car's death into account, so a second death report in
  // the same frame (both bumpers of a head-on clash) is not counted twice.
  bool removedFromRegistry = false;

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(AI_Controller, MyActorController, RB_METHOD(AI_Controller, EnableEnemyDetection))

 private:
  void SetTarget(Transform* t);
  void TrackProgress(const PathAgent& agent);
  const NavMesh* Mesh() const;
  bool OnMesh() const;
  void StartBackOff();
  void EndBackOff();

  // The first scan of a car waits this much less, so the cars of a battle spread their scans over
  // different frames instead of all querying the world in the same one.
  double scanPhase_ = 0;
  bool backingOff_ = false;
  float backOffLeft_ = 0;
  float backedFor_ = 0;
  Vec2 progressAnchor_;
  float drivenWithoutProgress_ = 0;
  bool missingAgentReported_ = false;
  std::vector<Collider2D*> hits_;  // reused by every scan
};

}  // namespace rb::game
