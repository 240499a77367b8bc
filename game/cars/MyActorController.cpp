// DRAFT by the battle engineer; owned by the cars engineer from here on.
#include "game/cars/MyActorController.h"

#include "game/cars/Attacker.h"

namespace rb::game {

void MyActorController::Update() {}

void MyActorController::Collided() {}

void MyActorController::WaitForPlayerToControl() {}

void MyActorController::ShakeEffect() {}

void MyActorController::EndShakeEffect() {}

void MyActorController::DeathEffect() {}

void MyActorController::MoveToWardsAPoint(Vec3 pos, bool canMoveToThePoint_) {
  pointToMoveOnStart = pos;
  canMoveToThePoint = canMoveToThePoint_;
}

void MyActorController::AssignCarSprite() {}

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
