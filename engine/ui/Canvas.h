// Canvas: the root of a UI tree. A screen-space canvas covers the screen's frame: its layout happens at
// the reference resolution (1280x720 by default) and is scaled to the frame. With ScaleMode::Match it
// matches the width (0), the height (1) or a blend (0.5, the default) of the two. With ScaleMode::Expand
// the canvas is never smaller than the reference in either direction: a wider screen gets more room at
// the sides, a taller one more room above and below, so one layout serves every shape from 4:3 to 21:9.
// Canvases draw after the world, in increasing sortingOrder (then hierarchy order), so a later canvas
// draws over an earlier one and catches the pointer first.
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
  enum class ScaleMode { Match, Expand };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  ScaleMode scaleMode = ScaleMode::Match;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // with ScaleMode::Match
  int sortingOrder = 0;
  float worldUnitsPerPixel = 0.01f;
  Vec2 worldOffset;  // world units, not rotated

  // Screen pixels per canvas unit for a screen-space canvas on a screen of this size.
  float ScaleFactor(float screenW, float screenH) const;

  void reflect(Reflector& r) override {
    r("renderMode", renderMode);
    r("scaleMode", scaleMode);
    r("referenceResolution", referenceResolution);
    r("matchWidthOrHeight", matchWidthOrHeight);
    r("sortingOrder", sortingOrder);
    r("worldOffset", worldOffset);
  }
};

}  // namespace rb
