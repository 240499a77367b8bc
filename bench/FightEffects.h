// FightEffects: a fight's feedback all showing at once, for the drawing benchmarks: a kill's blast and
// wreck, a burst and a damage number on every opponent, a wall spark, a power-up's label and its HUD
// timer, every tyre mark and dust puff of the pools laid about the arena, then a few frames so that each
// effect is part-way through its life, as in play.
#pragma once

#include <vector>

#include "GameRun.h"
#include "game/battle/GameController.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/PlayerController.h"
#include "game/effects/BattleFeedback.h"

namespace rb::bench {

inline bool ShowFightEffects(GameRun& run) {
  game::BattleFeedback* fb = game::BattleFeedback::instance.get();
  game::GameController* gc = game::GameController::instance.get();
  game::PlayerController* player = gc ? gc->Player() : nullptr;
  if (!fb || !player) return false;
  std::vector<game::AI_Controller*> cars = FindObjectsOfType<game::AI_Controller>();
  if (cars.empty()) return false;
  fb->ShowDestroyed(cars.front()->gameObject());
  for (game::AI_Controller* car : cars) {
    const Vec2 at = car->transform().position().xy();
    fb->ShowHit(car->gameObject(), at + Vec2{0.4f, 0}, 5, false);
  }
  fb->ShowWallHit({-6.4f, 0});
  fb->ShowPowerUp(game::PowerType::Nitro, player->gameObject(), 10);
  for (size_t i = 0; i < fb->skids.size(); ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fb->skids.size());
    fb->SkidMark({-5.5f + 11 * k, -2.5f + 5 * k}, 360 * k);
  }
  for (size_t i = 0; i < fb->dust.size(); ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fb->dust.size());
    fb->DustPuff({5.5f - 11 * k, -2.5f + 5 * k}, {0, 0.2f});
  }
  for (int i = 0; i < 6; ++i) run.Frame();
  return true;
}

}  // namespace rb::bench
