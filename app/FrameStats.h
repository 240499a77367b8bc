// Frame times for the benchmarks, the same in the native and the browser build. With the environment
// variable RAMBASH_FRAME_STATS set (to anything) the run keeps how long each frame's work took, from
// its input to its end-of-frame pass (drawing included), and when its first frame ended, counted from
// the start of the process; it logs them when the engine goes:
//   "Frame stats: first frame at 412.3 ms, 1200 frames, work p50 2.10 ms, p99 5.31 ms"
// The browser's page reads the same figures through its query window (`frames`).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace rb::app {

class FrameStats final : public EngineSystem {
 public:
  static bool Wanted();
  ~FrameStats() override;

  void OnFrameStart() override;
  void OnEndOfFrame() override;

  struct Summary {
    double firstFrameMs = 0;  // since the process started
    size_t frames = 0;
    double p50Ms = 0, p99Ms = 0;
  };
  // Over the frames since the last Reset (all of them when never reset).
  Summary summary() const;
  void Reset();
  std::string Line() const;

 private:
  double frameStart_ = 0;
  double firstFrameMs_ = -1;
  std::vector<double> workMs_;
};

}  // namespace rb::app
