// PlayerController: the player's car. It is spawned with its loadout (CarLoadout.h): when it wakes it
// takes the profile's name and the loadout's flag; on its first frame it applies the loadout's fitted
// upgrade parts (speed, bumper damage, maximum health) and shows them. From Init() on (the countdown's end)
// it turns the virtual axes into velocity and heading every physics step, punishes standing still, handles
// jump ramps, power-up pickups and collision sounds, and applies and ends power-ups (nitro, the two shields,
// health).
//
// Driving: velocity = unit direction of the stick x speed, so the car stops at once without input and
// keeps its last heading. Standing still for 5 s costs 5 health and shows a warning for 3 s.
//
// What the car does is told as battle events (game/battle/BattleEvents.h): hits and wall hits, powers
// taken and ended, the idle warning. The interface, the sounds and the match controller (which pays a
// coins pickup) listen; the car itself never plays or shows them.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/Types.h"
#include "game/cars/CarLoadout.h"
#include "game/cars/HealthManager.h"
#include "game/cars/MyActorController.h"

namespace rb::game {

// The upgrade rules of a fitted part of level L (single-precision, in this order of operations).
int UpgradedMaxHealth(int currentMax, int level);  // back bumper: + L x 10
float UpgradedDamage(float d, int level);          // front bumper: d + ((d x L) / 100) x 10
float UpgradedSpeed(float s, int level);           // engine: s + ((s x L) / 100) x 10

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
  std::vector<Ref<GameObject>> backBumpers;  // element i shows level i + 1
  std::vector<Ref<GameObject>> frontBumpers;
  std::vector<Ref<GameObject>> engines;
  std::vector<Ref<GameObject>> Wheels;
  SpritePtr PlayerFlagSprite;
  bool isplayerCheating = false;
  PowerType power = PowerType::none;
  // How long a taken power lasts: the battle mode's stay time, handed over by the match controller.
  float powerUpStayTime = kDefaultPowerUpStayTime;

  static constexpr float kIdleSeconds = 5;
  static constexpr float kIdleDamage = 5;
  static constexpr float kWarningSeconds = 3;
  static constexpr float kJumpTimeScale = 0.7f;
  static constexpr float kNitroBoost = 2;
  static constexpr float kHealthPowerUp = 50;
  static constexpr float kDefaultPowerUpStayTime = 10;
  static constexpr const char* kIdleWarning = "Dont stay still or you health will start decreasing";

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

  // The loadout the car was spawned with (SpawnPlayerCar gives it before the car wakes). A car placed
  // without one takes the run's own: the stored flag when it wakes, the garage's parts on its first frame.
  void TakeLoadout(const CarLoadout& loadout) { loadout_ = loadout; }
  const std::optional<CarLoadout>& loadout() const { return loadout_; }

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

 private:
  void setColliders(bool on);
  void applyPowerUp(PowerType p, Vec3 where);
  // The fitted parts: the given loadout's, else the run's garage selection as it is now.
  std::array<int, 4> partLevels() const;

  std::optional<CarLoadout> loadout_;
};

}  // namespace rb::game
