// A hit, a kill and its wreck, a power-up, and the player's own wreck under the game-over panel, in the
// real battle scene drawn in a real window (Xvfb when there is a display, else offscreen) at 1280x720
// and on a phone-shaped 2340x1080 window. The pictures go to test-artifacts/fight under the build tree (or
// $RAMBASH_SHOT_DIR/fight) for a person to look at; the test checks what can be checked on screen: the blast,
// the player's marker, the opponents' names, the damage number and the power-up's HUD timer are drawn
// inside the window, and the dead player's car shows nothing but its wreck.
#include "game/battle/GameController.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/CarTemplates.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/effects/BattleFeedback.h"
#include "game/hud/UiController.h"
#include "game/scenes/Scenes.h"
#include "game/state/GameConfiguration.h"
#include "support/GameWindowFixture.h"

namespace rb::game {
namespace {

using GC = GameConfiguration;

class FightScreens : public test::GameWindowTest {
 protected:
  static constexpr double kFrame = 1.0 / 60;
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    GC::SetStringKeyValue(GC::UserNameKey, "Viper");
    GC::SetIntegerKeyValue(GC::UserFlagKey, 11);
    GC::SetIntegerKeyValue(GC::SelectedModeKey, 0);
    GC::SetIntegerKeyValue(GC::SelectedArenaKey, 0);
  }
  void TearDown() override {
    Input::ClearAutomationAxes();
    GameWindowTest::TearDown();
  }
  void Shot(const std::string& name) {
    Draw();
    std::cout << "screenshot: " << GameWindowTest::Shot(name, "fight") << "\n";
  }
  template <class Pred>
  bool StepUntil(Pred pred, double seconds, double frame = kFrame) {
    for (int i = 0; i < static_cast<int>(seconds / frame); ++i) {
      if (pred()) return true;
      engine.RunFrames(1, frame);
    }
    return pred();
  }
  void Step(double seconds, double frame = kFrame) {
    engine.RunFrames(static_cast<int>(seconds / frame + 0.5), frame);
  }

  // From the objective's OK to the released cars, in big frames as drawing every frame of a real
  // window is slow; the opponents then hold still where the test puts them.
  void StartFight() {
    SceneManager::LoadSceneNow("GamePlay");
    ASSERT_TRUE(StepUntil(
        [] {
          UiController* hud = UiController::instance.get();
          return hud && hud->OkBtn && hud->OkBtn->IsInteractable() &&
                 hud->ObjectivePanel->activeInHierarchy();
        },
        12, 0.1));
    ASSERT_TRUE(ui::PressButton("UiController/OkBtn").ok);
    ASSERT_TRUE(StepUntil(
        [] {
          PlayerController* p = Player();
          return p && p->isInitilized && p->canMove && GameObject::Find("arenaCollider") &&
                 GameObject::Find("arenaCollider")->activeInHierarchy();
        },
        25, 0.1))
        << "the fight never started";
    for (AI_Controller* ai : FindObjectsOfType<AI_Controller>()) {
      ai->canMove = false;
      ai->CanLookForEnemies = false;
      ai->StopAllRoutines();
      ai->MirrorCanMove();
    }
  }
  static PlayerController* Player() {
    return GameController::instance ? GameController::instance->Player() : nullptr;
  }
  static void Place(Component& car, Vec2 at, float rotation) {
    auto& body = *car.GetComponent<Rigidbody2D>();
    body.setVelocity({});
    body.setPosition(at);
    body.setRotation(rotation);
  }
  // Whether a world point is drawn inside the window.
  void ExpectInWindow(Vec2 world, const char* what) const {
    const Vec2 sp = Camera::main()->WorldToScreenPoint(world);
    EXPECT_GE(sp.x, 0) << what;
    EXPECT_GE(sp.y, 0) << what;
    EXPECT_LE(sp.x, static_cast<float>(width)) << what;
    EXPECT_LE(sp.y, static_cast<float>(height)) << what;
  }
  void ExpectOnScreen(const GameObject& g) const {
    const auto r = ui::ScreenRect(g);
    ASSERT_TRUE(r.has_value()) << g.name << " is not drawn";
    EXPECT_GE(r->x, 0) << g.name;
    EXPECT_GE(r->y, 0) << g.name;
    EXPECT_LE(r->x + r->w, static_cast<float>(width) + 0.5f) << g.name;
    EXPECT_LE(r->y + r->h, static_cast<float>(height) + 0.5f) << g.name;
  }
  static const FxTween* Active(const FxPool<FxTween>& pool) {
    for (const Ref<FxTween>& t : pool.items())
      if (t && t->gameObject().activeInHierarchy()) return t.get();
    return nullptr;
  }
};

TEST_P(FightScreens, AKillAHitAndAPowerUp) {
  StartFight();
  PlayerController& p = *Player();
  std::vector<AI_Controller*> ais = FindObjectsOfType<AI_Controller>();
  ASSERT_GE(ais.size(), 2u);
  BattleFeedback& fb = *BattleFeedback::instance;

  // A hit: the player's bumper in an opponent's side, caught a few frames after the contact.
  AI_Controller& struck = *ais[0];
  Place(p, {-4.2f, -2.6f}, 0);
  Place(struck, {-2.0f, -2.6f}, 90);
  for (size_t i = 1; i < ais.size(); ++i) Place(*ais[i], {2.5f + 1.4f * static_cast<float>(i), 1.5f}, 200);
  const float full = struck.GetComponent<HealthManager>()->health;
  Input::SetAutomationAxes(1, 0);
  ASSERT_TRUE(StepUntil([&] { return struck.GetComponent<HealthManager>()->health < full; }, 3));
  Input::ClearAutomationAxes();
  Step(0.05);
  Shot("fight_hit");
  const FxTween* number = Active(fb.numbers);
  ASSERT_NE(number, nullptr);
  ExpectInWindow(number->transform().position().xy(), "the damage number");
  ExpectOnScreen(p.transform().Find("YouMarker/YouLabel/YouTxt")->gameObject());
  ExpectOnScreen(ais[1]->transform().Find("HealthBar/NameTag")->gameObject());

  // A kill: the same car rammed again with its last health.
  Step(2.5, 0.1);  // the knock-back runs out
  Place(p, {-4.2f, -2.6f}, 0);
  Place(struck, {-2.0f, -2.6f}, 90);
  struck.GetComponent<HealthManager>()->health = p.attacker->damageAmount;
  Ref<GameObject> gone = &struck.gameObject();
  Input::SetAutomationAxes(1, 0);
  ASSERT_TRUE(StepUntil([&] { return !gone; }, 3));
  Input::ClearAutomationAxes();
  Step(0.12);
  Shot("fight_kill");
  const FxTween* blast = Active(fb.explosions);
  ASSERT_NE(blast, nullptr);
  ExpectInWindow(blast->transform().position().xy(), "the blast");
  Step(1.5);
  Shot("fight_wreck");

  // A power-up: a nitro pickup driven over; its label pops and its timer runs in the HUD.
  Step(1.5, 0.1);
  Place(p, {-5.0f, 1.6f}, 0);
  Ref<GameObject> pickup = &Instantiate(
      BuildPowerUpTemplate(SceneManager::GetActiveScene(), PowerType::Nitro), Vec3(-3.4f, 1.6f, 0), 0);
  Input::SetAutomationAxes(1, 0);
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 3));
  Input::ClearAutomationAxes();
  Step(0.35);
  Shot("fight_powerup");
  ASSERT_NE(Active(fb.labels), nullptr);
  ASSERT_TRUE(fb.timer && fb.timer->gameObject().activeInHierarchy());
  ExpectOnScreen(fb.timer->gameObject());

  // The player's car rammed to death: its wreck lies under the game-over panel.
  Step(1.0, 0.1);
  AI_Controller& rammer = *ais[1];
  Place(p, {-3.0f, -2.6f}, 90);
  Place(rammer, {-0.8f, -2.6f}, 180);
  HealthManager& health = *p.GetComponent<HealthManager>();
  health.health = 1;
  auto& body = *rammer.GetComponent<Rigidbody2D>();
  ASSERT_TRUE(StepUntil(
      [&] {
        body.setVelocity({-3, 0});
        return health.health <= 0;
      },
      3))
      << "the ram never landed";
  Step(0.3);
  Shot("fight_player_wreck");
  ASSERT_TRUE(StepUntil(
      [] {
        GameObject* panel = GameObject::Find("UiController/GameOverPanel");
        return panel && panel->activeInHierarchy();
      },
      8, 0.1));
  Step(0.5, 0.1);
  Shot("fight_game_over");
  for (SpriteRenderer* sr : p.gameObject().GetComponentsInChildren<SpriteRenderer>())
    EXPECT_FALSE(sr->enabled()) << sr->gameObject().name << " of the wrecked car shows";
}

INSTANTIATE_TEST_SUITE_P(Windows, FightScreens,
                         ::testing::Values(test::WindowShape{1280, 720}, test::WindowShape{2340, 1080}),
                         test::ShapeName);

}  // namespace
}  // namespace rb::game
