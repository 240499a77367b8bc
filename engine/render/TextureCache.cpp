#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/AssetPath.h"
#include "engine/render/ProcessMemory.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/RasterHash.h"

namespace rb {

namespace {

// A raster drawn from a wider one, scaled down by the renderer, looks the same up to this ratio;
// beyond it the copy starts to shimmer.
constexpr float kStandInRatio = 2.0f;

size_t bytesOf(int w, int h, bool withPixels) {
  return static_cast<size_t>(w) * static_cast<size_t>(h) * 4 * (withPixels ? 2 : 1);
}

// A copy of `s` stretched to exactly w x h (ARGB8888), or null without memory.
SDL_Surface* stretched(SDL_Surface* s, int w, int h) {
  SDL_Surface* src = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* out = src ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (out) SDL_SoftStretchLinear(src, nullptr, out, nullptr);
  if (src) SDL_FreeSurface(src);
  return out;
}

// A GL driver frees a deleted texture's storage only once no drawing refers to it: the last frame's
// draws keep the textures they sampled (Mesa: the whole previous scene's, 15 MB in a battle) while the
// next scene's are made. A draw that samples nothing, run to its end, lets them go.
void letDriverFreeDeletedTextures(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawBlendMode(renderer, &blend);
  SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);  // blended: it leaves the target as it was
  SDL_RenderDrawPoint(renderer, 0, 0);
  SDL_SetRenderDrawBlendMode(renderer, blend);
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  SDL_RenderFlush(renderer);
  if (SDL_strncmp(info.name, "opengl", 6) == 0) {
    using Finish = void (*)();
    if (auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))) finish();
  }
}

}  // namespace

int TextureCache::kOpaqueTag = 0;

TextureCache::TextureCache(SDL_Renderer* renderer, bool exactSizes, bool keepPixels)
    : renderer_(renderer), exact_(exactSizes), keepPixels_(keepPixels) {
  broken_.broken = true;
}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::release(Raster& r) {
  if (r.texture) SDL_DestroyTexture(r.texture);
  if (r.pixels) SDL_FreeSurface(r.pixels);
  r.texture = nullptr;
  r.pixels = nullptr;
  bytes_ -= std::min(bytes_, r.bytes);
  r.bytes = 0;
}

TextureCache::Raster TextureCache::counted(SDL_Texture* tex, SDL_Surface* kept, int w, int h,
                                           long long frame) {
  Raster r;
  r.w = w;
  r.h = h;
  r.texture = tex;
  r.pixels = kept;
  r.lastUsed = frame;
  // Pixels kept beside the texture count twice; a view of the texture's own pixels does not.
  r.bytes = bytesOf(w, h, kept != nullptr && !(kept->flags & SDL_PREALLOC));
  bytes_ += r.bytes;
  return r;
}

void TextureCache::Clear() {
  for (auto& [hash, e] : entries_) {
    for (auto& r : e.rasters) release(r);
    for (auto& [k, r] : e.turned) release(r);
  }
  entries_.clear();
  byText_.clear();
  byPath_.clear();
  bytes_ = 0;
}

void TextureCache::SetSources(RasterWorker* worker, RasterDiskCache* disk) {
  worker_ = worker;
  disk_ = disk;
}

size_t TextureCache::textureCount() const {
  size_t n = 0;
  for (const auto& [hash, e] : entries_) n += e.rasters.size() + e.turned.size();
  return n;
}

size_t TextureCache::pendingCount() const {
  size_t n = 0;
  for (const auto& [hash, e] : entries_) n += e.pending.size();
  return n;
}

int TextureCache::Bucket(float widthPx) {
  if (!(widthPx > 16)) return 16;
  int n = static_cast<int>(std::ceil(std::min(widthPx, static_cast<float>(kMaxSide))));
  int step = 1;
  while (step * 16 <= n) step *= 2;  // step ~ n/8..n/16: at most 1/8 too large
  return std::min(kMaxSide, (n + step - 1) / step * step);
}

int TextureCache::exactKeyOf(float widthPx, float heightPx) {
  auto side = [](float v) {
    return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, 1.0f, static_cast<float>(kMaxSide))))
                            : 1;
  };
  return side(widthPx) * kExactKey + side(heightPx);
}

void TextureCache::markBroken(Entry& e, const std::string& why) {
  if (e.broken) return;
  e.broken = true;
  Log::Error("Missing or broken sprite: ", e.path, " (", why, ")");
}

TextureCache::Entry* TextureCache::entryFor(Sprite& sprite) {
  Entry* e = nullptr;
  if (sprite.text) {
    if (auto it = byText_.find(sprite.text.get()); it != byText_.end()) e = it->second.second;
  } else if (auto it = byPath_.find(sprite.path); it != byPath_.end()) {
    e = it->second;
  }
  if (!e) {
    std::shared_ptr<const std::string> data = sprite.text;
    if (!data && !sprite.placeholder && !sprite.path.empty())
      data = std::make_shared<const std::string>(
          AssetPath::ReadFile(AssetPath::Resolve(sprite.path)).value_or(std::string()));
    if (!data || data->empty()) {
      if (!sprite.placeholder) Log::Error("Missing or broken sprite: ", sprite.path);
      e = &broken_;
    } else {
      const std::uint64_t hash = HashText(*data);
      e = &entries_[hash];
      if (!e->data) {
        e->data = data;
        e->hash = hash;
        e->path = sprite.path;
        e->pixelSize = sprite.pixelSize;
        const float pw = sprite.pixelSize.x, ph = sprite.pixelSize.y;
        // A picture whose sides are further apart than the largest raster is long has no drawable size.
        if (!(pw > 0) || !(ph > 0) || pw / ph > kMaxSide || ph / pw > kMaxSide)
          markBroken(*e, "its width and height are too far apart to draw");
      }
    }
    if (sprite.text)
      byText_[sprite.text.get()] = {sprite.text, e};
    else
      byPath_[sprite.path] = e;
  }
  if (e->broken) sprite.placeholder = true;
  return e;
}

bool TextureCache::rawSize(Entry& e, int key, int& rw, int& rh) {
  const double pw = e.pixelSize.x, ph = e.pixelSize.y;
  double fw = 0, fh = 0;
  if (key >= kExactKey) {
    // Exactly w x h: rasterised at the sprite's own aspect to cover it, stretched after if they differ.
    const double w = key / kExactKey, h = key % kExactKey;
    const double scale = std::max(w / pw, h / ph);
    fw = std::max(w, std::ceil(pw * scale - 1e-6));
    fh = std::max(h, std::ceil(ph * scale - 1e-6));
  } else {
    fw = key;
    fh = key * ph / pw;
  }
  // Larger than any raster may be: the largest of the same shape, which the renderer stretches.
  const double big = std::max(fw, fh);
  if (big > kMaxSide) {
    fw *= kMaxSide / big;
    fh *= kMaxSide / big;
  }
  rw = std::clamp(static_cast<int>(std::lround(fw)), 1, kMaxSide);
  rh = std::clamp(static_cast<int>(std::lround(fh)), 1, kMaxSide);
  return true;
}

TextureCache::Raster* TextureCache::find(Entry& e, int key, long long frame) {
  for (auto& r : e.rasters)
    if (r.key == key) {
      r.lastUsed = frame;
      r.stale = false;
      return &r;
    }
  return nullptr;
}

// The narrowest raster at least `width` wide, else the widest there is.
TextureCache::Raster* TextureCache::standIn(Entry& e, int width) {
  Raster* best = nullptr;
  for (auto& r : e.rasters) {
    if (!best) {
      best = &r;
      continue;
    }
    const bool wide = r.w >= width, bestWide = best->w >= width;
    if (wide != bestWide ? wide : (wide ? r.w < best->w : r.w > best->w)) best = &r;
  }
  return best;
}

SDL_Texture* TextureCache::use(Raster& r, long long frame, SDL_Surface** pixels) {
  r.lastUsed = frame;
  r.stale = false;
  if (pixels) *pixels = r.pixels;
  return r.texture;
}

// The exact size (as one key) once it has been asked for in a few frames running.
bool TextureCache::stableExact(Entry& e, int key, long long frame) {
  Want* want = nullptr;
  for (auto& x : e.wants)
    if (x.key == key) want = &x;
  if (!want) {
    if (e.wants.size() >= kMaxWants)
      e.wants.erase(std::min_element(e.wants.begin(), e.wants.end(),
                                     [](const Want& a, const Want& b) { return a.lastFrame < b.lastFrame; }));
    e.wants.push_back({key, frame, 0});
    want = &e.wants.back();
  }
  if (want->lastFrame != frame) want->streak = want->lastFrame == frame - 1 ? want->streak + 1 : 1;
  want->lastFrame = frame;
  return want->streak >= kStableFrames;
}

// The software renderer's streaming texture is a surface of its own whose pixels stay where they are:
// the copies that bypass SDL read them there, so a raster is held once, not as a texture and a copy.
SDL_Texture* TextureCache::sharedTexture(SDL_Surface* surface, SDL_Surface** view) {
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Texture* tex = argb ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h)
                          : nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (tex && SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < argb->h; ++y)
      std::memcpy(static_cast<Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                  static_cast<const Uint8*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch,
                  static_cast<size_t>(argb->w) * 4);
    SDL_UnlockTexture(tex);
    *view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, argb->w, argb->h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
  }
  if (argb && argb != surface) SDL_FreeSurface(argb);
  SDL_FreeSurface(surface);
  if (tex && !*view) {
    SDL_DestroyTexture(tex);
    tex = nullptr;
  }
  return tex;
}

SDL_Texture* TextureCache::toTexture(SDL_Surface* surface, bool opaque, SDL_Surface** keep) {
  ++stats_.uploads;
  stats_.uploadedBytes += static_cast<long long>(surface->h) * surface->pitch;
  SDL_Texture* tex = nullptr;
  if (keep && keepPixels_) {
    *keep = nullptr;
    tex = sharedTexture(surface, keep);
  } else {
    tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
  }
  if (!tex) {
    Log::Error("Could not make a texture: ", SDL_GetError());
    return nullptr;
  }
  // Pictures without a transparent pixel (floors, panels) copy without blending: far cheaper in software.
  SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (opaque) SDL_SetTextureUserData(tex, &kOpaqueTag);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

// Turns a result into the raster of `key`. With `lastUse` the result's surface is taken (and cleared),
// else it is left to the caller for another key. A failure marks the entry: broken for good, or tried
// again a little later.
TextureCache::Raster* TextureCache::accept(Entry& e, int key, RasterResult& result, long long frame,
                                           bool lastUse) {
  if (!result.surface) {
    if (result.failure == RasterFailure::Transient) {
      e.retryAt = frame + kRetryFrames;
      if (!e.transientLogged)
        Log::Error("Could not rasterise the sprite ", e.path, " for now (", result.error, "); trying again");
      e.transientLogged = true;
    } else {
      markBroken(e, result.error);
    }
    return nullptr;
  }
  auto take = [&]() -> SDL_Surface* {
    SDL_Surface* s = result.surface;
    if (key >= kExactKey && (s->w != key / kExactKey || s->h != key % kExactKey)) {
      SDL_Surface* copy = stretched(s, key / kExactKey, key % kExactKey);
      if (lastUse) SDL_FreeSurface(s);
      s = copy;
    } else if (!lastUse) {
      s = SDL_DuplicateSurface(s);
    }
    if (lastUse) result.surface = nullptr;
    return s;
  };
  for (auto& r : e.rasters)
    if (r.key == key) {  // made meanwhile
      if (lastUse) SDL_FreeSurface(result.surface), result.surface = nullptr;
      return &r;
    }
  const int rw = result.job.width, rh = result.job.height;
  SDL_Surface* s = take();
  if (!s) {
    e.retryAt = frame + kRetryFrames;  // no memory for the copy: as a raster that may succeed later
    return nullptr;
  }
  e.transientLogged = false;
  const int w = s->w, h = s->h;
  SDL_Surface* kept = nullptr;
  SDL_Texture* tex = toTexture(s, result.opaque, &kept);
  if (!tex) return nullptr;
  if (e.rasters.size() >= kMaxRastersPerSprite) {
    auto oldest = std::min_element(e.rasters.begin(), e.rasters.end(),
                                   [](const Raster& a, const Raster& b) { return a.lastUsed < b.lastUsed; });
    if (oldest->lastUsed < frame) {
      release(*oldest);
      e.rasters.erase(oldest);
    }
  }
  Raster r = counted(tex, kept, w, h, frame);
  r.key = key;
  r.rw = rw;
  r.rh = rh;
  e.rasters.push_back(r);
  return &e.rasters.back();
}

// A missing raster: asked of the worker (nothing to show yet), or made at once.
TextureCache::Raster* TextureCache::request(Entry& e, int key, long long frame, bool urgent) {
  if (e.broken || e.retryAt > frame) return nullptr;
  int rw = 0, rh = 0;
  if (!rawSize(e, key, rw, rh)) return nullptr;
  if (key < kExactKey)
    for (auto& r : e.rasters)  // clamped sizes: another width asks for the same raster
      if (r.key < kExactKey && r.rw == rw && r.rh == rh) return &r;
  if (worker_ && !synchronous_) {
    for (const Pending& p : e.pending)
      if (p.key == key) return nullptr;
    bool posted = false;
    for (const Pending& p : e.pending) posted |= p.rw == rw && p.rh == rh;
    e.pending.push_back({key, rw, rh});
    if (!posted) worker_->Post({e.hash, e.data, rw, rh}, urgent);
    return nullptr;
  }
  RasterResult result = MakeRaster({e.hash, e.data, rw, rh}, disk_);
  ++stats_.madeInFrames;
  stats_.fromDisk += result.fromDisk;
  return accept(e, key, result, frame, true);
}

SDL_Texture* TextureCache::Get(Sprite& sprite, float widthPx, long long frame, float heightPx,
                               SDL_Surface** pixels) {
  if (pixels) *pixels = nullptr;
  Entry* e = entryFor(sprite);
  if (e->broken) return nullptr;
  bool askedExact = false;
  if (exact_ && heightPx > 0) {
    const int key = exactKeyOf(widthPx, heightPx);
    if (Raster* r = find(*e, key, frame)) return use(*r, frame, pixels);
    if (stableExact(*e, key, frame)) {
      if (Raster* r = request(*e, key, frame)) return use(*r, frame, pixels);
      if (e->broken) return nullptr;
      askedExact = true;  // coming: whatever there is stands in meanwhile
    }
  }
  const int key = Bucket(widthPx);
  if (Raster* r = find(*e, key, frame)) return use(*r, frame, pixels);
  Raster* near = standIn(*e, key);
  // Up to a bucket's step narrower, or up to the stand-in ratio wider: the renderer's scaling shows no
  // difference, and a small change of scale makes no new raster.
  const bool closeEnough =
      near && near->w * 9 >= key * 8 && static_cast<float>(near->w) <= kStandInRatio * key;
  if (closeEnough || (askedExact && near)) return use(*near, frame, pixels);
  if (Raster* r = request(*e, key, frame)) return use(*r, frame, pixels);
  if (e->broken) return nullptr;
  // Not made yet (or not now): the nearest raster there is, scaled.
  near = standIn(*e, key);
  return near ? use(*near, frame, pixels) : nullptr;
}

SDL_Surface* TurnSurface(SDL_Surface* source, float degrees, bool flipX, bool flipY) {
  SDL_Surface* src = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!src) return nullptr;
  const float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  const int w = src->w, h = src->h;
  const int ow = static_cast<int>(std::ceil(std::fabs(w * cs) + std::fabs(h * sn))) + 2;
  const int oh = static_cast<int>(std::ceil(std::fabs(w * sn) + std::fabs(h * cs))) + 2;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) {
    SDL_FreeSurface(src);
    return nullptr;
  }
  const auto* in = static_cast<const Uint32*>(src->pixels);
  const int inPitch = src->pitch / 4;
  auto* dst = static_cast<Uint32*>(out->pixels);
  const int outPitch = out->pitch / 4;
  const float icx = w * 0.5f, icy = h * 0.5f, ocx = ow * 0.5f, ocy = oh * 0.5f;
  // Straight alpha blends badly at the edges; the taps are weighted by their alpha instead.
  auto tap = [&](int x, int y, float wt, float acc[4]) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Uint32 p = in[y * inPitch + x];
    float a = static_cast<float>(p >> 24) * wt;
    acc[0] += a;
    acc[1] += static_cast<float>((p >> 16) & 0xFF) * a;
    acc[2] += static_cast<float>((p >> 8) & 0xFF) * a;
    acc[3] += static_cast<float>(p & 0xFF) * a;
  };
  for (int y = 0; y < oh; ++y) {
    for (int x = 0; x < ow; ++x) {
      // The inverse turn (clockwise on screen) of this pixel's centre, then the mirror.
      float dx = static_cast<float>(x) + 0.5f - ocx, dy = static_cast<float>(y) + 0.5f - ocy;
      float sx = dx * cs + dy * sn, sy = -dx * sn + dy * cs;
      if (flipX) sx = -sx;
      if (flipY) sy = -sy;
      sx += icx - 0.5f;
      sy += icy - 0.5f;
      int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
      float acc[4] = {0, 0, 0, 0};
      tap(x0, y0, (1 - fx) * (1 - fy), acc);
      tap(x0 + 1, y0, fx * (1 - fy), acc);
      tap(x0, y0 + 1, (1 - fx) * fy, acc);
      tap(x0 + 1, y0 + 1, fx * fy, acc);
      Uint32 px = 0;
      if (acc[0] > 0.5f) {
        auto c = [&](float v) { return static_cast<Uint32>(std::min(255.0f, v / acc[0] + 0.5f)); };
        px = (static_cast<Uint32>(std::min(255.0f, acc[0] + 0.5f)) << 24) | (c(acc[1]) << 16) |
             (c(acc[2]) << 8) | c(acc[3]);
      }
      dst[y * outPitch + x] = px;
    }
  }
  SDL_FreeSurface(src);
  return out;
}

SDL_Texture* TextureCache::GetTurned(Sprite& sprite, int width, int height, float degrees, bool flipX,
                                     bool flipY, long long frame, int& outW, int& outH,
                                     SDL_Surface** pixels) {
  if (pixels) *pixels = nullptr;
  Entry& e = *entryFor(sprite);
  if (e.broken || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  int step = static_cast<int>(std::lround(degrees / (360.0f / kTurnSteps))) % kTurnSteps;
  if (step < 0) step += kTurnSteps;
  const std::uint64_t key = (static_cast<std::uint64_t>(width) << 40) |
                            (static_cast<std::uint64_t>(height) << 24) |
                            (static_cast<std::uint64_t>(step) << 2) | (flipX ? 1u : 0u) | (flipY ? 2u : 0u);
  auto it = e.turned.find(key);
  if (it == e.turned.end()) {
    // The flat picture at exactly this size: a kept raster's pixels, else rasterised now. With a
    // worker nothing is rasterised here: the caller turns the flat texture as it draws meanwhile.
    const int flatKey = exactKeyOf(static_cast<float>(width), static_cast<float>(height));
    SDL_Surface* flat = nullptr;
    bool ownFlat = false;
    for (auto& r : e.rasters)
      if (r.key == flatKey && r.pixels) {
        flat = r.pixels;
        use(r, frame, nullptr);
      }
    if (!flat) {
      if ((worker_ && !synchronous_) || e.retryAt > frame) return nullptr;
      int rw = 0, rh = 0;
      rawSize(e, flatKey, rw, rh);
      RasterResult result = MakeRaster({e.hash, e.data, rw, rh}, disk_);
      ++stats_.madeInFrames;
      stats_.fromDisk += result.fromDisk;
      if (!result.surface) {
        accept(e, flatKey, result, frame, true);  // logs it and marks the entry
        return nullptr;
      }
      flat = result.surface->w == width && result.surface->h == height
                 ? result.surface
                 : stretched(result.surface, width, height);
      if (flat != result.surface) SDL_FreeSurface(result.surface);
      if (!flat) return nullptr;
      ownFlat = true;
    }
    if (e.turned.size() >= kMaxTurnedPerSprite) {
      auto oldest = std::min_element(e.turned.begin(), e.turned.end(), [](const auto& a, const auto& b) {
        return a.second.lastUsed < b.second.lastUsed;
      });
      release(oldest->second);
      e.turned.erase(oldest);
    }
    SDL_Surface* turned = TurnSurface(flat, static_cast<float>(step) * (360.0f / kTurnSteps), flipX, flipY);
    if (ownFlat) SDL_FreeSurface(flat);
    if (!turned) return nullptr;
    const int tw = turned->w, th = turned->h;
    SDL_Surface* kept = nullptr;
    SDL_Texture* tex = toTexture(turned, SurfaceIsOpaque(turned), &kept);
    if (!tex) return nullptr;
    it = e.turned.emplace(key, counted(tex, kept, tw, th, frame)).first;
  }
  it->second.lastUsed = frame;
  it->second.stale = false;
  if (pixels) *pixels = it->second.pixels;
  outW = it->second.w;
  outH = it->second.h;
  return it->second.texture;
}

// --- preparation, the worker's results, the budget ----------------------------------------------

void TextureCache::Prepare(const std::vector<RasterUse>& uses, long long frame, bool ahead) {
  struct Wanted {
    Entry* e;
    int key;
    bool later;
  };
  std::vector<Wanted> wanted;
  struct Width {
    int key;
    bool later;
  };
  std::unordered_map<Entry*, std::vector<Width>> widths;
  const bool leaveToWorker = worker_ && !synchronous_;
  if (ahead && !leaveToWorker) return;
  for (const RasterUse& u : uses) {
    if (!u.sprite || u.sprite->placeholder || (u.sprite->path.empty() && !u.sprite->text)) continue;
    Entry* e = entryFor(*u.sprite);
    if (e->broken || !(u.widthPx > 0)) continue;
    const bool later = u.later && leaveToWorker;
    if (exact_ && u.heightPx > 0) {
      const int key = exactKeyOf(u.widthPx, u.heightPx);
      if (!find(*e, key, frame)) wanted.push_back({e, key, later});
    } else {
      widths[e].push_back({Bucket(u.widthPx), later});
    }
  }
  // Widest first: a narrower use within the stand-in ratio of a wider one draws from that raster (and
  // is needed as soon as either is).
  for (auto& [e, list] : widths) {
    std::sort(list.begin(), list.end(), [](const Width& a, const Width& b) {
      return a.key != b.key ? a.key > b.key : a.later < b.later;
    });
    Width* cover = nullptr;  // the widest use being made, or drawn from a raster there is
    int coverWidth = 0;
    for (Width& w : list) {
      if (cover && static_cast<float>(coverWidth) <= kStandInRatio * static_cast<float>(w.key)) {
        cover->later = cover->later && w.later;
        w.key = 0;
        continue;
      }
      cover = &w;
      coverWidth = w.key;
      Raster* near = find(*e, w.key, frame);
      if (!near) {
        near = standIn(*e, w.key);
        if (near &&
            (near->w < w.key || static_cast<float>(near->w) > kStandInRatio * static_cast<float>(w.key)))
          near = nullptr;
        if (near) use(*near, frame, nullptr);
      }
      if (near) {
        coverWidth = near->w;
        w.key = 0;  // nothing to make
      }
    }
    for (const Width& w : list)
      if (w.key > 0) wanted.push_back({e, w.key, w.later});
  }
  std::sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) {
    return a.e != b.e ? a.e < b.e : a.key != b.key ? a.key < b.key : a.later < b.later;
  });
  wanted.erase(std::unique(wanted.begin(), wanted.end(),
                           [](const Wanted& a, const Wanted& b) { return a.e == b.e && a.key == b.key; }),
               wanted.end());
  // What a scene before used and this one does not goes before anything new is made: two scenes'
  // rasters never need to be in memory at once.
  if (!ahead) ReleaseStale();
  // What the first frame does not draw goes to the worker once what it does is made: the worker's
  // rasters would otherwise wait in memory beside the load's. Ahead of a scene still to come, what its
  // load would make at once goes to the worker instead, and what the load leaves to it is left for then.
  std::vector<Wanted> later;
  std::erase_if(wanted, [&](const Wanted& w) {
    if (w.later != ahead) later.push_back(w);
    return w.later || ahead;
  });

  std::vector<RasterJob> jobs;
  std::vector<size_t> jobOf;
  for (const Wanted& w : wanted) {
    int rw = 0, rh = 0;
    rawSize(*w.e, w.key, rw, rh);
    size_t j = 0;
    while (j < jobs.size() && !(jobs[j].hash == w.e->hash && jobs[j].width == rw && jobs[j].height == rh))
      ++j;
    if (j == jobs.size()) jobs.push_back({w.e->hash, w.e->data, rw, rh});
    jobOf.push_back(j);
  }
  std::vector<std::vector<size_t>> usersOf(jobs.size());
  for (size_t i = 0; i < wanted.size(); ++i) usersOf[jobOf[i]].push_back(i);
  // Each raster becomes a texture as soon as it is made, and its pixels go.
  RasterWorker::MakeAll(jobs, disk_, [&](size_t job, RasterResult& r) {
    stats_.fromDisk += r.fromDisk;
    const std::vector<size_t>& users = usersOf[job];
    for (size_t k = 0; k < users.size(); ++k)
      if (accept(*wanted[users[k]].e, wanted[users[k]].key, r, frame, k + 1 == users.size()))
        ++stats_.prepared;
  });
  for (const Wanted& w : later) request(*w.e, w.key, frame, false);
  enforceBudget(frame);
}

void TextureCache::MarkAllStale() {
  for (auto& [hash, e] : entries_) {
    for (auto& r : e.rasters) r.stale = true;
    for (auto& [k, r] : e.turned) r.stale = true;
  }
}

void TextureCache::ReleaseStale() {
  bool released = false;
  for (auto& [hash, e] : entries_) {
    std::erase_if(e.rasters, [&](Raster& r) {
      if (r.stale) release(r), released = true;
      return r.texture == nullptr;
    });
    for (auto it = e.turned.begin(); it != e.turned.end();) {
      if (it->second.stale) {
        released = true;
        release(it->second);
        it = e.turned.erase(it);
      } else {
        ++it;
      }
    }
    e.wants.clear();
  }
  if (released && renderer_) letDriverFreeDeletedTextures(renderer_);
}

void TextureCache::deliver(RasterResult& result, long long frame) {
  auto it = entries_.find(result.job.hash);
  std::vector<int> keys;
  if (it != entries_.end()) {
    auto& pending = it->second.pending;
    for (const Pending& p : pending)
      if (p.rw == result.job.width && p.rh == result.job.height) keys.push_back(p.key);
    std::erase_if(pending,
                  [&](const Pending& p) { return p.rw == result.job.width && p.rh == result.job.height; });
  }
  if (keys.empty()) {
    if (result.surface) SDL_FreeSurface(result.surface);
    return;
  }
  ++stats_.byWorker;
  stats_.fromDisk += result.fromDisk;
  for (size_t i = 0; i < keys.size(); ++i) accept(it->second, keys[i], result, frame, i + 1 == keys.size());
  if (result.surface) SDL_FreeSurface(result.surface);
}

void TextureCache::Pump(long long frame) {
  if (!worker_) return enforceBudget(frame);
  std::vector<RasterResult> arrived = worker_->Take(kUploadBytesPerFrame);
  for (RasterResult& r : arrived) {
    if (r.surface)
      madeSinceReturn_ += static_cast<size_t>(r.surface->h) * static_cast<size_t>(r.surface->pitch);
    if (r.job.svg) madeSinceReturn_ += r.job.svg->size();
    deliver(r, frame);
  }
  enforceBudget(frame);
  // The end of a burst of the worker's rasters: its parses' memory goes back to the system.
  if (!arrived.empty() && madeSinceReturn_ >= kReturnAfterBytes && worker_->pending() == 0) {
    ReturnFreedMemory();
    madeSinceReturn_ = 0;
  }
}

void TextureCache::FinishPending(long long frame) {
  if (!worker_) return;
  worker_->Finish();
  for (RasterResult& r : worker_->Take()) deliver(r, frame);
  enforceBudget(frame);
}

// Least recently used first; stale rasters (of a scene gone) before any other. What the frame before
// drew, and what this one draws, stays even over the budget: taking it would only make it again.
void TextureCache::enforceBudget(long long frame) {
  while (bytes_ > budget_) {
    Entry* victimEntry = nullptr;
    Raster* victim = nullptr;
    std::uint64_t turnedKey = 0;
    size_t index = 0;
    auto older = [](const Raster& a, const Raster* b) {
      return !b || (a.stale != b->stale ? a.stale : a.lastUsed < b->lastUsed);
    };
    for (auto& [hash, e] : entries_) {
      for (size_t i = 0; i < e.rasters.size(); ++i)
        if (e.rasters[i].lastUsed < frame - 1 && older(e.rasters[i], victim)) {
          victim = &e.rasters[i], victimEntry = &e, index = i, turnedKey = 0;
        }
      for (auto& [k, r] : e.turned)
        if (r.lastUsed < frame - 1 && older(r, victim))
          victim = &r, victimEntry = &e, turnedKey = k | (1ull << 63);
    }
    if (!victim) {
      if (!overBudgetLogged_)
        Log::Info("The sprites of one frame take ", bytes_ >> 20, " MB, more than the texture budget of ",
                  budget_ >> 20, " MB");
      overBudgetLogged_ = true;
      return;
    }
    release(*victim);
    if (turnedKey)
      victimEntry->turned.erase(turnedKey & ~(1ull << 63));
    else
      victimEntry->rasters.erase(victimEntry->rasters.begin() + static_cast<std::ptrdiff_t>(index));
    ++stats_.evicted;
  }
}

}  // namespace rb
