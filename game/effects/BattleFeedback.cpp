#include "game/effects/BattleFeedback.h"

#include "game/battle/GameController.h"
#include "game/cars/PlayerController.h"
#include "game/content/EffectsContent.h"
#include "game/effects/HitFlash.h"
#include "game/effects/ImpactShake.h"
#include "game/effects/WreckedLook.h"
#include "game/hud/MySoundManager.h"
#include "game/hud/PowerUpTimer.h"

namespace rb::game {

namespace {

// Where a label or number floats from: above the car's health bar and its name.
constexpr float kAboveCar = 1.25f;

float randomTurn(FxRandom& r) { return r.range(0.0f, 360.0f); }

}  // namespace

void BattleFeedback::Awake() { instance = this; }

void BattleFeedback::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void BattleFeedback::CarDestroyed(GameObject& car) {
  auto* look = car.GetComponent<WreckedLook>();
  if (look && look->wrecked()) return;  // a dead car reports its death again on each update
  const Vec2 at = car.transform().position().xy();
  Wreck* wreck = wrecks.Take();
  if (wreck) wreck->Show(car);
  if (FxTween* blast = explosions.Take()) blast->Play(at, randomTurn(random_));
  if (ImpactShake* s = shake.get()) s->Shake(killShake, killShakeSeconds);
  if (look) {
    look->Wrecked(wreck);
    // The rules ask the blast's sound for the opponents' deaths only.
    if (auto* sm = MySoundManager::instance.get()) sm->PlaySounds(SoundType::Explosion);
  }
}

void BattleFeedback::CarHit(GameObject& struck, Vec2 contact, float damage, bool playerInvolved) {
  if (FxTween* b = bursts.Take()) b->Play(contact, randomTurn(random_));
  if (auto* flash = struck.GetComponentInChildren<HitFlash>()) flash->Flash();
  if (damage > 0)
    if (FxTween* n = numbers.Take()) {
      if (Text* t = n->text.get()) t->text = Concat("-", static_cast<int>(damage + 0.5f));
      n->follow = &struck.transform();
      n->offset = {random_.range(-0.15f, 0.15f), kAboveCar};
      n->Play(struck.transform().position().xy(), 0);
    }
  if (playerInvolved)
    if (ImpactShake* s = shake.get()) s->Shake(hitShake, hitShakeSeconds);
}

void BattleFeedback::WallHit(Vec2 contact) {
  if (FxTween* s = sparks.Take()) s->Play(contact, randomTurn(random_));
}

void BattleFeedback::PowerUpTaken(PowerType type, GameObject& car, float seconds) {
  const PowerUpFx& kind = EffectsContent::Get().powerUp(type);
  if (FxTween* l = labels.Take()) {
    if (Text* t = l->text.get()) t->text = kind.label;
    l->color = kind.color;
    l->follow = &car.transform();
    l->offset = {0, kAboveCar};
    l->Play(car.transform().position().xy(), 0);
  }
  if (kind.timed)
    if (PowerUpTimer* t = timer.get()) t->Show(type, seconds);
}

void BattleFeedback::SkidMark(Vec2 at, float heading) {
  if (FxTween* m = skids.Take()) m->Play(at, heading);
}

void BattleFeedback::DustPuff(Vec2 at, Vec2 drift) {
  FxTween* p = dust.Take();
  if (!p) return;
  p->curve.drift = drift;
  p->color = dustColour();
  p->Play(at, randomTurn(random_));
}

Color BattleFeedback::dustColour() {
  const std::vector<Color>& colours = EffectsContent::Get().trails.dustColors;
  if (floor_ < 0)
    if (const GameController* gc = GameController::instance.get())
      if (const SpriteRenderer* f = gc->EnvironmentRenderer.get())
        for (size_t i = 0; i < gc->Environments.size(); ++i)
          if (gc->Environments[i] == f->sprite) floor_ = static_cast<int>(i);
  const size_t k = floor_ >= 0 ? static_cast<size_t>(floor_) : 0;
  return colours.empty() ? Color::White() : colours[k % colours.size()];
}

}  // namespace rb::game
