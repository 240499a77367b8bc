#include "engine/render/RasterWorker.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "engine/render/RasterDiskCache.h"

namespace rb {

namespace {

std::atomic<int> g_failNext{0};

bool hasVisiblePixel(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || !s->format->Amask) return true;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  bool found = false;
  for (int y = 0; y < s->h && !found; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] & s->format->Amask) {
        found = true;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return found;
}

}  // namespace

bool SurfaceIsOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  if (s->format->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

void FailNextRastersForTesting(int count) { g_failNext = count; }

size_t RasterWorker::bytesOf(const RasterResult& r) {
  return r.surface ? static_cast<size_t>(r.surface->h) * static_cast<size_t>(r.surface->pitch) : 0;
}

RasterResult MakeRaster(const RasterJob& job, RasterDiskCache* disk) {
  RasterResult r;
  r.job = job;
  if (g_failNext.load() > 0 && g_failNext.fetch_sub(1) > 0) {
    r.failure = RasterFailure::Transient;
    r.error = "Out of memory";
    return r;
  }
  if (!job.svg || job.svg->empty() || job.width < 1 || job.height < 1) {
    r.failure = RasterFailure::Content;
    r.error = "nothing to draw";
    return r;
  }
  if (disk) {
    if ((r.surface = disk->Load(job.hash, job.width, job.height))) {
      r.fromDisk = true;
      r.opaque = SurfaceIsOpaque(r.surface);
      return r;
    }
  }
  SDL_ClearError();
  r.surface = RasteriseSvg(*job.svg, job.width, job.height);
  if (!r.surface) {
    r.error = SDL_GetError();
    r.failure = ClassifyRasterError(r.error);
    return r;
  }
  if (!hasVisiblePixel(r.surface)) {
    // The rasteriser accepts nearly anything; a picture with nothing in it is a broken file.
    SDL_FreeSurface(r.surface);
    r.surface = nullptr;
    r.failure = RasterFailure::Content;
    r.error = "nothing drawable in the file";
    return r;
  }
  r.opaque = SurfaceIsOpaque(r.surface);
  if (disk) disk->Store(job.hash, job.width, job.height, r.surface);
  return r;
}

// --- worker ----------------------------------------------------------------------------------------

RasterWorker::RasterWorker(std::shared_ptr<RasterDiskCache> disk, bool useThread)
    : disk_(std::move(disk)), threaded_(useThread && kRasterThreads) {
  if (!threaded_) return;
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    threaded_ = false;  // no thread to be had: jobs are made between frames instead
  }
}

RasterWorker::~RasterWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  for (RasterResult& r : done_)
    if (r.surface) SDL_FreeSurface(r.surface);
}

void RasterWorker::run() {
  // The cache folder is kept to its size once per run, before the first job.
  if (disk_) disk_->Trim();
  loop();
  SDL_TLSCleanup();  // SDL's error text of this thread, which it would otherwise keep for good
}

void RasterWorker::loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Rasters not taken yet wait in memory: the worker makes no more while they weigh too much.
    wake_.wait(lock,
               [this] { return stop_ || (!queue_.empty() && (doneBytes_ < kMaxDoneBytes || finishing_)); });
    if (stop_) return;
    RasterJob job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    RasterResult r = MakeRaster(job, disk_.get());
    lock.lock();
    busy_ = false;
    if (stop_) {
      if (r.surface) SDL_FreeSurface(r.surface);
      return;
    }
    doneBytes_ += bytesOf(r);
    done_.push_back(std::move(r));
    if (queue_.empty()) idle_.notify_all();
  }
}

void RasterWorker::Post(RasterJob job, bool first) {
  {
    std::lock_guard lock(mutex_);
    if (first)
      queue_.push_front(std::move(job));
    else
      queue_.push_back(std::move(job));
  }
  if (threaded_) wake_.notify_one();
}

std::vector<RasterResult> RasterWorker::Take(size_t maxBytes) {
  std::vector<RasterResult> out;
  if (!threaded_) {
    RasterJob job;
    {
      std::lock_guard lock(mutex_);
      if (!done_.empty()) {  // made by Finish
        out.swap(done_);
        return out;
      }
      if (queue_.empty()) return out;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    out.push_back(MakeRaster(job, disk_.get()));
    return out;
  }
  {
    std::lock_guard lock(mutex_);
    size_t taken = 0, n = 0;
    while (n < done_.size() && (n == 0 || taken < maxBytes)) taken += bytesOf(done_[n++]);
    out.assign(std::make_move_iterator(done_.begin()),
               std::make_move_iterator(done_.begin() + static_cast<std::ptrdiff_t>(n)));
    done_.erase(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(n));
    doneBytes_ -= std::min(doneBytes_, taken);
  }
  wake_.notify_one();
  return out;
}

void RasterWorker::Finish() {
  if (!threaded_) {
    for (;;) {
      RasterJob job;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      RasterResult r = MakeRaster(job, disk_.get());
      std::lock_guard lock(mutex_);
      done_.push_back(std::move(r));
    }
  }
  std::unique_lock lock(mutex_);
  finishing_ = true;
  wake_.notify_one();
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  finishing_ = false;
}

size_t RasterWorker::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + done_.size() + (busy_ ? 1 : 0);
}

void RasterWorker::MakeAll(const std::vector<RasterJob>& jobs, RasterDiskCache* disk,
                           const TakeResult& take) {
  std::vector<RasterResult> out(jobs.size());
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable made, room;
  std::vector<size_t> finished;  // made, not handed over yet
  size_t waiting = 0;            // made and not taken yet (finished, or in the batch being handed over)
  auto makeOne = [&](size_t i) {
    RasterResult r = MakeRaster(jobs[i], disk);
    std::lock_guard lock(mutex);
    out[i] = std::move(r);
    finished.push_back(i);
    ++waiting;
    made.notify_one();
  };
  // A helper starts no job while kMaxThreads results wait for this thread: made rasters cost memory
  // until they are textures.
  auto helper = [&] {
    for (;;) {
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return waiting < kMaxThreads; });
      }
      const size_t i = next++;
      if (i >= jobs.size()) break;
      makeOne(i);
    }
    SDL_TLSCleanup();  // SDL's error text of this thread, which it would otherwise keep for good
  };
  std::vector<std::thread> helpers;
  if constexpr (kRasterThreads) {
    const size_t want = std::min<size_t>(jobs.size(), kMaxThreads) - (jobs.empty() ? 0 : 1);
    for (size_t i = 0; i < want; ++i) {
      try {
        helpers.emplace_back(helper);
      } catch (const std::system_error&) {
        break;  // fewer hands, same results
      }
    }
  }
  // Also when `take` throws: the helpers start nothing more and end, and what was not taken is freed.
  struct Joiner {
    std::function<void()> stop;
    std::vector<std::thread>& threads;
    std::vector<RasterResult>& results;
    ~Joiner() {
      stop();
      for (auto& t : threads)
        if (t.joinable()) t.join();
      for (RasterResult& r : results)
        if (r.surface) SDL_FreeSurface(r.surface);
    }
  } joiner{[&] {
             {
               std::lock_guard lock(mutex);
               next = jobs.size();
               waiting = 0;
             }
             room.notify_all();
           },
           helpers, out};
  // This thread hands over what is made before it makes more: finished rasters wait the least.
  for (size_t taken = 0; taken < jobs.size();) {
    std::vector<size_t> ready;
    {
      std::unique_lock lock(mutex);
      if (finished.empty() && next.load() >= jobs.size()) made.wait(lock, [&] { return !finished.empty(); });
      ready.swap(finished);
    }
    if (ready.empty()) {
      if (const size_t i = next++; i < jobs.size()) makeOne(i);
      continue;
    }
    for (size_t i : ready) {
      RasterResult r;
      {
        std::lock_guard lock(mutex);
        r = std::move(out[i]);
        out[i].surface = nullptr;
      }
      take(i, r);
      if (r.surface) SDL_FreeSurface(r.surface);
      ++taken;
      {
        std::lock_guard lock(mutex);
        --waiting;
      }
      room.notify_all();
    }
  }
}

}  // namespace rb
