// Attacker: the front bumper of a car. Damage in a battle is dealt only here: this bumper touching
// another car's body takes damageAmount from that car; touching another bumper takes each bumper's
// damage from both cars. Every such touch also throws the cars apart (AddBounce): the ramming car
// recoils at 1.5 units/s, the struck one gets an impulse of 1.5 x force and is put to rest 0.2 s later.
// There is no side check: attackerType only records who dealt the damage, so kills can be counted.
//
// The bounce is measured against the contact, not the arena: the bumper's forward direction is
// reflected about the unit normal from the struck car towards the rammer, and the push always points
// away from the rammer, so the same ram pushes the same way wherever it happens.
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/Types.h"

namespace rb::game {

// The pure rule of a bounce. `forward` is the bumper's right vector, `fromStruckToRammer` the vector
// from the struck car to the car that rammed it (any length; zero when unknown). Returns the push k
// given to the struck car per unit of force (length 1.5); the ramming car's velocity becomes -k.
Vec2 BouncePush(Vec2 forward, Vec2 fromStruckToRammer);

class Attacker : public Component {
  RB_COMPONENT(Attacker)
 public:
  AttackerType attackerType = AttackerType::none;
  Ref<Transform> ParentObj;  // the root of the car carrying this bumper
  float damageAmount = 5;
  float force = 100;
  Ref<GameObject> hitEffect;  // effect template spawned at each contact
  Ref<GameObject> tempOBJ;    // the object bounced last, put to rest by "ResetRB"

  static constexpr float kBounceSpeed = 1.5f;
  static constexpr float kRestDelay = 0.2f;
  static constexpr float kEnemyLookDelay = 3;

  void OnCollisionEnter2D(const Collision2D& collision) override;
  void AddBounce(Transform& target);
  void ResetRB();
  // For a computer-driven car only; nothing in the game calls ChangeTarget.
  void ChangeTarget();
  void EnableEnemyLook();

  void reflect(Reflector& r) override {
    r("attackerType", attackerType);
    r("ParentObj", ParentObj);
    r("damageAmount", damageAmount);
    r("force", force);
    r("hitEffect", hitEffect);
    r("tempOBJ", tempOBJ);
  }
  RB_INVOKE_TABLE(Attacker, Component, RB_METHOD(Attacker, ResetRB), RB_METHOD(Attacker, EnableEnemyLook))

 private:
  void spawnHitEffect(const Collision2D& collision);
  // The other car of the contact being handled: the rammer when AddBounce pushes this bumper's own car.
  Ref<Transform> partner_;
};

}  // namespace rb::game
