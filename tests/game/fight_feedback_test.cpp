// What a fight shows, through the real battle scene: the player's marker and the opponents' names, the
// health bar's trail of the lost part, tyre marks and dust, and a seeded battle that plays the same with
// the feedback on or off.
#include <cmath>
#include <string>
#include <vector>

#include "battle_fixture.h"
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
