#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/SoftBlit.h"

namespace rb::test {
namespace {

// SDL's own blend, the reference the offscreen blitter must agree with.
struct Surfaces {
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 13, 7, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* mine = SDL_CreateRGBSurfaceWithFormat(0, 20, 12, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, 20, 12, 32, SDL_PIXELFORMAT_RGB888);
  ~Surfaces() {
    SDL_FreeSurface(src);
    SDL_FreeSurface(mine);
    SDL_FreeSurface(sdl);
  }
  Uint32& at(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
  // A source with clear, solid and in-between pixels (all solid when `opaque`) over two equal targets.
  void Paint(bool opaque = false) {
    for (int y = 0; y < src->h; ++y)
      for (int x = 0; x < src->w; ++x) {
        Uint32 a = opaque ? 255u : static_cast<Uint32>((x * 37 + y * 11) % 5) * 255 / 4;
        at(src, x, y) = (a << 24) | (static_cast<Uint32>(x * 19) << 16) | (static_cast<Uint32>(y * 31) << 8) |
                        static_cast<Uint32>(200 - x * 7);
      }
    for (SDL_Surface* d : {mine, sdl})
      for (int y = 0; y < d->h; ++y)
        for (int x = 0; x < d->w; ++x)
          at(d, x, y) = 0xFF000000u | static_cast<Uint32>(x * 12 << 16 | y * 20 << 8 | 90);
  }
};

int maxDifference(Surfaces& s) {
  int worst = 0;
  for (int y = 0; y < s.sdl->h; ++y)
    for (int x = 0; x < s.sdl->w; ++x)
      for (int shift : {0, 8, 16}) {
        int a = static_cast<int>((s.at(s.mine, x, y) >> shift) & 0xFF);
        int b = static_cast<int>((s.at(s.sdl, x, y) >> shift) & 0xFF);
        worst = std::max(worst, std::abs(a - b));
      }
  return worst;
}

TEST(SoftBlitTest, MatchesSdlsBlendForEveryAlphaTintAndClipping) {
  struct Case {
    SDL_Color tint;
    int x, y;
  } cases[] = {
      {{255, 255, 255, 255}, 3, 2}, {{255, 255, 255, 255}, -4, -3}, {{255, 255, 255, 255}, 15, 9},
      {{255, 128, 0, 255}, 1, 1},   {{255, 255, 255, 100}, 2, 3},   {{40, 200, 90, 180}, -2, 6},
  };
  for (const auto& c : cases) {
    Surfaces s;
    s.Paint();
    SoftBlend(s.mine, s.src, c.x, c.y, c.tint, false);
    SDL_SetSurfaceBlendMode(s.src, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(s.src, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetSurfaceAlphaMod(s.src, c.tint.a);
    SDL_Rect at{c.x, c.y, s.src->w, s.src->h};
    SDL_BlitSurface(s.src, nullptr, s.sdl, &at);
    EXPECT_LE(maxDifference(s), 3) << "tint " << int(c.tint.r) << "," << int(c.tint.g) << "," << int(c.tint.b)
                                   << "," << int(c.tint.a) << " at " << c.x << "," << c.y;
  }
}

TEST(SoftBlitTest, OpaqueCopiesReplaceThePixels) {
  Surfaces s;
  SDL_FillRect(s.src, nullptr, 0xFF336699u);
  SDL_FillRect(s.mine, nullptr, 0xFF000000u);
  SoftBlend(s.mine, s.src, 18, 10, {255, 255, 255, 255}, true);  // two by two pixels left inside
  EXPECT_EQ(s.at(s.mine, 19, 11) & 0xFFFFFF, 0x336699u);
  EXPECT_EQ(s.at(s.mine, 17, 11) & 0xFFFFFF, 0u);
  SoftBlend(s.mine, s.src, 40, 40, {255, 255, 255, 255}, true);  // wholly outside: nothing
}

// Mirrored copies (the tiles of a floor around the arena) against SDL's own flipped copy, clipped on
// every side, blended and opaque.
TEST(SoftBlitTest, FlippedCopiesMatchSdlsFlippedCopy) {
  struct Case {
    SDL_RendererFlip flip;
    int x, y;
    bool opaque;
  } cases[] = {
      {SDL_FLIP_HORIZONTAL, 3, 2, false},
      {SDL_FLIP_VERTICAL, 3, 2, false},
      {static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL), 3, 2, false},
      {SDL_FLIP_HORIZONTAL, -4, -3, false},
      {SDL_FLIP_VERTICAL, 15, 9, false},
      {static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL), -5, 8, false},
      {SDL_FLIP_HORIZONTAL, 11, -2, true},
      {SDL_FLIP_VERTICAL, -6, 4, true},
  };
  for (const auto& c : cases) {
    Surfaces s;
    s.Paint(c.opaque);
    SoftBlend(s.mine, s.src, c.x, c.y, {255, 255, 255, 255}, c.opaque, c.flip);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.sdl);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s.src);
    SDL_SetTextureBlendMode(t, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect at{c.x, c.y, s.src->w, s.src->h};
    SDL_RenderCopyEx(r, t, nullptr, &at, 0, nullptr, c.flip);
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    EXPECT_LE(maxDifference(s), 3) << "flip " << c.flip << " at " << c.x << "," << c.y
                                   << (c.opaque ? " opaque" : "");
  }
}

// Stretched copies (a picture drawn from a raster of another size while the zoom moves): they fill
// exactly their rectangle's pixels, clipped to the target, keep a picture's halves where they belong
// (mirrored or not), and blend a solid colour to itself.
TEST(SoftBlitTest, StretchedCopiesFillTheirRectangleAndKeepTheirHalvesInPlace) {
  struct Case {
    SDL_FRect to;
    SDL_RendererFlip flip;
  } cases[] = {
      {{2, 1, 16, 8}, SDL_FLIP_NONE},         // larger
      {{3, 2, 9, 5}, SDL_FLIP_NONE},          // smaller
      {{-7, -3, 20, 10}, SDL_FLIP_NONE},      // across the top-left corner
      {{10, 6, 15, 9}, SDL_FLIP_HORIZONTAL},  // across the bottom-right corner
      {{1, 1, 18, 10}, SDL_FLIP_VERTICAL},
      {{1, 1, 18, 10}, static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)},
  };
  const Uint32 kLeft = 0xFFC03020u, kRight = 0xFF2050E0u, kBack = 0xFF000000u;
  for (const auto& c : cases) {
    Surfaces s;
    // Left half one colour, right half another; top and bottom alike so vertical flips change nothing.
    for (int y = 0; y < s.src->h; ++y)
      for (int x = 0; x < s.src->w; ++x) s.at(s.src, x, y) = x < 6 ? kLeft : x > 6 ? kRight : 0xFF808080u;
    SDL_FillRect(s.mine, nullptr, kBack);
    SoftBlendScaled(s.mine, s.src, c.to, {255, 255, 255, 255}, false, c.flip);
    const bool mirrored = (c.flip & SDL_FLIP_HORIZONTAL) != 0;
    for (int y = 0; y < s.mine->h; ++y)
      for (int x = 0; x < s.mine->w; ++x) {
        const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
        const bool inside = cx >= c.to.x && cx < c.to.x + c.to.w && cy >= c.to.y && cy < c.to.y + c.to.h;
        const Uint32 px = s.at(s.mine, x, y) & 0xFFFFFFu;
        if (!inside) {
          EXPECT_EQ(px, kBack & 0xFFFFFFu) << "outside at " << x << "," << y;
          continue;
        }
        const float across = (cx - c.to.x) / c.to.w;  // 0 at the rectangle's left edge
        const float shown = mirrored ? 1 - across : across;
        if (shown < 0.3f) EXPECT_EQ(px, kLeft & 0xFFFFFFu) << x << "," << y << " flip " << c.flip;
        if (shown > 0.7f) EXPECT_EQ(px, kRight & 0xFFFFFFu) << x << "," << y << " flip " << c.flip;
      }
  }
}

TEST(SoftBlitTest, AStretchToTheSameSizeIsTheUnscaledCopy) {
  Surfaces s;
  s.Paint();
  SoftBlend(s.sdl, s.src, 4, 3, {200, 255, 255, 220}, false, SDL_FLIP_HORIZONTAL);
  SoftBlendScaled(s.mine, s.src, {4, 3, 13, 7}, {200, 255, 255, 220}, false, SDL_FLIP_HORIZONTAL);
  EXPECT_LE(maxDifference(s), 1);
}

}  // namespace
}  // namespace rb::test
