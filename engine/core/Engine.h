// The engine: owns the loaded scenes, the clock, the scheduler of delayed calls and routines, and the
// systems of the other modules (input, physics, navigation, drawing, audio), and runs one frame in the
// documented order:
//
//   input (systems' OnFrameStart)
//   for each due physics step: FixedUpdate, systems' OnFixedStep (physics step, contact callbacks)
//   due delayed calls and routine resumptions (in due order), then routines waiting for this frame
//   Start of new components, Update, LateUpdate, systems' OnLateUpdate
//   drawing (systems' OnRender)
//   end-of-frame routine resumptions (systems' OnEndOfFrame)
//   pending destroys, then a pending scene load
//
// The objects' side of it (the callbacks, their order, what is deferred to which point) is Lifecycle.h.
//
// One Engine exists at a time; game code reaches it through the static facades (Time, SceneManager,
// Instantiate, Destroy, ...). Tests create one per test and step it by hand.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace rb {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnFrameStart() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnLateUpdate() {}
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
  virtual void OnSceneLoaded(Scene&) {}
  // Called after the scene's objects are gone and before its services are destroyed.
  virtual void OnSceneUnloaded(Scene&) {}
};

struct EngineOptions {
  double fixedStep = 0.02;
  int maxFixedStepsPerFrame = 8;  // a slow frame drops physics time instead of spiralling
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  // One frame of `dt` unscaled seconds.
  void Frame(double dt);
  static constexpr double kHeadlessFrame = 1.0 / 60.0;
  void RunFrames(int frames, double dt = kHeadlessFrame);
  // Frames of dt until `seconds` of unscaled time have passed (rounded to whole frames).
  void RunSeconds(double seconds, double dt = kHeadlessFrame);

  template <class T>
  T& AddSystem(std::unique_ptr<T> s) {
    T& ref = *s;
    systems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  void RequestQuit(int code = 0) {
    quitRequested_ = true;
    quitCode_ = code;
  }
  bool quitRequested() const { return quitRequested_; }
  int quitCode() const { return quitCode_; }

  // The app is in the background (a full-screen ad covers it): frames keep unscaled time, the systems
  // (input, interface, drawing) and pending destroys and loads going, but game time, physics, delayed
  // calls, routines and the components' callbacks stand still until it is cleared.
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool suspended() const { return suspended_; }

  Scheduler& scheduler() { return scheduler_; }
  Lifecycle& lifecycle() { return lifecycle_; }
  const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return lifecycle_.scenes(); }
  Scene* activeScene() const { return lifecycle_.activeScene(); }
  Scene& persistentScene() { return lifecycle_.persistentScene(); }

  // Every awake component of the loaded scenes, in wake order (entries may be null until compaction).
  const std::vector<Component*>& liveComponents() const { return lifecycle_.liveComponents(); }
  size_t objectCount() const;

  // Runs a callback of a component; an exception is logged with the component and callback names.
  template <class F>
  static void Guard(const Component& c, const char* what, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      logCallbackError(c, what, e.what());
    } catch (...) {
      logCallbackError(c, what, "unknown exception");
    }
  }
  static void logCallbackError(const Component& c, const char* what, const char* message);

  // Clock (read through Time).
  struct Clock {
    double time = 0, unscaledTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0;
    int frameCount = 0;
    bool inFixedStep = false;
  };
  Clock& clock() { return clock_; }

 private:
  void runFixedSteps();
  void endFrame();

  EngineOptions options_;
  Clock clock_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  Lifecycle lifecycle_{systems_};  // after the systems: it tells them of scenes loaded and unloaded
  bool quitRequested_ = false;
  int quitCode_ = 0;
  bool suspended_ = false;
  Engine* previous_ = nullptr;
};

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  Engine* e = Engine::currentOrNull();
  if (!e) return out;
  for (Component* c : e->liveComponents()) {
    if (!c || !c->gameObject().activeInHierarchy() || c->gameObject().isDestroyPending()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

template <class T>
T* FindObjectOfType() {
  Engine* e = Engine::currentOrNull();
  if (!e) return nullptr;
  for (Component* c : e->liveComponents()) {
    if (!c || !c->gameObject().activeInHierarchy() || c->gameObject().isDestroyPending()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

}  // namespace rb
