// PlayerController: the player's car. It takes the profile's name and flag, applies the selected car's
// upgrade parts, turns the virtual axes into velocity and heading every physics step, punishes standing
// still, handles jump ramps, power-up pickups and collision sounds, and applies and ends power-ups.
// DRAFT by the battle engineer; owned by the cars engineer from here on.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/Types.h"
#include "game/cars/HealthManager.h"
#include "game/cars/MyActorController.h"

namespace rb::game {

class PlayerController : public MyActorController {
  RB_COMPONENT(PlayerController)
 public:
  ControllerType controllerType = ControllerType::none;
  Ref<Transform> myTrans;
  float angle = 0;
  Ref<Rigidbody2D> myRigidBody;
  bool isJumping = false;
  Vec3 InitialScale;
  Vec3 FinalScale;
  Ref<GameObject> Shield_DFNS;
  Ref<GameObject> Shield_ATK;
  bool invincible = false;
  Ref<GameObject> NitroEffect;
  Ref<GameObject> HealthBUffEffect;  // effect template
  bool isInitilized = false;
  SpritePtr playerFlag;
  Ref<HealthManager> healthManager;
  float speed = 0;
  std::vector<Ref<GameObject>> backBumpers, frontBumpers, engines, Wheels;
  SpritePtr PlayerFlagSprite;
  bool isplayerCheating = false;
  PowerType power = PowerType::none;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

  void Init();
  void SetPlayerCarUpgrades();
  void PlayerIsCheating();
  void HideText();
  Routine LerpUp();
  Routine LerpDown();
  void EnableCollider();
  void ApplyPowerUpToPlayer(PowerType p);
  void EndPower();
  void Shield_ATK_Picked(bool on);
  void Shield_DFNS_Picked(bool on);
  void ShowUpgrades();
  void ShowBackBumpers(int level);
  void ShowFrontBumpers(int level);
  void ShowEngines(int level);
  void ShowWheels(int level);

  void reflect(Reflector& r) override;
  RB_INVOKE_TABLE(PlayerController, MyActorController, RB_METHOD(PlayerController, PlayerIsCheating),
                  RB_METHOD(PlayerController, HideText), RB_METHOD(PlayerController, EndPower))
};

}  // namespace rb::game
