// Painter: the drawing operations shared by the world pass, the UI and the debug overlay, over one SDL
// renderer. Coordinates are screen pixels (origin top-left, y down). Colours are the engine's floats.
#pragma once

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace rb {

// A quad of a texture: four screen corners (top-left, top-right, bottom-right, bottom-left) and the
// texture coordinates of the top-left and bottom-right corners.
struct TexturedQuad {
  Vec2 corners[4];
  Vec2 uv0{0, 0}, uv1{1, 1};
};

class Painter {
 public:
  // `directTarget`: the offscreen surface the renderer draws into (XRGB), where plain translucent
  // rectangles are blended directly.
  Painter(SDL_Renderer* renderer, bool software, SDL_Surface* directTarget = nullptr);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // A software window's surface is made again when the window changes size: the renderer draws into
  // the new one, and so must the direct copies (nothing when it is not XRGB).
  void SetDirectTarget(SDL_Surface* target);
  TextureCache& textures() { return textures_; }
  bool software() const { return software_; }
  int width() const { return width_; }
  int height() const { return height_; }
  long long frame() const { return frame_; }
  // Starts a frame of width x height pixels cleared to `clear`. With `frame`, the frame is that part of
  // the target: the rest is cleared to black and drawing is confined to it, with coordinates relative
  // to its top-left.
  void BeginFrame(int width, int height, long long frame, Color clear, const SDL_Rect* frameRect = nullptr);

  static SDL_Color ToSdl(Color c);
  void FillRect(const SDL_FRect& r, Color c);
  // A rectangle rotated by `degrees` (clockwise on screen) about its centre.
  void FillRotatedRect(const SDL_FRect& r, float degrees, Color c);
  // A sprite stretched over dst, rotated clockwise on screen about `pivot` (relative to dst's corner).
  // A null sprite or one without a file is a solid rectangle; a broken one a magenta box.
  void DrawSprite(Sprite* sprite, const SDL_FRect& dst, float degrees, SDL_FPoint pivot, Color tint,
                  SDL_RendererFlip flip = SDL_FLIP_NONE);
  // Only the part [u0,u1]x[v0,v1] of the sprite (fills), over dst.
  void DrawSpritePart(Sprite* sprite, const SDL_FRect& dst, Vec2 uv0, Vec2 uv1, Color tint);
  // Quads of one sprite's texture, in one batch (tiles, radial fills). `texWidthPx` is the size the
  // texture is needed at.
  void DrawQuads(Sprite* sprite, float texWidthPx, const std::vector<TexturedQuad>& quads, Color tint);
  // A triangle fan (radial fills): centre first, then the rim; uv per point.
  void DrawFan(Sprite* sprite, float texWidthPx, const std::vector<Vec2>& pts, const std::vector<Vec2>& uvs,
               Color tint);
  // `pixels`: the texture's pixels (ARGB8888), when kept, for a faster copy into an offscreen target.
  void DrawTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, Color tint,
                   const SDL_Surface* pixels = nullptr);
  void Line(Vec2 a, Vec2 b, Color c);

  static constexpr Color kPlaceholder{1, 0, 1, 1};

  // Every drawing call of a frame while a trace is set, as the SDL call it stands for: the drawing
  // benchmark replays a frame's calls with SDL alone (copies into the offscreen target that bypass SDL
  // are recorded as the SDL copies or fills they replace).
  struct Copy {
    enum class Kind { Copy, CopyEx, Fill, Geometry };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;  // null for fills and plain geometry
    bool hasSource = false;
    SDL_Rect source{};
    SDL_FRect dst{};
    double degrees = 0;
    SDL_FPoint pivot{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};  // the texture's colour and alpha mods, or the fill's colour
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  void SetCopyTrace(std::vector<Copy>* trace) { trace_ = trace; }

 private:
  SDL_Texture* textureFor(Sprite* sprite, float widthPx, bool& solid, float heightPx = 0,
                          SDL_Surface** pixels = nullptr);
  bool copyDirect(SDL_Texture* tex, const SDL_Surface* pixels, const SDL_FRect& d, Color tint,
                  SDL_RendererFlip flip = SDL_FLIP_NONE, bool stretch = false);
  void drawTurned(SDL_Texture* tex, const SDL_FRect& dst, float degrees, SDL_FPoint pivot, Color tint,
                  SDL_RendererFlip flip);
  void tint(SDL_Texture* t, Color c);
  void prepareGeometry(SDL_Texture* tex, Uint8 alpha);
  SDL_Texture* solidTexture(int w, int h, SDL_Color c);
  void blendDirect(const SDL_FRect& r, SDL_Color c);
  struct Solid {
    SDL_Texture* texture = nullptr;
    long long lastUsed = 0;
  };
  std::unordered_map<std::uint64_t, Solid> solids_;  // translucent rectangles for the software renderer

  SDL_Renderer* renderer_;
  bool software_;
  TextureCache textures_;
  SDL_Surface* direct_ = nullptr;
  bool framed_ = false;  // drawing into a part of the target: the direct copies, which know none, are off
  SDL_Texture* white_ = nullptr;
  int width_ = 0, height_ = 0;
  long long frame_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Copy>* trace_ = nullptr;
  void noteCopy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& d);
  void noteCopyEx(SDL_Texture* t, const SDL_FRect& d, double degrees, const SDL_FPoint* pivot,
                  SDL_RendererFlip flip);
  void noteFill(const SDL_FRect& r, SDL_Color c, SDL_BlendMode blend);
  void noteGeometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni);
};

}  // namespace rb
