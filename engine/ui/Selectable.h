// Widget logic without drawing: selectables, buttons, texts, images, scrollbars and input fields.
// The drawing and the routing of the pointer live in the rest of engine/ui; game code and tests can
// use these components headless (Button::Press is what a click does).
#pragma once

#include "engine/core/Core.h"

namespace rb {

class Selectable : public Component {
  RB_COMPONENT(Selectable)
 public:
  bool interactable = true;
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Whether the pointer may act on it now: interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  void reflect(Reflector& r) override { r("interactable", interactable); }
};

}  // namespace rb
