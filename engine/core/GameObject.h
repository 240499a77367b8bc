// GameObject: a named, tagged scene object with a Transform and its components.
// An object is either live (in a loaded scene: it receives callbacks, takes part in physics, drawing and
// lookups) or dormant (a template, or a child of one: a tree to be copied by Instantiate). Its state
// changes (activation, components added, destruction, moves between scenes) go through Lifecycle.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace rb {

class Scene;

class GameObject final : public Object {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  Scene* scene() const { return scene_; }
  bool isLive() const { return live_; }
  bool isDestroyPending() const { return destroyPending_; }
  // "Parent/Child/Name" from the scene's top level.
  std::string path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& addComponent(std::unique_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : transform_.children())
      if (auto* t = ch->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponentByTypeName(std::string_view typeName) const;

  // Whether this object is named by `path`: a name, or a path suffix "A/B" (B with an ancestor A).
  bool MatchesPath(std::string_view path) const;
  // The first active live object with this name; a path suffix "A/B" names an object B with an
  // ancestor A. Searches the active scene, then the objects that survive scene loads.
  static GameObject* Find(std::string_view name);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Lifecycle;
  GameObject(std::string name, Scene* scene, bool live);

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : transform_.children()) ch->template collectInChildren<T>(out, includeInactive);
  }

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  bool live_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool keepOnLoad_ = false;  // DontDestroyOnLoad from a builder: moved when the builder returns
  bool isRoot_ = false;      // the hidden top of a scene's tree or of its templates
};

// Handles to a transform's children, for walks during which callbacks may change the hierarchy.
std::vector<Ref<GameObject>> snapshotChildren(const Transform& t);

template <class T>
T* Component::GetComponent() const {
  return go_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return go_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return go_->GetComponentInParent<T>();
}

}  // namespace rb
