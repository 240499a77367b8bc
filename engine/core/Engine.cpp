#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace rb {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineOptions options) : options_(options) {
  clock_.fixedDeltaTime = static_cast<float>(options_.fixedStep);
  previous_ = g_current;
  g_current = this;
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
}

Engine::~Engine() {
  if (active_) {
    Scene* a = active_;
    active_ = nullptr;
    unloadScene(*a);
  }
  while (!scenes_.empty()) unloadScene(*scenes_.back());
  scheduler_.clear();
  pendingStart_.clear();
  pendingDestroyObjects_.clear();
  pendingDestroyComponents_.clear();
  systems_.clear();
  live_.clear();
  g_current = previous_;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void Engine::logCallbackError(const Component& c, const char* what, const char* message) {
  Log::Error("Exception in ", c.typeName(), ".", what, " on '", c.gameObject().name, "': ", message);
}

size_t Engine::objectCount() const {
  size_t n = 0;
  std::function<void(const Transform&)> count = [&](const Transform& t) {
    for (const auto& ch : t.children()) {
      ++n;
      count(ch->transform());
    }
  };
  for (const auto& s : scenes_) count(s->root());
  return n;
}

void Engine::registerAwake(Component& c) {
  c.liveIndex_ = live_.size();
  live_.push_back(&c);
}

void Engine::unregister(Component& c) {
  if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) live_[c.liveIndex_] = nullptr;
  c.liveIndex_ = static_cast<size_t>(-1);
  liveDirty_ = true;
}

void Engine::queueStart(Component& c) { pendingStart_.emplace_back(&c); }

void Engine::queueDestroy(GameObject& obj) {
  if (obj.destroyPending_ || obj.isRoot_) return;
  obj.markDestroyPending();
  pendingDestroyObjects_.emplace_back(&obj);
}

void Engine::queueDestroy(Component& c) { pendingDestroyComponents_.emplace_back(&c); }

void Engine::requestLoad(std::string name) { pendingLoad_ = std::move(name); }

// --- frame -----------------------------------------------------------------------------------------

void Engine::Frame(double dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  clock_.frameCount++;
  clock_.unscaledDeltaTime = static_cast<float>(dt);
  clock_.unscaledTime += dt;
  // Read once: a click during this frame's input may end the suspension, the rest of the frame stays still.
  const bool suspended = suspended_;
  double scaled = suspended ? 0.0 : dt * clock_.timeScale;
  clock_.deltaTime = static_cast<float>(scaled);
  clock_.time += scaled;
  if (suspended) {
    for (auto& s : systems_) s->OnFrameStart();
    for (auto& s : systems_) s->OnLateUpdate();
    for (auto& s : systems_) s->OnRender();
    for (auto& s : systems_) s->OnEndOfFrame();
    flushDestroys();
    performPendingLoad();
    if (liveDirty_) compactLive();
    return;
  }
  scheduler_.beginFrame();

  for (auto& s : systems_) s->OnFrameStart();
  clock_.fixedAccumulator += scaled;
  runFixedSteps();

  scheduler_.runDue(clock_.time);
  scheduler_.runNextFrame();
  runStarts();
  runUpdates(false);
  runUpdates(true);
  for (auto& s : systems_) s->OnLateUpdate();
  for (auto& s : systems_) s->OnRender();
  scheduler_.runEndOfFrame();
  for (auto& s : systems_) s->OnEndOfFrame();
  flushDestroys();
  performPendingLoad();
  if (liveDirty_) compactLive();
}

void Engine::RunFrames(int frames, double dt) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Frame(dt);
}

void Engine::RunSeconds(double seconds, double dt) {
  if (dt <= 0) return;
  RunFrames(static_cast<int>(std::llround(seconds / dt)), dt);
}

void Engine::runFixedSteps() {
  const double step = options_.fixedStep;
  int steps = 0;
  while (clock_.fixedAccumulator + 1e-9 >= step) {
    if (steps >= options_.maxFixedStepsPerFrame) {
      clock_.fixedAccumulator = 0;  // too far behind: drop the backlog
      break;
    }
    clock_.fixedAccumulator -= step;
    ++steps;
    clock_.inFixedStep = true;
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (!c || (c->notOverridden_ & Component::kNoFixedUpdate) || !c->started_ || !c->enabled_ ||
          !c->go_->activeInHierarchy_)
        continue;
      Guard(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
    for (auto& s : systems_) s->OnFixedStep(static_cast<float>(step));
    clock_.inFixedStep = false;
  }
}

void Engine::runStarts() {
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled again
    c->started_ = true;
    Guard(*c, "Start", [&] { c->Start(); });
  }
  pendingStart_.clear();
}

void Engine::runUpdates(bool late) {
  const size_t n = live_.size();
  const std::uint8_t skip = late ? Component::kNoLateUpdate : Component::kNoUpdate;
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (!c || (c->notOverridden_ & skip) || !c->started_ || !c->enabled_ || !c->go_->activeInHierarchy_)
      continue;
    if (late)
      Guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
    else
      Guard(*c, "Update", [&] { c->Update(); });
  }
}

void Engine::compactLive() {
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    if (!live_[r]) continue;
    live_[r]->liveIndex_ = w;
    live_[w++] = live_[r];
  }
  live_.resize(w);
  liveDirty_ = false;
}

// --- destruction -----------------------------------------------------------------------------------

namespace {
void destroyComponentCallbacks(Engine& e, Component& c, bool& destroyedFlag, bool& enabledFlag, bool awoken) {
  (void)e;
  if (enabledFlag) {
    enabledFlag = false;
    Engine::Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (awoken && !destroyedFlag) {
    destroyedFlag = true;
    Engine::Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  c.StopAllRoutines();
  c.CancelInvoke();
}
}  // namespace

// The callbacks are idempotent per component, so a second walk of the same tree only reaches what
// joined it meanwhile. Children are walked from a snapshot: a callback may change the list.
void Engine::destroyTree(GameObject& obj) {
  obj.destroyPending_ = true;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    destroyComponentCallbacks(*this, c, c.destroyed_, c.enabledCalled_, c.awoken_);
    unregister(c);
  }
  for (auto& ch : snapshotChildren(obj.transform_))
    if (GameObject* c = ch.get(); c && c->transform_.parent_ == &obj.transform_) destroyTree(*c);
}

void Engine::destroyTreeFully(GameObject& obj) {
  for (int round = 0; round < 64; ++round) {
    const std::uint64_t before = lateArrivals_;
    destroyTree(obj);
    if (lateArrivals_ == before) return;
  }
  Log::Error("Destroy callbacks kept adding objects to '", obj.name, "'; the rest goes without callbacks");
}

void Engine::flushDestroys() {
  // Callbacks may destroy more; a bounded number of rounds keeps a destroy cycle from hanging the frame.
  for (int round = 0; round < 64; ++round) {
    if (pendingDestroyComponents_.empty() && pendingDestroyObjects_.empty()) return;
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      destroyComponentCallbacks(*this, *c, c->destroyed_, c->enabledCalled_, c->awoken_);
      unregister(*c);
      auto& list = c->go_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objs = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (auto& r : objs) {
      GameObject* g = r.get();
      if (!g) continue;
      destroyTreeFully(*g);
      auto owned = g->transform_.detach();
      owned.reset();
    }
  }
  Log::Error("Destroy callbacks kept destroying objects; the rest waits for the next frame");
}

// --- scenes ----------------------------------------------------------------------------------------

void Engine::unloadScene(Scene& s) {
  s.unloading_ = true;
  destroyTreeFully(*s.root_);
  s.root_->transform_.children_.clear();
  s.templates_->transform_.children_.clear();
  for (auto& sys : systems_) sys->OnSceneUnloaded(s);
  s.services_.clear();
  if (active_ == &s) active_ = nullptr;
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& p) { return p.get() == &s; });
}

void Engine::performPendingLoad() {
  if (!pendingLoad_) return;
  std::string name = std::move(*pendingLoad_);
  pendingLoad_.reset();
  loadNow(name);
}

void Engine::loadNow(const std::string& name) {
  int index = 0;
  const SceneBuilder* builder = SceneManager::builderFor(name, &index);
  if (!builder) {
    Log::Error("Scene \"", name, "\" is not registered");
    return;
  }
  SceneBuilder build = *builder;  // the registry may change while the builder runs
  if (active_) {
    Scene* old = active_;
    active_ = nullptr;
    unloadScene(*old);
  }
  scenes_.push_back(std::make_unique<Scene>(name, index));
  Scene& s = *scenes_.back();
  active_ = &s;
  s.building_ = true;
  try {
    build(s);
  } catch (const std::exception& e) {
    Log::Error("Building the scene ", name, " failed: ", e.what());
  }
  s.building_ = false;
  // Wake every active object, parents before children.
  // Callbacks may move or destroy objects meanwhile, so each level is walked from a snapshot of handles.
  std::function<void(GameObject&)> wake = [&](GameObject& g) {
    if (!g.activeInHierarchy_) return;
    g.wakeComponents();
    for (auto& ch : snapshotChildren(g.transform_))
      if (GameObject* c = ch.get()) wake(*c);
  };
  for (auto& ch : snapshotChildren(s.root_->transform_)) {
    GameObject* c = ch.get();
    if (!c) continue;
    if (c->keepOnLoad_) {
      c->keepOnLoad_ = false;
      SceneManager::moveToPersistent(*c);
    }
    wake(*c);
  }
  for (auto& sys : systems_) sys->OnSceneLoaded(s);
}

}  // namespace rb
