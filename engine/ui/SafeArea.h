// The safe area: the part of the screen's frame where the interface puts what players press. Strips at
// the frame's top and bottom edges can be reserved by what draws there on its own terms (the ad banner):
// an object with a ScreenReservation reserves, while it is drawn, the strip across the frame's whole
// width from its edge to the object's far side, so the strip is exactly as high as the object is drawn
// at the current scale. Layouts opt in per rectangle (RectTransform::safeArea): backgrounds and dims
// still fill the screen, buttons stay clear of the strip.
//
//   banner.AddComponent<ScreenReservation>().edge = ScreenReservation::Edge::Bottom;
//   ui::Rect::Anchored({0.5f, 0}, {0, 26}, {320, 100}).InSafeArea().ApplyTo(...);  // see UiBuild.h
//   SafeArea::Insets now = SafeArea::Current();   // frame pixels reserved at the top and the bottom
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace rb {

class ScreenReservation : public Component {
  RB_COMPONENT(ScreenReservation)
 public:
  enum class Edge { Bottom, Top };
  Edge edge = Edge::Bottom;

  void Awake() override;

  // The reservations that have woken and still exist.
  static const std::vector<Ref<ScreenReservation>>& All();

  void reflect(Reflector& r) override { r("edge", edge); }
};

class SafeArea {
 public:
  struct Insets {
    float top = 0, bottom = 0;  // frame pixels
    bool operator==(const Insets&) const = default;
  };
  // What the reservations drawn now take from the frame (never more than the whole frame).
  static Insets Current();
};

}  // namespace rb
