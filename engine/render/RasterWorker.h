// Making sprite rasters away from the drawing. A job names an SVG text (with its content hash) and the
// pixel size to rasterise it at; the raster comes from the disk cache when that holds one, else from the
// rasteriser, and then goes to the disk cache. Only surfaces are made here: textures belong to the
// renderer and are made from the results on the main thread.
//
//   RasterWorker worker(disk);
//   worker.Post({hash, svg, 640, 360});          // during play: a background thread makes it
//   for (RasterResult& r : worker.Take()) ...    // once a frame: what is finished (surfaces to upload)
//   auto all = RasterWorker::MakeAll(jobs, disk); // a scene load: many at once over a few threads
//
// Without threads (kRasterThreads false) Take() makes one posted job per call on the calling thread and
// MakeAll makes them in turn, so nothing ever blocks the main thread on a join.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/RasterThreads.h"
#include "engine/render/SvgRaster.h"

namespace rb {

class RasterDiskCache;

struct RasterJob {
  std::uint64_t hash = 0;
  std::shared_ptr<const std::string> svg;
  int width = 0, height = 0;  // asked of the rasteriser; at most 4,096 a side
};

struct RasterResult {
  RasterJob job;
  SDL_Surface* surface = nullptr;  // the receiver frees it; null on failure
  RasterFailure failure = RasterFailure::None;
  std::string error;
  bool fromDisk = false;
  bool opaque = false;  // no transparent pixel: drawn unblended
};

// One raster on the calling thread: from the disk cache, else rasterised (and stored there).
RasterResult MakeRaster(const RasterJob& job, RasterDiskCache* disk);

// Whether a surface has no transparent pixel.
bool SurfaceIsOpaque(SDL_Surface* s);

// The next `count` rasters made fail as if memory had run out (tests of the retry).
void FailNextRastersForTesting(int count);

class RasterWorker {
 public:
  explicit RasterWorker(std::shared_ptr<RasterDiskCache> disk, bool useThread = kRasterThreads);
  ~RasterWorker();  // the job under way is finished, the rest dropped; results not taken are freed
  RasterWorker(const RasterWorker&) = delete;
  RasterWorker& operator=(const RasterWorker&) = delete;

  // `first`: ahead of the jobs waiting (a sprite on screen now, before a hidden panel's).
  void Post(RasterJob job, bool first = false);
  // The results finished since the last call, oldest first, up to about `maxBytes` of pixels (at
  // least one); without a thread: the next posted job, made now.
  std::vector<RasterResult> Take(size_t maxBytes = std::numeric_limits<size_t>::max());
  // Every posted job made (waits for the thread; without one, makes them here). For pictures that
  // must be complete, such as screenshots, never for a frame of play.
  void Finish();
  // Jobs posted and not yet taken.
  size_t pending() const;
  bool threaded() const { return threaded_; }

  // Many jobs at once over up to kMaxThreads threads (the calling one included); without threads, in
  // turn on this one. Each result goes to `take(jobIndex, result)` on the calling thread as soon as it
  // is made (the helpers stay at most kMaxThreads results ahead of it), so that a scene's rasters become
  // textures one by one instead of all being in memory at once first. `take` may keep result.surface
  // (and null it); what it leaves is freed.
  using TakeResult = std::function<void(size_t, RasterResult&)>;
  static void MakeAll(const std::vector<RasterJob>& jobs, RasterDiskCache* disk, const TakeResult& take);
  RasterDiskCache* disk() const { return disk_.get(); }

  static constexpr int kMaxThreads = 4;
  // Finished rasters the worker lets wait for Take before it makes more.
  static constexpr size_t kMaxDoneBytes = size_t{8} << 20;

 private:
  static size_t bytesOf(const RasterResult& r);
  void run();
  void loop();

  std::shared_ptr<RasterDiskCache> disk_;
  bool threaded_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<RasterJob> queue_;
  std::vector<RasterResult> done_;
  size_t doneBytes_ = 0;
  bool busy_ = false, stop_ = false, finishing_ = false;
  std::thread thread_;
};

}  // namespace rb
