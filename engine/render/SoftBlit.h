// SoftBlit: the software copies of the offscreen target, where SDL's own blitters are the frame's
// bottleneck: an ARGB picture (straight alpha) blended onto an XRGB surface, four pixels at a time,
// optionally tinted. Used by the Painter for unscaled, unturned copies into the headless target.
#pragma once

#include <SDL.h>

namespace rb {

// Blends `src` at (x, y) onto `dst` (clipped to it), each source pixel multiplied by `tint` first.
// `opaque` copies without blending (sources without transparency and an opaque tint). `flip` mirrors
// the source as it is read (SDL's own flipped copy makes a whole new surface for every copy).
void SoftBlend(SDL_Surface* dst, const SDL_Surface* src, int x, int y, SDL_Color tint, bool opaque,
               SDL_RendererFlip flip = SDL_FLIP_NONE);

// The same stretched to the rectangle `to` (bilinear, clipped to `dst`): a picture drawn at
// another size than its raster while a better one is made, as during the countdown's zoom. SDL's own
// scaled copy makes a surface of the whole destination when it crosses the target's edge.
void SoftBlendScaled(SDL_Surface* dst, const SDL_Surface* src, const SDL_FRect& to, SDL_Color tint,
                     bool opaque, SDL_RendererFlip flip = SDL_FLIP_NONE);

}  // namespace rb
