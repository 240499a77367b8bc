// The arena's running sounds in the real battle scene: the player's engine from the first frame,
// rising in pitch and level as the car is driven and settling when it stops; the opponents near it
// heard quieter, the far ones not at all; a hard turn at speed skids and straight driving does not;
// the engine dies with the car; effects off silences all of it. Plus the rules as plain functions.
#include <cmath>

#include "battle_fixture.h"
#include "game/cars/AI_Controller.h"
#include "game/hud/CarSounds.h"
#include "game/hud/MySoundManager.h"
#include "game/hud/SoundMix.h"

namespace rb::game::test {
namespace {

class CarSoundsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Input::ClearAutomationAxes();
  }
  void TearDown() override {
    Input::ClearAutomationAxes();
    BattleTest::TearDown();
  }
  static AudioSource& Engine() { return *ComponentOf<AudioSource>("CarSounds/PlayerEngineSource"); }
  static AudioSource& Skid() { return *ComponentOf<AudioSource>("CarSounds/SkidSource"); }
  static AudioSource& Opponent(int i) {
    return *ComponentOf<AudioSource>("CarSounds/OpponentEngineSource" + std::to_string(i));
  }
  static void HoldOpponents() {
    for (AI_Controller* ai : FindObjectsOfType<AI_Controller>()) {
      ai->canMove = false;
      ai->CanLookForEnemies = false;
      ai->StopAllRoutines();
    }
  }
  void Drive(float h, float v, double seconds) {
    Input::SetAutomationAxes(h, v);
    Seconds(seconds);
  }
};

TEST(CarSoundRules, EnginesRiseWithSpeedOpponentsFadeWithDistanceTurnsSkidAtSpeed) {
  const SoundMix mix = SoundMix::Get();
  const auto& e = mix.engine;
  EngineNote last = EngineNoteAt(e, 0);
  EXPECT_FLOAT_EQ(last.pitch, e.idlePitch);
  EXPECT_FLOAT_EQ(last.level, e.idleLevel);
  for (float speed : {0.5f, 1.5f, 3.0f, 4.5f, 6.0f}) {
    const EngineNote n = EngineNoteAt(e, speed);
    EXPECT_GT(n.pitch, last.pitch) << speed;
    EXPECT_GT(n.level, last.level) << speed;
    last = n;
  }
  EXPECT_FLOAT_EQ(EngineNoteAt(e, 100).pitch, e.topPitch);
  EXPECT_FLOAT_EQ(EngineNoteAt(e, std::nanf("")).pitch, e.idlePitch);

  EXPECT_FLOAT_EQ(OpponentAttenuation(e, 0), e.opponentLevel);
  EXPECT_GT(OpponentAttenuation(e, 1), OpponentAttenuation(e, 4));
  EXPECT_EQ(OpponentAttenuation(e, e.opponentRange), 0.0f);

  const auto& s = mix.skid;
  EXPECT_EQ(SkidAmount(s, 900, s.minSpeed * 0.5f), 0.0f) << "too slow to slide";
  EXPECT_EQ(SkidAmount(s, 0, 5), 0.0f) << "straight on";
  EXPECT_GT(SkidAmount(s, s.turnRate / 2, 5), 0.4f);
  EXPECT_EQ(SkidAmount(s, -5 * s.turnRate, 5), 1.0f);
}

TEST_F(CarSoundsTest, ThePlayersEngineRunsFromTheStartAndFollowsItsSpeed) {
  LoadBattle(0, 0);
  Frames(2);
  ASSERT_NE(Find("CarSounds"), nullptr);
  EXPECT_TRUE(Engine().isPlaying()) << "running while the objective panel is up";
  EXPECT_EQ(Engine().clip, MySoundManager::instance->Car_Engine_Sound);
  EXPECT_TRUE(Engine().loop);
  StartFight();
  HoldOpponents();
  Seconds(0.5);
  const float idlePitch = Engine().pitch, idleVolume = Engine().volume;
  EXPECT_NEAR(idlePitch, SoundMix::Get().engine.idlePitch, 0.02);
  Drive(1, 0, 0.8);
  EXPECT_GT(Engine().pitch, idlePitch * 1.2f) << "revs up with the car";
  EXPECT_GT(Engine().volume, idleVolume * 1.2f);
  Drive(0, 0, 1.0);
  EXPECT_NEAR(Engine().pitch, idlePitch, 0.02) << "settles when it stops";
  EXPECT_TRUE(Engine().isPlaying());
}

TEST_F(CarSoundsTest, OpponentsNearTheCarAreHeardQuieterAndFarOnesNot) {
  LoadBattle(0, 0);
  StartFight();
  HoldOpponents();
  auto opponents = FindObjectsOfType<AI_Controller>();
  ASSERT_GE(opponents.size(), 1u);
  PlayerController& p = *Player();
  // Every opponent far away: none heard.
  for (AI_Controller* ai : opponents) ai->GetComponent<Rigidbody2D>()->setPosition({30, 30});
  Seconds(0.3);
  for (int i = 0; i < SoundMix::Get().engine.opponents; ++i) EXPECT_FALSE(Opponent(i).isPlaying()) << i;
  // One beside the player's car, to its right: heard, quieter than the player's own, from the right.
  const Vec2 at = p.transform().position().xy();
  opponents[0]->GetComponent<Rigidbody2D>()->setPosition(at + Vec2{2.0f, 0});
  Seconds(0.3);
  EXPECT_TRUE(Opponent(0).isPlaying());
  EXPECT_GT(Opponent(0).volume, 0.0f);
  EXPECT_LT(Opponent(0).volume, Engine().volume);
  EXPECT_GT(Opponent(0).pan, 0.0f);
  EXPECT_NE(Opponent(0).pitch, Engine().pitch) << "a little off the player's note";
}

TEST_F(CarSoundsTest, AHardTurnAtSpeedSkidsAndStraightDrivingDoesNot) {
  LoadBattle(0, 0);
  StartFight();
  HoldOpponents();
  Drive(1, 0, 0.6);
  EXPECT_FALSE(Skid().isPlaying()) << "straight on: no skid";
  Drive(0, 1, 0.1);  // a sharp turn to the left at full speed
  EXPECT_TRUE(Skid().isPlaying());
  EXPECT_GT(Skid().volume, 0.1f);
  EXPECT_EQ(Skid().clip, MySoundManager::instance->Car_Drift_Sound);
  Drive(0, 1, 0.4);
  EXPECT_LT(Skid().volume, 0.5f * SoundMix::Get().skid.level) << "fading once the car runs straight again";
  Drive(0, 0, 1.5);
  EXPECT_FALSE(Skid().isPlaying()) << "died away, its channel let go";
}

TEST_F(CarSoundsTest, TheEngineDiesWithTheCar) {
  LoadBattle(0, 0);
  StartFight();
  HoldOpponents();
  ASSERT_TRUE(Engine().isPlaying());
  Player()->GetComponent<HealthManager>()->UpdateHealth(HealthType::Damage, 10000, AttackerType::AI);
  Seconds(0.2);
  EXPECT_FALSE(Engine().isPlaying());
  EXPECT_FALSE(Skid().isPlaying());
}

TEST_F(CarSoundsTest, EffectsOffSilencesTheEnginesAndTheSkid) {
  SetInt(GC::SoundKey, 1);
  LoadBattle(0, 0);
  StartFight();
  Drive(1, 0, 0.6);
  Drive(0, 1, 0.1);
  EXPECT_FALSE(Engine().isPlaying());
  EXPECT_FALSE(Skid().isPlaying());
  for (int i = 0; i < SoundMix::Get().engine.opponents; ++i) EXPECT_FALSE(Opponent(i).isPlaying()) << i;
  // Switched back on mid-fight (the pause panel's settings): the engine starts again.
  SetInt(GC::SoundKey, 0);
  Frames(2);
  EXPECT_TRUE(Engine().isPlaying());
}

}  // namespace
}  // namespace rb::game::test
