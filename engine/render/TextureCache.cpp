#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/AssetPath.h"
#include "engine/render/SvgRaster.h"

namespace rb {

namespace {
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

namespace {
bool isOpaque(SDL_Surface* s) {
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
}  // namespace

namespace {
// The largest side a sprite is rasterised at, as for every size the renderer asks for. A file whose
// own width and height are far apart (0.0001 by 90000) would otherwise ask for gigabytes.
constexpr float kMaxSidePx = 4096;

// A side in whole pixels, or 0 when it is not a usable size (too large, not a number).
int sidePixels(float v) {
  if (!(v >= 0.5f && v <= kMaxSidePx)) return v > 0 && v < 0.5f ? 1 : 0;
  return static_cast<int>(std::lround(v));
}
}  // namespace

int TextureCache::kOpaqueTag = 0;

TextureCache::TextureCache(SDL_Renderer* renderer, bool exactSizes, bool keepPixels)
    : renderer_(renderer), exact_(exactSizes), keepPixels_(keepPixels) {}

void TextureCache::release(Raster& r) {
  if (r.texture) SDL_DestroyTexture(r.texture);
  if (r.pixels) SDL_FreeSurface(r.pixels);
  r.texture = nullptr;
  r.pixels = nullptr;
}
TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [path, e] : entries_) {
    for (auto& r : e.rasters) release(r);
    for (auto& [k, r] : e.turned) release(r);
  }
  entries_.clear();
}

size_t TextureCache::textureCount() const {
  size_t n = 0;
  for (const auto& [path, e] : entries_) n += e.rasters.size() + e.turned.size();
  return n;
}

int TextureCache::Bucket(float widthPx) {
  if (!(widthPx > 16)) return 16;
  int n = static_cast<int>(std::ceil(std::min(widthPx, 4096.0f)));
  int step = 1;
  while (step * 16 <= n) step *= 2;  // step ~ n/8..n/16: at most 1/8 too large
  return (n + step - 1) / step * step;
}

TextureCache::Entry& TextureCache::entryFor(Sprite& sprite) {
  Entry& e = entries_[sprite.path];
  if (e.loaded) return e;
  e.loaded = true;
  if (sprite.placeholder || sprite.path.empty()) {
    e.broken = true;
    return e;
  }
  e.data = sprite.text;
  if (!e.data)
    e.data = std::make_shared<const std::string>(
        AssetPath::ReadFile(AssetPath::Resolve(sprite.path)).value_or(std::string()));
  if (e.data->empty()) {
    Log::Error("Missing or broken sprite: ", sprite.path);
    e.broken = true;
    sprite.placeholder = true;
  }
  return e;
}

SDL_Surface* TextureCache::rasteriseSurface(Sprite& sprite, Entry& e, int width, int height) {
  const bool sized = width >= 1 && height >= 1 && width <= kMaxSidePx && height <= kMaxSidePx;
  SDL_Surface* surface = sized ? RasteriseSvg(*e.data, width, height) : nullptr;
  if (!sized) SDL_SetError("its width and height are too far apart to draw");
  if (surface && !hasVisiblePixel(surface)) {
    // The rasteriser accepts nearly anything; a picture with nothing in it is a broken file.
    SDL_FreeSurface(surface);
    surface = nullptr;
    SDL_SetError("nothing drawable in the file");
  }
  if (!surface) {
    Log::Error("Missing or broken sprite: ", sprite.path, " (", SDL_GetError(), ")");
    e.broken = true;
    sprite.placeholder = true;
  }
  return surface;
}

SDL_Texture* TextureCache::toTexture(SDL_Surface* surface, SDL_Surface** keep) {
  const bool opaque = isOpaque(surface);
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  if (tex && keep && keepPixels_) {
    *keep = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                ? surface
                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (*keep != surface) SDL_FreeSurface(surface);
  } else {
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

SDL_Texture* TextureCache::rasterise(Sprite& sprite, Entry& e, int width, SDL_Surface** keep) {
  float aspect = sprite.pixelSize.x > 0 ? sprite.pixelSize.y / sprite.pixelSize.x : 1.0f;
  int height = sidePixels(static_cast<float>(width) * aspect);
  SDL_Surface* surface = rasteriseSurface(sprite, e, width, height);
  return surface ? toTexture(surface, keep) : nullptr;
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
  Entry& e = entryFor(sprite);
  if (e.broken || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
  int step = static_cast<int>(std::lround(degrees / (360.0f / kTurnSteps))) % kTurnSteps;
  if (step < 0) step += kTurnSteps;
  const std::uint64_t key = (static_cast<std::uint64_t>(width) << 40) |
                            (static_cast<std::uint64_t>(height) << 24) |
                            (static_cast<std::uint64_t>(step) << 2) | (flipX ? 1u : 0u) | (flipY ? 2u : 0u);
  auto it = e.turned.find(key);
  if (it == e.turned.end()) {
    if (e.turned.size() >= kMaxTurnedPerSprite) {
      auto oldest = std::min_element(e.turned.begin(), e.turned.end(), [](const auto& a, const auto& b) {
        return a.second.lastUsed < b.second.lastUsed;
      });
      release(oldest->second);
      e.turned.erase(oldest);
    }
    SDL_Surface* flat = rasteriseSurface(sprite, e, width, height);
    if (!flat) return nullptr;
    SDL_Surface* turned = TurnSurface(flat, static_cast<float>(step) * (360.0f / kTurnSteps), flipX, flipY);
    SDL_FreeSurface(flat);
    SDL_Surface* kept = nullptr;
    SDL_Texture* tex = turned ? toTexture(turned, &kept) : nullptr;
    if (!tex) return nullptr;
    it = e.turned.emplace(key, Raster{width, tex, frame, kept}).first;
  }
  it->second.lastUsed = frame;
  if (pixels) *pixels = it->second.pixels;
  SDL_QueryTexture(it->second.texture, nullptr, nullptr, &outW, &outH);
  return it->second.texture;
}

TextureCache::Raster* TextureCache::find(Entry& e, int width, long long frame) {
  for (auto& r : e.rasters)
    if (r.width == width) {
      r.lastUsed = frame;
      return &r;
    }
  return nullptr;
}

// The exact size (as one key) once it has been asked for in a few frames running, else 0.
int TextureCache::exactKey(Entry& e, float widthPx, float heightPx, long long frame) {
  int w = static_cast<int>(std::lround(std::clamp(widthPx, 1.0f, 4096.0f)));
  int h = static_cast<int>(std::lround(std::clamp(heightPx, 1.0f, 4096.0f)));
  int key = w * kExactKey + h;
  Want* want = nullptr;
  for (auto& x : e.wants)
    if (x.width == key) want = &x;
  if (!want) {
    if (e.wants.size() >= kMaxWants)
      e.wants.erase(std::min_element(e.wants.begin(), e.wants.end(),
                                     [](const Want& a, const Want& b) { return a.lastFrame < b.lastFrame; }));
    e.wants.push_back({key, frame, 0});
    want = &e.wants.back();
  }
  if (want->lastFrame != frame) want->streak = want->lastFrame == frame - 1 ? want->streak + 1 : 1;
  want->lastFrame = frame;
  return want->streak >= kStableFrames ? key : 0;
}

// Exactly w x h: rasterised at the sprite's own aspect and stretched once if the aspect differs.
SDL_Texture* TextureCache::rasteriseExact(Sprite& sprite, Entry& e, int w, int h, SDL_Surface** keep) {
  float pw = sprite.pixelSize.x > 0 ? sprite.pixelSize.x : 1,
        ph = sprite.pixelSize.y > 0 ? sprite.pixelSize.y : 1;
  float scale = std::max(static_cast<float>(w) / pw, static_cast<float>(h) / ph);
  int rw = sidePixels(std::max(static_cast<float>(w), std::ceil(pw * scale))),
      rh = sidePixels(std::max(static_cast<float>(h), std::ceil(ph * scale)));
  SDL_Surface* flat = rasteriseSurface(sprite, e, rw, rh);
  if (!flat) return nullptr;
  if (rw == w && rh == h) return toTexture(flat, keep);
  SDL_Surface* src = SDL_ConvertSurfaceFormat(flat, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(flat);
  SDL_Surface* out = src ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (out) SDL_SoftStretchLinear(src, nullptr, out, nullptr);
  if (src) SDL_FreeSurface(src);
  return out ? toTexture(out, keep) : nullptr;
}

SDL_Texture* TextureCache::Get(Sprite& sprite, float widthPx, long long frame, float heightPx,
                               SDL_Surface** pixels) {
  Entry& e = entryFor(sprite);
  if (e.broken) return nullptr;
  int key = exact_ && heightPx > 0 ? exactKey(e, widthPx, heightPx, frame) : 0;
  bool exact = key != 0;
  if (!exact) key = Bucket(widthPx);
  if (Raster* r = find(e, key, frame)) {
    if (pixels) *pixels = r->pixels;
    return r->texture;
  }
  SDL_Surface* kept = nullptr;
  SDL_Texture* tex = exact ? rasteriseExact(sprite, e, key / kExactKey, key % kExactKey, &kept)
                           : rasterise(sprite, e, key, &kept);
  if (!tex) return nullptr;
  if (e.rasters.size() >= kMaxRastersPerSprite) {
    auto oldest = std::min_element(e.rasters.begin(), e.rasters.end(),
                                   [](const Raster& a, const Raster& b) { return a.lastUsed < b.lastUsed; });
    release(*oldest);
    e.rasters.erase(oldest);
  }
  e.rasters.push_back({key, tex, frame, kept});
  if (pixels) *pixels = kept;
  return tex;
}

}  // namespace rb
