#include "game/garage/ItemRotationScript.h"

namespace rb::game {

void ItemRotationScript::FixedUpdate() {
  // Kept within one turn so a long stay in the garage never loses precision.
  float r = transform().localRotation() + Time::fixedDeltaTime() * static_cast<float>(speed);
  r = std::fmod(r, 360.0f);
  transform().setLocalRotation(r);
}

void ItemRotationScript::reflect(Reflector& r) { r("speed", speed); }

}  // namespace rb::game
