#include "game/effects/BattleFeedback.h"

#include "game/battle/BattleEvents.h"
#include "game/cars/Attacker.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/content/EffectsContent.h"
#include "game/effects/HitFlash.h"
#include "game/effects/ImpactShake.h"
#include "game/effects/WreckedLook.h"
#include "game/hud/PlaySound.h"
#include "game/hud/PowerUpTimer.h"

namespace rb::game {

namespace {

// Where a label or number floats from: above the car's health bar and its name.
constexpr float kAboveCar = 1.25f;

float randomTurn(FxRandom& r) { return r.range(0.0f, 360.0f); }

// The car a touched object belongs to: a bumper's car, or the car whose body it is.
GameObject* carOf(GameObject& touched) {
  if (const auto* bumper = touched.GetComponent<Attacker>())
    if (Transform* car = bumper->ParentObj.get()) return &car->gameObject();
  auto* health = touched.GetComponentInParent<HealthManager>();
  return health ? &health->gameObject() : nullptr;
}

bool isPlayersCar(const GameObject* car) { return car && car->GetComponent<PlayerController>(); }

}  // namespace

void BattleFeedback::Awake() {
  instance = this;
  // Heard after the rules: a kill shows with the registry's list and the kill count already updated.
  BattleEvents& events = BattleEvents::Of(*this);
  constexpr BattleListener kShown = BattleListener::Presentation;
  events.carDestroyed.Subscribe(
      *this,
      [this](const struct CarDestroyed& e) {
        if (GameObject* car = e.car.get()) ShowDestroyed(*car);
      },
      kShown);
  events.carHit.Subscribe(
      *this,
      [this](const struct CarHit& e) {
        // A bumper's ram is what deals damage; a body's touch of the same contact only sounds.
        if (e.kind != HitKind::Bumper) return;
        GameObject* rammer = e.car.get();
        GameObject* struck = e.other ? carOf(*e.other) : nullptr;
        if (!struck) return;
        ShowHit(*struck, e.point, e.damage, isPlayersCar(rammer) || isPlayersCar(struck));
      },
      kShown);
  events.wallHit.Subscribe(
      *this, [this](const struct WallHit& e) { ShowWallHit(e.point); }, kShown);
  events.powerUpTaken.Subscribe(
      *this,
      [this](const struct PowerUpTaken& e) {
        GameObject* car = e.car.get();
        const PlayerController* player = car ? car->GetComponent<PlayerController>() : nullptr;
        if (player) ShowPowerUp(e.power, *car, player->powerUpStayTime);
      },
      kShown);
  events.powerUpEnded.Subscribe(
      *this,
      [this](const struct PowerUpEnded& e) {
        if (PowerUpTimer* t = timer.get(); t && t->shown == e.power) t->Hide();
      },
      kShown);
}

void BattleFeedback::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void BattleFeedback::ShowDestroyed(GameObject& car) {
  auto* look = car.GetComponent<WreckedLook>();
  if (look && look->wrecked()) return;  // already a wreck
  const Vec2 at = car.transform().position().xy();
  Wreck* wreck = wrecks.Take();
  if (wreck) wreck->Show(car);
  if (FxTween* blast = explosions.Take()) blast->Play(at, randomTurn(random_));
  if (ImpactShake* s = shake.get()) s->Shake(killShake, killShakeSeconds);
  // The ram that killed it flashed it a moment ago.
  if (auto* flash = car.GetComponentInChildren<HitFlash>()) flash->Stop();
  if (look) {
    look->Wrecked(wreck);
    // The battle's sounds blow up the opponents only; the player's car goes up here.
    PlaySound(SoundType::Explosion);
  }
}

void BattleFeedback::ShowHit(GameObject& struck, Vec2 contact, float damage, bool playerInvolved) {
  if (FxTween* b = bursts.Take()) b->Play(contact, randomTurn(random_));
  // A shield keeps the health bar and the car as they were: only the burst shows that it held.
  const auto* health = struck.GetComponent<HealthManager>();
  const bool shielded = health && health->haveShield;
  if (!shielded)
    if (auto* flash = struck.GetComponentInChildren<HitFlash>()) flash->Flash();
  if (damage > 0 && !shielded)
    if (FxTween* n = numbers.Take()) {
      if (Text* t = n->text.get()) t->text = Concat("-", static_cast<int>(damage + 0.5f));
      n->follow = &struck.transform();
      n->offset = {random_.range(-0.15f, 0.15f), kAboveCar};
      n->Play(struck.transform().position().xy(), 0);
    }
  if (playerInvolved)
    if (ImpactShake* s = shake.get()) s->Shake(hitShake, hitShakeSeconds);
}

void BattleFeedback::ShowWallHit(Vec2 contact) {
  if (FxTween* s = sparks.Take()) s->Play(contact, randomTurn(random_));
}

void BattleFeedback::ShowPowerUp(PowerType type, GameObject& car, float seconds) {
  const PowerUpFx& kind = EffectsContent::Get().powerUp(type);
  if (FxTween* l = labels.Take()) {
    if (Text* t = l->text.get()) t->text = kind.label;
    l->color = kind.color;
    l->follow = &car.transform();
    l->offset = {0, kAboveCar};
    l->Play(car.transform().position().xy(), 0);
  }
  if (kind.timed)
    if (PowerUpTimer* t = timer.get())
      if (auto* player = car.GetComponent<PlayerController>()) t->Show(type, seconds, *player);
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
    if (const SpriteRenderer* f = floor.get())
      for (size_t i = 0; i < floors.size(); ++i)
        if (floors[i] == f->sprite) floor_ = static_cast<int>(i);
  const size_t k = floor_ >= 0 ? static_cast<size_t>(floor_) : 0;
  return colours.empty() ? Color::White() : colours[k % colours.size()];
}

}  // namespace rb::game
