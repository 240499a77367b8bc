// Attacker: the front bumper of a car. Damage in a battle is dealt only here: a bumper touching another
// car's body hurts that car, bumper against bumper hurts both, and every touch throws the cars apart.
// DRAFT by the battle engineer; owned by the cars engineer from here on.
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/Types.h"

namespace rb::game {

class Attacker : public Component {
  RB_COMPONENT(Attacker)
 public:
  AttackerType attackerType = AttackerType::none;
  Ref<Transform> ParentObj;  // the root of the car carrying this bumper
  float damageAmount = 5;
  float force = 100;
  Ref<GameObject> hitEffect;  // effect template
  Ref<GameObject> tempOBJ;    // the object bounced last, put to rest by "ResetRB"

  void OnCollisionEnter2D(const Collision2D& collision) override;
  void AddBounce(Transform& target);
  void ResetRB();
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
};

}  // namespace rb::game
