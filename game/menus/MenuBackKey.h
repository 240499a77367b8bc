// MenuBackKey: Escape (or the Android back key) leaves the screen in front. The entries list the
// menu's screens from the front-most to the back-most, each with the button that closes it; the first
// open one gets its button pressed, so the key does exactly what that button does. With nothing open,
// the key presses `fallback` (the exit button, which asks whether to quit). The arrow keys turn only
// the carousel of the front-most screen, so a covered carousel keeps its slide.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"

namespace rb::game {

struct BackEntry {
  Ref<GameObject> panel;
  Ref<Button> button;
  void reflect(Reflector& r) {
    r("panel", panel);
    r("button", button);
  }
};

struct ScreenCarousel {
  Ref<GameObject> panel;
  Ref<Carousel> carousel;
  void reflect(Reflector& r) {
    r("panel", panel);
    r("carousel", carousel);
  }
};

class MenuBackKey : public Component {
  RB_COMPONENT(MenuBackKey)
 public:
  std::vector<BackEntry> entries;
  Ref<Button> fallback;
  // Screens that take no key while they are shown (the loading screen).
  std::vector<Ref<GameObject>> blockers;
  std::vector<ScreenCarousel> carousels;

  void Update() override;
  // The front-most open screen of the entries, or nullptr.
  GameObject* Front() const;
  // What one press of the key does; false when nothing took it.
  bool Back();

  void reflect(Reflector& r) override {
    r("entries", entries);
    r("fallback", fallback);
    r("blockers", blockers);
    r("carousels", carousels);
  }
};

}  // namespace rb::game
