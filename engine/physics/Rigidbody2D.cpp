/*
 * Gives game code one view of a rigid body, in a physics world or out of it. While rt_.body
 * exists, velocity, pose and force calls go to Box2D; without it they fall back on the stored
 * velocities or the transform where that makes sense. OnEnable joins the scene's PhysicsWorld, and
 * OnDisable, OnDestroy and the destructor leave it. Angles are degrees on this side and radians in
 * Box2D, and non-finite arguments are turned away before they get there.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/WorldImpl.h"

namespace rb {

using detail::FromB2;
using detail::ToB2;

Rigidbody2D::~Rigidbody2D() {
  // The world keeps a plain pointer to this component, which must not outlive it.
  if (rt_.world) rt_.world->removeBody(*this);
}

bool Rigidbody2D::canSimulate() const {
  const GameObject& g = gameObject();
  return enabled() && !rt_.dying && g.isLive() && g.activeInHierarchy() && !g.isDestroyPending() && g.scene();
}

void Rigidbody2D::OnEnable() {
  rt_.enabledCalled = true;
  Scene* s = gameObject().scene();
  if (!s) return;
  PhysicsWorld& w = s->Service<PhysicsWorld>();
  // The body joins first, so that the colliders below can then be moved onto it.
  w.addBody(*this);
  w.reattachBelow(*this);
}

void Rigidbody2D::OnDisable() {
  rt_.enabledCalled = false;
  if (rt_.world) rt_.world->removeBody(*this);
}

void Rigidbody2D::OnDestroy() {
  // Set before the colliders are reattached, so that their search for a body passes this one over.
  rt_.dying = true;
  if (rt_.world) rt_.world->removeBody(*this);
  // Only this component goes: the colliders below it become part of whatever is above, or static.
  if (!gameObject().isDestroyPending())
    if (Scene* s = gameObject().scene()) s->Service<PhysicsWorld>().reattachBelow(*this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  // Counts as a velocity change, since switching to Static stops the body.
  touch();
  if (rt_.world) rt_.world->applyBodySettings(*this);
}

Vec2 Rigidbody2D::velocity() const { return rt_.body ? FromB2(rt_.body->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
  if (!detail::Finite(v)) {
    Log::Error("Rigidbody2D on '", gameObject().name, "': velocity ", detail::Text(v),
               " is not a number; ignored");
    return;
  }
  // Comes after the check, so a refused value does not look like a push to whoever watches
  // velocityStamp.
  touch();
  if (rt_.body)
    rt_.body->SetLinearVelocity(ToB2(v));
  else
    velocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  return rt_.body ? rt_.body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    Log::Error("Rigidbody2D on '", gameObject().name, "': angular velocity ", degreesPerSecond,
               " is not a number; ignored");
    return;
  }
  touch();
  // A frozen body takes zero instead of the asked speed, and the call still counts in the stamp.
  if (freezeRotation) degreesPerSecond = 0;
  if (rt_.body)
    rt_.body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
  else
    angularVelocity_ = degreesPerSecond;
}

Vec2 Rigidbody2D::position() const {
  return rt_.body ? FromB2(rt_.body->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return rt_.body ? rt_.body->GetAngle() * kRad2Deg : transform().rotation();
}

void Rigidbody2D::setPosition(Vec2 p) {
  if (!detail::Finite(p)) {
    Log::Error("Rigidbody2D on '", gameObject().name, "': position ", detail::Text(p),
               " is not a number; ignored");
    return;
  }
  Transform& t = transform();
  // Physics is flat, so the object's own z is carried over.
  t.setPosition(Vec3{p.x, p.y, t.position().z});
  if (!rt_.body) return;
  // Records the pose as already known, so that this write is not later taken for a separate move
  // of the transform.
  rt_.syncedPosition = t.position().xy();
  rt_.syncedRotation = t.rotation();
  rt_.body->SetTransform(ToB2(rt_.syncedPosition), rt_.body->GetAngle());
  // SetTransform does not wake a sleeping body, so a dynamic one is woken to react to its new
  // surroundings.
  if (rt_.body->GetType() == b2_dynamicBody) rt_.body->SetAwake(true);
}

void Rigidbody2D::setRotation(float degrees) {
  if (!std::isfinite(degrees)) {
    Log::Error("Rigidbody2D on '", gameObject().name, "': rotation ", degrees, " is not a number; ignored");
    return;
  }
  Transform& t = transform();
  t.setRotation(degrees);
  if (!rt_.body) return;
  rt_.syncedPosition = t.position().xy();
  rt_.syncedRotation = t.rotation();
  rt_.body->SetTransform(rt_.body->GetPosition(), rt_.syncedRotation * kDeg2Rad);
  if (rt_.body->GetType() == b2_dynamicBody) rt_.body->SetAwake(true);
}

// Only notes the target, which the world turns into an angular velocity in the next step; a later
// call before then replaces it. A static body cannot turn by velocity, so it is set directly.
void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) {
    Log::Error("Rigidbody2D on '", gameObject().name, "': rotation ", degrees, " is not a number; ignored");
    return;
  }
  if (!rt_.body || rt_.body->GetType() == b2_staticBody) return setRotation(degrees);
  rt_.turnPending = true;
  rt_.turnTarget = degrees;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!detail::Finite(force)) {
    Log::Error("Rigidbody2D on '", gameObject().name, "': force ", detail::Text(force),
               " is not a number; ignored");
    return;
  }
  touch();
  // For example, an impulse of (4, 0) on mass 2 adds (2, 0) to the stored velocity. A Force has no
  // step to act over here and is dropped.
  if (!rt_.body) {
    // Outside a world only an impulse means something: it changes the starting velocity.
    if (mode == ForceMode2D::Impulse && bodyType_ == RigidbodyType2D::Dynamic && mass > 0)
      velocity_ += force / mass;
    return;
  }
  if (mode == ForceMode2D::Impulse)
    rt_.body->ApplyLinearImpulseToCenter(ToB2(force), true);
  else
    rt_.body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!std::isfinite(torque) || !rt_.body) return;
  touch();
  // Torque is in degree-based units like the angular velocity: 180 reaches Box2D as about 3.14.
  if (mode == ForceMode2D::Impulse)
    rt_.body->ApplyAngularImpulse(torque * kDeg2Rad, true);
  else
    rt_.body->ApplyTorque(torque * kDeg2Rad, true);
}

void Rigidbody2D::Sleep() {
  touch();
  if (rt_.body) {
    // Box2D clears the velocities and forces itself when put to sleep; the other branch has to
    // clear the stored ones by hand.
    rt_.body->SetAwake(false);
  } else {
    velocity_ = {};
    angularVelocity_ = 0;
  }
}

void Rigidbody2D::WakeUp() {
  if (rt_.body) rt_.body->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const {
  // Without a body the answer is how it would start out.
  return rt_.body ? !rt_.body->IsAwake() : sleepMode == RigidbodySleepMode2D::StartAsleep;
}

float Rigidbody2D::currentMass() const { return rt_.body ? rt_.body->GetMass() : 0.0f; }

void Rigidbody2D::reflect(Reflector& r) {
  // Written to the field without setBodyType; the world notices the change when it compares the
  // fields with the settings last applied.
  r("bodyType", bodyType_);
  r("mass", mass);
  r("useAutoMass", useAutoMass);
  r("linearDrag", linearDrag);
  r("angularDrag", angularDrag);
  r("freezeRotation", freezeRotation);
  r("sleepMode", sleepMode);
  // The live values when simulated; a written value goes to the body.
  Vec2 v = velocity();
  float w = angularVelocity();
  // The setters run only if the reflector changed a value. Calling them regardless would raise the
  // stamp on a mere read, and a driver would see a push nobody made.
  const Vec2 v0 = v;
  const float w0 = w;
  r("velocity", v);
  r("angularVelocity", w);
  if (v != v0) setVelocity(v);
  if (w != w0) setAngularVelocity(w);
}

}  // namespace rb
