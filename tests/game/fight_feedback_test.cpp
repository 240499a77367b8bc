// What a fight shows, through the real battle scene: the player's marker and the opponents' names, the
// health bar's trail of the lost part, tyre marks and dust; a kill's blast and wreck, a hit's flash,
// burst and damage, a wall's spark, a power-up's label and HUD timer; and a seeded battle that plays the
// same with the feedback on or off.
#include <cmath>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cars/CarTemplates.h"
#include "game/content/EffectsContent.h"
#include "game/effects/BattleFeedback.h"
#include "game/effects/HitFlash.h"
#include "game/effects/ImpactShake.h"
#include "game/effects/NameTag.h"
#include "game/effects/Wreck.h"
#include "game/effects/YouMarker.h"
#include "game/hud/PowerUpTimer.h"
#include "game/menus/FlagsList.h"
#include "game/state/PointsSystem.h"

namespace rb::game {
namespace {

using test::BattleTest;

class FightFeedbackTest : public BattleTest {
 protected:
  // An arena, the fight running, the opponents standing still.
  void Fight(int arena = 0) {
    SetStr(test::GC::UserNameKey, "Tester");
    SetInt(test::GC::UserFlagKey, 3);
    LoadBattle(0, arena);
    StartFight();
    HoldOpponents();
    // Out of the way, in a column by the right wall: the tests drive in the lanes along the top and
    // bottom walls, left of the middle, where the arena has no obstacle.
    int i = 0;
    for (AI_Controller* ai : FindObjectsOfType<AI_Controller>())
      Place(*ai, {5.6f, 2.4f - 1.6f * static_cast<float>(i++)}, 90);
    Frames(2);
  }
  static constexpr Vec2 kBottomLane{-4.6f, -3.0f};
  static BattleFeedback& Feedback() { return *BattleFeedback::instance; }
  static int ActiveCount(const FxPool<FxTween>& pool) {
    int n = 0;
    for (const Ref<FxTween>& t : pool.items()) n += t && t->gameObject().activeInHierarchy();
    return n;
  }
  static FxTween* ActiveNear(const FxPool<FxTween>& pool, Vec2 at, float within) {
    for (const Ref<FxTween>& t : pool.items())
      if (t && t->gameObject().activeInHierarchy() &&
          Vec2::Distance(t->transform().position().xy(), at) <= within)
        return t.get();
    return nullptr;
  }
};

TEST(OpponentNames, TheArenasNumberReadsAsTheCarsNumber) {
  struct Case {
    const char* object;
    const char* shown;
  } cases[] = {
      {"Raider37.4521", "Raider #37"},
      {"HotRod0.53", "HotRod #1"},
      {"Brute100", "Brute #100"},
      {"Interceptor", "Interceptor"},
      {"42", "42"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OpponentDisplayName(c.object), c.shown) << c.object;
}

TEST_F(FightFeedbackTest, ThePlayersCarCarriesItsMarkerAndTheOpponentsTheirNames) {
  Fight();
  PlayerController& p = *Player();
  Transform* markerT = p.transform().Find("YouMarker");
  ASSERT_NE(markerT, nullptr) << "a child of the player's car";
  YouMarker& marker = *markerT->gameObject().GetComponent<YouMarker>();
  EXPECT_EQ(marker.label->text, "YOU");
  ASSERT_TRUE(p.playerFlag);
  EXPECT_EQ(marker.flag->sprite, p.playerFlag) << "the profile's flag";
  EXPECT_TRUE(marker.flag->gameObject().activeInHierarchy());
  // Its colour is worn by no opponent, aggressive or not.
  const Color ring = marker.ring->color;
  for (AI_Controller* ai : FindObjectsOfType<AI_Controller>()) {
    EXPECT_EQ(ai->transform().Find("YouMarker"), nullptr);
    for (const Color worn :
         {ai->GetComponentInChildren<SpriteRenderer>()->color, Color::Red(), Color::White()})
      EXPECT_FALSE(std::fabs(ring.r - worn.r) < 0.2f && std::fabs(ring.g - worn.g) < 0.2f &&
                   std::fabs(ring.b - worn.b) < 0.2f);
  }

  // It goes where the car goes.
  Place(p, kBottomLane, 0);
  Stick(1, 0);
  GameSeconds(0.8);
  Stick(0, 0);
  EXPECT_LT(Vec2::Distance(marker.ring->transform().position().xy(), PositionOf(p)), 1e-4f);
  EXPECT_GT(Vec2::Distance(PositionOf(p), kBottomLane), 1.5f);

  // Every opponent shows its name over its health bar.
  for (AI_Controller* ai : FindObjectsOfType<AI_Controller>()) {
    Transform* tag = ai->transform().Find("HealthBar/NameTag");
    ASSERT_NE(tag, nullptr);
    const std::string shown = tag->gameObject().GetComponent<Text>()->text;
    EXPECT_EQ(shown, OpponentDisplayName(ai->gameObject().name));
    EXPECT_NE(shown.find(" #"), std::string::npos) << shown;
    EXPECT_TRUE(tag->gameObject().activeInHierarchy());
  }
  EXPECT_EQ(p.transform().Find("HealthBar/NameTag"), nullptr);
}

TEST_F(FightFeedbackTest, ATournamentRivalCarriesItsRosterName) {
  SetInt(test::GC::SelectedModeKey, 2);
  SetInt(test::GC::SelectedTournamentKey, 0);
  LoadScene("GamePlay");
  StartFight();
  std::vector<AI_Controller*> rivals = FindObjectsOfType<AI_Controller>();
  ASSERT_EQ(rivals.size(), 1u);
  GameModeController& cup = *Gc().currentModeController;
  const std::string roster =
      cup.currentObjectiveController->currentTournamentController->matches.front().Second_Obj_name;
  ASSERT_FALSE(roster.empty());
  EXPECT_EQ(rivals[0]->transform().Find("HealthBar/NameTag")->gameObject().GetComponent<Text>()->text,
            roster);
}

TEST_F(FightFeedbackTest, TheHealthBarsLostPartTrailsBehindItThenRunsDown) {
  Fight();
  AI_Controller& car = *FindObjectsOfType<AI_Controller>().front();
  HealthManager& h = HealthOf(car);
  Image& bar = *h.healthBar;
  Image& trail = *car.transform().Find("HealthBar/HealthTrail")->gameObject().GetComponent<Image>();
  const float full = bar.fillAmount();
  EXPECT_FLOAT_EQ(trail.fillAmount(), full);
  h.UpdateHealth(HealthType::Damage, h.maxHealth * 0.3f, AttackerType::Player);
  EXPECT_NEAR(bar.fillAmount(), full - 0.3f, 1e-4f) << "the bar drops at once";
  GameSeconds(0.2);
  EXPECT_FLOAT_EQ(trail.fillAmount(), full) << "the lost part holds a moment";
  GameSeconds(0.3);
  EXPECT_LT(trail.fillAmount(), full);
  EXPECT_GT(trail.fillAmount(), bar.fillAmount());
  GameSeconds(0.5);
  EXPECT_FLOAT_EQ(trail.fillAmount(), bar.fillAmount()) << "and runs down to the health";
  // A gain shows at once, the trail under it.
  h.UpdateHealth(HealthType::Regen, h.maxHealth * 0.2f, AttackerType::none);
  Frames(1);
  EXPECT_FLOAT_EQ(trail.fillAmount(), bar.fillAmount());
  // The trail lies between the bar's back and its fill.
  Transform& canvas = *car.transform().Find("HealthBar");
  EXPECT_LT(trail.transform().GetSiblingIndex(), bar.transform().GetSiblingIndex());
  EXPECT_GT(trail.transform().GetSiblingIndex(), canvas.Find("HealthBarBack")->GetSiblingIndex());
}

TEST_F(FightFeedbackTest, HardTurnsLeaveTyreMarksUnderTheCarsAndSpeedRaisesDust) {
  Fight();
  PlayerController& p = *Player();
  Place(p, kBottomLane, 0);
  GameSeconds(0.5);
  ASSERT_EQ(ActiveCount(Feedback().skids), 0);
  // Straight at speed: dust, no marks.
  Stick(1, 0);
  GameSeconds(0.5);
  EXPECT_EQ(ActiveCount(Feedback().skids), 0);
  EXPECT_GT(ActiveCount(Feedback().dust), 2);
  // A sharp turn: marks from the rear wheels, behind the car, drawn under every car.
  Stick(0, 1);
  GameSeconds(0.2);
  Stick(0, 0);
  const int marks = ActiveCount(Feedback().skids);
  EXPECT_GT(marks, 2);
  for (const Ref<FxTween>& m : Feedback().skids.items())
    if (m->gameObject().activeInHierarchy()) {
      EXPECT_LT(m->sprite->sortingOrder, car_layers::kWheels);
      EXPECT_LT(Vec2::Distance(m->transform().position().xy(), PositionOf(p)), 1.5f);
    }
  // They fade and are gone after a while; a car standing still raises no dust.
  GameSeconds(EffectsContent::Get().trails.skidSeconds + 0.2);
  EXPECT_EQ(ActiveCount(Feedback().skids), 0);
  EXPECT_EQ(ActiveCount(Feedback().dust), 0);
}

// --- What the battle's events show: kills, hits, wall hits and power-ups. ---

// The pictures a car draws (its own, the effects' excluded) and their tints.
struct Look {
  std::vector<Ref<SpriteRenderer>> renderers;
  std::vector<Color> tints;
};
Look LookOf(const Component& car) {
  Look l;
  for (SpriteRenderer* sr : car.gameObject().GetComponentsInChildren<SpriteRenderer>()) {
    l.renderers.emplace_back(sr);
    l.tints.push_back(sr->color);
  }
  return l;
}
bool SameColour(Color a, Color b) {
  return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
         std::fabs(a.a - b.a) < 1e-4f;
}
Wreck* ActiveWreckNear(Vec2 at, float within) {
  for (const Ref<Wreck>& w : BattleFeedback::instance->wrecks.items())
    if (w && w->gameObject().activeInHierarchy() &&
        Vec2::Distance(w->transform().position().xy(), at) <= within)
      return w.get();
  return nullptr;
}
int EnabledLayers(const Wreck& w) {
  int n = 0;
  for (const Ref<SpriteRenderer>& l : w.layers) n += l && l->enabled();
  return n;
}

TEST_F(FightFeedbackTest, AKilledOpponentExplodesWhereItStoodAndLeavesAWreckForTheRestOfTheFight) {
  Fight();
  PlayerController& p = *Player();
  AI_Controller& victim = *FindObjectsOfType<AI_Controller>().front();
  Place(p, kBottomLane, 0);
  Place(victim, kBottomLane + Vec2{2.2f, 0}, 90);      // side on: the player's bumper meets its body
  HealthOf(victim).health = p.attacker->damageAmount;  // one hit left
  const Look own = LookOf(victim);
  SpritePtr body;
  for (const Ref<SpriteRenderer>& sr : own.renderers)
    if (sr->sortingOrder == car_layers::kBody && sr->enabled()) body = sr->sprite;
  ASSERT_TRUE(body);
  Ref<GameObject> gone = &victim.gameObject();
  Vec2 last;
  Stick(1, 0);
  ASSERT_TRUE(StepUntil(
      [&] {
        if (gone) last = gone->transform().position().xy();
        return !gone;
      },
      3))
      << "the ram never killed";
  Stick(0, 0);

  // The blast where it stood, drawn over the cars, and a hard shake.
  FxTween* blast = ActiveNear(Feedback().explosions, last, 0.25f);
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->gameObject().name, "Explosion");
  EXPECT_GT(Feedback().shake->amount, EffectsContent::Get().shake.hitAmount * 2) << "a kill shakes hard";
  // Its wreck: the car's own pictures charred, on the spot, under the living cars.
  Wreck* wreck = ActiveWreckNear(last, 0.25f);
  ASSERT_NE(wreck, nullptr);
  EXPECT_GE(EnabledLayers(*wreck), 1) << "an opponent is drawn in one picture";
  bool bodyShown = false;
  for (const Ref<SpriteRenderer>& l : wreck->layers)
    if (l->enabled()) {
      bodyShown |= l->sprite == body;
      EXPECT_LT(l->color.r, 0.6f) << "charred";
      EXPECT_LT(l->sortingOrder, car_layers::kWheels);
    }
  EXPECT_TRUE(bodyShown);
  EXPECT_EQ(wreck->gameObject().GetComponentInChildren<Collider2D>(), nullptr) << "the fight drives over it";
  // The car itself is gone with all its pictures.
  for (const Ref<SpriteRenderer>& sr : own.renderers) EXPECT_FALSE(sr) << "a picture of the dead car is left";

  // The blast burns out; the wreck stays.
  GameSeconds(EffectsContent::Get().explosion.seconds + 0.1);
  EXPECT_EQ(ActiveCount(Feedback().explosions), 0);
  GameSeconds(8);
  EXPECT_EQ(ActiveWreckNear(last, 0.25f), wreck);
}

TEST_F(FightFeedbackTest, ThePlayersDestroyedCarLiesAsAWreckUnderTheGameOverPanelUntilARevival) {
  Fight();
  PlayerController& p = *Player();
  AI_Controller& rammer = *FindObjectsOfType<AI_Controller>().front();
  Place(p, kBottomLane, 90);
  Place(rammer, kBottomLane + Vec2{2.2f, 0}, 180);
  GameSeconds(0.1);
  std::vector<Ref<SpriteRenderer>> shown;  // what the living car draws
  for (SpriteRenderer* sr : p.gameObject().GetComponentsInChildren<SpriteRenderer>())
    if (sr->enabled() && sr->gameObject().activeInHierarchy()) shown.emplace_back(sr);
  ASSERT_GE(shown.size(), 3u);
  HealthOf(p).health = 1;
  DriveOpponent(rammer, {-1, 0});
  ASSERT_TRUE(StepUntil([&] { return HealthOf(p).health <= 0; }, 3)) << "the ram never landed";
  const Vec2 at = PositionOf(p);

  EXPECT_NE(ActiveNear(Feedback().explosions, at, 0.25f), nullptr);
  Wreck* wreck = ActiveWreckNear(at, 0.25f);
  ASSERT_NE(wreck, nullptr);
  EXPECT_GE(EnabledLayers(*wreck), 3) << "wheels, body, bumpers";
  Frames(1);
  for (SpriteRenderer* sr : p.gameObject().GetComponentsInChildren<SpriteRenderer>())
    EXPECT_FALSE(sr->enabled()) << sr->gameObject().name << " of the dead car still shows";
  EXPECT_FALSE(p.transform().Find("YouMarker/Ring")->gameObject().activeInHierarchy());
  EXPECT_FALSE(p.transform().Find("HealthBar")->gameObject().activeInHierarchy());
  ASSERT_TRUE(StepUntil([&] { return Active("UiController/GameOverPanel"); }, 6));
  EXPECT_EQ(ActiveWreckNear(at, 0.25f), wreck) << "still there under the panel";
  for (SpriteRenderer* sr : p.gameObject().GetComponentsInChildren<SpriteRenderer>())
    EXPECT_FALSE(sr->enabled());

  // A revival brings the car back as it was and clears its wreck away.
  Destroy(*rammer.GetComponent<test::RamDriver>());
  Gc().RevivePlayer();
  Frames(2);
  EXPECT_GT(HealthOf(p).health, 0);
  for (const Ref<SpriteRenderer>& sr : shown) {
    ASSERT_TRUE(sr);
    EXPECT_TRUE(sr->enabled()) << sr->gameObject().name << " stayed hidden";
  }
  EXPECT_TRUE(p.transform().Find("YouMarker/Ring")->gameObject().activeInHierarchy());
  EXPECT_TRUE(p.transform().Find("HealthBar")->gameObject().activeInHierarchy());
  EXPECT_FALSE(wreck->gameObject().activeInHierarchy());
}

TEST_F(FightFeedbackTest, AHitFlashesTheStruckCarBurstsAtTheContactAndFloatsItsDamage) {
  Fight();
  PlayerController& p = *Player();
  AI_Controller& struck = *FindObjectsOfType<AI_Controller>().front();
  Place(p, kBottomLane, 0);
  Place(struck, kBottomLane + Vec2{2.2f, 0}, 90);
  GameSeconds(0.1);
  const Look before = LookOf(struck);
  const Look playersBefore = LookOf(p);
  HitFlash& flash = *struck.GetComponentInChildren<HitFlash>();
  HitFlash& playersFlash = *p.GetComponentInChildren<HitFlash>();
  const float full = HealthOf(struck).health;
  Stick(1, 0);
  ASSERT_TRUE(StepUntil([&] { return HealthOf(struck).health < full; }, 3)) << "the ram never landed";
  Stick(0, 0);

  // The struck car lights up in its own shape; the rammer does not.
  EXPECT_TRUE(flash.flashing());
  ASSERT_TRUE(flash.flash);
  EXPECT_TRUE(flash.flash->enabled());
  EXPECT_GT(flash.flash->color.a, 0.3f);
  EXPECT_FALSE(playersFlash.flashing());
  // A burst between the cars and the damage over the struck car.
  const Vec2 between = (PositionOf(p) + PositionOf(struck)) * 0.5f;
  EXPECT_NE(ActiveNear(Feedback().bursts, between, 1.0f), nullptr);
  FxTween* number = ActiveNear(Feedback().numbers, PositionOf(struck), 1.6f);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text->text, Concat("-", static_cast<int>(p.attacker->damageAmount + 0.5f)));
  EXPECT_GT(Feedback().shake->left, 0) << "the player's car was in it";

  // Through the flash and the damage overlay, no picture of either car changes its tint: the struck
  // car never takes the player's colours (nor anybody else's).
  for (int frame = 0; frame < 40; ++frame) {
    for (size_t i = 0; i < before.renderers.size(); ++i)
      if (SpriteRenderer* sr = before.renderers[i].get(); sr && sr != flash.flash.get()) {
        EXPECT_TRUE(SameColour(sr->color, before.tints[i])) << sr->gameObject().name << " frame " << frame;
      }
    for (size_t i = 0; i < playersBefore.renderers.size(); ++i)
      if (SpriteRenderer* sr = playersBefore.renderers[i].get(); sr && sr != playersFlash.flash.get()) {
        EXPECT_TRUE(SameColour(sr->color, playersBefore.tints[i])) << sr->gameObject().name;
      }
    Frames(1);
  }
  EXPECT_FALSE(flash.flashing());
  EXPECT_FALSE(flash.flash->enabled()) << "the flash is over";
}

TEST_F(FightFeedbackTest, AWallHitSparksWhereTheCarMetTheWall) {
  Fight();
  PlayerController& p = *Player();
  Place(p, {-5, 0}, 180);
  Stick(-1, 0);
  ASSERT_TRUE(StepUntil([&] { return p.isCollided; }, 3)) << "into the left wall";
  Stick(0, 0);
  ASSERT_EQ(ActiveCount(Feedback().sparks), 1);
  FxTween* spark = ActiveNear(Feedback().sparks, PositionOf(p), 1.0f);
  ASSERT_NE(spark, nullptr);
  EXPECT_LT(spark->transform().position().x, PositionOf(p).x) << "on the wall's side of the car";
}

struct PowerCase {
  const char* name;
  PowerType power;
  const char* label;
  bool timed;
};

class PowerUpFeedbackTest : public FightFeedbackTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(PowerUpFeedbackTest, APickupPopsItsLabelAndATimedOneShowsItsTimerForExactlyItsDuration) {
  const PowerCase c = GetParam();
  Fight();
  PlayerController& p = *Player();
  Place(p, kBottomLane, 0);
  Ref<GameObject> pickup = &Instantiate(BuildPowerUpTemplate(SceneManager::GetActiveScene(), c.power),
                                        Vec3(kBottomLane + Vec2{1.6f, 0}), 0);
  Stick(1, 0);
  ASSERT_TRUE(StepUntil([&] { return !pickup; }, 3)) << "the pickup was never taken";
  const double taken = Time::time();
  Stick(0, 0);
  const float duration = p.powerUpStayTime;
  ASSERT_GT(duration, 1);

  FxTween* label = ActiveNear(Feedback().labels, PositionOf(p), 2.0f);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text->text, c.label);
  EXPECT_GT(label->transform().position().y, PositionOf(p).y) << "over the car";

  PowerUpTimer& timer = *Feedback().timer;
  EXPECT_EQ(timer.gameObject().name, "PowerUpTimer");
  if (!c.timed) {
    EXPECT_FALSE(timer.gameObject().activeInHierarchy());
    GameSeconds(duration + 0.2);
    EXPECT_FALSE(timer.gameObject().activeInHierarchy());
    return;
  }
  ASSERT_TRUE(timer.gameObject().activeInHierarchy());
  EXPECT_EQ(timer.shown, c.power);
  ASSERT_TRUE(timer.icon->sprite);
  EXPECT_EQ(timer.icon->sprite, timer.icons[static_cast<size_t>(c.power)]);
  GameSeconds(duration / 2);
  EXPECT_NEAR(timer.ring->fillAmount(), 0.5f, 0.05f) << "the ring shrinks with the time left";
  ASSERT_TRUE(StepUntil([&] { return !timer.gameObject().activeInHierarchy(); }, duration));
  EXPECT_NEAR(Time::time() - taken, duration, 0.05);
  EXPECT_EQ(p.power, PowerType::none) << "gone with the power";
}

INSTANTIATE_TEST_SUITE_P(Kinds, PowerUpFeedbackTest,
                         ::testing::Values(PowerCase{"Nitro", PowerType::Nitro, "NITRO", true},
                                           PowerCase{"Sheild_ATK", PowerType::Sheild_ATK, "ATTACK x2", true},
                                           PowerCase{"Shield_DFNS", PowerType::Shield_DFNS, "SHIELD", true},
                                           PowerCase{"Health", PowerType::Health, "+HEALTH", false},
                                           PowerCase{"Coins", PowerType::Coins, "+COINS", false}),
                         [](const auto& i) { return std::string(i.param.name); });

// A fight from the objective's OK to 25 seconds in, the player's stick on a fixed pattern and the
// opponents hunting: every car's place and health every half second, the kills and the coins.
class SeededReplayTest : public BattleTest {
 protected:
  std::uint64_t seed() override { return 4242; }
  std::vector<std::string> PlayAndRecord(bool feedback) {
    SetStr(test::GC::UserNameKey, "Tester");
    LoadBattle(0, 1);
    if (!feedback) Destroy(BattleFeedback::instance->gameObject());
    StartFight();
    std::vector<std::string> trace;
    const Vec2 pattern[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int step = 0; step < 50; ++step) {
      Stick(pattern[(step / 3) % 8].x, pattern[(step / 3) % 8].y);
      GameSeconds(0.5);
      std::string line =
          Concat("t", step, " kills ", Gc().KillCounter, " coins ", PointsSystem::GetXpPoints());
      std::vector<MyActorController*> cars;
      for (AI_Controller* ai : FindObjectsOfType<AI_Controller>()) cars.push_back(ai);
      if (Player()) cars.push_back(Player());
      for (MyActorController* c : cars) {
        const Vec3 at = c->transform().position();
        line += Concat(" | ", c->gameObject().name, " ", at.x, ",", at.y, " ", c->transform().rotation(),
                       " hp ", HealthOf(*c).health);
      }
      trace.push_back(line);
    }
    Stick(0, 0);
    return trace;
  }
  void Restart() {
    TearDown();
    SetUp();
  }
};

TEST_F(SeededReplayTest, ASeededFightPlaysTheSameEveryTimeAndWhetherItsFeedbackShowsOrNot) {
  const std::vector<std::string> first = PlayAndRecord(true);
  ASSERT_FALSE(BattleFeedback::instance == nullptr);
  Restart();
  const std::vector<std::string> again = PlayAndRecord(true);
  Restart();
  const std::vector<std::string> dark = PlayAndRecord(false);
  ASSERT_EQ(first.size(), again.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i], again[i]);
    EXPECT_EQ(first[i], dark[i]) << "the feedback changed the fight";
  }
  // The fight was a fight: cars were hit and something was shown.
  EXPECT_NE(first.front(), first.back());
}

}  // namespace
}  // namespace rb::game
