// Colliders: the shapes of bodies, walls and triggers. See Physics.h for how they join bodies.
// Shapes are given in the object's local space (offset, then the object's scale and rotation), like
// the sprites drawn on it. A shape that cannot be built (a zero-size box, a self-crossing polygon, a
// non-finite point) is reported once in the log and leaves that collider out of physics until fixed.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace rb {

class Rigidbody2D;
class PhysicsWorld;
struct Affine2;
namespace detail {
struct ShapeDesc;
class ShapeKey;

// A shape key's values: inline for the usual boxes and circles (the per-step check then touches no
// other memory), spilling to the heap for long outlines.
class KeyStore {
 public:
  void clear() {
    size_ = 0;
    spill_.clear();
  }
  void push(float v) {
    if (size_ < kInline)
      inline_[size_] = v;
    else
      spill_.push_back(v);
    ++size_;
  }
  size_t size() const { return size_; }
  float at(size_t i) const { return i < kInline ? inline_[i] : spill_[i - kInline]; }

 private:
  static constexpr size_t kInline = 16;
  size_t size_ = 0;
  std::array<float, kInline> inline_{};
  std::vector<float> spill_;
};
}  // namespace detail

class Collider2D : public Component {
 public:
  Collider2D() = default;
  Collider2D(const Collider2D&) = default;  // the data model only
  ~Collider2D() override;

  // Data model; changes take effect within 8 physics steps, or at once after Refresh().
  bool isTrigger = false;  // reports overlaps (OnTriggerEnter2D/Exit2D) and pushes nothing
  Vec2 offset;             // of the shape's centre in the object's local space
  float density = 1;       // used for the body's mass only when Rigidbody2D::useAutoMass is set
  float friction = 0.4f;
  float bounciness = 0;

  // The body this collider is part of (nullptr for a static collider without a body).
  Rigidbody2D* attachedRigidbody() const;
  // True while the collider takes part in physics (enabled, active, shape valid, body simulated).
  bool isInWorld() const { return !rt_.fixtures.empty(); }
  // The collider's tag is its object's tag.
  const std::string& tag() const { return gameObject().tag; }
  bool CompareTag(std::string_view t) const { return gameObject().tag == t; }
  // The position of the collider's object (handy in contact callbacks).
  Vec2 position() const;
  // Applies changed fields (size, offset, isTrigger, ...) and moves of the objects between the collider
  // and its body now, instead of within the next 8 physics steps.
  void Refresh();

  void reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  // Internal: the shape's key values (any change rebuilds it) and the shapes in a body's frame.
  virtual void appendShapeKey(detail::ShapeKey& key) const = 0;
  // Fills `out` with the convex pieces of the shape mapped by `toBody`; false and a reason if none.
  virtual bool buildShapes(const Affine2& toBody, std::vector<detail::ShapeDesc>& out,
                           std::string& error) const = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
    PhysicsWorld* world = nullptr;
    b2Body* ownBody = nullptr;  // a static body of its own when no Rigidbody2D is above
    std::vector<b2Fixture*> fixtures;
    size_t index = std::numeric_limits<size_t>::max();  // in the world's list of static colliders
    std::uint32_t serial = 0;                           // order of first entry into a world
    std::uint32_t queryMark = 0;
    bool enabledCalled = false;  // between OnEnable and OnDisable
    bool registered = false;     // in the world's list (has a body to sit on)
    std::string lastError;       // the shape error last reported, so each is logged once
    // Read every step: kept together, next to the derived shape's fields.
    Rigidbody2D* owner = nullptr;  // the body whose fixtures these are
    bool trigger = false;          // as applied
    float density = 0, friction = 0, bounciness = 0;
    detail::KeyStore key;  // shape and pose key as applied
  };
  Runtime rt_;
};

class BoxCollider2D final : public Collider2D {
  RB_COMPONENT(BoxCollider2D)
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(Vec2 size_) : size(size_) {}
  Vec2 size{1, 1};

  void reflect(Reflector& r) override;
  void appendShapeKey(detail::ShapeKey& key) const override;
  bool buildShapes(const Affine2& toBody, std::vector<detail::ShapeDesc>& out,
                   std::string& error) const override;
};

class CircleCollider2D final : public Collider2D {
  RB_COMPONENT(CircleCollider2D)
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius_) : radius(radius_) {}
  float radius = 0.5f;  // scaled by the larger of the object's two scale factors

  void reflect(Reflector& r) override;
  void appendShapeKey(detail::ShapeKey& key) const override;
  bool buildShapes(const Affine2& toBody, std::vector<detail::ShapeDesc>& out,
                   std::string& error) const override;
};

// A closed outline, convex or not (concave outlines are split into triangles). It must not cross itself.
class PolygonCollider2D final : public Collider2D {
  RB_COMPONENT(PolygonCollider2D)
 public:
  PolygonCollider2D() = default;
  explicit PolygonCollider2D(std::vector<Vec2> points_) : points(std::move(points_)) {}
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  void reflect(Reflector& r) override;
  void appendShapeKey(detail::ShapeKey& key) const override;
  bool buildShapes(const Affine2& toBody, std::vector<detail::ShapeDesc>& out,
                   std::string& error) const override;
};

// A line through the points, solid from both sides (walls); with `loop` the last point joins the first.
class EdgeCollider2D final : public Collider2D {
  RB_COMPONENT(EdgeCollider2D)
 public:
  EdgeCollider2D() = default;
  EdgeCollider2D(std::vector<Vec2> points_, bool loop_) : points(std::move(points_)), loop(loop_) {}
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
  bool loop = false;

  void reflect(Reflector& r) override;
  void appendShapeKey(detail::ShapeKey& key) const override;
  bool buildShapes(const Affine2& toBody, std::vector<detail::ShapeDesc>& out,
                   std::string& error) const override;
};

}  // namespace rb
