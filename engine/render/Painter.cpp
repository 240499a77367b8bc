/*
 * Draws sprites, fills, lines and textured geometry through an SDL renderer, with quicker routes
 * for software drawing. BeginFrame comes first: it clears, sets the frame number by which cached
 * solid textures age, and records whether drawing is confined to a frame. With a direct target and
 * no frame, fills and suitable whole-picture copies are written straight into the surface after a
 * flush, so they keep their order with what SDL has queued. Tints are state on shared textures and
 * are set again before a sprite is copied. When a trace is set, sprite, fill and geometry draws
 * are noted for replay.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SoftBlit.h"

namespace rb {

namespace {
// NaN becomes 0 before lround, whose result for NaN is unspecified. Rounding is to the nearest
// step: 0.5 gives 127.5 and so 128.
Uint8 byte(float v) {
  return static_cast<Uint8>(std::lround(Mathf::Clamp01(std::isnan(v) ? 0.0f : v) * 255.0f));
}
}  // namespace

// Only an RGB888 surface is taken as direct target, because the direct loops write 32-bit pixels
// with red, green and blue in fixed places. For another format direct_ stays null and drawing goes
// through SDL.
Painter::Painter(SDL_Renderer* renderer, bool software, SDL_Surface* directTarget)
    : renderer_(renderer),
      software_(software),
      textures_(renderer, software, directTarget && directTarget->format->format == SDL_PIXELFORMAT_RGB888),
      direct_(directTarget && directTarget->format->format == SDL_PIXELFORMAT_RGB888 ? directTarget
                                                                                     : nullptr) {
  // One white pixel, tinted and stretched, serves as the picture for rotated plain rectangles. If
  // it cannot be made, white_ stays null and FillRotatedRect falls back to FillRect.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) {
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    white_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
}

// The painter keeps the bare pointer and does not free it, so the surface must live until it is
// replaced here or no longer drawn to. Null turns direct drawing off.
void Painter::SetDirectTarget(SDL_Surface* target) {
  direct_ = target && target->format->format == SDL_PIXELFORMAT_RGB888 ? target : nullptr;
}

// The renderer must still be alive at this point, because SDL destroys a renderer's textures
// together with it.
Painter::~Painter() {
  for (auto& [k, v] : solids_) SDL_DestroyTexture(v.texture);
  textures_.Clear();
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Color Painter::ToSdl(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// Fills or blends a plain colour straight into the offscreen target once the queued copies are done:
// SDL's software fill and blend of a panel-sized rectangle cost about 5 ns a pixel here, this loop a
// tenth of that, and panels cover much of a menu.
void Painter::blendDirect(const SDL_FRect& r, SDL_Color c) {
  SDL_Surface* t = direct_;
  // Both edges are rounded, not the width, so rectangles that share an edge neither overlap nor
  // leave a gap: x 10.4 with width 5.2 covers 10 to 16, and a neighbour starting at 15.6 begins at
  // 16. The edges are then clipped to the surface.
  int x0 = std::max(0, static_cast<int>(std::lround(r.x))),
      y0 = std::max(0, static_cast<int>(std::lround(r.y)));
  int x1 = std::min(t->w, static_cast<int>(std::lround(r.x + r.w)));
  int y1 = std::min(t->h, static_cast<int>(std::lround(r.y + r.h)));
  if (x1 <= x0 || y1 <= y0) return;
  // SDL only queues its draws; without the flush, earlier ones could land on top of these pixels
  // later.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(t)) SDL_LockSurface(t);
  const Uint32 a = c.a, ia = 255 - a;
  // Full alpha needs no read of the target, so whole rows are filled.
  if (a == 255) {
    const Uint32 px = 0xFF000000u | (static_cast<Uint32>(c.r) << 16) | (static_cast<Uint32>(c.g) << 8) | c.b;
    for (int y = y0; y < y1; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + y * t->pitch);
      std::fill(row + x0, row + x1, px);
    }
    if (SDL_MUSTLOCK(t)) SDL_UnlockSurface(t);
    return;
  }
  // Red and blue share one multiply, green another; x * 257 >> 16 stands for x / 255.
  const Uint32 srb = (static_cast<Uint32>(c.r) << 16 | c.b) * a, sg = static_cast<Uint32>(c.g) * a;
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + y * t->pitch);
    for (int x = x0; x < x1; ++x) {
      const Uint32 d = row[x];
      // Red and blue each have a 16-bit lane. The largest sum is 255 * 255 + 128 = 65153, so blue
      // never carries into red. The added 0x80 rounds to nearest: colour 200 at alpha 128 over 100
      // gives 38300, then 38428, and finally 150.
      Uint32 rb = srb + (d & 0xFF00FFu) * ia + 0x800080u;
      rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
      Uint32 g = sg + ((d >> 8) & 0xFFu) * ia + 0x80u;
      g = ((g + (g >> 8)) >> 8) & 0xFFu;
      // The target's top byte is kept as it was.
      row[x] = (d & 0xFF000000u) | rb | (g << 8);
    }
  }
  if (SDL_MUSTLOCK(t)) SDL_UnlockSurface(t);
}

SDL_Texture* Painter::solidTexture(int w, int h, SDL_Color c) {
  // The limit also keeps each side within its 16 bits of the key below, so different sizes cannot
  // share a key. On null, FillRect goes on to SDL's own fill.
  if (w > 4096 || h > 4096) return nullptr;
  const std::uint64_t key = (static_cast<std::uint64_t>(w) << 48) | (static_cast<std::uint64_t>(h) << 32) |
                            (static_cast<std::uint64_t>(c.r) << 24) |
                            (static_cast<std::uint64_t>(c.g) << 16) | (static_cast<std::uint64_t>(c.b) << 8) |
                            c.a;
  if (auto it = solids_.find(key); it != solids_.end()) {
    // Stamping the use keeps the texture from being dropped by the sweep in BeginFrame.
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr,
               (static_cast<Uint32>(c.a) << 24) | (static_cast<Uint32>(c.r) << 16) |
                   (static_cast<Uint32>(c.g) << 8) | c.b);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  solids_[key] = {t, frame_};
  return t;
}

void Painter::BeginFrame(int width, int height, long long frame, Color clear, const SDL_Rect* frameRect) {
  width_ = width;
  height_ = height;
  frame_ = frame;
  // The sweep runs on every 60th frame and drops solids unused for more than 120 frames. One last
  // used at frame 100 survives the sweep at 180 (age 80) and goes at 240 (age 140).
  if (frame_ % 60 == 0) {
    for (auto it = solids_.begin(); it != solids_.end();) {
      if (frame_ - it->second.lastUsed > 120) {
        SDL_DestroyTexture(it->second.texture);
        it = solids_.erase(it);
      } else {
        ++it;
      }
    }
  }
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // Direct drawing works in coordinates of the whole surface and knows nothing of a viewport, so
  // FillRect and copyDirect test this flag and leave framed drawing to SDL.
  framed_ = frameRect != nullptr;
  if (!framed_) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    return;
  }
  // A clear ignores the viewport: the bars first, then the frame's own colour inside it.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderSetViewport(renderer_, frameRect);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  // A null rectangle fills the current viewport, which here is just the frame.
  SDL_RenderFillRect(renderer_, nullptr);
}

// Geometry carries its tint in the vertices; the texture only needs plain modulation and, when faded,
// blending even if it is opaque.
void Painter::prepareGeometry(SDL_Texture* tex, Uint8 alpha) {
  if (!tex) return;
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  // Only opaque textures change mode from draw to draw, skipping the blend at full alpha; others
  // keep the mode they already have.
  if (TextureCache::IsOpaque(tex))
    SDL_SetTextureBlendMode(tex, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// The mods stay on the texture after the draw, so a cached picture copied without this call would
// take the tint of its previous use. Call it before noteCopy, which reads them back.
void Painter::tint(SDL_Texture* t, Color c) {
  SDL_Color s = ToSdl(c);
  if (TextureCache::IsOpaque(t))
    SDL_SetTextureBlendMode(t, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(t, s.a);
}

void Painter::FillRect(const SDL_FRect& r, Color c) {
  if (c.a <= 0) return;
  SDL_Color s = ToSdl(c);
  // The quickest route comes first: straight into the surface, then a cached solid texture, then
  // SDL's fill.
  if (direct_ && !framed_) {
    noteFill(r, s, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    blendDirect(r, s);
    return;
  }
  if (software_ && s.a < 255 && r.w >= 1 && r.h >= 1) {
    // SDL's software blended fill is slow; a texture of the rectangle copies with the fast blitters.
    int w = static_cast<int>(std::lround(r.w)), h = static_cast<int>(std::lround(r.h));
    if (SDL_Texture* t = solidTexture(w, h, s)) {
      // Position and size are both whole numbers, so the texture is copied one to one: x 10.4 and
      // width 99.6 become 10 and 100.
      SDL_FRect d{std::round(r.x), std::round(r.y), static_cast<float>(w), static_cast<float>(h)};
      noteCopy(t, nullptr, d);
      SDL_RenderCopyF(renderer_, t, nullptr, &d);
      return;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  noteFill(r, s, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderFillRectF(renderer_, &r);
}

void Painter::FillRotatedRect(const SDL_FRect& r, float degrees, Color c) {
  // Whole turns such as 360 need no rotation and take the cheaper plain fill.
  if (std::fabs(std::fmod(degrees, 360.0f)) < 0.01f || !white_) return FillRect(r, c);
  if (c.a <= 0) return;
  tint(white_, c);
  // The null pivot means the centre of the rectangle.
  noteCopyEx(white_, r, degrees, nullptr, SDL_FLIP_NONE);
  SDL_RenderCopyExF(renderer_, white_, nullptr, &r, degrees, nullptr, SDL_FLIP_NONE);
}

SDL_Texture* Painter::textureFor(Sprite* sprite, float widthPx, bool& solid, float heightPx,
                                 SDL_Surface** pixels) {
  // A null result has three meanings. With solid set there is no picture, and the caller fills
  // with the tint; with solid clear, a placeholder sprite is drawn in kPlaceholder, and any other
  // sprite is not ready and is skipped. Since solid is set for a null sprite, callers must test it
  // before they look at sprite->placeholder.
  solid = false;
  if (pixels) *pixels = nullptr;
  if (!sprite || (sprite->path.empty() && !sprite->placeholder)) {
    solid = true;
    return nullptr;
  }
  if (sprite->placeholder) return nullptr;
  return textures_.Get(*sprite, widthPx, frame_, heightPx, pixels);
}

// A copy into the offscreen target by our own blitter, after whatever SDL has queued: unscaled, or with
// `stretch` at another size than the raster's (the nearest source pixel, as SDL's own scaled copy).
bool Painter::copyDirect(SDL_Texture* tex, const SDL_Surface* pixels, const SDL_FRect& d, Color tintColor,
                         SDL_RendererFlip flip, bool stretch) {
  // False means that nothing was drawn or noted and the caller must draw through SDL instead.
  if (!direct_ || framed_ || !pixels) return false;
  const bool exact = d.w == static_cast<float>(pixels->w) && d.h == static_cast<float>(pixels->h);
  if (!exact && !stretch) return false;
  SDL_Color c = ToSdl(tintColor);
  if (trace_) {
    tint(tex, tintColor);  // as SDL would copy it: the replay reads the mods from the texture
    if (flip == SDL_FLIP_NONE)
      noteCopy(tex, nullptr, d);
    else
      noteCopyEx(tex, d, 0, nullptr, flip);
  }
  // Queued SDL draws must reach the surface first, or they would cover this copy afterwards.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(direct_)) SDL_LockSurface(direct_);
  // Blending can be skipped only if both the picture and the tint are opaque; with no texture to
  // ask, the copy is blended.
  const bool opaque = tex && TextureCache::IsOpaque(tex) && c.a == 255;
  // The unscaled copy cuts off the fraction of the position, so callers that want the nearest
  // pixel round beforehand, as DrawSprite does.
  if (exact)
    SoftBlend(direct_, pixels, static_cast<int>(d.x), static_cast<int>(d.y), c, opaque, flip);
  else
    SoftBlendScaled(direct_, pixels, d, c, opaque, flip);
  if (SDL_MUSTLOCK(direct_)) SDL_UnlockSurface(direct_);
  return true;
}

void Painter::DrawSprite(Sprite* sprite, const SDL_FRect& dst, float degrees, SDL_FPoint pivot,
                         Color tintColor, SDL_RendererFlip flip) {
  // After this test sizes are positive and the tint is visible. Turned sprites in software first
  // try a cached turned copy; the rest, and those without such a copy, use the flat texture.
  if (tintColor.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  const bool turned = std::fabs(degrees) >= 0.01f;
  if (turned && software_ && sprite && !sprite->placeholder && !sprite->path.empty()) {
    // A turned copy made once per angle step, then plain copies of it.
    int tw = 0, th = 0;
    SDL_Surface* turnedPixels = nullptr;
    SDL_Texture* t = textures_.GetTurned(
        *sprite, static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h)), degrees,
        (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0, frame_, tw, th, &turnedPixels);
    if (t) {
      const float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
      const float px = dst.x + pivot.x, py = dst.y + pivot.y;
      // The turned copy is placed by its centre: the offset from pivot to rectangle centre is
      // rotated, and the copy is centred there. For a 100 by 40 rectangle at the origin, its pivot
      // at the top left corner and 90 degrees, the offset (50, 20) becomes (-20, 50); a 40 by 100
      // copy then starts at (-40, 0).
      const float dx = dst.x + dst.w / 2 - px, dy = dst.y + dst.h / 2 - py;
      const float cx = px + dx * cs - dy * sn, cy = py + dx * sn + dy * cs;
      SDL_FRect d{std::round(cx - static_cast<float>(tw) / 2), std::round(cy - static_cast<float>(th) / 2),
                  static_cast<float>(tw), static_cast<float>(th)};
      // The target has the copy's own size, so no stretching is asked for; if direct drawing is
      // not possible, SDL copies the same rectangle.
      if (copyDirect(t, turnedPixels, d, tintColor)) return;
      tint(t, tintColor);
      noteCopy(t, nullptr, d);
      SDL_RenderCopyF(renderer_, t, nullptr, &d);
      return;
    }
  }
  bool solid;
  // Turned copies in software that have no copy of their own turn the flat texture as they draw.
  SDL_Surface* pixels = nullptr;
  SDL_Texture* tex = textureFor(sprite, dst.w, solid, turned && software_ ? 0.0f : dst.h, &pixels);
  if (!tex) {
    if (!solid && !sprite->placeholder) return;  // not rasterised yet: nothing to show this frame
    Color c = solid ? tintColor : kPlaceholder;
    if (!turned) return FillRect(dst, c);
    // Without a texture the triangles are filled with the plain colour, so the flip does not
    // matter.
    return drawTurned(nullptr, dst, degrees, pivot, c, SDL_FLIP_NONE);
  }
  if (turned && software_) return drawTurned(tex, dst, degrees, pivot, tintColor, flip);
  tint(tex, tintColor);
  if (!turned) {
    SDL_FRect d = dst;
    if (software_) {
      // A copy at the texture's own size takes the fast blitters; stretching by under a pixel would not.
      int tw = 0, th = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
      // The centre is kept while the size snaps to the texture's: width 63.4 at x 10.5 with a 64
      // pixel texture gives 10.5 - 0.3 = 10.2, rounded to 10.
      if (std::fabs(d.w - static_cast<float>(tw)) < 1 && std::fabs(d.h - static_cast<float>(th)) < 1) {
        d = {std::round(d.x + (d.w - static_cast<float>(tw)) / 2),
             std::round(d.y + (d.h - static_cast<float>(th)) / 2), static_cast<float>(tw),
             static_cast<float>(th)};
      }
      // Mirrored tiles of a floor too, and pictures drawn at another size while the zoom moves on:
      // SDL's flipped or edge-crossing scaled copies make a new surface of the whole picture each time.
      if (copyDirect(tex, pixels, d, tintColor, flip, true)) return;
    }
    if (flip == SDL_FLIP_NONE) {
      noteCopy(tex, nullptr, d);
      SDL_RenderCopyF(renderer_, tex, nullptr, &d);
    } else {
      noteCopyEx(tex, dst, 0, &pivot, flip);
      SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, 0, &pivot, flip);
    }
  } else {
    noteCopyEx(tex, dst, degrees, &pivot, flip);
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, degrees, &pivot, flip);
  }
}

// Turned pictures as two textured triangles: the software renderer's own rotation makes a new
// surface for every copy, which costs several times more.
void Painter::drawTurned(SDL_Texture* tex, const SDL_FRect& dst, float degrees, SDL_FPoint pivot,
                         Color tintColor, SDL_RendererFlip flip) {
  const float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  const float px = dst.x + pivot.x, py = dst.y + pivot.y;
  // Rotates a corner about the pivot. As y points down, positive degrees turn clockwise, as in
  // SDL_RenderCopyEx.
  auto turn = [&](float x, float y) {
    float dx = x - px, dy = y - py;
    return SDL_FPoint{px + dx * cs - dy * sn, py + dx * sn + dy * cs};
  };
  // A flip swaps texture coordinates and not corners, so the outline stays put while the picture
  // in it is mirrored.
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
  if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
  SDL_Color c = ToSdl(tintColor);
  SDL_Vertex v[4] = {{turn(dst.x, dst.y), c, {u0, v0}},
                     {turn(dst.x + dst.w, dst.y), c, {u1, v0}},
                     {turn(dst.x + dst.w, dst.y + dst.h), c, {u1, v1}},
                     {turn(dst.x, dst.y + dst.h), c, {u0, v1}}};
  // The corners run clockwise from the top left; the two triangles share the diagonal from corner
  // 0 to corner 2.
  static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
  prepareGeometry(tex, c.a);
  noteGeometry(tex, v, 4, kIdx, 6);
  SDL_RenderGeometry(renderer_, tex, v, 4, kIdx, 6);
}

void Painter::DrawSpritePart(Sprite* sprite, const SDL_FRect& dst, Vec2 uv0, Vec2 uv1, Color tintColor) {
  if (tintColor.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  // This is the width the whole picture would have at this scale, so the raster suits the part
  // shown: 50 pixels for u from 0.25 to 0.75 ask for 100. The lower bound prevents a division by
  // zero for an empty range.
  float fullW = dst.w / std::max(1e-4f, uv1.x - uv0.x);
  bool solid;
  SDL_Texture* tex = textureFor(sprite, fullW, solid);
  if (!tex && !solid && !sprite->placeholder) return;  // not rasterised yet
  if (!tex) return FillRect(dst, solid ? tintColor : kPlaceholder);
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  // Both edges are rounded and then subtracted, so adjoining parts meet: in a 101 pixel texture, 0
  // to 0.5 takes pixels 0 to 51 and 0.5 to 1 starts at 51. A very thin part still gets one pixel.
  SDL_Rect src{static_cast<int>(std::lround(uv0.x * tw)), static_cast<int>(std::lround(uv0.y * th)), 0, 0};
  src.w = std::max(1, static_cast<int>(std::lround(uv1.x * tw)) - src.x);
  src.h = std::max(1, static_cast<int>(std::lround(uv1.y * th)) - src.y);
  tint(tex, tintColor);
  noteCopy(tex, &src, dst);
  SDL_RenderCopyF(renderer_, tex, &src, &dst);
}

void Painter::DrawTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, Color tintColor,
                          const SDL_Surface* pixels) {
  if (!tex || tintColor.a <= 0) return;
  // The direct route copies whole pictures only, and here only at their own size, so a source
  // rectangle or a scaled target goes to SDL. The pixels passed in must show the same picture as
  // the texture.
  if (!src && copyDirect(tex, pixels, dst, tintColor)) return;
  tint(tex, tintColor);
  noteCopy(tex, src, dst);
  SDL_RenderCopyF(renderer_, tex, src, &dst);
}

void Painter::DrawQuads(Sprite* sprite, float texWidthPx, const std::vector<TexturedQuad>& quads,
                        Color tintColor) {
  if (quads.empty() || tintColor.a <= 0) return;
  bool solid;
  SDL_Texture* tex = textureFor(sprite, texWidthPx, solid);
  if (!tex && !solid && !sprite->placeholder) return;  // not rasterised yet
  SDL_Color col = ToSdl(tex || solid ? tintColor : kPlaceholder);
  // The two buffers are members that DrawFan shares; clearing keeps their memory for the next
  // draw.
  vertices_.clear();
  indices_.clear();
  for (const auto& q : quads) {
    int base = static_cast<int>(vertices_.size());
    // The coordinates run top left, top right, bottom right, bottom left, so each quad's corners
    // must come in that order.
    Vec2 uv[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
    for (int i = 0; i < 4; ++i)
      vertices_.push_back({{q.corners[i].x, q.corners[i].y}, col, {uv[i].x, uv[i].y}});
    // Indices are shifted by the vertices already stored: the second quad starts at 4 and adds 4,
    // 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  prepareGeometry(tex, col.a);
  noteGeometry(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
               static_cast<int>(indices_.size()));
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void Painter::DrawFan(Sprite* sprite, float texWidthPx, const std::vector<Vec2>& pts,
                      const std::vector<Vec2>& uvs, Color tintColor) {
  // A fan needs at least three points and one texture coordinate for each; anything else draws
  // nothing.
  if (pts.size() < 3 || uvs.size() != pts.size() || tintColor.a <= 0) return;
  bool solid;
  SDL_Texture* tex = textureFor(sprite, texWidthPx, solid);
  if (!tex && !solid && !sprite->placeholder) return;  // not rasterised yet
  SDL_Color col = ToSdl(tex || solid ? tintColor : kPlaceholder);
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < pts.size(); ++i)
    vertices_.push_back({{pts[i].x, pts[i].y}, col, {uvs[i].x, uvs[i].y}});
  // Each triangle starts from point 0, so the whole outline must be visible from there, as in a
  // convex shape. Five points give 0 1 2, 0 2 3 and 0 3 4.
  for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  prepareGeometry(tex, col.a);
  noteGeometry(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
               static_cast<int>(indices_.size()));
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void Painter::noteCopy(SDL_Texture* t, const SDL_Rect* src, const SDL_FRect& d) {
  if (!trace_) return;
  Copy c;
  c.texture = t;
  c.hasSource = src != nullptr;
  if (src) c.source = *src;
  c.dst = d;
  // Tint and blend mode are read back from the texture, so the note is right only if they were set
  // before it.
  SDL_GetTextureColorMod(t, &c.color.r, &c.color.g, &c.color.b);
  SDL_GetTextureAlphaMod(t, &c.color.a);
  SDL_GetTextureBlendMode(t, &c.blend);
  trace_->push_back(std::move(c));
}

void Painter::noteCopyEx(SDL_Texture* t, const SDL_FRect& d, double degrees, const SDL_FPoint* pivot,
                         SDL_RendererFlip flip) {
  if (!trace_) return;
  noteCopy(t, nullptr, d);
  // noteCopy has just added this entry, as it tests the same trace_; the rotation is filled in
  // afterwards.
  Copy& c = trace_->back();
  c.kind = Copy::Kind::CopyEx;
  c.degrees = degrees;
  // A missing pivot is written out as the centre, the point SDL itself would use.
  c.pivot = pivot ? *pivot : SDL_FPoint{d.w / 2, d.h / 2};
  c.flip = flip;
}

void Painter::noteFill(const SDL_FRect& r, SDL_Color color, SDL_BlendMode blend) {
  if (!trace_) return;
  Copy c;
  c.kind = Copy::Kind::Fill;
  c.dst = r;
  c.color = color;
  c.blend = blend;
  trace_->push_back(std::move(c));
}

void Painter::noteGeometry(SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  if (!trace_ || nv <= 0) return;
  Copy c;
  c.kind = Copy::Kind::Geometry;
  c.texture = t;
  // Vertices and indices are copied because the caller's arrays are reused or go out of scope
  // after the draw.
  c.vertices.assign(v, v + nv);
  c.indices.assign(idx, idx + ni);
  if (t) SDL_GetTextureBlendMode(t, &c.blend);
  trace_->push_back(std::move(c));
}

void Painter::Line(Vec2 a, Vec2 b, Color c) {
  SDL_Color s = ToSdl(c);
  // The draw colour and blend mode belong to the renderer and still hold what the last fill set,
  // so both are set here.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

}  // namespace rb
