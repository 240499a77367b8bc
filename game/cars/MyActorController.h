// MyActorController: what every car in a battle shares, the player's (PlayerController) and the
// computer-driven ones (AI_Controller): the self-driven entry to its start spot, the short loss of
// control after a collision with a camera shake and a scale pulse, the death effect, the body sprite.
//
// It is abstract (derived cars add their own physics-step and collision handling and call these
// operations). Scene layout it relies on: the car's root carries the derived component, a HealthManager,
// a dynamic Rigidbody2D and the body collider tagged "Player"; child 0 carries the body sprite; the front
// bumper is a child with its own collider tagged "FrontBumper" and the Attacker that `attacker` names.
//
// While isCollided or isBouncing is set a further collision changes nothing; Collided() enters the
// three states (isCollided, isBouncing, canMove clear) together and WaitForPlayerToControl() leaves them.
#pragma once

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "game/cars/Attacker.h"

namespace rb::game {

class MyActorController : public Component {
 public:
  Ref<Attacker> attacker;          // the front bumper's damage dealer
  Ref<GameObject> DeathParticles;  // effect template spawned by DeathEffect
  bool canMove = true;
  bool isBouncing = false;
  float waitDuration = 2;  // seconds of lost control (and of the scale pulse) after a collision
  bool isCollided = false;
  bool canMoveToThePoint = false;
  Vec3 pointToMoveOnStart;
  SpritePtr carSprite;

  // The camera shake asked for on each accepted collision, and the scale pulse.
  static constexpr float kShakeSeconds = 0.1f;
  static constexpr float kShakeAmount = 0.03f;
  static constexpr float kScalePulse = 0.05f;

  // Drives the car to pointToMoveOnStart at 1 unit per second while canMoveToThePoint.
  void Update() override;

  void Collided();
  void WaitForPlayerToControl();
  void ShakeEffect();
  void EndShakeEffect();
  void DeathEffect();
  void MoveToWardsAPoint(Vec3 pos, bool _canMoveToThePoint);
  void AssignCarSprite();

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(MyActorController, Component, RB_METHOD(MyActorController, WaitForPlayerToControl),
                  RB_METHOD(MyActorController, EndShakeEffect))
};

}  // namespace rb::game
