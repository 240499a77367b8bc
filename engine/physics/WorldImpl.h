// Internals of the physics module shared by its .cpp files: the Box2D world with its bookkeeping, the
// contact events gathered during a step, and shape descriptions. Not part of the public interface.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Str.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace rb {

namespace detail {

// One convex piece of a collider in its body's frame.
struct ShapeDesc {
  enum class Kind : std::uint8_t { Circle, Polygon, Edge };
  Kind kind = Kind::Polygon;
  std::array<Vec2, b2_maxPolygonVertices> v{};  // circle: v[0] is the centre; edge: v[0], v[1]
  int count = 0;
  float radius = 0;
};

// The values a collider's shape is built from. Built once per change; every step the live values are
// compared against it in the same order, without allocating.
class ShapeKey {
 public:
  ShapeKey(KeyStore& stored, bool building) : stored_(stored), building_(building) {
    if (building) stored.clear();
  }
  void put(float v) {
    if (building_)
      stored_.push(v);
    else if (i_ >= stored_.size() || stored_.at(i_) != v)
      same_ = false;
    ++i_;
  }
  void put(Vec2 v) {
    put(v.x);
    put(v.y);
  }
  bool unchanged() const { return same_ && i_ == stored_.size(); }

 private:
  KeyStore& stored_;
  bool building_;
  bool same_ = true;
  size_t i_ = 0;
};

// Each step this share of the colliders has its fields looked at (all of them within 0.16 s).
constexpr size_t kPollSpread = 8;

// Smallest side, radius or segment Box2D can take without welding the shape away.
constexpr float kMinExtent = 0.01f;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// "(0.5, 1)" for log lines.
inline std::string Text(Vec2 v) { return Concat("(", v.x, ", ", v.y, ")"); }

inline Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType ToB2(RigidbodyType2D t);

}  // namespace detail

struct ContactEvent {
  enum class Kind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  Kind kind = Kind::CollisionEnter;
  Ref<Collider2D> a, b;
  int pointCount = 0;
  std::array<Vec2, 2> points{};
  std::array<float, 2> separations{};
  Vec2 normal;  // from a towards b
  Vec2 velocityA, velocityB;
  bool isEnter() const { return kind == Kind::CollisionEnter || kind == Kind::TriggerEnter; }
  bool isTrigger() const { return kind == Kind::TriggerEnter || kind == Kind::TriggerExit; }
};

struct PhysicsWorld::Impl final : b2ContactListener {
  explicit Impl(PhysicsWorld& w);

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  static void countSolidTouch(b2Contact& contact, int change);

  // The steps of PhysicsWorld::Step.
  void syncIn(float dt);
  void syncOut();
  void applyTurn(Rigidbody2D& rb, float dt);
  void deliver();

  // Colliders.
  void refreshCollider(Collider2D& c);
  void rebuild(Collider2D& c, bool recreate);
  void walkKey(const Collider2D& c, detail::ShapeKey& key) const;
  Affine2 toBodyMatrix(const Collider2D& c) const;
  void destroyFixtures(Collider2D& c);
  void applyMaterial(Collider2D& c);
  void reportShapeError(Collider2D& c, const std::string& error);
  void unregister(Collider2D& c);
  void unregister(Rigidbody2D& rb);
  void syncPose(Rigidbody2D& rb, const Transform& t, bool top);
  void writePose(Rigidbody2D& rb);

  // Delivery.
  void deliverOne(const ContactEvent& e);
  void sendSide(const ContactEvent& e, Collider2D& self, Collider2D& other, bool selfIsA);
  void dropDoomed();
  static std::uint64_t pairKey(const Collider2D& a, const Collider2D& b);

  PhysicsWorld& owner;
  b2World world;
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;  // every collider with a body to sit on (its own or a Rigidbody2D)
  size_t pollCursor = 0;               // where the rotation of field checks stands
  std::vector<ContactEvent> pending, delivering;
  // Touching fixture pairs per collider pair: events are per collider, a collider may have many fixtures.
  std::unordered_map<std::uint64_t, int> pairs;
  std::vector<detail::ShapeDesc> shapeScratch;
  std::vector<Ref<GameObject>> doomed;
  mutable std::vector<b2Fixture*> queryHits;
  mutable std::uint32_t queryMark = 0;
};

}  // namespace rb
