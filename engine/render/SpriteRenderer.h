// SpriteRenderer: draws a sprite at its object's position, rotation and scale, tinted by `color`.
// World sprites draw by sortingOrder, then in hierarchy order. `drawSize` (world units, 0 = the sprite's
// own size) stretches it, or with `tiled` repeats the texture over that size (floors, walls). The
// material's mainTextureOffset (in texture units) scrolls the texture: x = 0.5 shifts it by half a tile.
#pragma once

#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"

namespace rb {

struct Material {
  Vec2 mainTextureOffset;
  // Only an offset's fraction shows: the same look within [0, 1), where a float keeps its precision
  // (a non-finite offset reads as none).
  static float WrapOffset(float offset) {
    if (!std::isfinite(offset)) return 0;
    const float f = offset - std::floor(offset);
    return f < 1 ? f : 0;
  }
  void reflect(Reflector& r) { r("mainTextureOffset", mainTextureOffset); }
};

class SpriteRenderer : public Component {
  RB_COMPONENT(SpriteRenderer)
 public:
  SpritePtr sprite;
  Color color = Color::White();
  int sortingOrder = 0;
  Vec2 drawSize;  // world units; zero uses the sprite's own size
  bool tiled = false;
  bool flipX = false, flipY = false;

  // This renderer's own material (never shared between renderers).
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  // The drawn size in world units before the transform's scale.
  Vec2 size() const;

  void reflect(Reflector& r) override {
    r("sprite", sprite);
    r("color", color);
    r("sortingOrder", sortingOrder);
    r("drawSize", drawSize);
    r("tiled", tiled);
    r("material", material_);
  }

 private:
  Material material_;
};

}  // namespace rb
