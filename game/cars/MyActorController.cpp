/*
 * Moves a car to its start spot frame by frame and runs the timed aftermath of a collision.
 * Collided() takes control away and starts the shake and the pulse; two delayed calls, both after
 * waitDuration, give back control and scale. They go by method name, so the invoke table must list
 * those names.
 */
#include "game/cars/MyActorController.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cars/CameraShake.h"

namespace rb::game {

void MyActorController::Update() {
  if (!canMoveToThePoint) return;
  // The drive-in runs at normal speed even when a jump had slowed the game, but a pause (time scale 0,
  // the pause panel) must hold: forcing 1 then would run the game under the open panel.
  if (Time::timeScale() > 0) Time::setTimeScale(1);
  Transform& t = transform();
  const Vec2 target = pointToMoveOnStart.xy();
  // MoveTowards() lands on the target instead of passing it, which lets the equality test below
  // end the drive. z is written as 0, so the target needs z 0 too.
  const Vec2 next = Vec2::MoveTowards(t.position().xy(), target, Time::deltaTime());
  t.setPosition(Vec3(next.x, next.y, 0));
  if (t.position() == pointToMoveOnStart) canMoveToThePoint = false;
}

void MyActorController::Collided() {
  // A car whose canMove is already clear starts no timer, so a touch cannot hand control back to
  // it early.
  if (isCollided || isBouncing || !canMove) return;
  isCollided = true;
  canMove = false;
  isBouncing = true;
  ShakeEffect();
  Invoke("WaitForPlayerToControl", waitDuration);
}

void MyActorController::WaitForPlayerToControl() {
  isCollided = false;
  canMove = true;
  isBouncing = false;
}

void MyActorController::ShakeEffect() {
  if (Camera* cam = Camera::main())
    if (auto* shake = cam->GetComponent<CameraShake>()) shake->ShakeEffect(true, kShakeSeconds, kShakeAmount);
  Vec3 s = transform().localScale();
  transform().setLocalScale({s.x + kScalePulse, s.y + kScalePulse, s.z});
  Invoke("EndShakeEffect", waitDuration);
}

void MyActorController::EndShakeEffect() {
  // Takes the step off the current scale instead of restoring a saved one, so each pulse needs its
  // own end call: 1 to 1.05 and back to 1.
  Vec3 s = transform().localScale();
  transform().setLocalScale({s.x - kScalePulse, s.y - kScalePulse, s.z});
}

void MyActorController::DeathEffect() {
  if (GameObject* fx = DeathParticles.get()) Instantiate(*fx, transform().position(), transform().rotation());
}

void MyActorController::MoveToWardsAPoint(Vec3 pos, bool _canMoveToThePoint) {
  pointToMoveOnStart = pos;
  canMoveToThePoint = _canMoveToThePoint;
}

void MyActorController::AssignCarSprite() {
  Transform* body = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  if (!body) return;
  if (auto* sr = body->gameObject().GetComponent<SpriteRenderer>()) carSprite = sr->sprite;
}

void MyActorController::reflect(Reflector& r) {
  r("attacker", attacker);
  r("DeathParticles", DeathParticles);
  r("canMove", canMove);
  r("isBouncing", isBouncing);
  r("waitDuration", waitDuration);
  r("isCollided", isCollided);
  r("canMoveToThePoint", canMoveToThePoint);
  r("pointToMoveOnStart", pointToMoveOnStart);
  r("carSprite", carSprite);
}

}  // namespace rb::game
