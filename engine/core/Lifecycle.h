// Lifecycle: the one place where the objects of the loaded scenes change state. Creating, waking,
// enabling, disabling, moving between scenes and destroying happen here, and so do the loading and
// unloading of scenes. GameObject, Component, Transform, Scene and SceneManager forward their calls
// here; Engine::Frame calls the steps at the end of this header in its documented order. Game code
// never calls Lifecycle directly.
//
// States. An object is dormant (a template or a child of one: it never gets a callback) or live (in a
// loaded scene). A live object is active in the hierarchy when it and all its parents are active. A
// component is awake after its Awake, enabled between its OnEnable and its OnDisable, started after its
// Start and destroyed after its OnDestroy.
//
// Callbacks and their order
//   Awake, OnEnable  when an object becomes active in the hierarchy: for each of its components in the
//                    order they were added, Awake (the first time only) and OnEnable (when enabled);
//                    then its children, in order. A component added to an active object wakes at once.
//   Start            in the frame's Start pass, once, for a component enabled since the last pass that
//                    is still active and enabled then (otherwise when it is enabled again).
//   FixedUpdate, Update, LateUpdate
//                    for started, enabled components of active objects, in wake order; one woken
//                    during a pass joins from the next one.
//   OnDisable        when an enabled component stops being active and enabled; its routines stop.
//                    Parents before children.
//   OnDestroy        when its object is destroyed, for each awoken component, after its OnDisable; per
//                    object the components, then the children. Delayed calls and routines are dropped.
// While a scene's builder runs, nothing of that scene gets a callback. When the builder returns, its
// top-level objects wake in order, then the systems hear OnSceneLoaded. A callback that throws is logged
// with its component and callback names, and the walk goes on.
//
// Deferred
//   Destroy          to the frame's destroy flush (after the end-of-frame routines), or after its delay.
//                    From the call on, the object and its children are pending: FindObjectsOfType skips
//                    them, and an object that joins them is pending too. The flush takes components
//                    destroyed alone, then objects; what their callbacks destroy goes in the same flush.
//                    Handles read as absent after it.
//   LoadScene        after the destroy flush; the last request of a frame wins. The old scene unloads
//                    first (its objects are destroyed as above, the systems hear OnSceneUnloaded, then
//                    its services go), then the new one is built and wakes.
//   DontDestroyOnLoad
//                    called by a builder: the object moves to the persistent scene in the wake pass, at
//                    its turn; called later, at once.
//   Start            to the next Start pass.
//
// From inside any callback a component may call SetActive, setEnabled, AddComponent, Instantiate,
// Destroy, SetParent, DontDestroyOnLoad and LoadScene: walks over children go over snapshots of handles,
// so a callback may change what is being walked. Refused, with a log line, because the object would
// leave the tree its destroy is walking: SetParent on an object pending destruction or in a scene being
// unloaded, and DontDestroyOnLoad during the unload of the object's scene.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace rb {

class Component;
class EngineSystem;
class GameObject;
class Scene;
class Transform;

class Lifecycle {
 public:
  // The systems hear of scenes loaded and unloaded.
  explicit Lifecycle(const std::vector<std::unique_ptr<EngineSystem>>& systems);
  ~Lifecycle();
  Lifecycle(const Lifecycle&) = delete;
  Lifecycle& operator=(const Lifecycle&) = delete;

  // The running engine's lifecycle.
  static Lifecycle& current();

  // --- scenes ---
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* activeScene() const { return active_; }
  Scene& persistentScene() { return *scenes_.front(); }
  void RequestLoad(std::string name);
  void LoadNow(const std::string& name);
  // A scene as its builder makes it, never woken, loaded or told to the systems: for looking ahead at
  // what the next scene holds while this one is shown. Null when no builder has the name.
  std::unique_ptr<Scene> BuildDormant(const std::string& name);
  // The engine's end: the active scene, then every other, the persistent one last.
  void UnloadAll();

  // --- objects, for the core's classes ---
  // The hidden top of a scene's live tree or of its templates.
  static std::unique_ptr<GameObject> MakeSceneRoot(Scene& scene, bool live);
  static GameObject& CreateObject(Transform& parent, std::string name);
  static GameObject& Instantiate(const GameObject& original, Transform* parent, const Vec3* position,
                                 const float* rotation);
  static Component& AddComponent(GameObject& obj, std::unique_ptr<Component> c);
  static void SetActive(GameObject& obj, bool active);
  static void SetEnabled(Component& c, bool on);
  static void SetParent(Transform& t, Transform* newParent, bool worldPositionStays);
  static void DontDestroyOnLoad(GameObject& obj);
  void Destroy(GameObject& obj);
  void Destroy(Component& c);
  // From a component's destructor: it leaves the awake components.
  void Unregister(Component& c);

  // Every awake component of the loaded scenes, in wake order (entries may be null until compaction).
  const std::vector<Component*>& liveComponents() const { return live_; }

  // --- the frame's steps, in the order Engine::Frame calls them ---
  void RunFixedUpdates();
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroys();
  void PerformPendingLoad();
  void CompactLive();
  // The engine's end, after the systems: nothing is queued or awake any more.
  void Clear();

 private:
  // Activation
  static bool callbacksAllowed(const GameObject& obj);
  static void refreshActivation(GameObject& obj);
  static void setHierarchyActive(GameObject& obj, bool parentActive);
  static void wakeComponent(GameObject& obj, Component& c);
  static void wakeComponents(GameObject& obj);
  static void sleepComponents(GameObject& obj);
  void wakeTree(GameObject& obj);
  void registerAwake(Component& c);
  void queueStart(Component& c);

  // Trees and scenes
  static void joinParentTree(GameObject& obj);
  static void adoptTree(GameObject& obj, Scene* scene, bool live);
  static void markDestroyPending(GameObject& obj);
  static bool isLeaving(const GameObject& obj);
  static void moveToPersistent(GameObject& top);
  static std::unique_ptr<GameObject> cloneTree(const GameObject& src, Scene* scene, RemapTable& map,
                                               std::vector<Component*>& cloned);

  // Destruction
  static void destroyComponentCallbacks(Component& c);
  void destroyTree(GameObject& obj);
  void destroyTreeFully(GameObject& obj);
  void unloadScene(Scene& s);

  template <class Call>
  void runPerFrame(int pass, std::uint8_t notOverriddenBit, const char* what, Call call);

  const std::vector<std::unique_ptr<EngineSystem>>& systems_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // [0] is the persistent scene
  Scene* active_ = nullptr;
  std::vector<Component*> live_;
  bool liveDirty_ = false;
  // Per pass (FixedUpdate, Update, LateUpdate), the places in live_ of the components that may have
  // their own callback, in wake order: a pass walks only those, so the many objects that never update
  // (pictures, pooled effects' renderers) cost it nothing. A component whose callback turns out to be
  // the empty default leaves the list at its next rebuild; compaction moves places, so it rebuilds too.
  std::vector<size_t> perFrame_[3];
  bool perFrameStale_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  std::optional<std::string> pendingLoad_;
  std::uint64_t lateArrivals_ = 0;  // objects that joined a tree whose destroy is in flight
};

}  // namespace rb
