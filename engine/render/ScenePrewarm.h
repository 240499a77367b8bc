// Getting the next scene ready while the current one is shown (the splash knows the menu comes next).
// The next scene is built once without waking (Lifecycle::BuildDormant); what its first frame will draw
// is collected at the screen's size now and asked of the raster worker, which makes each raster (or reads
// it from the disk cache) off the main thread; the frames of the scene shown take the results as
// textures, a share per frame. Building it also loads what its builder reads (sprite files, data files,
// sound clips), which the caches keep. When the scene then loads, its own preparation finds its first
// frame's rasters made. The dormant copy is gone before this returns.
//
//   PrewarmScene("MainMenu");   // early in the splash; the splash's frames go on as before
//
// Headless runs, and windows without a worker, do nothing here: their loads make rasters at once.
#pragma once

#include <string>

namespace rb {

struct PrewarmReport {
  bool built = false;  // the scene was built ahead
  int uses = 0;        // pictures it may draw, shown or hidden
  size_t asked = 0;    // rasters asked of the worker (the rest were there already)
  double ms = 0;       // the main thread's time here
};

PrewarmReport PrewarmScene(const std::string& name);

}  // namespace rb
