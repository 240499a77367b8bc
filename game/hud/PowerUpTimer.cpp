/*
 * Shows a timed power's picture inside a ring that empties as the power runs out.
 * BuildPowerUpTimer creates the hidden disc and fills the picture and colour tables; Show picks
 * from them by PowerType and starts the count, and Update drains the ring until the car's own
 * power differs from the one shown.
 */
#include "game/hud/PowerUpTimer.h"

#include "engine/ui/UiBuild.h"
#include "game/content/CarsCatalog.h"
#include "game/content/EffectsContent.h"

namespace rb::game {

void PowerUpTimer::Show(PowerType type, float duration, PlayerController& whose) {
  const auto k = static_cast<size_t>(type);
  // A type beyond the tables or a duration of zero or less leaves the current display untouched.
  if (k >= icons.size() || duration <= 0) return;
  car = &whose;
  shown = type;
  seconds = duration;
  elapsed = 0;
  if (Image* i = icon.get()) i->sprite = icons[k];
  if (Image* r = ring.get()) {
    r->color = colours[k];
    r->setFillAmount(1);
  }
  gameObject().SetActive(true);
}

void PowerUpTimer::Hide() {
  shown = PowerType::none;
  gameObject().SetActive(false);
}

void PowerUpTimer::Update() {
  if (shown == PowerType::none) return;
  const PlayerController* player = car.get();
  // The car decides when the display ends, not the count: an empty ring stays until the power
  // changes.
  if (!player || player->power != shown) {
    Hide();
    return;
  }
  elapsed += Time::deltaTime();
  // After 4 of 10 seconds the ring is filled to 0.6.
  if (Image* r = ring.get()) r->setFillAmount(seconds > 0 ? remaining() / seconds : 0);
}

PowerUpTimer& BuildPowerUpTimer(Scene& s, GameObject& hud) {
  const EffectsContent& fx = EffectsContent::Get();
  const float size = fx.powerUps.timerSize;
  Image& disc = ui::MakeImage(s, hud, "PowerUpTimer", ui::Rect::Anchored({0, 1}, {412, -18}, {size, size}),
                              Sprite::Load("assets/sprites/ui/timer_disc.svg"));
  auto& timer = disc.gameObject().AddComponent<PowerUpTimer>();
  timer.icon = &ui::MakeImage(s, disc, "Icon", ui::Rect::Stretch(size * 0.2f), nullptr);
  Image& ring =
      ui::MakeImage(s, disc, "Ring", ui::Rect::Stretch(), Sprite::Load("assets/sprites/ui/timer_ring.svg"));
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  timer.ring = &ring;
  for (const PowerUpSpec& p : CarsCatalog::Get().powerUps) {
    const auto k = static_cast<size_t>(p.type);
    if (k >= timer.icons.size()) continue;
    timer.icons[k] = Sprite::Load(p.sprite);
    timer.colours[k] = fx.powerUp(p.type).color;
  }
  disc.gameObject().SetActive(false);
  return timer;
}

}  // namespace rb::game
