/*
 * Turns stick input into the motion of the player's car, and touches, pickups and idle time into
 * health changes, effects and battle events. Awake() and Start() apply the loadout, but driving
 * waits until Init() has fetched the rigidbody and the resting scale. FixedUpdate() then steers
 * only while the car has control, which the inherited Collided() takes away for a while. Powers
 * start in applyPowerUp() and end in EndPower(), which learns from the shared `power` field what
 * to undo. A jump runs LerpUp(), LerpDown() and EnableCollider() in that order.
 */
#include "game/cars/PlayerController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/battle/BattleEvents.h"
#include "game/cars/PowerUpsController.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {

// Where a touch began: its first contact point, else the other side's position.
Vec2 contactPoint(const Collision2D& c) {
  return c.contactCount() > 0 ? c.GetContact(0).point : c.transform().position().xy();
}

// Element i of a part array shows level i + 1; level 0 leaves the array as the template has it.
void showLevel(const std::vector<Ref<GameObject>>& variants, int level) {
  if (level <= 0) return;
  // Level 2 turns element 1 on and the others off. A level beyond the array matches no element, so
  // every variant ends up hidden.
  for (size_t i = 0; i < variants.size(); ++i)
    if (GameObject* v = variants[i].get()) v->SetActive(level == static_cast<int>(i) + 1);
}

}  // namespace

// From 100 at level 3 the maximum becomes 130.
int UpgradedMaxHealth(int currentMax, int level) { return currentMax + level * 10; }
// Each level adds a tenth of the base: 20 at level 3 gives 20 + (60 / 100) x 10 = 26.
float UpgradedDamage(float d, int level) { return d + ((d * static_cast<float>(level)) / 100) * 10; }
float UpgradedSpeed(float s, int level) { return s + ((s * static_cast<float>(level)) / 100) * 10; }

void PlayerController::Awake() {
  AssignCarSprite();
  const CarLoadout given = loadout_ ? *loadout_ : CarLoadout::OfTheRun();
  // A negative index leaves both flag sprites as they were set on the template.
  if (given.flagIndex >= 0) {
    Log::Info("Flag Found : ", given.flagIndex);
    playerFlag = given.flag;
    PlayerFlagSprite = given.flag;
  }
  // The tournament knows the player by this object's name.
  gameObject().name = GameConfiguration::GetStringKeyValue(GameConfiguration::UserNameKey);
}

void PlayerController::Start() {
  // Fetched before the upgrades, because the health part is skipped while this reference is empty.
  healthManager = GetComponent<HealthManager>();
  SetPlayerCarUpgrades();
  ShowUpgrades();
}

// Each part builds on the current value, so this must run once per car: a second run at level 2
// would take a maximum health of 100 past 120 to 140. The level order is back bumper, front
// bumper, engine, wheels, the same as in ShowUpgrades().
void PlayerController::SetPlayerCarUpgrades() {
  const std::array<int, 4> levels = partLevels();
  if (const int l = levels[0]; l > 0 && healthManager) {
    const int value = UpgradedMaxHealth(healthManager->GetMaxHealth(), l);
    healthManager->SetMaxHealth(value);
    Log::Info("max health : ", value);
  }
  if (const int l = levels[1]; l > 0 && attacker) {
    attacker->damageAmount = UpgradedDamage(attacker->damageAmount, l);
    Log::Info("max Attack : ", attacker->damageAmount);
  }
  if (const int l = levels[2]; l > 0) {
    speed = UpgradedSpeed(speed, l);
    Log::Info("max Speed : ", speed);
  }
  // Wheels change nothing in driving.
}

void PlayerController::ShowUpgrades() {
  const std::array<int, 4> levels = partLevels();
  if (levels[0] > 0) ShowBackBumpers(levels[0]);
  if (levels[1] > 0) ShowFrontBumpers(levels[1]);
  if (levels[2] > 0) ShowEngines(levels[2]);
  if (levels[3] > 0) ShowWheels(levels[3]);
}

std::array<int, 4> PlayerController::partLevels() const {
  return loadout_ ? loadout_->partLevels : CarLoadout::OfTheRun().partLevels;
}

void PlayerController::ShowBackBumpers(int level) { showLevel(backBumpers, level); }
void PlayerController::ShowFrontBumpers(int level) { showLevel(frontBumpers, level); }
void PlayerController::ShowEngines(int level) { showLevel(engines, level); }
void PlayerController::ShowWheels(int level) { showLevel(Wheels, level); }

void PlayerController::Init() {
  myTrans = &transform();
  myRigidBody = GetComponent<Rigidbody2D>();
  if (myRigidBody) myRigidBody->setBodyType(RigidbodyType2D::Dynamic);
  // Both halves of a jump start or end on this scale, so it has to be taken while the car has its
  // normal size.
  InitialScale = transform().localScale();
  isInitilized = true;
}

void PlayerController::FixedUpdate() {
  if (!isInitilized) return;
  // This return and the next come before setVelocity(), so a car without control keeps the
  // velocity that physics gave it. Time without control does not count as idling, hence the
  // cancelled penalty.
  if (!canMove) {
    CancelInvoke("PlayerIsCheating");
    return;
  }
  if (isBouncing) return;
  if (controllerType != ControllerType::fullControl) return;

  const float h = Input::GetAxisRaw("Horizontal");
  const float v = Input::GetAxisRaw("Vertical");
  // Normalizing keeps diagonals from being faster: (1, 1) at speed 4 gives about 2.83 on each
  // axis, still 4 in all.
  const Vec2 velocity = Vec2(h, v).normalized() * speed;
  if (myRigidBody) myRigidBody->setVelocity(velocity);
  if (h != 0 || v != 0) {
    // Stick up, (0, 1), gives 90 degrees. Without input this is skipped, as atan2(0, 0) is 0 and
    // would swing the car back to that angle.
    angle = std::atan2(velocity.y, velocity.x) * kRad2Deg;
    if (myRigidBody)
      myRigidBody->MoveRotation(angle);  // turned in the step, not teleported
    else
      transform().setRotation(angle);
    isplayerCheating = false;
    CancelInvoke("PlayerIsCheating");
  } else if (!isplayerCheating && canMove) {
    // The flag keeps later physics steps from starting the timer again. PlayerIsCheating() clears
    // it, so idling on starts a new round: about 10 seconds still cost 5 health twice.
    Invoke("PlayerIsCheating", kIdleSeconds);
    isplayerCheating = true;
  }
}

void PlayerController::PlayerIsCheating() {
  // A wreck is not standing still on purpose: no penalty and no second game over for it.
  if (!canMove || (healthManager && healthManager->IsDead())) return;
  isplayerCheating = false;
  if (healthManager) healthManager->UpdateHealth(HealthType::Damage, kIdleDamage, AttackerType::none);
  BattleEvents::Of(*this).idleWarning.Raise({.car = &gameObject(), .shown = true, .text = kIdleWarning});
  // Shorter than the idle time before the next penalty, so the text is hidden before it can be
  // shown again.
  Invoke("HideText", kWarningSeconds);
}

void PlayerController::HideText() {
  BattleEvents::Of(*this).idleWarning.Raise({.car = &gameObject(), .shown = false, .text = {}});
}

void PlayerController::OnTriggerEnter2D(Collider2D& other) {
  if (other.CompareTag(tags::Jump)) {
    // Both of the car's colliders meet the ramp; one jump at a time.
    if (isJumping) return;
    // Body and bumper colliders go off together and come back in EnableCollider(). A jump has to
    // end there, or the car would stay without them and the game slowed.
    setColliders(false);
    Time::setTimeScale(kJumpTimeScale);
    isJumping = true;
    StartRoutine(LerpUp());
    return;
  }
  if (!other.CompareTag(tags::Power)) return;
  GameObject& pickup = other.gameObject();
  auto* powerUp = pickup.GetComponent<PowerUpsController>();
  // Body and bumper can both enter one pickup before its destruction takes effect; a pickup
  // already pending is refused, so it does not count twice.
  if (!powerUp || pickup.isDestroyPending()) return;
  other.setEnabled(false);
  if (powerUp->powerType == PowerType::Coins)
    if (GameObject* fx = powerUp->CoinsPickEffect.get())
      Instantiate(*fx, pickup.transform().position(), pickup.transform().rotation());
  applyPowerUp(powerUp->powerType, pickup.transform().position());
  Destroy(pickup);
}

void PlayerController::setColliders(bool on) {
  if (Attacker* a = attacker.get())
    if (auto* c = a->GetComponent<Collider2D>()) c->setEnabled(on);
  if (auto* c = GetComponent<Collider2D>()) c->setEnabled(on);
}

// Grows the car to FinalScale, then hands over to LerpDown(). At speed 4, p gains 2 per second of
// game time, so the rise takes about 0.5 s, or 0.7 s of real time at the jump's time scale. The
// speed must be above 0, or p would never pass 1 and the loop would not end.
Routine PlayerController::LerpUp() {
  float p = 0;
  while (p <= 1) {
    transform().setLocalScale(Vec3::Lerp(InitialScale, FinalScale, p));
    p += Time::deltaTime() * (speed * 0.5f);
    co_await NextFrame{};
  }
  // The loop can stop short of the end, for example when p goes from 0.98 to 1.03, so the exact
  // scale is set here.
  transform().setLocalScale(FinalScale);
  StartRoutine(LerpDown());
}

Routine PlayerController::LerpDown() {
  float p = 0;
  while (p <= 1) {
    transform().setLocalScale(Vec3::Lerp(FinalScale, InitialScale, p));
    p += Time::deltaTime() * (speed * 0.5f);
    co_await NextFrame{};
  }
  // Setting the exact resting scale keeps small leftovers from adding up over many jumps.
  transform().setLocalScale(InitialScale);
  EnableCollider();
}

void PlayerController::EnableCollider() {
  isJumping = false;
  Time::setTimeScale(1);
  setColliders(true);
}

void PlayerController::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject& other = collision.gameObject();
  // The rules here are the knock-back; how hard the touch sounds or looks is the listeners' business.
  const float impact = collision.relativeVelocity().magnitude();
  if (other.CompareTag(tags::Wall)) {
    BattleEvents::Of(*this).wallHit.Raise(
        {.car = &gameObject(), .point = contactPoint(collision), .impactSpeed = impact});
    Collided();
  } else if (other.CompareTag(tags::Player)) {
    // Raised before Collided() and without its checks, so a touch during a bounce is still
    // reported although it changes no state. This handler takes no health, hence damage 0.
    BattleEvents::Of(*this).carHit.Raise({.car = &gameObject(),
                                          .other = &other,
                                          .kind = HitKind::Body,
                                          .point = contactPoint(collision),
                                          .impactSpeed = impact,
                                          .damage = 0});
    Collided();
  }
}

void PlayerController::ApplyPowerUpToPlayer(PowerType p) { applyPowerUp(p, transform().position()); }

void PlayerController::applyPowerUp(PowerType p, Vec3 where) {
  power = p;
  // The match controller pays a coins pickup; the pickup's sound and look are the listeners' too.
  BattleEvents::Of(*this).powerUpTaken.Raise({.car = &gameObject(), .power = p, .position = where});
  switch (p) {
    case PowerType::Nitro:
      if (GameObject* fx = NitroEffect.get()) fx->SetActive(true);
      speed += kNitroBoost;
      break;
    case PowerType::Sheild_ATK:
      Shield_ATK_Picked(true);
      break;
    case PowerType::Shield_DFNS:
      Shield_DFNS_Picked(true);
      break;
    case PowerType::Health:
      if (GameObject* fx = HealthBUffEffect.get())
        Instantiate(*fx, transform().position(), transform().rotation());
      if (healthManager) healthManager->UpdateHealth(HealthType::Regen, kHealthPowerUp, AttackerType::none);
      break;
    default:
      break;
  }
  // Coins and health get the timer too: EndPower() has nothing to undo for them but still raises
  // powerUpEnded.
  Invoke("EndPower", powerUpStayTime);
}

void PlayerController::Shield_ATK_Picked(bool on) {
  // Read before SetActive() changes it. Switching off a shield that was not on must not halve the
  // damage: 20 has to stay 20, not drop to 10.
  const bool wasOn = Shield_ATK && Shield_ATK->activeSelf();
  if (GameObject* s = Shield_ATK.get()) s->SetActive(on);
  if (on) {
    Shield_DFNS_Picked(false);
    if (attacker) attacker->damageAmount *= 2;
  } else if (wasOn) {
    if (attacker) attacker->damageAmount *= 0.5f;
  }
}

void PlayerController::Shield_DFNS_Picked(bool on) {
  // The shields exclude each other. Each switches the other off only when it goes on itself, so
  // the two methods do not call each other without end.
  if (on) Shield_ATK_Picked(false);
  if (GameObject* s = Shield_DFNS.get()) s->SetActive(on);
  invincible = on;
  if (healthManager) healthManager->haveShield = on;
}

void PlayerController::EndPower() {
  // With no power running, no event is raised and the switch changes nothing.
  if (power != PowerType::none)
    BattleEvents::Of(*this).powerUpEnded.Raise({.car = &gameObject(), .power = power});
  switch (power) {
    case PowerType::Shield_DFNS:
      Shield_DFNS_Picked(false);
      break;
    case PowerType::Sheild_ATK:
      Shield_ATK_Picked(false);
      break;
    case PowerType::Nitro:
      speed -= kNitroBoost;
      if (GameObject* fx = NitroEffect.get()) fx->SetActive(false);
      break;
    default:
      break;
  }
  power = PowerType::none;
}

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
