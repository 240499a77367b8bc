// 2D physics of the game over Box2D: rigid bodies, colliders, triggers, contact callbacks and circle
// overlap queries. Include this header; it is the module's documentation.
//
// Setting up
//   engine.AddSystem(std::make_unique<PhysicsSystem>());   // once, by the app (and test fixtures)
//   auto& car = scene.CreateObject("Car");
//   auto& rb = car.AddComponent<Rigidbody2D>();           // dynamic, mass 1, no drag
//   car.AddComponent<BoxCollider2D>(Vec2{1.0f, 0.6f});    // the car's body, tagged by its object
//   auto& bumper = scene.CreateObject("Bumper", &car.transform());
//   bumper.tag = "FrontBumper";
//   bumper.AddComponent<BoxCollider2D>(Vec2{0.1f, 0.6f}); // part of the car's body
//
// The model (metres, top-down, no gravity, degrees counter-clockwise like Transform)
//   - Each scene has its own PhysicsWorld (a scene service, created on first use). The PhysicsSystem
//     steps the world of every loaded scene at the engine's fixed step (0.02 s of scaled time), so a
//     time scale of 0 freezes physics.
//   - A collider belongs to the nearest Rigidbody2D on its object or above it (a car's bumper on a
//     child object is part of the car's body). A collider with no body above it is static where its
//     object stands. A collider under a disabled Rigidbody2D takes no part in physics.
//   - A collider's tag is its object's tag. Enable switch: Component::setEnabled. Deactivating or
//     destroying an object removes its bodies and colliders from the world.
//   - The transform is authoritative: when game code moves or turns an object with a body, the body is
//     teleported there before the next step. After each step the pose of every awake body is written
//     back to its transform. Scale is baked into the collider shapes.
//   - Data-model fields may be changed at any time. Rigidbody2D's (mass, linearDrag, ...) and the pose
//     and scale of a body's object take effect at the next physics step. Collider2D's (isTrigger,
//     offset, size, radius, points, ...), and moves of the objects between a collider and its body,
//     within 8 steps (0.16 s: colliders are looked at in turns), or at once after Collider2D::Refresh().
//     Methods (setVelocity, setBodyType, AddForce, Sleep, setEnabled, ...) take effect at once.
//   - No continuous collision: at 0.02 s steps a body that moves more than about half its width per
//     step (15 units/s for a 0.6-wide car) can pass through thin walls. Keep walls at least 0.5 thick
//     where such speeds occur. Box2D caps any body at 2 units per step (100 units/s).
//
// One physics step (PhysicsSystem::OnFixedStep, after every component's FixedUpdate)
//   1. changed fields are applied; moved transforms teleport their bodies (and, in turn, static colliders);
//   2. Box2D steps (8 velocity and 3 position iterations);
//   3. the pose of each awake body is written to its transform;
//   4. the contact events gathered during the step are delivered, in the order Box2D found them.
//   Game code never runs inside Box2D: in a callback it may destroy objects, disable colliders, change
//   body types, add forces or query the world.
//
// Contact events (Component callbacks, see Collision2D.h)
//   OnCollisionEnter2D / OnCollisionExit2D (const Collision2D&) for solid colliders,
//   OnTriggerEnter2D / OnTriggerExit2D (Collider2D& other) when either collider is a trigger.
//   - Events are per pair of colliders: enter once when they start touching (or overlapping, for
//     triggers), exit once when they stop, or when either collider is disabled or its object
//     deactivated. A body whose type changes starts its contacts afresh (exit, then enter).
//   - Each side's event goes to the enabled components of that collider's own object and, when it is
//     a different object, of its body's object. Collision2D::gameObject() is the other collider's
//     own object: a car hit by a bumper sees the bumper's object (tag "FrontBumper"); the bumper's
//     Attacker sees the car's body object.
//   - An object that is destroyed, or about to be (Destroy called), takes part in no further events
//     and leaves the world at once; the other side receives no exit for it.
//   - Contacts between two static or kinematic bodies are not reported (Box2D does not detect them).
//
// Queries
//   Physics2D::OverlapCircleAll(centre, radius): every collider (triggers too) whose shape overlaps
//   the circle, measured exactly on the shapes, not their bounding boxes. Touching counts. Order: the
//   order in which the colliders first entered the world (creation order in a scene build).
//
// Debug view: DrawPhysicsDebug (DebugDraw.h) produces lines and outlines of colliders and contact
// normals for the presentation layer to draw.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace rb {

// Queries on the active scene's world, then on the world of the objects that survive scene loads.
class Physics2D {
 public:
  // Colliders overlapping the circle, in creation order. A negative or non-finite radius gives none.
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 centre, float radius);
  // The same into `results` (cleared first), without allocating once its capacity suffices.
  static size_t OverlapCircleNonAlloc(Vec2 centre, float radius, std::vector<Collider2D*>& results);
  // The first collider of OverlapCircleAll, or nullptr.
  static Collider2D* OverlapCircle(Vec2 centre, float radius);
};

// Steps the physics world of every loaded scene at each fixed step and delivers its contact events.
class PhysicsSystem final : public EngineSystem {
 public:
  void OnFixedStep(float dt) override;
};

}  // namespace rb
