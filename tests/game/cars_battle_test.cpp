// The cars inside the real battle scene: the objective pressed, the countdown run, the cars released;
// then what the cars ask of the match controller and the in-match interface (the idle warning, the
// game-over request, coins, the life of a pickup, kills).
#include <cmath>
#include <map>

#include "cars_fixture.h"
#include "engine/ui/Text.h"
#include "game/battle/GameModeController.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/CarTemplates.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/cars/PowerUpsController.h"
#include "game/hud/MySoundManager.h"
#include "game/hud/UiController.h"
#include "game/state/PointsSystem.h"
#include "support/GameFixture.h"

namespace rb::game {
namespace {

// Tests call StartFight first, since the player, the opponents and the controllers they use exist
// once the scene is loaded and the countdown has run.
class CarsInBattleTest : public test::GameFixture {
 protected:
  // Arena mode, first arena: loads, presses OK when it is offered and runs the countdown.
  void StartFight() {
    // Mode and arena are stored before the load so that the scene comes up with this choice and
    // not with one left from earlier.
    SetInt(test::GC::SelectedModeKey, 0);
    SetInt(test::GC::SelectedArenaKey, 0);
    LoadScene("GamePlay");
    // The interface may not exist yet while the scene loads, hence the null checks. The button
    // must be both active and interactable, because it is visible for a while before it accepts a
    // press.
    ASSERT_TRUE(StepUntil(
        [] {
          UiController* ui = UiController::instance.get();
          return ui && ui->OkBtn && ui->OkBtn->IsInteractable() && Active("UiController/OkBtn");
        },
        12));
    Click("UiController/OkBtn");
    // The release comes about 13 s after OK, so the limit of 20 leaves room for it.
    ASSERT_TRUE(StepUntil([&] { return Player() && Player()->isInitilized && Player()->canMove; }, 20));
  }
  // Gives null while the controller, the car or its component is missing, which lets StartFight
  // poll it during the countdown.
  static PlayerController* Player() {
    GameController* gc = GameController::instance.get();
    GameObject* car = gc ? gc->cuurentPlayerController.get() : nullptr;
    return car ? car->GetComponent<PlayerController>() : nullptr;
  }
  // The opponents stand still, so that only what a test does changes the player's car.
  static void HoldOpponents() {
    // Clearing the flags does not end a routine already under way, so the routines are stopped as
    // well. Cars that appear after this call are not held.
    for (AI_Controller* ai : FindObjectsOfType<AI_Controller>()) {
      ai->canMove = false;
      ai->CanLookForEnemies = false;
      ai->StopAllRoutines();
    }
  }
  // A car's front is its right() axis: at (-3, -3) with rotation 0, a distance of 1.6 gives (-1.4,
  // -3).
  static Vec2 PositionAhead(const Component& car, float distance) {
    return car.transform().position().xy() + car.transform().right() * distance;
  }
  // A missing or inactive text gives the marker, so it cannot be mistaken for a text that is shown
  // but empty.
  std::string Warning() const {
    GameObject* w = Find("UiController/WarningTxt");
    return w && w->activeInHierarchy() ? TextOf("UiController/WarningTxt") : std::string("<hidden>");
  }
  // The template of a type is built on first use and then reused. Callers get a copy, so a pickup
  // that is collected or expires leaves the template in place for the next one.
  GameObject& Pickup(PowerType type, Vec2 at) {
    if (!pickups.count(type)) pickups[type] = &BuildPowerUpTemplate(SceneManager::GetActiveScene(), type);
    return Instantiate(*pickups[type], Vec3(at), 0);
  }
  std::map<PowerType, Ref<GameObject>> pickups;
};

// The waits add up to checks at 4.8, 5.2, 7.9 and 8.3 s: the charge and the warning come at about
// 5 s and the warning goes at about 8 s. The opponents are held because a hit would change the
// health and move the car.
TEST_F(CarsInBattleTest, StandingStillCostsFiveHealthAndShowsTheWarningForThreeSeconds) {
  StartFight();
  HoldOpponents();
  PlayerController& p = *Player();
  HealthManager& h = *p.healthManager;
  const float full = h.health;
  GameSeconds(4.8);
  EXPECT_EQ(h.health, full);
  EXPECT_EQ(Warning(), "<hidden>");
  GameSeconds(0.4);
  EXPECT_EQ(h.health, full - 5);
  EXPECT_EQ(Warning(), "Dont stay still or you health will start decreasing");
  GameSeconds(2.7);
  EXPECT_EQ(Warning(), "Dont stay still or you health will start decreasing");
  GameSeconds(0.4);
  EXPECT_EQ(Warning(), "<hidden>");
}

// HoldOpponents is not called here, since it clears the same two flags that the player's death is
// expected to clear.
TEST_F(CarsInBattleTest, ADeadPlayersCarAsksForGameOverOnEveryDisplayedUpdate) {
  StartFight();
  PlayerController& p = *Player();
  GameController& gc = *GameController::instance;
  p.healthManager->UpdateHealth(HealthType::Damage, 10000, AttackerType::AI);
  EXPECT_FALSE(p.canMove);
  EXPECT_EQ(p.GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0));
  for (AI_Controller* ai : FindObjectsOfType<AI_Controller>()) {
    EXPECT_FALSE(ai->canMove) << "the opponents are halted";
    EXPECT_FALSE(ai->CanLookForEnemies);
  }
  EXPECT_TRUE(gc.IsInvoking("ShowGOPanel"));
  // The panel is requested with a delay, so it is looked for 0.6 s later and not right after the
  // fatal damage.
  GameSeconds(0.6);
  EXPECT_TRUE(Active("UiController/GameOverPanel"));
  EXPECT_EQ(TextOf("UiController/GameOverTxt"), "You Defeated 0 Enemies!");

  // The panel closed, another displayed update of the dead car asks again.
  gc.uiController->ShowGameOverPanael(false, "");
  // Makes sure the panel really went away, otherwise the last check could be satisfied by the
  // first opening.
  ASSERT_FALSE(Active("UiController/GameOverPanel"));
  p.healthManager->UpdateHealth(HealthType::Damage, 1, AttackerType::AI);
  EXPECT_TRUE(gc.IsInvoking("ShowGOPanel"));
  GameSeconds(0.6);
  EXPECT_TRUE(Active("UiController/GameOverPanel"));
}

TEST_F(CarsInBattleTest, ACoinsPickupPaysTheKillScore) {
  StartFight();
  HoldOpponents();
  PlayerController& p = *Player();
  const int coins = PointsSystem::GetXpPoints();
  const Vec2 ahead = p.transform().position().xy() + p.transform().right() * 1.2f;
  Ref<GameObject> pickup = &Pickup(PowerType::Coins, ahead);
  const Vec2 dir = p.transform().right();
  // Turns the car's heading into full stick positions with a threshold of 0.5, so the car drives
  // straight at the pickup whichever way it was left facing. A heading of (0, -1) gives the stick
  // (0, -1).
  Input::SetAutomationAxes(dir.x > 0.5f    ? 1
                           : dir.x < -0.5f ? -1
                                           : 0,
                           dir.y > 0.5f    ? 1
                           : dir.y < -0.5f ? -1
                                           : 0);
  // The Ref turns false when the pickup is destroyed, which is the sign that it was collected.
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 3));
  Input::ClearAutomationAxes();
  EXPECT_EQ(PointsSystem::GetXpPoints(), coins + GameController::instance->killScore);
  EXPECT_EQ(GameController::instance->killScore, 10);
}

// The stay time is measured from the pickup's first frame, so one frame is run before the clock is
// read. The limit of 12 lies above the expected 10, so a late removal fails on the measured time.
TEST_F(CarsInBattleTest, APickupLeftAloneIsGoneTheStayTimeAfterItsFirstFrame) {
  StartFight();
  HoldOpponents();
  GameModeController* mode = GameController::instance->currentModeController.get();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->PowerUpStayTime, 10);
  Ref<GameObject> pickup = &Pickup(PowerType::Health, {0, 3.2f});
  Frames(1);
  const double firstFrame = Time::time();
  EXPECT_NE(pickup->GetComponent<PowerUpsController>()->coinsToAdd, 0) << "a coin value was drawn";
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 12));
  EXPECT_NEAR(Time::time() - firstFrame, 10, 0.05);
}

TEST_F(CarsInBattleTest, OnlyKillsByThePlayersBumperAreCounted) {
  StartFight();
  HoldOpponents();
  GameController& gc = *GameController::instance;
  std::vector<AI_Controller*> cars = FindObjectsOfType<AI_Controller>();
  ASSERT_GE(cars.size(), 2u) << "the first arena brings at least two opponents";

  // Cars not taking part wait on the far side.
  for (size_t i = 2; i < cars.size(); ++i)
    cars[i]->GetComponent<Rigidbody2D>()->setPosition({5.5f, 2.8f - 1.5f * static_cast<float>(i - 2)});
  // `rammer` placed at `from` drives along +x into the side of `victim`, which has one hit left.
  auto ram = [&](MyActorController& rammer, AI_Controller& victim, Vec2 from) {
    // The victim's health equals the damage of one hit, so a single contact brings it to zero.
    victim.GetComponent<HealthManager>()->health = rammer.attacker->damageAmount;
    // Taken before the hit, because the victim is destroyed by it and its reference must not be
    // used afterwards.
    Ref<GameObject> gone = &victim.gameObject();
    auto* rb = rammer.GetComponent<Rigidbody2D>();
    rb->setPosition(from);
    rb->setRotation(0);
    auto* vb = victim.GetComponent<Rigidbody2D>();
    // From {-4, 3} the victim stands at (-1.8, 3), turned by 90 degrees so that its side faces the
    // rammer's front.
    vb->setPosition(from + Vec2{2.2f, 0});
    vb->setRotation(90);
    auto& driver = rammer.gameObject().AddComponent<test::RamDriver>();
    const bool killed = StepUntil([&] { return !gone; }, 4);
    // Without this the rammer would keep driving after the kill, and cars[0] has to stand as the
    // victim of the second ram.
    Destroy(driver);
    return killed;
  };
  const int coins = PointsSystem::GetXpPoints();
  // An opponent kills another first, which must leave the counter and the coins alone. cars[1] is
  // gone from here on; cars[0] survives for the player's turn.
  ASSERT_TRUE(ram(*cars[0], *cars[1], {-4, 3}));
  EXPECT_EQ(gc.KillCounter, 0);
  EXPECT_EQ(PointsSystem::GetXpPoints(), coins);

  // The player's car rams the other one to death: one kill and the kill score.
  PlayerController& p = *Player();
  p.canMove = false;  // driven like the others for a straight line
  ASSERT_TRUE(ram(p, *cars[0], {1.2f, -3}));
  EXPECT_EQ(gc.KillCounter, 1);
  EXPECT_EQ(PointsSystem::GetXpPoints(), coins + gc.killScore);
}

TEST_F(CarsInBattleTest, WallsCarsAndPickupsAskForTheirSounds) {
  StartFight();
  HoldOpponents();
  MySoundManager& sm = *MySoundManager::instance;
  // Whether the type's clip is what its channel plays now.
  auto playing = [&](SoundType t) {
    AudioSource* channel = sm.ChannelFor(t);
    AudioClipPtr* clip = sm.ClipFor(t);
    // Checking that the channel is playing would not be enough, as it could be playing another
    // clip.
    return channel && clip && *clip && channel->clip == *clip && channel->isPlaying();
  };
  PlayerController& p = *Player();
  auto* body = p.GetComponent<Rigidbody2D>();

  body->setPosition({-5, 0});
  Input::SetAutomationAxes(-1, 0);
  ASSERT_TRUE(StepUntil([&] { return p.isCollided; }, 3)) << "into the left wall";
  Input::ClearAutomationAxes();
  EXPECT_TRUE(playing(SoundType::Wall_Hit));
  // The wall contact takes control away for a while, and stick input before it returns would not
  // move the car to the pickup.
  ASSERT_TRUE(StepUntil([&] { return p.canMove; }, 3));

  body->setPosition({-3, -3});
  body->setRotation(0);
  Ref<GameObject> pickup = &Pickup(PowerType::Health, {-1.8f, -3});
  Input::SetAutomationAxes(1, 0);
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 3));
  EXPECT_TRUE(playing(SoundType::Item_Pick));

  // The stick is still held to the right from the pickup, so the player drives on into the
  // opponent set 1.6 ahead with its side turned to the bumper.
  AI_Controller& ai = *FindObjectsOfType<AI_Controller>().front();
  ai.GetComponent<Rigidbody2D>()->setPosition(PositionAhead(p, 1.6f));
  ai.GetComponent<Rigidbody2D>()->setRotation(90);
  const float before = ai.GetComponent<HealthManager>()->health;
  // A change of health marks the moment the bumper hit lands, and the sound is checked right after
  // it while its clip is still playing.
  ASSERT_TRUE(StepUntil([&] { return ai.GetComponent<HealthManager>()->health != before; }, 3));
  Input::ClearAutomationAxes();
  EXPECT_TRUE(playing(SoundType::Car_Hit));
}

}  // namespace
}  // namespace rb::game
