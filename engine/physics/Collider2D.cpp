/*
 * Connects colliders to the physics world and implements the contact record passed to collision
 * callbacks. Enabling attaches a collider to its scene's world, while disabling or destroying it
 * detaches it through the world pointer kept in rt_. The shape classes only add their own fields
 * to the shared reflected ones.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/WorldImpl.h"

namespace rb {

// The derived shape is already destroyed here, so detaching must not reach appendShapeKey or
// buildShapes, which are pure virtual at this level.
Collider2D::~Collider2D() {
  if (rt_.world && rt_.registered) rt_.world->detach(*this);
}

void Collider2D::OnEnable() {
  rt_.enabledCalled = true;
  if (Scene* s = gameObject().scene()) s->Service<PhysicsWorld>().attach(*this);
}

void Collider2D::OnDisable() {
  rt_.enabledCalled = false;
  if (rt_.world) rt_.world->detach(*this);
}

// A registered collider answers from the cached owner, which is null for a static one; otherwise
// the body is looked up on each call.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (rt_.registered) return rt_.owner;
  return PhysicsWorld::findBodyFor(*this);
}

Vec2 Collider2D::position() const { return transform().position().xy(); }

void Collider2D::Refresh() {
  if (rt_.world && rt_.registered) rt_.world->impl_->refreshCollider(*this);
}

void Collider2D::reflect(Reflector& r) {
  r("isTrigger", isTrigger);
  r("offset", offset);
  r("density", density);
  r("friction", friction);
  r("bounciness", bounciness);
}

void BoxCollider2D::reflect(Reflector& r) {
  Collider2D::reflect(r);
  r("size", size);
}

void CircleCollider2D::reflect(Reflector& r) {
  Collider2D::reflect(r);
  r("radius", radius);
}

void PolygonCollider2D::reflect(Reflector& r) {
  Collider2D::reflect(r);
  r("points", points);
}

void EdgeCollider2D::reflect(Reflector& r) {
  Collider2D::reflect(r);
  r("points", points);
  r("loop", loop);
}

// --- Collision2D ---------------------------------------------------------------------------------------

Collision2D::Collision2D(Collider2D& other, Collider2D& self, Rigidbody2D* otherBody, Rigidbody2D* selfBody)
    : collider_(&other), otherCollider_(&self), rigidbody_(otherBody), otherRigidbody_(selfBody) {}

GameObject& Collision2D::gameObject() const { return collider_->gameObject(); }
Transform& Collision2D::transform() const { return collider_->transform(); }

// With two contacts stored, a third is dropped, so contactCount_ never runs past the array.
void Collision2D::addContact(Vec2 point, Vec2 normal, float separation) {
  if (contactCount_ >= kMaxContacts) return;
  contacts_[static_cast<size_t>(contactCount_++)] = {point, normal, separation, collider_, otherCollider_};
}

// Exit events carry no contacts, so even index 0 takes the error path there.
ContactPoint2D Collision2D::GetContact(int index) const {
  if (index < 0 || index >= contactCount_) {
    Log::Error("Collision2D.GetContact: index ", index, " out of range (", contactCount_, " contacts)");
    // Both colliders stay filled in, so a caller can still dereference them.
    return {{}, {}, 0, collider_, otherCollider_};
  }
  return contacts_[static_cast<size_t>(index)];
}

}  // namespace rb
