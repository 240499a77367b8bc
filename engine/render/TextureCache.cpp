#include "engine/render/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AssetPath.h"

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

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [path, e] : entries_)
    for (auto& r : e.rasters) SDL_DestroyTexture(r.texture);
  entries_.clear();
}

size_t TextureCache::textureCount() const {
  size_t n = 0;
  for (const auto& [path, e] : entries_) n += e.rasters.size();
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
  std::ifstream in(AssetPath::Resolve(sprite.path), std::ios::binary);
  std::stringstream buf;
  if (in) buf << in.rdbuf();
  e.data = buf.str();
  if (!in || e.data.empty()) {
    Log::Error("Missing or broken sprite: ", sprite.path);
    e.broken = true;
    sprite.placeholder = true;
  }
  return e;
}

SDL_Texture* TextureCache::rasterise(Sprite& sprite, Entry& e, int width) {
  float aspect = sprite.pixelSize.x > 0 ? sprite.pixelSize.y / sprite.pixelSize.x : 1.0f;
  int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * aspect)));
  SDL_RWops* rw = SDL_RWFromConstMem(e.data.data(), static_cast<int>(e.data.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Texture* tex = nullptr;
  if (surface && !hasVisiblePixel(surface)) {
    // The rasteriser accepts nearly anything; a picture with nothing in it is a broken file.
    SDL_FreeSurface(surface);
    surface = nullptr;
    SDL_SetError("nothing drawable in the file");
  }
  if (surface) {
    tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
  }
  if (!tex) {
    Log::Error("Missing or broken sprite: ", sprite.path, " (", SDL_GetError(), ")");
    e.broken = true;
    sprite.placeholder = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

SDL_Texture* TextureCache::Get(Sprite& sprite, float widthPx, long long frame) {
  Entry& e = entryFor(sprite);
  if (e.broken) return nullptr;
  int want = Bucket(widthPx);
  for (auto& r : e.rasters)
    if (r.width == want) {
      r.lastUsed = frame;
      return r.texture;
    }
  SDL_Texture* tex = rasterise(sprite, e, want);
  if (!tex) return nullptr;
  if (e.rasters.size() >= kMaxRastersPerSprite) {
    auto oldest = std::min_element(e.rasters.begin(), e.rasters.end(),
                                   [](const Raster& a, const Raster& b) { return a.lastUsed < b.lastUsed; });
    SDL_DestroyTexture(oldest->texture);
    e.rasters.erase(oldest);
  }
  e.rasters.push_back({want, tex, frame});
  return tex;
}

}  // namespace rb
