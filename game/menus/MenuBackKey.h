// MenuBackKey: Escape (the Android back key, the pad's B) leaves the screen in front. The entries list
// the menu's screens from the front-most to the back-most, each with the button that closes it; the
// first open one gets its button pressed, so the key does exactly what that button does. An entry may
// instead name what the key does there (`action`), where the screen's own button does more than go
// back one screen. With nothing open, the key presses `fallback` (the exit button, which asks whether
// to quit). While a text field types, Escape only ends the typing.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"

namespace rb::game {

struct BackEntry {
  Ref<GameObject> panel;
  Ref<Button> button;
  std::function<bool()> action;  // used instead of the button when set
  void reflect(Reflector& r) {
    r("panel", panel);
    r("button", button);
  }
};

class MenuBackKey : public Component {
  RB_COMPONENT(MenuBackKey)
 public:
  std::vector<BackEntry> entries;
  Ref<Button> fallback;
  // Screens that take no key while they are shown (the loading screen).
  std::vector<Ref<GameObject>> blockers;

  void Update() override;
  // The front-most open screen of the entries, or nullptr.
  GameObject* Front() const;
  // What one press of the key does; false when nothing took it.
  bool Back();

  void reflect(Reflector& r) override {
    r("entries", entries);
    r("fallback", fallback);
    r("blockers", blockers);
  }
};

}  // namespace rb::game
