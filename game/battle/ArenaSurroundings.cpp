/*
 * Surrounds the floor's picture with eight mirrored copies and keeps them matched to it. AddTo
 * creates the copies, and Follow restyles and places them. Both walk the same grid, row by row
 * with the middle skipped, so copies[i] means the same neighbour in each and the two loops must
 * change together.
 */
#include "game/battle/ArenaSurroundings.h"

namespace rb::game {

ArenaSurroundings& ArenaSurroundings::AddTo(Scene& s, SpriteRenderer& floor) {
  auto& surroundings = floor.gameObject().AddComponent<ArenaSurroundings>();
  surroundings.floor = &floor;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      GameObject& go = s.CreateObject(Concat("Surroundings_", dx + 1, dy + 1), &floor.transform());
      auto& copy = go.AddComponent<SpriteRenderer>();
      // Side columns mirror across and outer rows mirror up and down, so a corner does both.
      copy.flipX = dx != 0;
      copy.flipY = dy != 0;
      surroundings.copies.emplace_back(&copy);
    }
  surroundings.Follow();
  return surroundings;
}

void ArenaSurroundings::Follow() {
  SpriteRenderer* f = floor.get();
  if (!f) return;
  const Vec2 size = f->size();
  size_t i = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      if (i >= copies.size()) return;
      SpriteRenderer* c = copies[i++].get();
      if (!c) continue;
      c->sprite = f->sprite;
      c->color = f->color;
      c->drawSize = f->drawSize;
      c->sortingOrder = f->sortingOrder - 1;
      // About the picture's pivot: a mirrored neighbour sits one picture away, edge against edge.
      c->transform().setLocalPosition({static_cast<float>(dx) * size.x, static_cast<float>(dy) * size.y, 0});
    }
}

}  // namespace rb::game
