// DRAFT by the battle engineer; owned by the cars engineer from here on.
#include "game/cars/PlayerController.h"

#include "game/cars/HealthManager.h"

namespace rb::game {

void PlayerController::Awake() {}

void PlayerController::Start() { healthManager = GetComponent<HealthManager>(); }

void PlayerController::FixedUpdate() {}

void PlayerController::OnTriggerEnter2D(Collider2D&) {}

void PlayerController::OnCollisionEnter2D(const Collision2D&) {}

void PlayerController::Init() {
  myTrans = &transform();
  myRigidBody = GetComponent<Rigidbody2D>();
  InitialScale = transform().localScale();
  isInitilized = true;
}

void PlayerController::SetPlayerCarUpgrades() {}

void PlayerController::PlayerIsCheating() {}

void PlayerController::HideText() {}

Routine PlayerController::LerpUp() { co_return; }

Routine PlayerController::LerpDown() { co_return; }

void PlayerController::EnableCollider() {}

void PlayerController::ApplyPowerUpToPlayer(PowerType p) { power = p; }

void PlayerController::EndPower() { power = PowerType::none; }

void PlayerController::Shield_ATK_Picked(bool) {}

void PlayerController::Shield_DFNS_Picked(bool) {}

void PlayerController::ShowUpgrades() {}

void PlayerController::ShowBackBumpers(int) {}

void PlayerController::ShowFrontBumpers(int) {}

void PlayerController::ShowEngines(int) {}

void PlayerController::ShowWheels(int) {}

void PlayerController::reflect(Reflector& r) {
  MyActorController::reflect(r);
  r("controllerType", controllerType);
  r("myTrans", myTrans);
  r("angle", angle);
  r("myRigidBody", myRigidBody);
  r("isJumping", isJumping);
  r("InitialScale", InitialScale);
  r("FinalScale", FinalScale);
  r("Shield_DFNS", Shield_DFNS);
  r("Shield_ATK", Shield_ATK);
  r("invincible", invincible);
  r("NitroEffect", NitroEffect);
  r("HealthBUffEffect", HealthBUffEffect);
  r("isInitilized", isInitilized);
  r("playerFlag", playerFlag);
  r("healthManager", healthManager);
  r("speed", speed);
  r("backBumpers", backBumpers);
  r("frontBumpers", frontBumpers);
  r("engines", engines);
  r("Wheels", Wheels);
  r("PlayerFlagSprite", PlayerFlagSprite);
  r("isplayerCheating", isplayerCheating);
  r("power", power);
}

}  // namespace rb::game
