// Camera: the orthographic view of the world. It shows orthographicSize world units above and below its
// centre (its object's position); the width follows the screen's aspect. Rotation is not applied.
// Screen points are in pixels, origin top-left, y down.
#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace rb {

class Camera : public Component {
  RB_COMPONENT(Camera)
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

  // The first active, enabled camera tagged "MainCamera", else the first active, enabled camera.
  static Camera* main();
  void Awake() override;

  float pixelsPerUnit() const;  // screen pixels per world unit
  Vec2 viewSize() const;        // world units shown (width, height)
  Vec2 WorldToScreenPoint(Vec2 world) const;
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  // World (y up) to screen pixels (y down) as a matrix.
  Affine2 worldToScreen() const;

  void reflect(Reflector& r) override {
    r("orthographicSize", orthographicSize);
    r("backgroundColor", backgroundColor);
  }

 private:
  // Cameras in wake order (the order of a scan of the live components): main() is called on every
  // car's collision, and a scan of every component there made a pile-up's step quadratic.
  static std::vector<Ref<Camera>>& awakeCameras();
};

}  // namespace rb
