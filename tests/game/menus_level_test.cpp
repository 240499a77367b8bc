// The level selection through the real menu scene: unlocked levels, prices, the purchase and its
// confirmation, the clamp of a stored progress beyond the last level, and the first-run bonus.
#include "game/menus/LevelSelectionHandler.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// Positions in these tests count from 0, like the stored progress and the price list; only the
// button names count from 1.
class LevelSelectionTest : public MenuSceneTest {
 protected:
  void OpenLevels() {
    Click("LevelsBtn");
    Frames(1);
  }
  // Dereferences the handler without a check, so call it only once the menu scene is loaded.
  static LevelSelectionHandler& Ls() { return *LevelSelectionHandler::instance; }
  // Position 3 is the button "Level_4".
  static std::string LevelBtn(int position) { return "LevelSelectionPanel/Level_" + ToString(position + 1); }
  static bool LockShown(int position) { return Active(LevelBtn(position) + "/Lock"); }
  static bool Highlighted(int position) { return Active(LevelBtn(position) + "/Highlight"); }
  // Taken from the data, so the tests keep working when prices change. A position past the end
  // throws and does not read out of bounds.
  static int Price(int position) { return MenuData::Get().levelPrices.at(static_cast<size_t>(position)); }
};

TEST_F(LevelSelectionTest, TheDataHasTenLevelsAtRisingPrices) {
  const auto& prices = MenuData::Get().levelPrices;
  ASSERT_GE(prices.size(), 10u);
  EXPECT_EQ(prices[0], 0);
  // Stricter than the parser, which accepts equal neighbours. The tests below need a real rise:
  // one of them holds exactly Price(3) and must be unable to pay Price(4).
  for (size_t i = 1; i < prices.size(); ++i) EXPECT_GT(prices[i], prices[i - 1]);
}

TEST_F(LevelSelectionTest, NoProgress_LevelZeroIsOpenSelectedAndStored) {
  // A selection beyond the progress, which is 0 here; opening the levels must replace it, both in
  // memory and in the store.
  SetInt(GC::SelectedLevelKey, 5);
  LoadMenu();
  OpenLevels();
  EXPECT_EQ(Ls().unlocked, 0);
  EXPECT_EQ(LevelSelectionHandler::Level_No, 0);
  EXPECT_EQ(Int(GC::SelectedLevelKey), 0);
  EXPECT_FALSE(LockShown(0));
  EXPECT_TRUE(LockShown(1));
  EXPECT_TRUE(Highlighted(0));
  EXPECT_FALSE(Highlighted(1));
  EXPECT_TRUE(Active("LevelSelectionPanel/PlayBtn"));
}

TEST_F(LevelSelectionTest, TooFewCoins_ThePriceMessageAndNoPlayButton) {
  SetInt(GC::CompletedLevelsKey, 1);
  // 200 coins short. The message must still give the full price, not the missing part.
  SetInt(GC::CoinsKey, Price(3) - 200);
  LoadMenu();
  OpenLevels();
  Click(LevelBtn(3));
  EXPECT_TRUE(Active("LevelPricePanel"));
  EXPECT_EQ(TextOf("LevelPricePanel/MessageTxt"),
            Concat("You need ", Price(3), " coins to unlock this level, you can watch video to earn coins."));
  EXPECT_FALSE(Active("LevelSelectionPanel/PlayBtn"));
  // The highlight follows the click even though the level stays locked and nothing is spent.
  EXPECT_TRUE(Highlighted(3));
  EXPECT_FALSE(Highlighted(1));
  EXPECT_EQ(Int(GC::CoinsKey), Price(3) - 200);
  Click("LevelPricePanel/cancelBtn");
  EXPECT_FALSE(Active("LevelPricePanel"));
}

TEST_F(LevelSelectionTest, EnoughCoins_ConfirmingBuysTheLevelAndEveryLevelBelowIt) {
  SetInt(GC::CompletedLevelsKey, 1);
  // The extra 100 shows what is charged: exactly 100 must be left, so position 3 costs its own
  // price and position 2 below it comes free.
  SetInt(GC::CoinsKey, Price(3) + 100);
  LoadMenu();
  OpenLevels();
  Click(LevelBtn(3));
  EXPECT_TRUE(Active("unlockAlertPanel"));
  EXPECT_FALSE(Active("LevelPricePanel"));
  Click("unlockAlertPanel/yesBtn");
  EXPECT_EQ(Int(GC::CoinsKey), 100);
  EXPECT_EQ(Int(GC::CompletedLevelsKey), 3);
  EXPECT_EQ(Ls().unlocked, 3);
  EXPECT_FALSE(Active("unlockAlertPanel"));
  EXPECT_TRUE(Active("LevelSelectionPanel/PlayBtn"));
  EXPECT_EQ(TextOf("LevelSelectionPanel/CoinCounter/CoinsTxt"), "100");
  // The stored values and the coin label are checked right after the click, the locks only after
  // another frame.
  Frames(1);
  EXPECT_FALSE(LockShown(2)) << "levels 2 and 3 open together";
  EXPECT_FALSE(LockShown(3));
  EXPECT_TRUE(LockShown(4));
  // The bought level is not stored as selected until it is selected again.
  EXPECT_EQ(Int(GC::SelectedLevelKey), 1);
  Click(LevelBtn(3));
  EXPECT_EQ(Int(GC::SelectedLevelKey), 3);
}

TEST_F(LevelSelectionTest, DecliningLeavesThePlayButtonAsItWas) {
  SetInt(GC::CompletedLevelsKey, 1);
  SetInt(GC::CoinsKey, Price(3) + 100);
  LoadMenu();
  OpenLevels();
  Click(LevelBtn(3));
  Click("unlockAlertPanel/noBtn");
  EXPECT_FALSE(Active("unlockAlertPanel"));
  EXPECT_EQ(Int(GC::CoinsKey), Price(3) + 100);
  // Fatal, because the rest of the test presses this button.
  ASSERT_TRUE(Active("LevelSelectionPanel/PlayBtn"));
  Click("LevelSelectionPanel/PlayBtn");
  EXPECT_TRUE(Active("LoadingScreenObj"));
  EXPECT_EQ(Int(GC::SelectedLevelKey), 1) << "the level stored last";
  // Covers the time the loading screen stays up before the battle scene takes over.
  Seconds(4.05);
  EXPECT_EQ(SceneName(), kGamePlayScene);
}

TEST_F(LevelSelectionTest, DecliningAfterAnUnaffordableLevelKeepsThePlayButtonHidden) {
  SetInt(GC::CompletedLevelsKey, 1);
  // Exactly the price of position 3, so it can be bought while position 4 is still too dear.
  SetInt(GC::CoinsKey, Price(3));
  LoadMenu();
  OpenLevels();
  // The unaffordable level hides Play. Declining the affordable one afterwards must put back that
  // hidden state and not simply show the button.
  Click(LevelBtn(4));
  ASSERT_TRUE(Active("LevelPricePanel"));
  Click("LevelPricePanel/cancelBtn");
  Click(LevelBtn(3));
  Click("unlockAlertPanel/noBtn");
  EXPECT_FALSE(Active("LevelSelectionPanel/PlayBtn"));
}

TEST_F(LevelSelectionTest, AStoredProgressBeyondTheLastLevelIsClamped) {
  SetInt(GC::CompletedLevelsKey, 99);
  LoadMenu();
  OpenLevels();
  // The highest valid position: with ten prices it is 9, and a stored 99 must come down to it for
  // the progress, the selection and the highlight alike.
  const int last = static_cast<int>(MenuData::Get().levelPrices.size()) - 1;
  EXPECT_EQ(Ls().unlocked, last);
  EXPECT_EQ(LevelSelectionHandler::Level_No, last);
  EXPECT_EQ(Int(GC::SelectedLevelKey), last);
  EXPECT_TRUE(Highlighted(last));
  for (int i = 0; i <= last; ++i) EXPECT_FALSE(LockShown(i)) << i;
}

TEST_F(LevelSelectionTest, WatchClosesThePriceMessageAndOffersTheVideo) {
  // With no coins even the cheapest locked level brings up the price message, whose watch button
  // is pressed here.
  SetInt(GC::CoinsKey, 0);
  LoadMenu();
  OpenLevels();
  Click(LevelBtn(1));
  Click("LevelPricePanel/watchBtn");
  EXPECT_FALSE(Active("LevelPricePanel"));
  EXPECT_TRUE(Active("WatchVideoPanel"));
}

TEST_F(LevelSelectionTest, BackClosesTheLevelSelection) {
  LoadMenu();
  OpenLevels();
  Click("LevelSelectionPanel/backBtn");
  EXPECT_FALSE(Active("LevelSelectionPanel"));
  EXPECT_TRUE(Active("MainMenuPanel"));
}

TEST_F(LevelSelectionTest, FirstStart_TheMenuAndTheLevelsEachPayTheirBonus) {
  LoadMenu(/*firstRun=*/true);
  OpenLevels();
  Seconds(1.1);
  // Both tested the key when they started and both delayed calls pay.
  EXPECT_EQ(Int(GC::CoinsKey), 400);
  EXPECT_EQ(TextOf("MsgPanel/msgText"),
            "Congrats! You have been awarded 200 coins for playing it first time!");
}

}  // namespace
}  // namespace rb::game::test
