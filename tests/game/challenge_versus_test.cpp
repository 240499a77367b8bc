// The challenge's versus screen in the real battle scene: the player's side (flag, name, the selected
// car's picture), the roll of opponents from the shuffled roster a quarter second apart, the countdown
// four seconds after the roll stops, a roll of none, and a fresh shuffle for every duel.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_fixture.h"
#include "game/garage/CarsData.h"
#include "game/tournament/ChallengeModeController.h"
#include "game/tournament/TournamentContent.h"

namespace rb::game::test {
namespace {

class ChallengeVersus : public BattleTest {
 protected:
  static constexpr const char* kPlayer = "Viper";

  void LoadChallenge() {
    SetStr(GC::UserNameKey, kPlayer);
    LoadBattle(1);
  }
  static ChallengeModeController& Versus() { return *Gc().Modes[1]->GetComponent<ChallengeModeController>(); }
  static bool ScreenShown() { return Active("_1vs1ScreenPlanel"); }
  // Steps until the versus screen opens; returns the game time it opened at.
  double UntilVersus() {
    EXPECT_TRUE(StepUntil([] { return ScreenShown(); }, 20)) << "the versus screen never opened";
    return Time::time();
  }
  static std::string GetReady() { return "GET READY FOR YOUR NEXT BATTLE"; }
  // The roster entry of a name, or nullptr.
  static const TournamentAi* Roster(const std::string& name) {
    for (const auto& ai : Versus().tournamentAiListOBJ->tournamentAis)
      if (ai._name == name) return &ai;
    return nullptr;
  }
  static std::vector<std::string> Order(const std::vector<TournamentAi>& list) {
    std::vector<std::string> out;
    for (const auto& ai : list) out.push_back(ai._name);
    return out;
  }
};

TEST_F(ChallengeVersus, TenRollsAQuarterSecondApart_TheCountdownFourSecondsAfterTheRollEnds) {
  LoadChallenge();
  ChallengeModeController& v = Versus();
  EXPECT_FLOAT_EQ(v.aiRefreshRate, 0.25f);
  EXPECT_EQ(v.searchLimit, 10);
  PressOk();
  const double opened = UntilVersus();
  EXPECT_EQ(v.AisArray.size(), v.tournamentAiListOBJ->tournamentAis.size());
  EXPECT_EQ(v.playerNameTxt->text, kPlayer);
  EXPECT_EQ(v.playerFlagImg->sprite, Player()->PlayerFlagSprite);
  EXPECT_TRUE(v.playerFlagImg->sprite);
  EXPECT_EQ(Warning(), "<hidden>") << "the get-ready text waits for the versus screen";

  // Each roll shows a roster opponent with its own flag and one of the opponents' car pictures.
  std::vector<double> rolls;
  int last = 0;
  while (Time::time() < opened + 2.7) {
    Frames(1);
    if (v.counter != last) {
      last = v.counter;
      rolls.push_back(Time::time() - opened);
      const TournamentAi* ai = Roster(v.aiNameTxt->text);
      ASSERT_NE(ai, nullptr) << v.aiNameTxt->text;
      EXPECT_EQ(v.aiFlagImg->sprite, ai->_flag);
      EXPECT_TRUE(Active("_1vs1ScreenPlanel/aiCarSprite"));
      EXPECT_NE(std::find(v.AiCarSprites.begin(), v.AiCarSprites.end(), v.aiCarSprite->sprite),
                v.AiCarSprites.end());
    }
  }
  ASSERT_EQ(rolls.size(), 10u);
  for (size_t k = 0; k < rolls.size(); ++k)
    EXPECT_NEAR(rolls[k], 0.25 * static_cast<double>(k + 1), 1.5 / 60);

  // The eleventh wait ends the roll: the last opponent stays, the close is 4 seconds away.
  const std::string shown = v.aiNameTxt->text;
  GameSeconds(opened + 2.8 - Time::time());
  EXPECT_EQ(v.counter, 0);
  EXPECT_TRUE(v.IsInvoking("StartGamePlay"));
  EXPECT_EQ(v.aiNameTxt->text, shown);
  GameSeconds(opened + 6.7 - Time::time());
  EXPECT_TRUE(ScreenShown());
  EXPECT_EQ(Warning(), "<hidden>");
  GameSeconds(opened + 6.8 - Time::time());
  EXPECT_FALSE(ScreenShown());
  EXPECT_EQ(Warning(), GetReady());
  EXPECT_EQ(v.aiNameTxt->text, shown);
  EXPECT_TRUE(Gc().IsInvoking("StartCountDown"));
}

TEST_F(ChallengeVersus, ASearchLimitOfZero_ShowsWhatTheScreenHeld_CountdownAfterFourAndAQuarter) {
  LoadChallenge();
  ChallengeModeController& v = Versus();
  v.searchLimit = 0;
  const std::string held = v.aiNameTxt->text;
  const SpritePtr heldFlag = v.aiFlagImg->sprite;
  PressOk();
  const double opened = UntilVersus();
  GameSeconds(0.3);
  EXPECT_EQ(v.counter, 0);
  EXPECT_TRUE(v.IsInvoking("StartGamePlay"));
  EXPECT_EQ(v.aiNameTxt->text, held);
  EXPECT_EQ(v.aiFlagImg->sprite, heldFlag);
  EXPECT_FALSE(Active("_1vs1ScreenPlanel/aiCarSprite")) << "no car picture was ever rolled";
  GameSeconds(opened + 4.2 - Time::time());
  EXPECT_TRUE(ScreenShown());
  EXPECT_EQ(Warning(), "<hidden>");
  GameSeconds(opened + 4.3 - Time::time());
  EXPECT_FALSE(ScreenShown());
  EXPECT_EQ(Warning(), GetReady());
}

TEST_F(ChallengeVersus, EveryDuelReshufflesTheRosterAndRollsTenTimesAgain) {
  LoadChallenge();
  ChallengeModeController& v = Versus();
  PressOk();
  UntilVersus();
  const auto firstOrder = Order(v.AisArray);
  EXPECT_EQ(Order(v.tournamentAiListOBJ->RandomAIs), firstOrder);
  auto sorted = firstOrder;
  std::sort(sorted.begin(), sorted.end());
  auto roster = Order(v.tournamentAiListOBJ->tournamentAis);
  std::sort(roster.begin(), roster.end());
  EXPECT_EQ(sorted, roster) << "the whole roster, shuffled";

  // The duel: the versus screen closes, the countdown runs, the opponent falls.
  ASSERT_TRUE(StepUntil([] { return !ScreenShown(); }, 10));
  UntilGameTime(Time::time() + 9.2);
  ASSERT_EQ(LiveOpponents(), 1);
  for (AI_Controller* car : FindObjectsOfType<AI_Controller>()) {
    auto* h = car->GetComponent<HealthManager>();
    h->UpdateHealth(HealthType::Damage, h->health + 1000, AttackerType::Player);
  }
  const double opened = UntilVersus();
  EXPECT_NE(Order(v.AisArray), firstOrder) << "the next duel reshuffles";
  int rolls = 0, last = 0;
  while (Time::time() < opened + 2.9) {
    Frames(1);
    if (v.counter > last) ++rolls;
    last = v.counter;
  }
  EXPECT_EQ(rolls, 10);
  EXPECT_EQ(v.counter, 0);
}

class ChallengeCarPicture : public ChallengeVersus, public ::testing::WithParamInterface<int> {};

TEST_P(ChallengeCarPicture, ThePlayersSideShowsTheSelectedCar) {
  const int car = GetParam();
  auto garage = GarageCarsList::Get();
  SetInt(garage->carsDatas.at(static_cast<size_t>(car))->vehicleName,
         1);  // bought: a battle needs an owned car
  garage->SelectCarFromGarage(car);
  LoadChallenge();
  ChallengeModeController& v = Versus();
  ASSERT_EQ(v.playerCarSprites.size(), GarageCarsList::Get()->carsDatas.size())
      << "one picture per garage car";
  PressOk();
  UntilVersus();
  EXPECT_TRUE(Active("_1vs1ScreenPlanel/playerCarSprite"));
  ASSERT_TRUE(v.playerCarSprite->sprite);
  EXPECT_EQ(v.playerCarSprite->sprite->path,
            TournamentContent::Get().versus.playerCarSprites[static_cast<size_t>(car)]);
  EXPECT_EQ(v.playerCarSprite->sprite, v.playerCarSprites[static_cast<size_t>(car)]);
}

INSTANTIATE_TEST_SUITE_P(GarageCars, ChallengeCarPicture, ::testing::Values(0, 2, 4));

}  // namespace
}  // namespace rb::game::test
