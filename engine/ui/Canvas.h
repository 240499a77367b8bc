// Canvas: the root of a UI tree. A screen-space canvas covers the window: its layout happens at the
// reference resolution (1280x720 by default) and is scaled to the window, matching the width (0), the
// height (1) or a blend (0.5, the default) of the two. Canvases draw after the world, in increasing
// sortingOrder (then hierarchy order), so a later canvas draws over an earlier one and catches the
// pointer first.
//
// A world-space canvas (health bars above cars) is laid out in canvas units of worldUnitsPerPixel each,
// centred on its object's world position plus worldOffset; it follows its object (make it a child of
// the car) but never rotates with it. Its size is its RectTransform's sizeDelta.
#pragma once

#include "engine/core/Core.h"

namespace rb {

class Canvas : public Component {
  RB_COMPONENT(Canvas)
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  float worldUnitsPerPixel = 0.01f;
  Vec2 worldOffset;  // world units, not rotated

  // Screen pixels per canvas unit for a screen-space canvas on a screen of this size.
  float ScaleFactor(float screenW, float screenH) const;

  void reflect(Reflector& r) override {
    r("renderMode", renderMode);
    r("referenceResolution", referenceResolution);
    r("matchWidthOrHeight", matchWidthOrHeight);
    r("sortingOrder", sortingOrder);
    r("worldOffset", worldOffset);
  }
};

}  // namespace rb
