// Scenes: a scene is built by its registered builder, which creates objects, adds components and wires
// their fields; when the builder returns, every active object wakes (Awake, OnEnable). LoadScene replaces
// the active scene at the end of the frame; objects marked with DontDestroyOnLoad move to a scene that
// lives for the whole run. A scene also holds services of other engine modules (its physics world, its
// navigation mesh), created on first use and destroyed after the scene's objects. Loading, waking and
// unloading happen in Lifecycle.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace rb {

class Scene;
class Transform;
GameObject& Instantiate(const GameObject& original, Transform* parent);
GameObject& Instantiate(const GameObject& original, Vec3 position, float rotation, Transform* parent);
using SceneBuilder = std::function<void(Scene&)>;

class SceneService {
 public:
  virtual ~SceneService() = default;
};

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isBuilding() const { return building_; }
  // Built ahead to be looked at, never woken or played (Lifecycle::BuildDormant).
  bool isDormant() const { return dormant_; }
  bool isUnloading() const { return unloading_; }
  bool isPersistent() const { return buildIndex_ < 0; }

  // A new object in this scene (or under `parent`, whose tree it joins: live or template).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A new dormant template root owned by this scene: copied with Instantiate, never live itself.
  GameObject& CreateTemplate(std::string name);

  std::vector<GameObject*> GetRootGameObjects() const;
  Transform& root() { return root_->transform(); }
  // The hidden parent of the templates (to look at what the scene may instantiate).
  Transform& templateRoot() { return templates_->transform(); }

  template <class T>
  T& Service() {
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>(*this);
    return static_cast<T&>(*slot);
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

 private:
  friend class Lifecycle;

  std::string name_;
  int buildIndex_;
  bool building_ = false;
  bool dormant_ = false;
  bool unloading_ = false;
  std::unique_ptr<GameObject> root_;       // hidden parent of the top-level objects
  std::unique_ptr<GameObject> templates_;  // hidden parent of the templates
  std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
};

class SceneManager {
 public:
  // Builders are registered once per process, by name and build index.
  static void Register(std::string name, int buildIndex, SceneBuilder builder);
  static bool IsRegistered(std::string_view name);
  static int sceneCountInBuildSettings();
  static std::string NameOfIndex(int buildIndex);

  // Deferred to the end of the current frame; the last request of a frame wins.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  // Loads at once (outside a frame): for start-up and tests.
  static void LoadSceneNow(std::string_view name);

  static Scene& GetActiveScene();
  static Scene* activeScene();
  static Scene& persistentScene();
  static void DontDestroyOnLoad(GameObject& obj);

  // The builder registered under a name (and its index), or nullptr.
  static const SceneBuilder* builderFor(const std::string& name, int* index);
};

// Copies a template or scene object tree. The copy keeps the original's local position, rotation and
// scale relative to `parent` (the active scene's top level when null); handles inside the copied tree
// point at the copies. When the copy is active in a live scene it wakes before this returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
// The same, placed at a world position and rotation.
GameObject& Instantiate(const GameObject& original, Vec3 position, float rotation,
                        Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original, Transform* parent = nullptr) {
  GameObject& copy = Instantiate(original.gameObject(), parent);
  // The copy's component at the same position among its object's components.
  const auto& src = original.gameObject().components();
  for (size_t i = 0; i < src.size(); ++i)
    if (src[i].get() == &original) return static_cast<T&>(*copy.components()[i]);
  return *copy.GetComponent<T>();
}

// Removes the object (with its children) or the component at the end of the frame, or after `delay`
// seconds of scaled time. Handles read as absent from the next frame on.
void Destroy(GameObject& obj, float delay = 0);
void Destroy(Component& c, float delay = 0);
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c, float delay = 0);

// Components on active objects of the loaded scenes, in wake order.
template <class T>
std::vector<T*> FindObjectsOfType();
template <class T>
T* FindObjectOfType();

}  // namespace rb
