#include "engine/render/Painter.h"

#include <cmath>

namespace rb {

namespace {
Uint8 byte(float v) {
  return static_cast<Uint8>(std::lround(Mathf::Clamp01(std::isnan(v) ? 0.0f : v) * 255.0f));
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer, bool software)
    : renderer_(renderer), software_(software), textures_(renderer) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) {
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    white_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
}

Painter::~Painter() {
  textures_.Clear();
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Color Painter::ToSdl(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

void Painter::BeginFrame(int width, int height, long long frame, Color clear) {
  width_ = width;
  height_ = height;
  frame_ = frame;
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
}

void Painter::tint(SDL_Texture* t, Color c) {
  SDL_Color s = ToSdl(c);
  SDL_SetTextureColorMod(t, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(t, s.a);
}

void Painter::FillRect(const SDL_FRect& r, Color c) {
  if (c.a <= 0) return;
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawBlendMode(renderer_, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderFillRectF(renderer_, &r);
}

void Painter::FillRotatedRect(const SDL_FRect& r, float degrees, Color c) {
  if (std::fabs(std::fmod(degrees, 360.0f)) < 0.01f || !white_) return FillRect(r, c);
  if (c.a <= 0) return;
  tint(white_, c);
  SDL_RenderCopyExF(renderer_, white_, nullptr, &r, degrees, nullptr, SDL_FLIP_NONE);
}

SDL_Texture* Painter::textureFor(Sprite* sprite, float widthPx, bool& solid) {
  solid = false;
  if (!sprite || (sprite->path.empty() && !sprite->placeholder)) {
    solid = true;
    return nullptr;
  }
  if (sprite->placeholder) return nullptr;
  return textures_.Get(*sprite, widthPx, frame_);
}

void Painter::DrawSprite(Sprite* sprite, const SDL_FRect& dst, float degrees, SDL_FPoint pivot,
                         Color tintColor, SDL_RendererFlip flip) {
  if (tintColor.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  bool solid;
  SDL_Texture* tex = textureFor(sprite, dst.w, solid);
  if (!tex) {
    Color c = solid ? tintColor : kPlaceholder;
    if (std::fabs(degrees) < 0.01f) return FillRect(dst, c);
    tint(white_, c);
    SDL_RenderCopyExF(renderer_, white_, nullptr, &dst, degrees, &pivot, SDL_FLIP_NONE);
    return;
  }
  tint(tex, tintColor);
  if (std::fabs(degrees) < 0.01f && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, degrees, &pivot, flip);
}

void Painter::DrawSpritePart(Sprite* sprite, const SDL_FRect& dst, Vec2 uv0, Vec2 uv1, Color tintColor) {
  if (tintColor.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  float fullW = dst.w / std::max(1e-4f, uv1.x - uv0.x);
  bool solid;
  SDL_Texture* tex = textureFor(sprite, fullW, solid);
  if (!tex) return FillRect(dst, solid ? tintColor : kPlaceholder);
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  SDL_Rect src{static_cast<int>(std::lround(uv0.x * tw)), static_cast<int>(std::lround(uv0.y * th)), 0, 0};
  src.w = std::max(1, static_cast<int>(std::lround(uv1.x * tw)) - src.x);
  src.h = std::max(1, static_cast<int>(std::lround(uv1.y * th)) - src.y);
  tint(tex, tintColor);
  SDL_RenderCopyF(renderer_, tex, &src, &dst);
}

void Painter::DrawTexture(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& dst, Color tintColor) {
  if (!tex || tintColor.a <= 0) return;
  tint(tex, tintColor);
  SDL_RenderCopyF(renderer_, tex, src, &dst);
}

void Painter::DrawQuads(Sprite* sprite, float texWidthPx, const std::vector<TexturedQuad>& quads,
                        Color tintColor) {
  if (quads.empty() || tintColor.a <= 0) return;
  bool solid;
  SDL_Texture* tex = textureFor(sprite, texWidthPx, solid);
  SDL_Color col = ToSdl(tex || solid ? tintColor : kPlaceholder);
  vertices_.clear();
  indices_.clear();
  for (const auto& q : quads) {
    int base = static_cast<int>(vertices_.size());
    Vec2 uv[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
    for (int i = 0; i < 4; ++i)
      vertices_.push_back({{q.corners[i].x, q.corners[i].y}, col, {uv[i].x, uv[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void Painter::DrawFan(Sprite* sprite, float texWidthPx, const std::vector<Vec2>& pts,
                      const std::vector<Vec2>& uvs, Color tintColor) {
  if (pts.size() < 3 || uvs.size() != pts.size() || tintColor.a <= 0) return;
  bool solid;
  SDL_Texture* tex = textureFor(sprite, texWidthPx, solid);
  SDL_Color col = ToSdl(tex || solid ? tintColor : kPlaceholder);
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < pts.size(); ++i)
    vertices_.push_back({{pts[i].x, pts[i].y}, col, {uvs[i].x, uvs[i].y}});
  for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void Painter::Line(Vec2 a, Vec2 b, Color c) {
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

}  // namespace rb
