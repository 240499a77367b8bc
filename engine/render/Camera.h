// Camera: the orthographic view of the world. It shows orthographicSize world units above and below its
// centre (its object's position); the width follows the screen's aspect. Rotation is not applied.
// Screen points are in pixels, origin top-left, y down.
//
// A camera with a fitAspect keeps in view, at every screen shape, what its size shows on a screen of
// that shape: orthographicSize stays the value for that shape (a battle camera's 4.02 at 16:9), and on a
// narrower screen the drawn size grows until the same width is in view; a wider screen shows more at the
// sides. viewHalfHeight() is the size actually drawn; ViewHalfHeightAt(size) answers for any size (what
// a zoom will show before it gets there).
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace rb {

class Camera : public Component {
  RB_COMPONENT(Camera)
 public:
  float orthographicSize = 5;
  float fitAspect = 0;  // width over height of the view kept in sight; 0: the height alone decides
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

  // The first active, enabled camera tagged "MainCamera", else the first active, enabled camera.
  static Camera* main();
  void Awake() override;

  // World units shown above and below the centre on the current screen, for this size or the camera's.
  float ViewHalfHeightAt(float size) const;
  float viewHalfHeight() const { return ViewHalfHeightAt(orthographicSize); }
  float PixelsPerUnitAt(float size) const;
  float pixelsPerUnit() const;  // screen pixels per world unit
  Vec2 viewSize() const;        // world units shown (width, height)
  Vec2 WorldToScreenPoint(Vec2 world) const;
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  // World (y up) to screen pixels (y down) as a matrix.
  Affine2 worldToScreen() const;

  void reflect(Reflector& r) override {
    r("orthographicSize", orthographicSize);
    r("fitAspect", fitAspect);
    r("backgroundColor", backgroundColor);
  }

 private:
  // Cameras in wake order (the order of a scan of the live components): main() is called on every
  // car's collision, and a scan of every component there made a pile-up's step quadratic.
  static std::vector<Ref<Camera>>& awakeCameras();
};

}  // namespace rb
