// PathAgent: drives its object's Rigidbody2D along the navigation mesh towards a destination that may
// move. See Nav.h for how it plans, steers and stops.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class dtPathCorridor;

namespace rb {

class DestinationSetter;
class NavMesh;
class Rigidbody2D;

class PathAgent final : public Component {
  RB_COMPONENT(PathAgent)
 public:
  PathAgent();
  PathAgent(const PathAgent& o);
  ~PathAgent() override;

  // Data model.
  bool canMove = true;             // cleared: the agent stops at once and leaves the body to physics
  float maxSpeed = 3;              // units per second
  float acceleration = 20;         // units per second squared
  float turnSpeed = 360;           // degrees per second; the object's x axis turns towards its motion
  bool enableRotation = true;      // turn the object to face its motion
  float stoppingDistance = 0.05f;  // it stands when this close to the destination
  float slowdownDistance = 0.6f;   // it slows down over this last stretch

  void SetDestination(Vec2 position);
  void ClearDestination();  // the agent stands
  Vec2 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }

  // Whether it has a route to (the reachable point nearest to) the destination: a path on the mesh,
  // or the straight line when the scene has no mesh.
  bool hasPath() const { return hasPath_; }
  bool reachedDestination() const { return reached_; }
  // Along the path from the object's position; infinity without a path.
  float remainingDistance() const;
  // The velocity it wants this step (before the acceleration limit).
  Vec2 desiredVelocity() const { return desired_; }
  // The point it steers at: the next corner of the path.
  Vec2 steeringTarget() const { return steering_; }
  // How long it has wanted to move but made almost no progress (pressed against a car or a wall).
  float stuckSeconds() const { return stuck_; }
  // Plans again at the next step (the mesh or the arena changed in a way it cannot see).
  void SearchPath() { replanRequested_ = true; }
  // The corners still ahead (for the debug view), starting at the object's position.
  std::vector<Vec2> PathCorners() const;

  void reflect(Reflector& r) override;
  void Awake() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  friend class DestinationSetter;
  struct Corridor;

  NavMesh* mesh() const;
  Rigidbody2D* body();
  Vec2 computeDesired(Vec2 position, float dt);
  bool followMesh(NavMesh& mesh, Vec2 position, float& distanceToEnd);
  bool replan(NavMesh& mesh, Vec2 position);
  void drive(Vec2 want, float dt);
  void stopDriving();

  Vec2 destination_;
  bool hasDestination_ = false;
  bool destinationMoved_ = false;
  bool replanRequested_ = false;
  bool hasPath_ = false;
  bool reached_ = false;
  bool driving_ = false;
  Vec2 desired_, steering_, lastPosition_, lastWant_;
  float stuck_ = 0;
  float sinceReplan_ = 0, sinceOptimise_ = 0;
  Vec2 plannedDestination_;
  std::uint32_t meshVersion_ = 0;
  std::uint32_t lastStamp_ = 0;
  Ref<Rigidbody2D> body_;
  Ref<DestinationSetter> setter_;
  std::unique_ptr<Corridor> corridor_;  // Detour state; never copied
};

}  // namespace rb
