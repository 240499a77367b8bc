// The stand-in SDKs' link to the game's main loop. Their network work (an ad loading, a push message
// arriving) happens "elsewhere" in unscaled time; what it reports to the game is posted here and runs
// at the start of a frame on the main thread, never inside a call the game made. While the engine is
// suspended (a full-screen ad covers it) posted callbacks wait, as a backgrounded app's do.
//
//   auto& loop = sdk::MainLoop::Get();            // installs itself into the running engine
//   loop.Post([] { Log::Info("on the main loop"); });
//   auto& ads = loop.Service<ads::AdsRuntime>();  // per-engine state of one stand-in SDK
//
// Get() installs the system on first use. It must first be called outside the engine's system passes
// (a scene builder, Awake or Start, start-up code), not from a click handler: the scene hooks of the
// ads and social code call it from their builders.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace rb::sdk {

// Per-engine state of one stand-in SDK, advanced by the main loop every frame (also while suspended).
class MainLoopService {
 public:
  virtual ~MainLoopService() = default;
  // `dt` unscaled seconds since the last frame.
  virtual void Tick(double /*dt*/) {}
};

class MainLoop final : public EngineSystem {
 public:
  explicit MainLoop(Engine& engine) : engine_(engine) {}
  ~MainLoop() override;
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // The main loop of the running engine; installed on first use (see the note above).
  static MainLoop& Get();
  static MainLoop* current();

  // Runs `fn` on the main thread at the start of a coming frame, in posting order. Thread-safe.
  void Post(std::function<void()> fn);
  size_t pendingCount() const;

  template <class T>
  T& Service() {
    if (T* t = FindService<T>()) return *t;
    auto svc = std::make_unique<T>(*this);
    T& ref = *svc;
    index_[std::type_index(typeid(T))] = services_.size();
    services_.push_back(std::move(svc));
    return ref;
  }
  template <class T>
  T* FindService() const {
    auto it = index_.find(std::type_index(typeid(T)));
    return it == index_.end() ? nullptr : static_cast<T*>(services_[it->second].get());
  }

  Engine& engine() const { return engine_; }

  // Ticks the services, then runs the posted callbacks unless the engine is suspended.
  void OnFrameStart() override;

 private:
  Engine& engine_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::unique_ptr<MainLoopService>> services_;  // in creation order
  std::unordered_map<std::type_index, size_t> index_;
};

}  // namespace rb::sdk
