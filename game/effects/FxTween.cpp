#include "game/effects/FxTween.h"

#include <algorithm>

namespace rb::game {

namespace {

// Fast at first, settling at the end: a blast or a pop.
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

void FxTween::Play(Vec2 at, float rotation) {
  Transform& grows = scaled ? *scaled : transform();
  if (!scaleTaken_) {
    builtScale_ = grows.localScale();
    scaleTaken_ = true;
  }
  origin_ = at;
  rotation_ = rotation;
  elapsed = 0;
  placedStill_ = sized_ = false;
  gameObject().SetActive(true);
  apply();
  for (const Ref<FxTween>& part : parts)
    if (FxTween* p = part.get()) p->Play(at, rotation);
}

float FxTween::progress() const { return curve.seconds > 0 ? std::min(1.0f, elapsed / curve.seconds) : 1; }

void FxTween::Update() {
  elapsed += Time::deltaTime();
  if (elapsed >= curve.seconds) {
    gameObject().SetActive(false);
    return;
  }
  apply();
}

void FxTween::apply() {
  const float t = progress();
  // A mark that neither moves nor grows (a tyre mark) keeps the place and the size it was played with;
  // after that only its tint changes.
  const bool still = !follow && curve.drift == Vec2{} && curve.spin == 0;
  if (!still || !placedStill_) {
    const Vec2 base = follow ? follow->position().xy() + offset : origin_ + offset;
    const Vec2 at = base + curve.drift * elapsed;
    transform().setPosition(Vec3(at.x, at.y, 0));
    transform().setRotation(rotation_ + curve.spin * elapsed);
    placedStill_ = still;
  }
  const bool sameSize = curve.scaleFrom == curve.scaleTo;
  if (!sameSize || !sized_) {
    const float s = Mathf::LerpUnclamped(curve.scaleFrom, curve.scaleTo, easeOut(t));
    Transform& grows = scaled ? *scaled : transform();
    grows.setLocalScale({builtScale_.x * s, builtScale_.y * s, builtScale_.z});
    sized_ = sameSize;
  }

  float fade = 0;
  if (t > curve.fadeAfter && curve.fadeAfter < 1) fade = (t - curve.fadeAfter) / (1 - curve.fadeAfter);
  Color c = color;
  c.a *= Mathf::Lerp(curve.alphaFrom, curve.alphaTo, fade);
  if (SpriteRenderer* sr = sprite.get()) sr->color = c;
  if (Text* tx = text.get()) tx->color = c;
}

}  // namespace rb::game
