// RectTransform: the rectangle of a UI object inside its parent's rectangle, in canvas units (the
// reference resolution's pixels), y up. The anchors are shares of the parent's rectangle (0,0 its
// lower left, 1,1 its upper right); the object's pivot lands at the anchors' pivot point plus
// anchoredPosition; sizeDelta is the size beyond the anchors' span (the full size when both anchors
// are equal). The object's Transform adds its local scale about the pivot (animations, carousels).
// With safeArea set, the parent's rectangle is first cut down to the screen's safe area (SafeArea.h):
// a button anchored to the bottom of a full-screen panel then sits above the ad banner's strip.
#pragma once

#include "engine/core/Core.h"

namespace rb {

// An axis-aligned rectangle, lower-left corner and size.
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
  RB_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  bool safeArea = false;

  // The rectangle inside a parent rectangle (same units).
  UiRect RectIn(const UiRect& parent) const;
  // The pivot point inside a parent rectangle.
  Vec2 PivotIn(const UiRect& parent) const;

  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent, inset by `inset` units on every side.
  void Stretch(float inset = 0);

  void reflect(Reflector& r) override {
    r("anchorMin", anchorMin);
    r("anchorMax", anchorMax);
    r("pivot", pivot);
    r("anchoredPosition", anchoredPosition);
    r("sizeDelta", sizeDelta);
    r("safeArea", safeArea);
  }
};

}  // namespace rb
