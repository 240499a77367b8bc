// PhysicsWorld: the Box2D world of one scene (a scene service: scene.Service<PhysicsWorld>()). Bodies
// and colliders join it by themselves when they are enabled; game code rarely needs it directly: the
// PhysicsSystem steps it and Physics2D queries it. See Physics.h for the order of one step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class b2World;

namespace rb {

class Collider2D;
class DebugDraw;
class Rigidbody2D;

class PhysicsWorld final : public SceneService {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step: apply changes, step Box2D, write poses back, deliver contact events.
  void Step(float dt);

  // Colliders overlapping the circle, exactly, in creation order, appended to `out`.
  void OverlapCircle(Vec2 centre, float radius, std::vector<Collider2D*>& out) const;

  // Off by default: cars do not need it and it dominates the cost of pile-ups.
  void setContinuousPhysics(bool on);
  bool continuousPhysics() const;

  Scene& scene() const { return scene_; }
  size_t bodyCount() const;      // Rigidbody2D bodies in the world
  size_t colliderCount() const;  // colliders in the world (with or without a body)
  std::uint64_t stepCount() const { return steps_; }
  // The underlying Box2D world, for the debug view, benchmarks and tests.
  b2World& box2d();
  const b2World& box2d() const;

  void DrawDebug(DebugDraw& draw) const;

  // For benchmarks that mirror the world: called in each Step once the bodies' poses and velocities are
  // Box2D's, just before Box2D steps. Empty in the game.
  std::function<void(const b2World&)> beforeBox2dStep;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  struct Impl;

  // Membership, called by the components' OnEnable/OnDisable/OnDestroy.
  void addBody(Rigidbody2D& rb);
  void removeBody(Rigidbody2D& rb);
  void attach(Collider2D& c);
  void detach(Collider2D& c);
  // Moves the colliders below `rb` that belong to it now (or, when it is going, to whatever is above).
  void reattachBelow(Rigidbody2D& rb);
  void applyBodySettings(Rigidbody2D& rb);
  void applyMass(Rigidbody2D& rb);
  // The nearest Rigidbody2D at or above the collider's object that is not being removed.
  static Rigidbody2D* findBodyFor(const Collider2D& c);

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
  std::uint64_t steps_ = 0;
};

}  // namespace rb
