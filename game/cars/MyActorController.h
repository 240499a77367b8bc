// MyActorController: what every car in a battle shares, the player's (PlayerController) and the
// computer-driven ones (AI_Controller): the self-driven entry to its start spot, the short loss of
// control after a collision with a camera shake and a scale pulse, the death effect, the body sprite.
// DRAFT by the battle engineer; owned by the cars engineer from here on.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "game/cars/Attacker.h"

namespace rb::game {

class MyActorController : public Component {
 public:
  Ref<Attacker> attacker;          // the front bumper
  Ref<GameObject> DeathParticles;  // effect template
  bool canMove = true;
  bool isBouncing = false;
  float waitDuration = 2;
  bool isCollided = false;
  bool canMoveToThePoint = false;
  Vec3 pointToMoveOnStart;
  SpritePtr carSprite;

  void Update() override;

  void Collided();
  void WaitForPlayerToControl();
  void ShakeEffect();
  void EndShakeEffect();
  void DeathEffect();
  void MoveToWardsAPoint(Vec3 pos, bool canMoveToThePoint_);
  void AssignCarSprite();

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(MyActorController, Component, RB_METHOD(MyActorController, WaitForPlayerToControl),
                  RB_METHOD(MyActorController, EndShakeEffect))
};

}  // namespace rb::game
