// Rigidbody2D: puts its object (and the colliders on it and below it) under physics. See Physics.h.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace rb {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
// NeverSleep: the body stays awake; StartAwake: awake at first, may fall asleep when at rest;
// StartAsleep: asleep until touched, pushed or given a velocity.
enum class RigidbodySleepMode2D { NeverSleep = 0, StartAwake = 1, StartAsleep = 2 };
// Force: a force over one physics step (newtons); Impulse: an instant change of momentum.
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D final : public Component {
  RB_COMPONENT(Rigidbody2D)
 public:
  Rigidbody2D() = default;
  explicit Rigidbody2D(RigidbodyType2D type) : bodyType_(type) {}
  Rigidbody2D(const Rigidbody2D&) = default;  // the data model only; never the Box2D body
  ~Rigidbody2D() override;

  // Data model; changes take effect at the next physics step.
  float mass = 1;            // of the whole body, whatever its colliders' shapes, unless useAutoMass
  bool useAutoMass = false;  // mass from the colliders' areas and densities instead
  float linearDrag = 0;      // velocity damping per second
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;

  RigidbodyType2D bodyType() const { return bodyType_; }
  // Switching to Static stops the body; switching back to Dynamic lets it move again from rest.
  void setBodyType(RigidbodyType2D type);

  // Linear velocity in units per second. A non-finite value is refused with an error line.
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  // Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);

  // The body's pose (the object's world position and rotation). Setting them teleports the body and
  // moves the transform at once.
  Vec2 position() const;
  void setPosition(Vec2 p);
  float rotation() const;
  void setRotation(float degrees);
  // Turns the body to `degrees` during the next physics step through its angular velocity, so that the
  // broad phase and the contacts see a turn, not the teleport of setRotation. Bodies with
  // freezeRotation turn this way too. Outside a world, or for more than a quarter turn in one step,
  // it is setRotation.
  void MoveRotation(float degrees);

  // Force mode: applied over the next step. Impulse mode: changes the velocity at once by impulse/mass.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // Sleep() stops the body at once (velocity and forces cleared) until something wakes it.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }

  // The mass Box2D uses (0 for static and kinematic bodies, or when not in a world).
  float currentMass() const;
  // True while the body is in a physics world (active, enabled, in a live scene).
  bool isSimulated() const { return rt_.body != nullptr; }
  // Counts every velocity change made by game code (setVelocity, AddForce, Sleep, ...), so a driver
  // such as PathAgent can tell whether someone else has pushed the body since its own last write.
  std::uint32_t velocityStamp() const { return rt_.stamp; }

  void reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  // Box2D state of a live body; never copied with the data model.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    PhysicsWorld* world = nullptr;
    b2Body* body = nullptr;
    size_t index = std::numeric_limits<size_t>::max();
    std::vector<Collider2D*> attached;  // colliders whose fixtures are on this body
    Vec2 syncedPosition;                // the transform's pose as last seen or written
    float syncedRotation = 0;
    Vec2 scale{1, 1};  // the object's scale as last seen
    // Settings as applied to Box2D, to notice changed fields.
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float mass = 0, linearDrag = 0, angularDrag = 0;
    bool useAutoMass = false, freezeRotation = false;
    RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;
    bool enabledCalled = false;  // between OnEnable and OnDisable
    bool dying = false;          // OnDestroy has run: colliders look for another body
    bool badMassReported = false;
    std::uint32_t stamp = 0;
    // MoveRotation: the heading asked for the next step, and the angular velocity given for it.
    bool turnPending = false;
    float turnTarget = 0;
    float turnSpeed = 0;  // radians per second, taken back after the step
    // Touching contacts of this body with no sensor in them, counted by the world's contact listener:
    // a turn looks at it instead of walking the body's contacts.
    int solidTouches = 0;
  };

  bool canSimulate() const;
  void touch() { ++rt_.stamp; }

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  Vec2 velocity_;              // used while the body is not in a world
  float angularVelocity_ = 0;  // degrees per second, likewise
  Runtime rt_;
};

}  // namespace rb
