#include "engine/render/RasterPrep.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace rb {

namespace {

// The sizes drawWorld asks the painter for: a plain copy of the drawn rectangle, or the tile's width.
void addUse(const SpriteRenderer& sr, const Affine2& view, std::vector<RasterUse>& out) {
  Sprite* sp = sr.sprite.get();
  const Vec2 size = sr.size();
  if (!sp || sp->placeholder || size.x <= 0 || size.y <= 0) return;
  const Affine2 m = view * sr.transform().localToWorldMatrix();
  const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  const Vec2 offset = sr.material().mainTextureOffset;
  // Hidden objects and templates are not drawn by the first frame: a worker may make theirs later.
  const bool later = !sr.gameObject().activeInHierarchy();
  if (!sr.tiled && offset.x == 0 && offset.y == 0) {
    out.push_back({sr.sprite, size.x * sx, size.y * sy, later});
    return;
  }
  const Vec2 tile = sr.tiled ? sp->worldSize() : size;
  if (tile.x > 0 && tile.y > 0) out.push_back({sr.sprite, tile.x * sx, 0, later});
}

void walk(const Transform& t, const Affine2& view, std::vector<RasterUse>& out) {
  for (const auto& child : t.children()) {
    const GameObject& go = *child;
    if (go.isDestroyPending()) continue;
    for (const auto& c : go.components())
      if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) addUse(*sr, view, out);
    walk(go.transform(), view, out);
  }
}

}  // namespace

void CollectWorldRasterUses(Scene& scene, const Camera& camera, std::vector<RasterUse>& out) {
  const Affine2 view = camera.worldToScreen();
  walk(scene.root(), view, out);
  walk(scene.templateRoot(), view, out);
}

}  // namespace rb
