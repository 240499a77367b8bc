// MyEvents: turns the showing and hiding of a scene object into actions bound by its scene builder
// (a panel that starts an effect when it opens, an effect that stops when its object goes).
#pragma once

#include "engine/core/Core.h"

namespace rb::game {

class MyEvents : public Component {
  RB_COMPONENT(MyEvents)
 public:
  Event<> OnStart;  // run each time the object is enabled
  Event<> OnHide;   // run each time the object is disabled

  void OnEnable() override;
  void OnDisable() override;

  void reflect(Reflector& r) override {
    long long start = static_cast<long long>(OnStart.listenerCount());
    long long hide = static_cast<long long>(OnHide.listenerCount());
    r.Int("OnStart", start);
    r.Int("OnHide", hide);
  }
};

}  // namespace rb::game
