// Coin additions near the 32-bit limit, through the places that pay coins in the real scenes: the
// balance stops at the limit instead of wrapping negative (and being saved so). The sanitizer build
// stops a test at a signed overflow, so each case also shows that no addition overflows on the way.
#include <limits>

#include "battle_fixture.h"
#include "game/menus/ArenaSelectionHandler.h"
#include "game/menus/ArenaSelectionManager.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/menus/MainMenuController.h"
#include "game/state/Coins.h"
#include "game/state/PointsSystem.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// Puts the coin balance just below the int limit, triggers a payment in a loaded menu or battle
// scene and reads the stored balance back. SaturatingAdd is first checked alone with a table of
// sums; the parameterised menu test then picks a payment by enum value, and the battle tests go
// through level completion and a kill. The balance is stored before the scene loads, so it is in
// place for payments a scene makes by itself.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
// This is 47 below kMax, so a payment of 47 or more has to end on exactly kMax.
constexpr int kNearTheLimit = 2147483600;  // the balance of the report: a video's 100 wrapped it

struct Sum {
  int balance, amount, expected;
};

TEST(Coins, SaturatingAdd_StopsAtTheLimitsOfInt) {
  // The rows cover both sides of each limit: kMax - 100 plus 100 lands on kMax without clamping,
  // kMin + 5 minus 10 would pass the lower limit by 5 and stops at kMin, and kMax plus kMin is an
  // ordinary -1, since operands of opposite sign cannot overflow.
  for (const Sum& s : {Sum{0, 200, 200}, Sum{kNearTheLimit, 100, kMax}, Sum{kMax, 1, kMax},
                       Sum{kMax, kMax, kMax}, Sum{kMax - 100, 100, kMax}, Sum{500, -800, -300},
                       Sum{kMin, -1, kMin}, Sum{kMin + 5, -10, kMin}, Sum{kMax, kMin, -1}}) {
    EXPECT_EQ(SaturatingAdd(s.balance, s.amount), s.expected) << s.balance << " + " << s.amount;
  }
}

// The menu's ways of paying coins.
enum class Pay {
  RewardedVideo,
  WelcomeGift,
  LevelSelectionGift,
  LevelSelectionCoins,
  ArenaUnlockGift,
  ArenaSelectionCoins
};

struct MenuPayment {
  const char* name;
  Pay pay;
};
void PrintTo(const MenuPayment& c, std::ostream* os) { *os << c.name; }

class MenuCoinsAtTheLimit : public MenuSceneTest, public ::testing::WithParamInterface<MenuPayment> {
 protected:
  // The frame after the click lets the level screen come up before the cases use its handler's
  // instance.
  void OpenLevels() {
    Click("LevelsBtn");
    Frames(1);
  }
};

TEST_P(MenuCoinsAtTheLimit, TheBalanceStopsAtTheLimit) {
  SetInt(GC::CoinsKey, kNearTheLimit);
  const Pay pay = GetParam().pay;
  // Only the welcome gift needs a first run. In the other cases that gift would raise the balance
  // to the limit by itself and hide the payment under test.
  LoadMenu(/*firstRun=*/pay == Pay::WelcomeGift);
  switch (pay) {
    case Pay::RewardedVideo:
      MainMenuController::instance->OnWatchVideoSuccessfully();
      break;
    case Pay::WelcomeGift:
      // Nothing is called here: the menu pays the gift by itself within this wait.
      Seconds(1.1);
      break;
    case Pay::LevelSelectionGift:
      OpenLevels();
      LevelSelectionHandler::instance->FirstTimeRewarding();
      break;
    case Pay::LevelSelectionCoins:
      OpenLevels();
      LevelSelectionHandler::instance->SetCoins(500);
      break;
    case Pay::ArenaUnlockGift:
      OpenLevels();
      Click("ArenaUnlockBtn");
      Frames(1);
      ArenaSelectionManager::instance->FirstTimeRewarding();
      // A second payment in a row: once the gift has filled the balance, these 500 are added to
      // kMax itself.
      ArenaSelectionManager::instance->SetCoins(500);
      break;
    case Pay::ArenaSelectionCoins:
      SelectMode(0);
      // Stops the test here if the arena screen did not open, instead of going through an empty
      // instance below.
      ASSERT_TRUE(ArenaSelectionHandler::instance);
      ArenaSelectionHandler::instance->SetCoins(500);
      break;
  }
  EXPECT_EQ(Int(GC::CoinsKey), kMax);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuCoinsAtTheLimit,
                         ::testing::Values(MenuPayment{"RewardedVideo", Pay::RewardedVideo},
                                           MenuPayment{"WelcomeGift", Pay::WelcomeGift},
                                           MenuPayment{"LevelSelectionGift", Pay::LevelSelectionGift},
                                           MenuPayment{"LevelSelectionCoins", Pay::LevelSelectionCoins},
                                           MenuPayment{"ArenaUnlockGiftAndCoins", Pay::ArenaUnlockGift},
                                           MenuPayment{"ArenaSelectionCoins", Pay::ArenaSelectionCoins}),
                         [](const auto& p) { return std::string(p.param.name); });

using BattleCoinsAtTheLimit = BattleTest;

TEST_F(BattleCoinsAtTheLimit, LevelReward_StopsAtTheLimit) {
  SetInt(GC::CoinsKey, kNearTheLimit);
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(0, 0);
  Frames(1);
  Gc().LevelComplete();
  EXPECT_EQ(Int(GC::CoinsKey), kMax);
}

TEST_F(BattleCoinsAtTheLimit, TournamentPrize_StopsAtTheLimitAndTheNextTournamentIsStored) {
  SetInt(GC::CoinsKey, kNearTheLimit);
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(2, 1, /*tournament=*/2);
  Frames(1);
  Click("TournamentUiController/startBtn");
  Gc().LevelComplete();
  EXPECT_EQ(Int(GC::CoinsKey), kMax);
  // The clamped prize does not hold up the cup's progress: cup 2 was played, so 3 is stored.
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 3);
}

TEST_F(BattleCoinsAtTheLimit, KillReward_StopsAtTheLimit) {
  // Only 3 below the limit, so a kill reward of 3 or more is enough to reach it.
  SetInt(GC::CoinsKey, kMax - 3);
  LoadBattle(0, 0);
  Frames(1);
  Gc().UpdateXP();
  EXPECT_EQ(Int(GC::CoinsKey), kMax);
  // Experience points read the coin balance, so they show the same limit.
  EXPECT_EQ(PointsSystem::GetXpPoints(), kMax);
}

}  // namespace
}  // namespace rb::game::test
