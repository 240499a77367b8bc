#include "sdk/MainLoop.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rb::sdk {

MainLoop::~MainLoop() {
  // Later services may use earlier ones while they wind down.
  while (!services_.empty()) services_.pop_back();
}

MainLoop* MainLoop::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->FindSystem<MainLoop>() : nullptr;
}

MainLoop& MainLoop::Get() {
  if (MainLoop* m = current()) return *m;
  Engine& e = Engine::current();
  return e.AddSystem(std::make_unique<MainLoop>(e));
}

void MainLoop::Post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(fn));
}

size_t MainLoop::pendingCount() const {
  std::lock_guard lock(mutex_);
  return posted_.size();
}

void MainLoop::OnFrameStart() {
  const double dt = Time::unscaledDeltaTime();
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->Tick(dt);
  if (engine_.suspended()) return;
  // Callbacks posted while these run wait for the next frame, so a chain of posts cannot spin a frame.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(posted_);
  }
  for (size_t i = 0; i < batch.size(); ++i) {
    if (engine_.suspended()) {
      // A callback put an ad on screen: the rest waits, ahead of anything posted since.
      std::lock_guard lock(mutex_);
      posted_.insert(posted_.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(i)),
                     std::make_move_iterator(batch.end()));
      return;
    }
    try {
      batch[i]();
    } catch (const std::exception& e) {
      Log::Error("Exception in an SDK callback: ", e.what());
    }
  }
}

}  // namespace rb::sdk
