// BattleFeedback: the fight's feedback in the battle scene. A presentation listener of the battle's
// events (BattleEvents): it hears what the rules decided and shows it. A destroyed car explodes where it
// stands and leaves a wreck (the player's car too, under the game-over panel), with a hard shake; a ram
// bursts at the contact point, flashes the struck car, floats its damage and jolts the view when the
// player's car is in it; a wall hit sparks; a power-up taken pops its label over the car and starts the
// HUD timer of a timed power. Cars leave tyre marks and dust through it.
//
// Everything it shows comes from pools made with the scene (see FxPool), so a hit creates no object and
// rasterises no picture. It only draws: the rules of the battle never wait for it or read from it, and
// its random draws are its own (FxRandom).
//
//   events.carDestroyed.Raise({...});   // the wreck and the blast follow, nothing to call
#pragma once

#include "engine/core/Core.h"
#include "game/Types.h"
#include "game/effects/FxPool.h"
#include "game/effects/FxRandom.h"
#include "game/effects/FxTween.h"
#include "game/effects/ImpactShake.h"
#include "game/effects/Wreck.h"
#include "game/hud/PowerUpTimer.h"

namespace rb::game {

class BattleFeedback : public Component {
  RB_COMPONENT(BattleFeedback)
 public:
  inline static Ref<BattleFeedback> instance;

  FxPool<FxTween> explosions, bursts, sparks, numbers, labels, skids, dust;
  FxPool<Wreck> wrecks;
  Ref<ImpactShake> shake;
  Ref<PowerUpTimer> timer;
  Ref<SpriteRenderer> floor;      // the arena's floor, whose picture the battle draws at random
  std::vector<SpritePtr> floors;  // the pictures it may show, in the order of the dust colours
  float killShake = 0.22f, killShakeSeconds = 0.5f;
  float hitShake = 0.06f, hitShakeSeconds = 0.16f;

  void Awake() override;
  void OnDestroy() override;

  // A car whose health ran out, before it is removed: the blast, the wreck, the shake. The player's
  // car is hidden under its wreck until a revival brings it back. Once per death.
  void ShowDestroyed(GameObject& car);
  // `struck` lost `damage` to a ram at `contact`; `playerInvolved` when the player's car rammed or was
  // rammed.
  void ShowHit(GameObject& struck, Vec2 contact, float damage, bool playerInvolved);
  void ShowWallHit(Vec2 contact);
  // The player's car took a pickup; a timed power runs `seconds`.
  void ShowPowerUp(PowerType type, GameObject& car, float seconds);

  // Tyre marks and dust, asked for by the cars (TyreTrails).
  void SkidMark(Vec2 at, float heading);
  void DustPuff(Vec2 at, Vec2 drift);
  FxRandom& random() { return random_; }

 private:
  Color dustColour();
  FxRandom random_;
  int floor_ = -1;  // the floor picture in play, once known
};

}  // namespace rb::game
