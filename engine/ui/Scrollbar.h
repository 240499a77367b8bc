// Scrollbar: a value from 0 to 1 with a change event.
#pragma once

#include "engine/ui/Selectable.h"

namespace rb {

class Scrollbar : public Selectable {
  RB_COMPONENT(Scrollbar)
 public:
  float size = 0.2f;  // the handle's share of the track
  Event<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v) {
    v = Mathf::Clamp01(std::isnan(v) ? 0.0f : v);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
  }
  void reflect(Reflector& r) override {
    Selectable::reflect(r);
    r("value", value_);
  }

 private:
  float value_ = 0;
};

}  // namespace rb
