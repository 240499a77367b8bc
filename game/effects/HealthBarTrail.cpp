#include "game/effects/HealthBarTrail.h"

#include <algorithm>

namespace rb::game {

void HealthBarTrail::Start() {
  if (Image* b = bar.get()) lastBar_ = b->fillAmount();
  if (Image* t = trail.get()) t->setFillAmount(lastBar_ < 0 ? 1 : lastBar_);
}

void HealthBarTrail::LateUpdate() {
  Image* b = bar.get();
  Image* t = trail.get();
  if (!b || !t) return;
  const float now = b->fillAmount();
  if (now >= t->fillAmount()) {
    t->setFillAmount(now);
  } else {
    if (now < lastBar_) {
      // A new drop: wait again, then run down the whole gap in the drain time.
      held_ = 0;
      rate_ = drainSeconds > 0 ? (t->fillAmount() - now) / drainSeconds : 1e9f;
    }
    held_ += Time::deltaTime();
    if (held_ >= holdSeconds) t->setFillAmount(std::max(now, t->fillAmount() - rate_ * Time::deltaTime()));
  }
  lastBar_ = now;
}

}  // namespace rb::game
