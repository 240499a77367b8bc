#include "game/cars/Jumparrow.h"

namespace rb::game {

void Jumparrow::Start() { material = GetComponent<SpriteRenderer>(); }

void Jumparrow::FixedUpdate() {
  // Wrapped, the offset keeps its precision however long the ramp is on screen.
  if (SpriteRenderer* r = material.get()) {
    float& x = r->material().mainTextureOffset.x;
    x = Material::WrapOffset(Material::WrapOffset(x) - Rate);
  }
}

}  // namespace rb::game
