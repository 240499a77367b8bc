#include "game/effects/Wreck.h"

#include <cmath>

namespace rb::game {

void Wreck::Awake() {
  for (const Ref<FxTween>& s : smoke)
    if (FxTween* t = s.get()) puffs_.Add(*t);
}

void Wreck::Show(const GameObject& car) {
  const Transform& root = car.transform();
  transform().SetPositionAndRotation(Vec3(root.position().xy()), root.rotation());
  transform().setLocalScale({1, 1, 1});

  // The car's visible pictures, in draw order, placed as they were on the car but without its own
  // scale (a car dies in the middle of its hit's scale pulse).
  const Vec3 carScale = root.lossyScale();
  const std::vector<SpriteRenderer*> pictures = car.GetComponentsInChildren<SpriteRenderer>();
  size_t used = 0;
  for (int order = kFirstLayer; order <= kLastLayer && used < layers.size(); ++order)
    for (const SpriteRenderer* sr : pictures) {
      if (used >= layers.size()) break;
      if (sr->sortingOrder != order || !sr->enabled() || !sr->sprite) continue;
      SpriteRenderer* layer = layers[used++].get();
      if (!layer) continue;
      const Transform& t = sr->transform();
      const Vec2 local = root.InverseTransformPoint(t.position().xy());
      const Vec3 s = t.lossyScale();
      layer->sprite = sr->sprite;
      layer->drawSize = sr->drawSize;
      layer->flipX = sr->flipX;
      layer->flipY = sr->flipY;
      layer->color = charred;
      layer->setEnabled(true);
      Transform& lt = layer->transform();
      lt.setLocalPosition(Vec3(local.x * carScale.x, local.y * carScale.y, 0));
      lt.setLocalRotation(t.rotation() - root.rotation());
      lt.setLocalScale({carScale.x != 0 ? s.x / carScale.x : 1, carScale.y != 0 ? s.y / carScale.y : 1, 1});
    }
  for (size_t i = used; i < layers.size(); ++i)
    if (SpriteRenderer* layer = layers[i].get()) layer->setEnabled(false);

  smokedFor = 0;
  sinceLastPuff_ = smokeEvery;  // the first puff goes up at once
  gameObject().SetActive(true);
}

void Wreck::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0 || smokedFor >= smokeSeconds) return;
  smokedFor += dt;
  sinceLastPuff_ += dt;
  if (sinceLastPuff_ >= smokeEvery) {
    sinceLastPuff_ = 0;
    puff();
  }
}

void Wreck::puff() {
  FxTween* p = puffs_.Take();
  if (!p) return;
  // Thinner and slower as the fire dies down.
  const float left = 1 - smokedFor / smokeSeconds;
  const Vec2 from = transform().position().xy() + random_.insideUnitCircle() * 0.28f;
  p->curve.drift = Vec2{random_.range(-0.12f, 0.12f), 0.35f + 0.25f * left};
  p->curve.spin = random_.range(-40.0f, 40.0f);
  p->curve.alphaFrom = 0.35f + 0.45f * left;
  p->Play(from, random_.range(0.0f, 360.0f));
}

}  // namespace rb::game
