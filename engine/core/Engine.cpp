/*
 * Advances the game one frame at a time: Frame updates the clock, then drives the systems,
 * scheduler and lifecycle in a fixed order, and endFrame applies what was deferred. The
 * constructor makes the new engine current and the destructor restores the previous one, so nested
 * engines must be destroyed in reverse order of creation.
 */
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
}

Engine::~Engine() {
  // Objects go while this engine is still current and its systems exist: lifecycle_ refers to
  // systems_, and component destructors look up the current engine to unregister.
  lifecycle_.UnloadAll();
  scheduler_.clear();
  lifecycle_.Clear();
  systems_.clear();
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
  // Scene roots themselves are not counted, while inactive objects are.
  for (const auto& s : loadedScenes()) count(s->root());
  return n;
}

// --- frame -----------------------------------------------------------------------------------------

void Engine::Frame(double dt) {
  // A NaN, infinite or negative dt still runs a frame, but no time passes in it.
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
    endFrame();
    return;
  }
  scheduler_.beginFrame();

  for (auto& s : systems_) s->OnFrameStart();
  clock_.fixedAccumulator += scaled;
  runFixedSteps();

  scheduler_.runDue(clock_.time);
  scheduler_.runNextFrame();
  lifecycle_.RunStarts();
  lifecycle_.RunUpdates();
  lifecycle_.RunLateUpdates();
  for (auto& s : systems_) s->OnLateUpdate();
  for (auto& s : systems_) s->OnRender();
  scheduler_.runEndOfFrame();
  for (auto& s : systems_) s->OnEndOfFrame();
  endFrame();
}

void Engine::endFrame() {
  lifecycle_.FlushDestroys();
  lifecycle_.PerformPendingLoad();
  lifecycle_.CompactLive();
}

void Engine::RunFrames(int frames, double dt) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Frame(dt);
}

void Engine::RunSeconds(double seconds, double dt) {
  if (dt <= 0) return;
  // Rounds to the nearest frame count: 0.02 s at 1/60 s per frame gives 1.2, hence one frame.
  RunFrames(static_cast<int>(std::llround(seconds / dt)), dt);
}

void Engine::runFixedSteps() {
  const double step = options_.fixedStep;
  int steps = 0;
  // With 1/60 s frames and a 0.02 s step, the accumulator holds 0.0167, then 0.0333 (one step,
  // 0.0133 left), and so on until it comes to about 0.02 in the sixth frame. The tolerance lets
  // that step run even if rounding leaves the sum just short.
  while (clock_.fixedAccumulator + 1e-9 >= step) {
    // With the default limit of 8 and normal time scale, a 1 s frame runs 0.16 s of physics and
    // discards the other 0.84 s.
    if (steps >= options_.maxFixedStepsPerFrame) {
      clock_.fixedAccumulator = 0;  // too far behind: drop the backlog
      break;
    }
    clock_.fixedAccumulator -= step;
    ++steps;
    clock_.inFixedStep = true;
    lifecycle_.RunFixedUpdates();
    for (auto& s : systems_) s->OnFixedStep(static_cast<float>(step));
    clock_.inFixedStep = false;
  }
}

}  // namespace rb
