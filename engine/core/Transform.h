// Transform: position, rotation (degrees about the depth axis) and scale of a GameObject relative to its
// parent, and the ordered list of its children (which it owns). Child order carries meaning: the last
// child of a carousel's parent is the slide in front, GetChild(0) of a start point is its drive-in spot.
#pragma once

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
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }
  void setLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  Vec3 position() const;
  void setPosition(Vec3 p);
  float rotation() const;  // world rotation in degrees
  void setRotation(float degrees);
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 p, float degrees);

  Vec2 right() const;  // the object's local x axis in world space (unit)
  Vec2 up() const;     // local y axis in world space (unit)

  Affine2 localToWorldMatrix() const;
  Affine2 worldToLocalMatrix() const;
  Vec2 TransformPoint(Vec2 local) const { return localToWorldMatrix().apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocalMatrix().apply(world); }
  void Translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  void Rotate(float degrees) { localRotation_ += degrees; }

  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

 private:
  friend class GameObject;  // constructs and owns it
  friend class Lifecycle;
  explicit Transform(GameObject* owner);
  bool isSceneRoot() const;
  std::unique_ptr<GameObject> detach();  // removes itself from its parent's children
  void attach(std::unique_ptr<GameObject> child, int index = -1);

  GameObject* go_;
  Transform* parent_ = nullptr;  // a scene root for top-level objects
  bool sceneRoot_ = false;       // the transform of a scene's hidden top
  std::vector<std::unique_ptr<GameObject>> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace rb
