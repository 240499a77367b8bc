// RasterDiskCache: sprite rasters kept on disk between runs, so that a second start does not
// rasterise again. One file per raster, named by the SVG's content hash and the pixel size, under
// $XDG_CACHE_HOME/rambash/rasters (else ~/.cache/rambash/rasters). A file is trusted only when its
// header (format, rasteriser, content hash, size) and the checksum of its pixels match what is asked;
// a damaged or foreign file is ignored, removed, and written afresh by the next store. A folder that
// cannot be made or written switches the cache off for the run, with one log line: no cache, no harm.
// Safe to use from several threads at once.
//
//   RasterDiskCache disk(*RasterDiskCache::DefaultFolder());
//   SDL_Surface* s = disk.Load(hash, 640, 360);   // nullptr: rasterise, then disk.Store(hash, 640, 360, s)
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace rb {

class RasterDiskCache {
 public:
  // $XDG_CACHE_HOME/rambash/rasters when XDG_CACHE_HOME is an absolute path, else
  // $HOME/.cache/rambash/rasters; nothing when neither is set.
  static std::optional<std::filesystem::path> DefaultFolder();

  // `maxBytes`: what Trim keeps at most.
  explicit RasterDiskCache(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes);

  // The raster the rasteriser gave for the content `hash` asked at width x height, or nullptr when
  // there is none that can be trusted. Pixels, size and format are those it had when it was stored.
  SDL_Surface* Load(std::uint64_t hash, int width, int height);
  // Keeps a 32-bit surface made at width x height (written to a temporary file, then renamed).
  void Store(std::uint64_t hash, int width, int height, const SDL_Surface* surface);
  // Removes the least recently used files while the folder holds more than maxBytes.
  void Trim();

  bool enabled() const { return enabled_.load(std::memory_order_relaxed); }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path FileFor(std::uint64_t hash, int width, int height) const;

  static constexpr std::uintmax_t kDefaultMaxBytes = std::uintmax_t{256} << 20;

 private:
  void disable(const std::string& why);
  bool ensureFolder();

  std::filesystem::path folder_;
  std::uintmax_t maxBytes_;
  std::atomic<bool> enabled_{true};
  std::atomic<bool> folderMade_{false};
  std::atomic<unsigned> tempCounter_{0};
};

}  // namespace rb
