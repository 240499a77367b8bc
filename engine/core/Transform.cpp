/*
 * Implements the transform tree: placement relative to a parent, the world placement derived from
 * it, and the moves of objects between parents. A parent's children_ own the child objects, while
 * parent_ is a plain pointer back. The world matrix and depth are cached; markStale flags them and
 * refreshWorld rebuilds them from the parent's. Top-level objects hang under a hidden scene root,
 * which parent() hides but sibling order and IsChildOf still see.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace rb {

Transform::Transform(GameObject* owner) : go_(owner) { shareTokenWith(*owner); }

bool Transform::isSceneRoot() const { return sceneRoot_ || go_->scene() == nullptr; }

// A top-level object reports null here although parent_ is set, so the world maths stops below the
// scene root.
Transform* Transform::parent() const { return parent_ && !parent_->isSceneRoot() ? parent_ : nullptr; }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform child out of bounds: ", index, " of ", childCount(), " on '", go_->name, "'");
    return nullptr;
  }
  return &children_[static_cast<size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == go_) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  int from = GetSiblingIndex();
  // The index is the final position: moving A to 2 in [A, B, C, D] first leaves [B, C, D], then
  // gives [B, C, A, D]. Values out of range are clamped to the ends.
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  if (from == index) return;
  auto item = std::move(sib[static_cast<size_t>(from)]);
  sib.erase(sib.begin() + from);
  sib.insert(sib.begin() + index, std::move(item));
  treeChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Walks one path part at a time through direct children. The first child with a matching name is
// taken without backtracking, so with two children named "Arm", "Arm/Hand" searches only the
// first. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& ch : cur->children_)
      if (ch->name == part) {
        next = &ch->transform();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// Starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::markStale() {
  worldStale_ = true;
  for (const auto& ch : children_) ch->transform().moved();
}

// The same sums and products, in the same order, as walking up the parents at every read.
void Transform::refreshWorld() const {
  const Affine2 local = Affine2::TRS(localPosition_.xy(), localRotation_, localScale_.xy());
  if (const Transform* p = parent()) {
    world_ = p->world() * local;
    // Depth is only added up, untouched by the parent's rotation or scale: parent 2 and local 3
    // give 5.
    worldZ_ = p->worldZ() + localPosition_.z;
  } else {
    world_ = local;
    worldZ_ = localPosition_.z;
  }
  worldStale_ = false;
  inverseStale_ = true;
}

Vec3 Transform::position() const {
  if (!parent()) return localPosition_;
  const Affine2& w = world();
  return {w.tx, w.ty, worldZ_};
}

void Transform::setPosition(Vec3 pos) {
  if (Transform* p = parent()) {
    // Maps the world point back into the parent's space; depth is undone by subtraction, so a
    // target of 5 under a parent at 2 stores 3.
    Vec2 l = p->worldInverse().apply(pos.xy());
    setLocalPosition({l.x, l.y, pos.z - p->worldZ()});
  } else {
    setLocalPosition(pos);
  }
}

// Sums the angles without wrapping: 270 under 180 reads as 450. setRotation subtracts the parent's
// sum in the same way.
float Transform::rotation() const {
  float r = localRotation_;
  for (Transform* p = parent(); p; p = p->parent()) r += p->localRotation_;
  return r;
}

void Transform::setRotation(float degrees) {
  Transform* p = parent();
  setLocalRotation(p ? degrees - p->rotation() : degrees);
}

// Multiplies axis by axis and ignores rotation, so skew from a rotated child under an unevenly
// scaled parent does not show.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

void Transform::SetPositionAndRotation(Vec3 p, float degrees) {
  setPosition(p);
  setRotation(degrees);
}

Vec2 Transform::right() const {
  float r = rotation() * kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
  float r = rotation() * kDeg2Rad;
  return {-std::sin(r), std::cos(r)};
}

// Hands ownership to the caller; letting the result go destroys the object and this transform with
// it. Returns null when there is no parent.
std::unique_ptr<GameObject> Transform::detach() {
  if (!parent_) return nullptr;
  auto& sib = parent_->children_;
  for (auto it = sib.begin(); it != sib.end(); ++it) {
    if (it->get() == go_) {
      auto owned = std::move(*it);
      sib.erase(it);
      parent_ = nullptr;
      moved();
      treeChanged();
      return owned;
    }
  }
  return nullptr;
}

void Transform::attach(std::unique_ptr<GameObject> child, int index) {
  child->transform().parent_ = this;
  child->transform().moved();
  treeChanged();
  // The count is taken before insertion, so a negative index or one at or past the end appends.
  if (index < 0 || index >= childCount())
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + index, std::move(child));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  Lifecycle::SetParent(*this, newParent, worldPositionStays);
}

}  // namespace rb
