// Image: a sprite with a colour tint, optionally filled (health bars, loading bars).
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"

namespace rb {

class Image : public Component {
  RB_COMPONENT(Image)
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  SpritePtr sprite;
  Color color = Color::White();
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool preserveAspect = false;
  bool raycastTarget = true;  // blocks the pointer for what lies behind it

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v) { fillAmount_ = Mathf::Clamp01(std::isnan(v) ? 0.0f : v); }

  void reflect(Reflector& r) override {
    r("sprite", sprite);
    r("color", color);
    r("fillAmount", fillAmount_);
  }

 private:
  float fillAmount_ = 1;
};

}  // namespace rb
