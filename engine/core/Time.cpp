/*
 * Reads the current engine's clock for the static Time getters and sets the wake time of a Wait.
 * Without an engine the getters fall back to fixed defaults, such as a time scale of 1, and
 * setTimeScale does nothing.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace rb {
namespace {
const Engine::Clock* clock() {
  Engine* e = Engine::currentOrNull();
  return e ? &e->clock() : nullptr;
}
}  // namespace

double Time::time() { return clock() ? clock()->time : 0.0; }
float Time::deltaTime() {
  const auto* c = clock();
  if (!c) return 0;
  return c->inFixedStep ? c->fixedDeltaTime : c->deltaTime;
}
double Time::unscaledTime() { return clock() ? clock()->unscaledTime : 0.0; }
float Time::unscaledDeltaTime() { return clock() ? clock()->unscaledDeltaTime : 0.0f; }
float Time::fixedDeltaTime() { return clock() ? clock()->fixedDeltaTime : 0.02f; }
float Time::timeScale() { return clock() ? clock()->timeScale : 1.0f; }
void Time::setTimeScale(float scale) {
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  // The negated test also catches NaN, which fails every comparison; infinity is turned into 0 as
  // well.
  if (!(scale >= 0.0f) || std::isinf(scale)) scale = 0.0f;
  e->clock().timeScale = scale;
}
int Time::frameCount() { return clock() ? clock()->frameCount : 0; }
bool Time::inFixedStep() { return clock() && clock()->inFixedStep; }

void Wait::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wake = Routine::promise_type::Wake::Time;
  double s = seconds > 0 ? seconds : 0.0;  // NaN and negative waits last until the next pass
  // Waiting 1.5 s at scaled time 2 gives 3.5.
  p.wakeAt = Time::time() + s;
}

}  // namespace rb
