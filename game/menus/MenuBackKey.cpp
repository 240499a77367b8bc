/*
 * Checks for the back key each frame and answers a press by asking the blockers first, then the
 * first open entry, then the fallback button.
 */
#include "game/menus/MenuBackKey.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace rb::game {

void MenuBackKey::Update() {
  if (Input::BackPressed() && !ui::KeysTakenByText()) Back();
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
    if (e.action) return e.action();
    Button* btn = e.button.get();
    // An open panel ends the search even without a button, so screens behind it get no press.
    return btn && btn->Press();
  }
  Button* f = fallback.get();
  return f && f->Press();
}

}  // namespace rb::game
