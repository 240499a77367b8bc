// Collision2D: what a component learns in OnCollisionEnter2D / OnCollisionExit2D. It is valid only
// during the callback; keep handles (Ref<T>) to its objects, never the pointers.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace rb {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
  Vec2 point;                           // world position of the contact
  Vec2 normal;                          // unit vector from the other collider towards this side's collider
  float separation = 0;                 // negative when the shapes overlap
  Collider2D* collider = nullptr;       // the other side's collider
  Collider2D* otherCollider = nullptr;  // this side's collider
};

class Collision2D {
 public:
  static constexpr int kMaxContacts = 2;

  // The other collider's own object (a bumper's object, not its car's), its transform and collider.
  GameObject& gameObject() const;
  Transform& transform() const;
  Collider2D& collider() const { return *collider_; }
  // This side's collider (the one whose object or body object receives the callback).
  Collider2D& otherCollider() const { return *otherCollider_; }
  // The bodies the two colliders belong to, nullptr for static colliders.
  Rigidbody2D* rigidbody() const { return rigidbody_; }
  Rigidbody2D* otherRigidbody() const { return otherRigidbody_; }

  // Contact points when the touch began (none in exit events).
  int contactCount() const { return contactCount_; }
  // Out of range: an error line and a zero contact.
  ContactPoint2D GetContact(int index) const;
  // The other body's velocity minus this side's, when the touch began.
  Vec2 relativeVelocity() const { return relativeVelocity_; }

  // Built by the physics world for each delivery.
  Collision2D(Collider2D& other, Collider2D& self, Rigidbody2D* otherBody, Rigidbody2D* selfBody);
  void addContact(Vec2 point, Vec2 normal, float separation);
  void setRelativeVelocity(Vec2 v) { relativeVelocity_ = v; }

 private:
  Collider2D* collider_;
  Collider2D* otherCollider_;
  Rigidbody2D* rigidbody_;
  Rigidbody2D* otherRigidbody_;
  std::array<ContactPoint2D, kMaxContacts> contacts_{};
  int contactCount_ = 0;
  Vec2 relativeVelocity_;
};

}  // namespace rb
