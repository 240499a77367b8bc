#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace rb {

float Canvas::ScaleFactor(float screenW, float screenH) const {
  float rw = referenceResolution.x > 1 ? referenceResolution.x : 1280;
  float rh = referenceResolution.y > 1 ? referenceResolution.y : 720;
  if (scaleMode == ScaleMode::Expand) return std::min(screenW / rw, screenH / rh);
  // Blend in log space, so that a window twice as wide and half as tall keeps the scale at 1.
  float logW = std::log2(screenW / rw), logH = std::log2(screenH / rh);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(logW + (logH - logW) * m);
}

}  // namespace rb
