/*
 * Subscribes in Awake to five battle events and turns each into calls on the sound manager. The
 * handlers capture nothing and look the manager up when an event arrives, so a missing manager
 * means silence.
 */
#include "game/hud/BattleSounds.h"

#include "game/battle/BattleEvents.h"
#include "game/hud/MySoundManager.h"

namespace rb::game {

namespace {

MySoundManager* manager() { return MySoundManager::instance.get(); }

void play(SoundType type) {
  if (MySoundManager* sm = manager()) sm->PlaySounds(type);
}

void impact(SoundType type, float speed) {
  if (MySoundManager* sm = manager()) sm->PlayImpact(type, speed);
}

}  // namespace

void BattleSounds::Awake() {
  // The manager of this object removed itself (the scene had one already): that one is heard.
  if (gameObject().isDestroyPending()) return;
  BattleEvents& events = BattleEvents::Of(*this);
  // One shared listener kind puts every sound handler in the presentation group.
  constexpr BattleListener kHeard = BattleListener::Presentation;
  events.carHit.Subscribe(
      *this, [](const CarHit& e) { impact(SoundType::Car_Hit, e.impactSpeed); }, kHeard);
  events.wallHit.Subscribe(
      *this, [](const WallHit& e) { impact(SoundType::Wall_Hit, e.impactSpeed); }, kHeard);
  events.carDestroyed.Subscribe(
      *this,
      [](const CarDestroyed& e) {
        // The player's own destruction gets neither explosion nor cheer from here.
        if (e.playerCar) return;
        play(SoundType::Explosion);
        if (MySoundManager* sm = manager()) sm->Cheer();  // the crowd loves a kill
      },
      kHeard);
  events.powerUpTaken.Subscribe(
      *this,
      [](const PowerUpTaken& e) {
        // A nitro pickup asks for two sounds, the general pickup and its own; other powers get
        // just the first.
        play(SoundType::Item_Pick);
        if (e.power == PowerType::Nitro) play(SoundType::Nitro);
      },
      kHeard);
  events.powerUpEnded.Subscribe(
      *this,
      [](const PowerUpEnded& e) {
        // Other powers start no sound of their own above, so there is nothing to stop.
        if (e.power != PowerType::Nitro) return;
        if (MySoundManager* sm = manager()) sm->StopSounds(SoundType::Nitro);
      },
      kHeard);
}

}  // namespace rb::game
