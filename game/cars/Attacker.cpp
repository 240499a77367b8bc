#include "game/cars/Attacker.h"

#include <cmath>

#include "game/battle/BattleEvents.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/HealthManager.h"

namespace rb::game {

namespace {

// The body that a transform's colliders belong to: its own or the nearest one above it.
Rigidbody2D* bodyOf(Transform& t) { return t.gameObject().GetComponentInParent<Rigidbody2D>(); }

Transform& carRootOf(Transform& t) {
  Rigidbody2D* body = bodyOf(t);
  return body ? body->transform() : t;
}

}  // namespace

Vec2 BouncePush(Vec2 forward, Vec2 fromStruckToRammer) {
  const Vec2 n = fromStruckToRammer.normalized();
  // The bumper's forward direction reflected about the contact normal.
  const Vec2 reflected = forward - n * (2 * Vec2::Dot(n, forward));
  Vec2 push = reflected.normalized() * Attacker::kBounceSpeed;
  // A ram throws the cars apart: the struck car never moves towards its rammer.
  if (Vec2::Dot(push, n) > 0) push = -push;
  return push;
}

void Attacker::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject& other = collision.gameObject();
  const bool body = other.CompareTag(tags::Player);
  const bool bumper = other.CompareTag(tags::FrontBumper);
  if (!body && !bumper) return;

  auto* struckHealth = body ? other.GetComponent<HealthManager>() : nullptr;
  auto* otherBumper = bumper ? other.GetComponent<Attacker>() : nullptr;
  // The hit is told before its damage is dealt: a kill it causes is heard after it.
  const bool deals = struckHealth || otherBumper;
  GameObject* rammer = ParentObj ? &ParentObj->gameObject() : &gameObject();
  BattleEvents::Of(*this).carHit.Raise({.car = rammer,
                                        .other = &other,
                                        .kind = HitKind::Bumper,
                                        .point = collision.contactCount() > 0
                                                     ? collision.GetContact(0).point
                                                     : other.transform().position().xy(),
                                        .impactSpeed = collision.relativeVelocity().magnitude(),
                                        .damage = deals ? damageAmount : 0});
  spawnHitEffect(collision);
  partner_ = &carRootOf(other.transform());

  if (body) {
    if (auto* health = struckHealth) {
      health->UpdateHealth(HealthType::Damage, damageAmount, attackerType);
      AddBounce(other.transform());
    }
  } else if (otherBumper) {
    if (Transform* theirs = otherBumper->ParentObj.get())
      if (auto* h = theirs->gameObject().GetComponent<HealthManager>())
        h->UpdateHealth(HealthType::Damage, damageAmount, attackerType);
    if (Transform* mine = ParentObj.get())
      if (auto* h = mine->gameObject().GetComponent<HealthManager>())
        h->UpdateHealth(HealthType::Damage, damageAmount, attackerType);
    AddBounce(other.transform());
    if (Transform* mine = ParentObj.get()) AddBounce(*mine);
  }
  partner_ = nullptr;
}

void Attacker::spawnHitEffect(const Collision2D& collision) {
  GameObject* fx = hitEffect.get();
  if (!fx) return;
  Collider2D* side = collision.contactCount() > 0 ? collision.GetContact(0).collider : &collision.collider();
  if (!side) side = &collision.collider();
  Instantiate(*fx, side->transform().position(), side->transform().rotation());
}

void Attacker::AddBounce(Transform& target) {
  Rigidbody2D* targetBody = bodyOf(target);
  if (targetBody) targetBody->sleepMode = RigidbodySleepMode2D::StartAwake;
  Rigidbody2D* own = ParentObj ? ParentObj->gameObject().GetComponent<Rigidbody2D>() : nullptr;

  // Who rammed whom: normally this bumper's car rammed the target; when the target is this bumper's
  // own car (bumper against bumper), the other car of the contact is the rammer.
  Transform& struck = carRootOf(target);
  Vec2 rammer = struck.position().xy();
  if (ParentObj && &struck != ParentObj.get())
    rammer = ParentObj->position().xy();
  else if (partner_)
    rammer = partner_->position().xy();

  const Vec2 k = BouncePush(transform().right(), rammer - struck.position().xy());
  if (own) own->setVelocity(-k);
  if (targetBody) targetBody->AddForce(k * force, ForceMode2D::Impulse);
  if (ParentObj && ParentObj->gameObject().GetComponent<AI_Controller>())
    ParentObj->setRotation(std::atan2(k.y, k.x) * kRad2Deg);
  tempOBJ = &target.gameObject();
  Invoke("ResetRB", kRestDelay);
}

void Attacker::ResetRB() {
  if (GameObject* obj = tempOBJ.get())
    if (Rigidbody2D* body = bodyOf(obj->transform())) body->Sleep();
}

void Attacker::ChangeTarget() {
  if (!ParentObj) return;
  auto* ai = ParentObj->gameObject().GetComponent<AI_Controller>();
  if (!ai) return;
  ai->CanLookForEnemies = false;
  ai->AssignCornerPoint();
  Invoke("EnableEnemyLook", kEnemyLookDelay);
}

void Attacker::EnableEnemyLook() {
  if (!ParentObj) return;
  if (auto* ai = ParentObj->gameObject().GetComponent<AI_Controller>()) ai->CanLookForEnemies = true;
}

}  // namespace rb::game
