#include "game/menus/MenuBackKey.h"

#include "engine/input/Input.h"

namespace rb::game {

void MenuBackKey::Update() {
  if (Input::BackPressed()) Back();
  GameObject* front = Front();
  for (auto& c : carousels)
    if (Carousel* car = c.carousel.get()) car->arrowKeys = c.panel.get() == front;
}

GameObject* MenuBackKey::Front() const {
  for (const auto& e : entries)
    if (GameObject* p = e.panel.get(); p && p->activeInHierarchy()) return p;
  return nullptr;
}

bool MenuBackKey::Back() {
  for (const auto& b : blockers)
    if (b && b->activeInHierarchy()) return false;
  for (const auto& e : entries) {
    GameObject* panel = e.panel.get();
    if (!panel || !panel->activeInHierarchy()) continue;
    Button* btn = e.button.get();
    return btn && btn->Press();
  }
  Button* f = fallback.get();
  return f && f->Press();
}

}  // namespace rb::game
