// TextureCache: sprites rasterised from their SVG files at the pixel size they are drawn, kept as
// textures of one renderer.
//
// Sizes. Widths are rounded up to steps of about 1/8, so that changing scales reuse a texture, and a
// raster up to twice as wide as asked stands in for the size asked (the renderer scales it down): a
// zooming camera draws the raster of the largest size it needs. With `exactSizes` (the software
// renderer, where stretching a texture costs far more than copying it) a size asked for in a few frames
// running, or prepared, gets a texture of exactly that size.
//
// When rasters are made. A scene's rasters are prepared while it loads (Prepare, with the sizes its
// objects will be drawn at), several at once. A raster missing later is made by the worker when one is
// set (play in a window): the sprite shows the nearest raster it has, or nothing, until it is ready.
// Without a worker, or while SetSynchronous is on (headless pictures, screenshots), it is made at once.
// Rasters come from the disk cache when it has them.
//
// Memory. One raster per picture and size, shared by every sprite of the same content; at most the
// budget (TextureBudget.h) in all, least recently used first out; and a scene change releases what the
// new scene does not use (MarkAllStale before it loads; its Prepare releases what is still stale before
// it makes anything).
//
// Failures. A file whose content cannot be drawn is a placeholder for good (the painter draws a magenta
// box), logged once. A size beyond 4,096 pixels a side is clamped (the renderer stretches the raster). A
// want of memory is logged once and tried again a second later.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RasterWorker.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureBudget.h"

namespace rb {

class RasterDiskCache;

// A copy of an ARGB surface turned clockwise by `degrees` about its centre (after mirroring), with
// bilinear filtering; the result is the turned picture's bounding box.
SDL_Surface* TurnSurface(SDL_Surface* source, float degrees, bool flipX, bool flipY);

// A sprite as a scene will draw it: `widthPx` wide; with `heightPx`, a plain copy of that height
// (which the exact sizes of the software renderer make exactly). `later`: not drawn by the scene's first
// frame (hidden, or a template's), so that a worker may make it after the load.
struct RasterUse {
  SpritePtr sprite;
  float widthPx = 0;
  float heightPx = 0;
  bool later = false;
};

class TextureCache {
 public:
  // `keepPixels`: each texture's pixels stay in memory too, for copies that bypass SDL (SoftBlit).
  explicit TextureCache(SDL_Renderer* renderer, bool exactSizes = false, bool keepPixels = false);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A texture of the sprite at least `widthPx` wide (the height follows the sprite's aspect), or
  // nullptr: a placeholder sprite (sprite.placeholder is then set) or, with a worker, one not made yet.
  // `frame` marks it used. With exact sizes and a height, a size asked for a few frames running is made
  // exactly.
  SDL_Texture* Get(Sprite& sprite, float widthPx, long long frame, float heightPx = 0,
                   SDL_Surface** pixels = nullptr);
  // The sprite at exactly width x height pixels, turned clockwise by `degrees` (in steps of 360/128)
  // and mirrored, for the software renderer whose own rotation redoes the work on every copy.
  SDL_Texture* GetTurned(Sprite& sprite, int width, int height, float degrees, bool flipX, bool flipY,
                         long long frame, int& outW, int& outH, SDL_Surface** pixels = nullptr);

  // Where rasters come from besides the rasteriser, and who makes them during play (both may be null).
  void SetSources(RasterWorker* worker, RasterDiskCache* disk);
  // While on, a missing raster is made at once even with a worker (pictures that must be complete).
  void SetSynchronous(bool on) { synchronous_ = on; }

  // Makes the rasters of these uses that are not here yet, several at once, and marks them used; with
  // a worker, those needed later are left to it. Stale rasters these uses do not need go first.
  // `ahead`: for a scene still to come, while another is shown: the rasters its load would make at once
  // are asked of the worker instead (nothing is made here, nothing without a worker), those its load
  // leaves to the worker are left for then, and nothing is released.
  void Prepare(const std::vector<RasterUse>& uses, long long frame, bool ahead = false);
  // A scene change: every raster is stale until used or prepared again; ReleaseStale frees the rest.
  void MarkAllStale();
  void ReleaseStale();
  // Once a frame, before drawing: takes the worker's finished rasters and keeps the budget.
  void Pump(long long frame);
  // Waits for every raster the worker has been asked for and takes them.
  void FinishPending(long long frame);

  struct Stats {
    long long madeInFrames = 0;  // rasterised at once by Get or GetTurned, on the calling thread
    long long prepared = 0;      // made by Prepare
    long long byWorker = 0;      // made by the worker and taken by Pump
    long long fromDisk = 0;      // of all those, read from the disk cache instead of rasterised
    long long evicted = 0;       // released to keep the budget
    long long uploads = 0;       // textures made from rasters (each one an upload to the renderer)
    long long uploadedBytes = 0;
  };
  const Stats& stats() const { return stats_; }
  size_t textureCount() const;
  size_t bytes() const { return bytes_; }
  size_t budget() const { return budget_; }
  void SetBudget(size_t bytes) { budget_ = bytes; }
  // Rasters asked of the worker and not taken yet.
  size_t pendingCount() const;

  // Textures without transparent pixels carry this as their user data (drawn unblended when not faded).
  static int kOpaqueTag;
  static bool IsOpaque(SDL_Texture* t) { return SDL_GetTextureUserData(t) == &kOpaqueTag; }
  static int Bucket(float widthPx);
  static constexpr int kTurnSteps = 128;
  static constexpr int kMaxSide = 4096;
  void Clear();

 private:
  struct Raster {
    int key = 0;  // a bucket width, or an exact size's key
    int w = 0, h = 0;
    int rw = 0, rh = 0;  // the size asked of the rasteriser
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;  // ARGB8888, with keepPixels
    long long lastUsed = 0;
    size_t bytes = 0;
    bool stale = false;
  };
  struct Want {
    int key = 0;
    long long lastFrame = 0;
    int streak = 0;
  };
  struct Pending {
    int key = 0;
    int rw = 0, rh = 0;  // the rasteriser's size it waits for
  };
  struct Entry {
    std::string path;  // the first sprite file it was asked for, for the log
    std::uint64_t hash = 0;
    std::shared_ptr<const std::string> data;  // the SVG text, shared with the sprites
    Vec2 pixelSize{1, 1};
    bool broken = false;
    long long retryAt = 0;  // after a want of memory: not tried again before this frame
    bool transientLogged = false;
    std::vector<Raster> rasters;
    std::vector<Want> wants;
    std::unordered_map<std::uint64_t, Raster> turned;
    std::vector<Pending> pending;
  };

  Entry* entryFor(Sprite& sprite);
  void markBroken(Entry& e, const std::string& why);
  static int exactKeyOf(float widthPx, float heightPx);
  static int keyWidth(int key) { return key >= kExactKey ? key / kExactKey : key; }
  bool stableExact(Entry& e, int key, long long frame);
  bool rawSize(Entry& e, int key, int& rw, int& rh);
  Raster* find(Entry& e, int key, long long frame);
  Raster* standIn(Entry& e, int width);
  SDL_Texture* sharedTexture(SDL_Surface* surface, SDL_Surface** view);
  SDL_Texture* use(Raster& r, long long frame, SDL_Surface** pixels);
  Raster* request(Entry& e, int key, long long frame, bool urgent = true);
  Raster* accept(Entry& e, int key, RasterResult& result, long long frame, bool lastUse);
  void deliver(RasterResult& result, long long frame);
  SDL_Texture* toTexture(SDL_Surface* surface, bool opaque, SDL_Surface** keep);
  void release(Raster& r);
  void enforceBudget(long long frame);
  // A new raster of this texture (and kept pixels), counted in the budget.
  Raster counted(SDL_Texture* tex, SDL_Surface* kept, int w, int h, long long frame);

  static constexpr int kExactKey = 8192;  // exact sizes are keyed w * 8192 + h, above every bucket width
  static constexpr size_t kMaxRastersPerSprite = 6;
  static constexpr size_t kMaxWants = 8;
  static constexpr size_t kMaxTurnedPerSprite = 2 * kTurnSteps;
  static constexpr int kStableFrames = 3;
  static constexpr long long kRetryFrames = 60;
  // Textures made of the worker's rasters per frame: more waits for the next frame, so that a batch
  // of rasters arriving at once (a scene's hidden panels) does not stall one frame with uploads.
  static constexpr size_t kUploadBytesPerFrame = size_t{4} << 20;
  // What the worker must have made since the last return of freed memory for the end of its burst to
  // return it again: the trim takes about a millisecond of the frame, and a few small rasters (an effect
  // growing through its sizes during a fight) leave little to return.
  static constexpr size_t kReturnAfterBytes = size_t{4} << 20;

  SDL_Renderer* renderer_;
  bool exact_;
  bool keepPixels_;
  bool synchronous_ = false;
  RasterWorker* worker_ = nullptr;
  RasterDiskCache* disk_ = nullptr;
  size_t budget_ = kTextureBudgetBytes;
  size_t bytes_ = 0;
  bool overBudgetLogged_ = false;
  size_t madeSinceReturn_ = 0;  // bytes of the worker's rasters and their pictures' text
  Stats stats_;
  std::unordered_map<std::uint64_t, Entry> entries_;  // by content hash; addresses stay put
  // Sprites seen, by their text (held, so its address is not reused) or, without one, by path.
  std::unordered_map<const std::string*, std::pair<std::shared_ptr<const std::string>, Entry*>> byText_;
  std::unordered_map<std::string, Entry*> byPath_;
  Entry broken_;  // the one entry of every file that cannot be read
};

}  // namespace rb
