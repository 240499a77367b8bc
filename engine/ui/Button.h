// Button: fires onClick when pressed while interactable.
#pragma once

#include "engine/ui/Selectable.h"

namespace rb {

class Button : public Selectable {
  RB_COMPONENT(Button)
 public:
  Event<> onClick;

  // What a click does; returns whether the click was accepted.
  bool Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
  }
  void reflect(Reflector& r) override {
    Selectable::reflect(r);
    long long listeners = static_cast<long long>(onClick.listenerCount());
    r.Int("listeners", listeners);
  }
};

}  // namespace rb
