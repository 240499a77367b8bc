// Scrollbar: a value from 0 to 1 with a change event. When drawn, its handle (handleRect, usually a
// child image) is placed along the bar from the value and size; dragging on the bar moves the value.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace rb {

class Scrollbar : public Selectable {
  RB_COMPONENT(Scrollbar)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  float size = 0.2f;  // the handle's share of the track
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> handleRect;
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
    r("size", size);
    r("handleRect", handleRect);
  }

 private:
  float value_ = 0;
};

}  // namespace rb
