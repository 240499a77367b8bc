// Game time. `time()` and `deltaTime()` are scaled by the time scale; delayed calls, routine waits and
// physics all run on scaled time, so a time scale of 0 freezes them while unscaled time goes on.
// Physics steps are fixed at 0.02 s of scaled time. During a physics step deltaTime() is that step.
#pragma once

namespace rb {

class Time {
 public:
  static double time();            // scaled seconds since the engine started
  static float deltaTime();        // scaled seconds of this frame (the step inside FixedUpdate)
  static double unscaledTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();   // 0.02
  static float timeScale();
  static void setTimeScale(float scale);  // negative or NaN scales are treated as 0
  static int frameCount();
  static bool inFixedStep();
};

}  // namespace rb
