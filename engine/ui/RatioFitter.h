// RatioFitter: gives a UI object's rectangle a fixed shape. Envelope grows the rectangle its
// RectTransform lays out, about its centre, to the smallest one of aspectRatio (width over height) that
// covers it: a backdrop picture keeps its proportions and leaves no gap on any screen shape. Fit shrinks
// it to the largest one that fits inside.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"

namespace rb {

class RatioFitter : public Component {
  RB_COMPONENT(RatioFitter)
 public:
  enum class Mode { Envelope, Fit };
  Mode mode = Mode::Envelope;
  float aspectRatio = 16.0f / 9.0f;

  UiRect Apply(const UiRect& r) const;

  void reflect(Reflector& r) override {
    r("mode", mode);
    r("aspectRatio", aspectRatio);
  }
};

}  // namespace rb
