// Wreck: what a destroyed car leaves where it stood, for the rest of the fight: a scorch mark, the car's
// own pictures charred, soot, and smoke rising for a few seconds. It is a decal without a collider, drawn
// under the living cars, so the fight drives over it. Wrecks are pooled: when more cars have died than
// the pool holds, the oldest wreck is taken for the new one.
//
//   wreck.Show(deadCar);   // takes the car's place, turn and look (call before the car is removed)
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/FxPool.h"
#include "game/effects/FxRandom.h"
#include "game/effects/FxTween.h"

namespace rb::game {

class Wreck : public Component {
  RB_COMPONENT(Wreck)
 public:
  std::vector<Ref<SpriteRenderer>> layers;  // the dead car's pictures, charred
  Ref<SpriteRenderer> soot;
  std::vector<Ref<FxTween>> smoke;
  Color charred{0.3f, 0.26f, 0.24f, 0.85f};
  float smokeSeconds = 4;
  float smokeEvery = 0.2f;
  float smokedFor = 0;

  // The look of a car's pictures from this sorting order up to `lastLayer` is copied (its wheels, body,
  // bumpers and engine; not its effects).
  static constexpr int kFirstLayer = 10, kLastLayer = 14;

  void Show(const GameObject& car);
  void Hide() { gameObject().SetActive(false); }
  void Awake() override;
  void Update() override;

  void reflect(Reflector& r) override {
    r("layers", layers);
    r("soot", soot);
    r("smoke", smoke);
    r("charred", charred);
    r("smokeSeconds", smokeSeconds);
    r("smokeEvery", smokeEvery);
    r("smokedFor", smokedFor);
  }

 private:
  void puff();
  FxPool<FxTween> puffs_;
  float sinceLastPuff_ = 0;
  FxRandom random_;
};

}  // namespace rb::game
