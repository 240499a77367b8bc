// Transform: position, rotation (degrees about the depth axis) and scale of a GameObject relative to its
// parent, and the ordered list of its children (which it owns). Child order carries meaning: the last
// child of a carousel's parent is the slide in front, GetChild(0) of a start point is its drive-in spot.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {

class GameObject;

class Transform final : public Object {
 public:
  GameObject& gameObject() const { return *go_; }

  // Parent within the scene; nullptr for objects at the scene's top level.
  Transform* parent() const;
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // nullptr (and an error line) when out of range
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A direct child by name, or a path "A/B" of descendants; nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;  // true for itself too

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    if (sameBits(p, localPosition_)) return;
    localPosition_ = p;
    moved();
  }
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) {
    if (sameBits(degrees, localRotation_)) return;
    localRotation_ = degrees;
    moved();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    if (sameBits(s, localScale_)) return;
    localScale_ = s;
    moved();
  }

  Vec3 position() const;
  void setPosition(Vec3 p);
  float rotation() const;  // world rotation in degrees
  void setRotation(float degrees);
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 p, float degrees);

  Vec2 right() const;  // the object's local x axis in world space (unit)
  Vec2 up() const;     // local y axis in world space (unit)

  Affine2 localToWorldMatrix() const { return world(); }
  Affine2 worldToLocalMatrix() const { return worldInverse(); }
  Vec2 TransformPoint(Vec2 local) const { return localToWorldMatrix().apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocalMatrix().apply(world); }
  void Translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  void Rotate(float degrees) {
    localRotation_ += degrees;
    moved();
  }

  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Changes whenever the shape of any scene tree changes (an object created, moved to another parent or
  // place among its siblings, or removed; a scene loaded or unloaded), so that what was looked up in the
  // trees can be kept until then (see ObjectLookup).
  static std::uint64_t treeVersion() { return treeVersion_; }

 private:
  friend class GameObject;  // constructs and owns it
  friend class Lifecycle;
  explicit Transform(GameObject* owner);
  bool isSceneRoot() const;
  std::unique_ptr<GameObject> detach();  // removes itself from its parent's children
  void attach(std::unique_ptr<GameObject> child, int index = -1);
  static void treeChanged() { ++treeVersion_; }
  // Setting what is already there (to the bit: -0 is not 0) leaves the world matrices as they are.
  // (memcpy rather than std::bit_cast: the browser build's standard library has no bit_cast.)
  static bool sameBits(float a, float b) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
  }
  static bool sameBits(Vec3 a, Vec3 b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
  }

  // The world matrix and depth are kept until this transform or one above it changes. A change marks
  // the transform and its descendants stale; a stale transform's descendants are all stale already, so
  // moving an object again before anything reads it costs nothing.
  void moved() {
    if (!worldStale_) markStale();
  }
  void markStale();
  const Affine2& world() const {
    if (worldStale_) refreshWorld();
    return world_;
  }
  const Affine2& worldInverse() const {
    if (worldStale_) refreshWorld();
    if (inverseStale_) {
      worldInverse_ = world_.inverse();
      inverseStale_ = false;
    }
    return worldInverse_;
  }
  float worldZ() const {
    if (worldStale_) refreshWorld();
    return worldZ_;
  }
  void refreshWorld() const;

  GameObject* go_;
  Transform* parent_ = nullptr;  // a scene root for top-level objects
  bool sceneRoot_ = false;       // the transform of a scene's hidden top
  std::vector<std::unique_ptr<GameObject>> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  mutable Affine2 world_;
  mutable Affine2 worldInverse_;
  mutable float worldZ_ = 0;
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
  inline static std::uint64_t treeVersion_ = 0;
};

}  // namespace rb
