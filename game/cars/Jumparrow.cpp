#include "game/cars/Jumparrow.h"

namespace rb::game {

void Jumparrow::Start() { material = GetComponent<SpriteRenderer>(); }

void Jumparrow::FixedUpdate() {
  if (SpriteRenderer* r = material.get()) r->material().mainTextureOffset.x -= Rate;
}

}  // namespace rb::game
