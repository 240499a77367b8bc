/*
 * Settles a sprite's unscaled drawn size.
 */
#include "engine/render/SpriteRenderer.h"

namespace rb {

Vec2 SpriteRenderer::size() const {
  // Both sides must be positive: {3, 0} is ignored whole.
  if (drawSize.x > 0 && drawSize.y > 0) return drawSize;
  return sprite ? sprite->worldSize() : Vec2{};
}

}  // namespace rb
