/*
 * Recomputes one side from the other, keeping the centre.
 */
#include "engine/ui/RatioFitter.h"

namespace rb {

UiRect RatioFitter::Apply(const UiRect& r) const {
  if (aspectRatio <= 0 || r.w <= 0 || r.h <= 0) return r;
  const bool wider = r.w / r.h > aspectRatio;
  float w = r.w, h = r.h;
  // Envelope at 16:9 turns 1200x900 into 1600x900; Fit gives 1200x675.
  if ((mode == Mode::Envelope) == wider)
    h = w / aspectRatio;
  else
    w = h * aspectRatio;
  const Vec2 c = r.center();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace rb
