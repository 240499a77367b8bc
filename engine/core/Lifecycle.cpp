/*
 * Carries out the engine's object state changes by updating flags first and running component
 * callbacks second. Structural edits follow one order: attach under the new parent, joinParentTree
 * to copy the scene, live and pending state, then refreshActivation, which fires Awake, OnEnable
 * or OnDisable. Destruction has two phases: Destroy marks and queues, and FlushDestroys later runs
 * the callbacks and frees the memory. Awake components sit in live_, and the per-frame lists store
 * indices into it, so removal only nulls a slot until CompactLive closes the gaps. Callbacks can
 * re-enter nearly any of this, so flags are set before the call they guard and loops re-read their
 * state.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rb {

namespace {
// The largest size_t fails every "liveIndex_ < live_.size()" test, so an unregistered component
// can never match a slot.
constexpr size_t kNotLive = static_cast<size_t>(-1);
// Callbacks may destroy more, or keep adding to a dying tree; a bounded number of rounds keeps such a
// cycle from hanging the frame.
constexpr int kDestroyRounds = 64;
}  // namespace

Lifecycle::Lifecycle(const std::vector<std::unique_ptr<EngineSystem>>& systems) : systems_(systems) {
  // Has to be the first entry, because persistentScene() returns scenes_.front().
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
}

// Defined here because the header only forward-declares Scene, and destroying the
// unique_ptr<Scene> list needs the complete type.
Lifecycle::~Lifecycle() = default;

Lifecycle& Lifecycle::current() { return Engine::current().lifecycle(); }

// --- activation ------------------------------------------------------------------------------------

bool Lifecycle::callbacksAllowed(const GameObject& obj) {
  // A dormant scene keeps building_ set for good, so this one test also silences everything
  // BuildDormant makes.
  return obj.live_ && obj.scene_ && !obj.scene_->building_;
}

void Lifecycle::SetActive(GameObject& obj, bool active) {
  if (obj.activeSelf_ == active) return;
  // The object's own flag is stored even under an inactive parent. Switching such a child on
  // leaves activeInHierarchy_ false and fires nothing; it wakes when the parent does.
  obj.activeSelf_ = active;
  refreshActivation(obj);
}

void Lifecycle::refreshActivation(GameObject& obj) {
  Transform* p = obj.transform_.parent_;
  // Without a parent the result is inactive, so a detached tree cannot wake. Top-level objects
  // take their answer from the scene root, whose flag MakeSceneRoot sets by hand.
  setHierarchyActive(obj, p && p->go_->activeInHierarchy_);
}

void Lifecycle::setHierarchyActive(GameObject& obj, bool parentActive) {
  bool now = obj.live_ && obj.activeSelf_ && parentActive && !obj.isRoot_;
  // An unchanged object ends the walk, since its descendants already agree with it. This also
  // stops the recursion when a callback has already brought a child up to date.
  if (now == obj.activeInHierarchy_) return;
  obj.activeInHierarchy_ = now;
  // All components get the new flag before any callback runs, so a callback that looks at a
  // sibling component sees the new state. runPerFrame reads this copy too.
  for (const auto& c : obj.components_) c->objectActive_ = now;
  // During a build only the flags change. LoadNow later calls wakeTree for those objects, because
  // this function would see no change and return early.
  if (callbacksAllowed(obj)) {
    if (now)
      wakeComponents(obj);
    else
      sleepComponents(obj);
  }
  // A callback above may have changed this object's state again, or moved children; children follow the
  // current state, walked from a snapshot.
  for (auto& ch : snapshotChildren(obj.transform_))
    if (GameObject* c = ch.get(); c && c->transform_.parent_ == &obj.transform_)
      setHierarchyActive(*c, obj.activeInHierarchy_);
}

void Lifecycle::wakeComponent(GameObject& obj, Component& c) {
  if (!c.awoken_) {
    // Set before the call, so an Awake that switches its own object off and on does not run a
    // second time.
    c.awoken_ = true;
    current().registerAwake(c);
    Engine::Guard(c, "Awake", [&] { c.Awake(); });
  }
  // Tested again after Awake, which may have deactivated the object or disabled the component. If
  // Awake itself called setEnabled(true) on a disabled component, SetEnabled has already run
  // OnEnable and enabledCalled_ prevents a repeat.
  if (obj.activeInHierarchy_ && c.enabled_ && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    Engine::Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_) current().queueStart(c);
  }
}

void Lifecycle::wakeComponents(GameObject& obj) {
  // Walks by index and re-reads the size, because a callback may add a component and reallocate
  // the vector. A component added that way has already woken in AddComponent, so visiting it again
  // does nothing. The loop stops once a callback deactivates the object.
  for (size_t i = 0; i < obj.components_.size() && obj.activeInHierarchy_; ++i)
    wakeComponent(obj, *obj.components_[i]);
}

void Lifecycle::sleepComponents(GameObject& obj) {
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    if (c.enabledCalled_) {
      c.enabledCalled_ = false;
      Engine::Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Runs for disabled components as well, so no routine outlives the object's active state.
    c.StopAllRoutines();
  }
}

Component& Lifecycle::AddComponent(GameObject& obj, std::unique_ptr<Component> c) {
  c->go_ = &obj;
  c->objectActive_ = obj.activeInHierarchy_;
  // The reference is to the heap object, so it stays valid when the pointer moves into the vector
  // and when the vector grows.
  Component& ref = *c;
  obj.components_.push_back(std::move(c));
  if (obj.activeInHierarchy_ && callbacksAllowed(obj)) wakeComponent(obj, ref);
  return ref;
}

void Lifecycle::SetEnabled(Component& c, bool on) {
  if (c.enabled_ == on) return;
  c.enabled_ = on;
  GameObject* go = c.go_;
  // Before Awake only the flag is stored; wakeComponent reads enabled_ when the object wakes and
  // calls OnEnable then.
  if (!go || !go->live_ || !go->activeInHierarchy_ || !c.awoken_) return;
  if (go->scene_ && go->scene_->building_) return;
  if (on && !c.enabledCalled_) {
    c.enabledCalled_ = true;
    Engine::Guard(c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.started_) current().queueStart(c);
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    Engine::Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Lifecycle::registerAwake(Component& c) {
  // The index is the component's place in live_: with 7 entries present it gets 7, and 7 is
  // appended to the lists. Indices therefore ascend, which keeps wake order. A stale list is
  // skipped because its rebuild scans live_ anyway.
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
  const std::uint8_t bits[3] = {Component::kNoFixedUpdate, Component::kNoUpdate, Component::kNoLateUpdate};
  for (int pass = 0; pass < 3; ++pass)
    if (!perFrameStale_[pass] && !(c.notOverridden_ & bits[pass])) perFrame_[pass].push_back(c.liveIndex_);
}

void Lifecycle::Unregister(Component& c) {
  // The slot is nulled, not erased, so that indices held by the per-frame lists and by a pass in
  // progress keep their meaning. A second call for the same component finds kNotLive and changes
  // no slot.
  if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) live_[c.liveIndex_] = nullptr;
  c.liveIndex_ = kNotLive;
  liveDirty_ = true;
}

void Lifecycle::queueStart(Component& c) { pendingStart_.emplace_back(&c); }

// --- trees and scenes ------------------------------------------------------------------------------

std::unique_ptr<GameObject> Lifecycle::MakeSceneRoot(Scene& scene, bool live) {
  auto root = std::unique_ptr<GameObject>(new GameObject(live ? "<scene>" : "<templates>", &scene, live));
  root->isRoot_ = true;
  // Activity is normally derived from a parent, and a root has none, so it is set directly. A
  // template root stays inactive.
  root->activeInHierarchy_ = live;
  root->transform_.sceneRoot_ = true;
  return root;
}

void Lifecycle::adoptTree(GameObject& obj, Scene* scene, bool live) {
  if (obj.scene_ != scene || obj.live_ != live) Transform::treeChanged();
  obj.scene_ = scene;
  obj.live_ = live;
  obj.transform_.moved();  // a tree without a scene has no scene root above it
  for (auto& ch : obj.transform_.children_) adoptTree(*ch, scene, live);
}

// Call this only after attach, since it dereferences the parent. It must come before
// refreshActivation, which needs the new live_ value.
void Lifecycle::joinParentTree(GameObject& obj) {
  const GameObject& p = *obj.transform_.parent_->go_;
  adoptTree(obj, p.scene_, p.live_);
  if (!obj.destroyPending_ && (p.destroyPending_ || (p.scene_ && p.scene_->unloading_))) {
    markDestroyPending(obj);
    // The changed count tells destroyTreeFully to walk its tree again for the newcomer.
    if (Engine* e = Engine::currentOrNull()) ++e->lifecycle().lateArrivals_;
  }
}

bool Lifecycle::isLeaving(const GameObject& obj) {
  return obj.destroyPending_ || (obj.scene_ && obj.scene_->unloading_);
}

void Lifecycle::markDestroyPending(GameObject& obj) {
  obj.destroyPending_ = true;
  for (auto& ch : obj.transform_.children_) markDestroyPending(*ch);
}

GameObject& Lifecycle::CreateObject(Transform& parent, std::string name) {
  GameObject& owner = *parent.go_;
  auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), owner.scene_, owner.live_));
  GameObject& ref = *obj;
  parent.attach(std::move(obj));
  joinParentTree(ref);
  refreshActivation(ref);
  return ref;
}

std::unique_ptr<GameObject> Lifecycle::cloneTree(const GameObject& src, Scene* scene, RemapTable& map,
                                                 std::vector<Component*>& cloned) {
  // The copy starts dormant even when bound for a live scene, so nothing wakes while it is half
  // built; joinParentTree makes it live.
  auto g = std::unique_ptr<GameObject>(new GameObject(src.name, scene, false));
  g->tag = src.tag;
  g->layer = src.layer;
  g->activeSelf_ = src.activeSelf();
  g->transform().setLocalPosition(src.transform().localPosition());
  g->transform().setLocalRotation(src.transform().localRotation());
  g->transform().setLocalScale(src.transform().localScale());
  map[&src] = g.get();
  map[&src.transform()] = &g->transform();
  for (const auto& c : src.components()) {
    auto cc = c->clone();
    cc->go_ = g.get();
    cc->objectActive_ = false;  // the copy wakes when it joins an active tree
    map[c.get()] = cc.get();
    cloned.push_back(cc.get());
    g->components_.push_back(std::move(cc));
  }
  for (const auto& ch : src.transform().children()) g->transform_.attach(cloneTree(*ch, scene, map, cloned));
  return g;
}

GameObject& Lifecycle::Instantiate(const GameObject& original, Transform* parent, const Vec3* position,
                                   const float* rotation) {
  Lifecycle& l = current();
  // With no parent the copy goes to the active scene. While a scene unloads there is no active
  // one, because LoadNow and UnloadAll clear it first, so the persistent scene takes the copy.
  Scene* scene = parent ? parent->gameObject().scene() : l.activeScene();
  if (!scene) scene = &l.persistentScene();
  RemapTable map;
  std::vector<Component*> cloned;
  auto copy = cloneTree(original, scene, map, cloned);
  RemapReflector remap(map);
  // Waits until the whole tree is copied, because a component may refer to an object cloned after
  // it, which would not be in the map yet.
  for (Component* c : cloned) c->reflect(remap);
  Transform& p = parent ? *parent : scene->root();
  GameObject& ref = *copy;
  p.attach(std::move(copy));
  joinParentTree(ref);
  // The position is a world position, so it is applied after attaching, and before activation so
  // that Awake already sees the final place.
  if (position) ref.transform().setPosition(*position);
  if (rotation) ref.transform().setRotation(*rotation);
  refreshActivation(ref);
  return ref;
}

void Lifecycle::SetParent(Transform& t, Transform* newParent, bool worldPositionStays) {
  GameObject& obj = *t.go_;
  // Such a move would make a cycle in the tree.
  if (newParent && newParent->IsChildOf(t)) {
    Log::Error("Cannot parent '", obj.name, "' to itself or to one of its children");
    return;
  }
  if (!t.parent_) {
    Log::Error("Cannot re-parent the scene object '", obj.name, "'");
    return;
  }
  // A destroy in flight walks the tree as it was: nothing leaves it halfway.
  if (isLeaving(obj)) {
    Log::Error("Cannot re-parent '", obj.name, "': it is being destroyed");
    return;
  }
  Scene* scene = obj.scene_;
  Transform* target = newParent;
  if (!target) {
    // Top level of the same tree kind: a template stays a template, a live object stays in its scene.
    target = obj.live_ || !scene ? (scene ? &scene->root() : nullptr) : &scene->templates_->transform();
  }
  if (!target || target == t.parent_) {
    if (target == t.parent_) return;
    Log::Error("Cannot re-parent '", obj.name, "': it belongs to no scene");
    return;
  }
  // World values depend on the old parent, so they are read before the detach.
  Vec3 worldPos = t.position();
  float worldRot = t.rotation();
  Vec3 worldScale = t.lossyScale();
  auto owned = t.detach();
  target->attach(std::move(owned));
  if (worldPositionStays) {
    t.setPosition(worldPos);
    t.setRotation(worldRot);
    Vec3 ps = t.parent() ? t.parent()->lossyScale() : Vec3{1, 1, 1};
    // Local scale is world scale divided by parent scale: world 2 under a parent of 4 gives 0.5.
    // For a parent scale of 0 the world value is kept, which avoids dividing by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    t.setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  joinParentTree(obj);
  refreshActivation(obj);
}

void Lifecycle::DontDestroyOnLoad(GameObject& obj) {
  // Only whole top-level trees move: calling this on C in A/B/C keeps A and everything under it.
  GameObject* top = &obj;
  while (Transform* p = top->transform().parent()) top = &p->gameObject();
  Scene& keep = current().persistentScene();
  if (top->scene_ == &keep || !top->live_) return;
  // An unload walks its scene as it was: what it has already destroyed must not carry on elsewhere. (A
  // pending Destroy follows the object, so that one may move.)
  if (top->scene_ && top->scene_->unloading_) {
    Log::Error("Cannot keep '", top->name, "' over scene loads: its scene is being unloaded");
    return;
  }
  // Nothing of a scene wakes while its builder runs: the move waits for the scene's wake pass.
  if (top->scene_ && top->scene_->building_) {
    top->keepOnLoad_ = true;
    return;
  }
  moveToPersistent(*top);
}

void Lifecycle::moveToPersistent(GameObject& top) {
  auto owned = top.transform_.detach();
  if (!owned) return;
  current().persistentScene().root().attach(std::move(owned));
  // No refreshActivation is needed: the tree moves from one live root to another, and both count
  // as active.
  joinParentTree(top);
}

// --- scenes ----------------------------------------------------------------------------------------

void Lifecycle::RequestLoad(std::string name) { pendingLoad_ = std::move(name); }

void Lifecycle::PerformPendingLoad() {
  if (!pendingLoad_) return;
  // The request is taken out before loading, so a LoadScene made by a callback during the load is
  // kept for the next call instead of being wiped.
  std::string name = std::move(*pendingLoad_);
  pendingLoad_.reset();
  LoadNow(name);
}

void Lifecycle::LoadNow(const std::string& name) {
  int index = 0;
  const SceneBuilder* builder = SceneManager::builderFor(name, &index);
  if (!builder) {
    Log::Error("Scene \"", name, "\" is not registered");
    return;
  }
  SceneBuilder build = *builder;  // the registry may change while the builder runs
  if (active_) {
    Scene* old = active_;
    // Cleared first, so an OnDestroy that instantiates without a parent does not add to the scene
    // being unloaded.
    active_ = nullptr;
    unloadScene(*old);
  }
  scenes_.push_back(std::make_unique<Scene>(name, index));
  Scene& s = *scenes_.back();
  active_ = &s;
  Transform::treeChanged();
  s.building_ = true;
  try {
    // A builder that throws does not cancel the load: whatever it made so far is woken and shown
    // to the systems.
    build(s);
  } catch (const std::exception& e) {
    Log::Error("Building the scene ", name, " failed: ", e.what());
  }
  s.building_ = false;
  // Callbacks may move or destroy objects meanwhile, so each level is walked from a snapshot of handles.
  for (auto& ch : snapshotChildren(s.root_->transform_)) {
    GameObject* c = ch.get();
    if (!c) continue;
    if (c->keepOnLoad_) {
      c->keepOnLoad_ = false;
      // Moved before waking, so the object's Awake already finds itself in the persistent scene.
      moveToPersistent(*c);
    }
    wakeTree(*c);
  }
  for (auto& sys : systems_) sys->OnSceneLoaded(s);
}

std::unique_ptr<Scene> Lifecycle::BuildDormant(const std::string& name) {
  int index = 0;
  const SceneBuilder* builder = SceneManager::builderFor(name, &index);
  if (!builder) return nullptr;
  SceneBuilder build = *builder;
  auto s = std::make_unique<Scene>(name, index);
  // Still building for the whole of its life: nothing in it wakes, whatever is added or switched on.
  s->building_ = true;
  s->dormant_ = true;
  try {
    build(*s);
  } catch (const std::exception& e) {
    Log::Error("Building the scene ", name, " ahead failed: ", e.what());
  }
  return s;
}

// Parents before children.
void Lifecycle::wakeTree(GameObject& g) {
  // An inactive branch is skipped whole; setHierarchyActive wakes it when it is switched on.
  if (!g.activeInHierarchy_) return;
  wakeComponents(g);
  for (auto& ch : snapshotChildren(g.transform_))
    if (GameObject* c = ch.get()) wakeTree(*c);
}

void Lifecycle::unloadScene(Scene& s) {
  // Set before any callback, so that SetParent refuses to take objects out and joinParentTree
  // marks newcomers as pending.
  s.unloading_ = true;
  Transform::treeChanged();
  // All callbacks run while every object of the tree still exists; the clear below frees them.
  // Templates are freed without callbacks.
  destroyTreeFully(*s.root_);
  s.root_->transform_.children_.clear();
  s.templates_->transform_.children_.clear();
  Transform::treeChanged();
  for (auto& sys : systems_) sys->OnSceneUnloaded(s);
  s.services_.clear();
  if (active_ == &s) active_ = nullptr;
  // This destroys the Scene, so s must not be used afterwards.
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& p) { return p.get() == &s; });
}

void Lifecycle::UnloadAll() {
  if (active_) {
    Scene* a = active_;
    active_ = nullptr;
    unloadScene(*a);
  }
  while (!scenes_.empty()) unloadScene(*scenes_.back());
}

void Lifecycle::Clear() {
  pendingStart_.clear();
  pendingDestroyObjects_.clear();
  pendingDestroyComponents_.clear();
}

// --- destruction -----------------------------------------------------------------------------------

void Lifecycle::Destroy(GameObject& obj) {
  // An object is queued at most once, and a child of a pending object is not queued, since it goes
  // with its parent.
  if (obj.destroyPending_ || obj.isRoot_) return;
  markDestroyPending(obj);
  pendingDestroyObjects_.emplace_back(&obj);
}

// Repeated calls may queue a component twice; the first entry frees it and the second handle then
// reads null.
void Lifecycle::Destroy(Component& c) { pendingDestroyComponents_.emplace_back(&c); }

void Lifecycle::destroyComponentCallbacks(Component& c) {
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    Engine::Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
  // A component that never woke gets no OnDestroy.
  if (c.awoken_ && !c.destroyed_) {
    c.destroyed_ = true;
    Engine::Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  c.StopAllRoutines();
  c.CancelInvoke();
}

// The callbacks are idempotent per component, so a second walk of the same tree only reaches what
// joined it meanwhile. Children are walked from a snapshot: a callback may change the list.
void Lifecycle::destroyTree(GameObject& obj) {
  obj.destroyPending_ = true;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    destroyComponentCallbacks(c);
    Unregister(c);
  }
  for (auto& ch : snapshotChildren(obj.transform_))
    if (GameObject* c = ch.get(); c && c->transform_.parent_ == &obj.transform_) destroyTree(*c);
}

void Lifecycle::destroyTreeFully(GameObject& obj) {
  for (int round = 0; round < kDestroyRounds; ++round) {
    const std::uint64_t before = lateArrivals_;
    destroyTree(obj);
    // For example, with the count at 5, an OnDestroy that adds an object to the dying tree makes
    // it 6, so another round runs. If that round leaves it at 6, the tree is done.
    if (lateArrivals_ == before) return;
  }
  Log::Error("Destroy callbacks kept adding objects to '", obj.name, "'; the rest goes without callbacks");
}

void Lifecycle::FlushDestroys() {
  for (int round = 0; round < kDestroyRounds; ++round) {
    if (pendingDestroyComponents_.empty() && pendingDestroyObjects_.empty()) return;
    // The queue is moved out first, so destroys requested by callbacks land in the emptied member
    // and are taken by the next round.
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      destroyComponentCallbacks(*c);
      Unregister(*c);
      auto& list = c->go_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objs = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (auto& r : objs) {
      GameObject* g = r.get();
      if (!g) continue;
      destroyTreeFully(*g);
      // detach hands over ownership from the parent, and the reset frees the object with its
      // children, only after all their callbacks have run.
      auto owned = g->transform_.detach();
      owned.reset();
    }
  }
  Log::Error("Destroy callbacks kept destroying objects; the rest waits for the next frame");
}

// --- the frame's callbacks -------------------------------------------------------------------------

template <class Call>
void Lifecycle::runPerFrame(int pass, std::uint8_t notOverriddenBit, const char* what, Call call) {
  std::vector<size_t>& list = perFrame_[pass];
  if (perFrameStale_[pass]) {
    list.clear();
    // Scanning live_ from the front restores wake order.
    for (size_t i = 0; i < live_.size(); ++i)
      if (live_[i] && !(live_[i]->notOverridden_ & notOverriddenBit)) list.push_back(i);
    perFrameStale_[pass] = false;
  }
  // Components woken during the pass wait for the next one.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // The slot is read afresh for each entry: a component destroyed earlier in this pass left null
    // there. One that has not had its Start yet is passed over but stays listed.
    Component* c = live_[list[i]];
    if (!c || (c->notOverridden_ & notOverriddenBit) || !c->started_ || !c->enabled_ || !c->objectActive_)
      continue;
    Engine::Guard(*c, what, [&] { call(*c); });
    // The empty default ran: the component leaves the list at the next pass.
    if (Component* still = live_[list[i]]; still == c && (c->notOverridden_ & notOverriddenBit))
      perFrameStale_[pass] = true;
  }
}

void Lifecycle::RunFixedUpdates() {
  // The pass number selects perFrame_[0] and must match the order of the bits array in
  // registerAwake; the same holds for 1 and 2 below.
  runPerFrame(0, Component::kNoFixedUpdate, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}

void Lifecycle::RunUpdates() {
  runPerFrame(1, Component::kNoUpdate, "Update", [](Component& c) { c.Update(); });
}

void Lifecycle::RunLateUpdates() {
  runPerFrame(2, Component::kNoLateUpdate, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void Lifecycle::RunStarts() {
  // The size is re-read, so a component enabled by another's Start is started in this same pass. A
  // component queued twice is caught by started_.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled again
    c->started_ = true;
    Engine::Guard(*c, "Start", [&] { c->Start(); });
  }
  pendingStart_.clear();
}

void Lifecycle::CompactLive() {
  if (!liveDirty_) return;
  size_t w = 0;
  // Closes gaps in order: [A, null, B] becomes [A, B] and B's index drops from 2 to 1. Run it only
  // between passes, because a running pass holds the old indices.
  for (size_t r = 0; r < live_.size(); ++r) {
    if (!live_[r]) continue;
    live_[r]->liveIndex_ = w;
    live_[w++] = live_[r];
  }
  live_.resize(w);
  liveDirty_ = false;
  for (bool& stale : perFrameStale_) stale = true;  // the places moved
}

}  // namespace rb
