// TextureCache: sprites rasterised from their SVG files at the pixel size they are drawn, kept as
// textures of one renderer. Sizes are rounded up to steps of about 1/8 so that changing scales (pulsing,
// zooms) reuse a texture. With `exactSizes` (the software renderer, where stretching a texture costs far
// more than copying it) a size asked for three frames running gets a texture of exactly that size.
// A sprite whose file is missing or does not rasterise gives no texture (the painter draws a magenta
// box) and is logged once.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace rb {

// A copy of an ARGB surface turned clockwise by `degrees` about its centre (after mirroring), with
// bilinear filtering; the result is the turned picture's bounding box.
SDL_Surface* TurnSurface(SDL_Surface* source, float degrees, bool flipX, bool flipY);

class TextureCache {
 public:
  // `keepPixels`: each texture's pixels stay in memory too, for copies that bypass SDL (SoftBlit).
  explicit TextureCache(SDL_Renderer* renderer, bool exactSizes = false, bool keepPixels = false);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A texture of the sprite at least `widthPx` wide (the height follows the sprite's aspect), or
  // nullptr for a placeholder sprite. `frame` marks it used for eviction.
  // With exact sizes and a height, a size asked for in a few frames running is made exactly.
  SDL_Texture* Get(Sprite& sprite, float widthPx, long long frame, float heightPx = 0,
                   SDL_Surface** pixels = nullptr);
  // The sprite at exactly width x height pixels, turned clockwise by `degrees` (in steps of 360/128)
  // and mirrored, for the software renderer whose own rotation redoes the work on every copy.
  SDL_Texture* GetTurned(Sprite& sprite, int width, int height, float degrees, bool flipX, bool flipY,
                         long long frame, int& outW, int& outH, SDL_Surface** pixels = nullptr);
  static constexpr int kTurnSteps = 128;
  // Textures without transparent pixels carry this as their user data (drawn unblended when not faded).
  static int kOpaqueTag;
  static bool IsOpaque(SDL_Texture* t) { return SDL_GetTextureUserData(t) == &kOpaqueTag; }
  static int Bucket(float widthPx);
  size_t textureCount() const;
  void Clear();

 private:
  struct Raster {
    int width = 0;  // a bucket width, or an exact size's key
    SDL_Texture* texture = nullptr;
    long long lastUsed = 0;
    SDL_Surface* pixels = nullptr;  // ARGB8888, with keepPixels
  };
  static void release(Raster& r);
  struct Want {
    int width = 0;
    long long lastFrame = 0;
    int streak = 0;
  };
  struct Entry {
    std::shared_ptr<const std::string> data;  // the SVG file, shared with the sprite that read it
    bool loaded = false, broken = false;
    std::vector<Raster> rasters;
    std::vector<Want> wants;  // recent exact widths and for how many frames in a row they were asked
    std::unordered_map<std::uint64_t, Raster> turned;
  };
  SDL_Surface* rasteriseSurface(Sprite& sprite, Entry& e, int width, int height);
  SDL_Texture* toTexture(SDL_Surface* surface, SDL_Surface** keep);
  Raster* find(Entry& e, int width, long long frame);
  int exactKey(Entry& e, float widthPx, float heightPx, long long frame);
  SDL_Texture* rasteriseExact(Sprite& sprite, Entry& e, int w, int h, SDL_Surface** keep);
  static constexpr int kExactKey = 8192;  // exact sizes are keyed w * 8192 + h, above every bucket width
  Entry& entryFor(Sprite& sprite);
  SDL_Texture* rasterise(Sprite& sprite, Entry& e, int width, SDL_Surface** keep);

  SDL_Renderer* renderer_;
  bool exact_;
  bool keepPixels_;
  std::unordered_map<std::string, Entry> entries_;
  static constexpr size_t kMaxRastersPerSprite = 6;
  static constexpr size_t kMaxWants = 8;
  static constexpr size_t kMaxTurnedPerSprite = 2 * kTurnSteps;
  static constexpr int kStableFrames = 3;
};

}  // namespace rb
