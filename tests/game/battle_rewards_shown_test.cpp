// Every coin paid is shown where coins are shown: after a won arena level or cup the HUD's balance is
// the stored one and the win panel says what was paid; in the menu the arena-unlock panel's counter
// follows coins paid while it is open. Through the real battle and menu scenes.
#include "battle_fixture.h"
#include "game/menus/MainMenuController.h"

namespace rb::game::test {
namespace {

struct RewardCase {
  const char* name;
  int mode, arena, cup;
  const char* line;
};
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardShownTest : public BattleTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardShownTest, TheHudAndTheWinPanelShowWhatTheWinPaid) {
  const RewardCase c = GetParam();
  SetInt(GC::CoinsKey, 1005);
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(c.mode, c.arena, c.cup);
  StartFight();
  for (AI_Controller* car : FindObjectsOfType<AI_Controller>())
    HealthOf(*car).UpdateHealth(HealthType::Damage, 1e6f, AttackerType::Player);
  ASSERT_TRUE(StepUntil([] { return Active("UiController/GameCompletePanel"); }, 5));
  EXPECT_EQ(TextOf("UiController/xpTxt"), ToString(Int(GC::CoinsKey)));
  EXPECT_TRUE(Active("UiController/RewardTxt"));
  EXPECT_EQ(TextOf("UiController/RewardTxt"), c.line);
}

INSTANTIATE_TEST_SUITE_P(Wins, RewardShownTest,
                         ::testing::Values(RewardCase{"ArenaLevel", 0, 1, 0, "Reward: 100 coins"},
                                           RewardCase{"BronzeCup", 2, 0, 0, "Cup prize: 500 coins"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BattleTest, ASecondLevelCompleteOfTheScenePaysAndSaysNothingMore) {
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(0, 1);
  StartFight();
  for (AI_Controller* car : FindObjectsOfType<AI_Controller>())
    HealthOf(*car).UpdateHealth(HealthType::Damage, 1e6f, AttackerType::Player);
  ASSERT_TRUE(StepUntil([] { return Active("UiController/GameCompletePanel"); }, 5));
  const int coins = Int(GC::CoinsKey);
  Gc().LevelComplete();
  EXPECT_EQ(Int(GC::CoinsKey), coins);
  EXPECT_FALSE(Active("UiController/RewardTxt"));
  EXPECT_EQ(TextOf("UiController/xpTxt"), ToString(coins));
}

// The first run pays the main menu's and the level selection's bonuses about 1 s after the menu woke,
// while the arena-unlock panel opened at 0.5 s is on screen; its own bonus comes at 1.5 s.
class CoinCountersTest : public GameFixture {};

TEST_F(CoinCountersTest, TheArenaUnlockCounterShowsCoinsPaidWhileItIsOpen) {
  LoadScene("MainMenu");
  Frames(1);
  Click("MainMenuPanel/LevelsBtn");
  Seconds(0.5);
  Click("LevelSelectionPanel/ArenaUnlockBtn");
  Frames(1);
  const std::string counter = "ArenaUnlockPanel/CoinCounter/CoinsTxt";
  EXPECT_EQ(TextOf(counter), "0");
  Seconds(0.7);
  ASSERT_GT(Int(GC::CoinsKey), 0) << "the first-run bonuses were paid";
  EXPECT_EQ(TextOf(counter), ToString(Int(GC::CoinsKey)));
  Seconds(0.5);
  EXPECT_EQ(TextOf(counter), ToString(Int(GC::CoinsKey)));
}

}  // namespace
}  // namespace rb::game::test
