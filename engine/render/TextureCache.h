// TextureCache: sprites rasterised from their SVG files at the pixel size they are drawn, kept as
// textures of one renderer. Sizes are rounded up to steps of about 1/8 so that small changes of scale
// (pulsing, zooms) reuse a texture. A sprite whose file is missing or does not rasterise gives no texture
// (the painter draws a magenta box) and is logged once.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace rb {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A texture of the sprite at least `widthPx` wide (the height follows the sprite's aspect), or
  // nullptr for a placeholder sprite. `frame` marks it used for eviction.
  SDL_Texture* Get(Sprite& sprite, float widthPx, long long frame);
  static int Bucket(float widthPx);
  size_t textureCount() const;
  void Clear();

 private:
  struct Raster {
    int width = 0;
    SDL_Texture* texture = nullptr;
    long long lastUsed = 0;
  };
  struct Entry {
    std::string data;  // the SVG file
    bool loaded = false, broken = false;
    std::vector<Raster> rasters;
  };
  Entry& entryFor(Sprite& sprite);
  SDL_Texture* rasterise(Sprite& sprite, Entry& e, int width);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Entry> entries_;
  static constexpr size_t kMaxRastersPerSprite = 6;
};

}  // namespace rb
