// Both arena components through the real menu scene, with their two readings of CompletedArenaKey:
// the arena selection (highest open arena; buys the arena in front) and the arena-unlock panel
// (a lock on every arena at or above the stored number; starts the battle from an open arena).
#include "game/content/DataFile.h"
#include "game/menus/ArenaSelectionHandler.h"
#include "game/menus/ArenaSelectionManager.h"
#include "game/menus/MainMenuController.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// Drives the menu scene by clicks and reads the outcome from the stored integers, the components'
// fields and the objects on show. Saved progress is written before LoadMenu, so that the
// components find it when they wake. A stored number N opens arenas 0 to N in both panels. In the
// arena selection, PLAY on a locked arena buys it and a second PLAY goes on to the garage; in the
// unlock panel, a click on an open arena goes straight to the loading screen.
class ArenaSelectionTest : public MenuSceneTest {
 protected:
  static ArenaSelectionHandler& Ah() { return *ArenaSelectionHandler::instance; }
  static std::string Slide(int a) { return "ArenaSelectionPanel/ArenaSlides/Arena_" + ToString(a); }
  static bool SlideLocked(int a) { return Active(Slide(a) + "/Lock"); }
  // at() throws for an arena the data does not have, so a wrong number fails the test instead of
  // reading past the end.
  static int Price(int a) { return MenuData::Get().arenas.at(static_cast<size_t>(a)).price; }
  // PLAY acts on the slide in front, so a test picks its arena with this before clicking.
  void Front(int a) { BringToFront("ArenaSelectionPanel", "Arena_" + ToString(a)); }
  static int Count() { return static_cast<int>(MenuData::Get().arenas.size()); }
};

class ArenaUnlockTest : public MenuSceneTest {
 protected:
  // The panel is reached by way of the level selection, so the clicks must come in this order,
  // with a frame after each for the newly shown panel to start.
  void OpenUnlockPanel() {
    Click("LevelsBtn");
    Frames(1);
    Click("ArenaUnlockBtn");
    Frames(1);
  }
  // Dereferences the instance, so the tests call it only once the panel has been opened.
  static ArenaSelectionManager& Am() { return *ArenaSelectionManager::instance; }
  static bool LockShown(int a) { return Active("ArenaUnlockPanel/ArenaBtn_" + ToString(a) + "/Lock"); }
  static int Count() { return static_cast<int>(MenuData::Get().arenas.size()); }
};

TEST_F(ArenaSelectionTest, TheDataPricesEveryArenaOfTheBattle) {
  const auto& arenas = MenuData::Get().arenas;
  // One entry per arena level of the battle scene, so every arena bought can be fought.
  ASSERT_EQ(arenas.size(), content::DataFile::Load("assets/data/arenas.json").root()["levels"].size());
  EXPECT_EQ(arenas[0].price, 0);
  // The 800 is written out in the messages and balances expected further down; a new price in the
  // data means changing those too.
  EXPECT_EQ(arenas[3].price, 800);
}

TEST_F(ArenaSelectionTest, NoProgress_ArenaZeroIsSelectedAndPlayGoesToTheGarage) {
  // A leftover choice of arena 4 must not survive: without progress only arena 0 is open, and
  // opening the selection stores that.
  SetInt(GC::SelectedArenaKey, 4);
  LoadMenu();
  OpenArenaSelection();
  EXPECT_EQ(Ah().unlocked, 0);
  EXPECT_TRUE(Ah().isLevelUnlocked);
  EXPECT_EQ(Int(GC::SelectedArenaKey), 0);
  EXPECT_FALSE(SlideLocked(0));
  EXPECT_TRUE(SlideLocked(1));
  Click("ArenaSelectionPanel/PlayBtn");
  EXPECT_TRUE(Active("ItemSelectionPanel"));
}

TEST_F(ArenaSelectionTest, BuyingArenaThreeFor800With1000Coins) {
  SetInt(GC::CoinsKey, 1000);
  LoadMenu();
  OpenArenaSelection();
  Front(3);
  Click("ArenaSelectionPanel/PlayBtn");
  // 1000 - 800 leaves 200 coins.
  EXPECT_EQ(Int(GC::CoinsKey), 1000 - Price(3));
  // The key holds the highest arena bought, not how many were bought, which is why arenas 1 and 2
  // open along with 3 at no extra price.
  EXPECT_EQ(Int(GC::CompletedArenaKey), 3);
  EXPECT_EQ(Ah().unlocked, 3);
  EXPECT_EQ(Ah().levelClicked, 3);
  EXPECT_TRUE(Ah().isLevelUnlocked);
  EXPECT_EQ(Int(GC::SelectedArenaKey), 3);
  EXPECT_FALSE(Active("ItemSelectionPanel")) << "buying does not go on by itself";
  for (int a = 1; a <= 3; ++a) EXPECT_FALSE(SlideLocked(a)) << "arenas 1 to 3 open together";
  EXPECT_TRUE(SlideLocked(4));
  Click("ArenaSelectionPanel/PlayBtn");
  EXPECT_TRUE(Active("ItemSelectionPanel"));
  // The second PLAY finds the arena open and must not charge for it again.
  EXPECT_EQ(Int(GC::CoinsKey), 1000 - Price(3));
}

TEST_F(ArenaSelectionTest, TooFewCoins_TheMessageSaysThePriceTheBalanceAndWhatPlayWillDo) {
  SetInt(GC::CoinsKey, 500);
  LoadMenu();
  OpenArenaSelection();
  Front(3);
  Click("ArenaSelectionPanel/PlayBtn");
  EXPECT_TRUE(Active("MsgPanel"));
  EXPECT_EQ(TextOf("MsgPanel/msgText"),
            "Arena is locked! It costs 800 coins and you have 500. Win battles to earn the rest, then press "
            "PLAY again to unlock it.");
  EXPECT_EQ(Int(GC::CoinsKey), 500);
  EXPECT_EQ(Int(GC::CompletedArenaKey), 0);
  EXPECT_FALSE(Active("ItemSelectionPanel"));
  EXPECT_FALSE(Ah().isLevelUnlocked);

  // What it promised: with the coins earned, PLAY again unlocks the arena.
  Click("MsgPanel/msgOkBtn");
  SetInt(GC::CoinsKey, 900);
  // Arena 3 is still in front, so no new choice is needed. The balance is read at the click: 900 -
  // 800 leaves 100.
  Click("ArenaSelectionPanel/PlayBtn");
  EXPECT_FALSE(Active("MsgPanel"));
  EXPECT_EQ(Int(GC::CompletedArenaKey), 3);
  EXPECT_EQ(Int(GC::CoinsKey), 100);
}

TEST_F(ArenaSelectionTest, StoredProgressTwo_ArenasZeroToTwoAreOpen) {
  SetInt(GC::CompletedArenaKey, 2);
  LoadMenu();
  OpenArenaSelection();
  EXPECT_EQ(Ah().unlocked, 2);
  EXPECT_EQ(Int(GC::SelectedArenaKey), 2) << "the highest open arena is selected";
  for (int a = 0; a <= 2; ++a) EXPECT_FALSE(SlideLocked(a)) << a;
  for (int a = 3; a < Count(); ++a) EXPECT_TRUE(SlideLocked(a)) << a;
}

TEST_F(ArenaSelectionTest, AStoredProgressBeyondTheLastArenaIsClamped) {
  // 99 is far past the last arena. Clamping it to Count() - 1 keeps the selected arena a valid
  // index into the data.
  SetInt(GC::CompletedArenaKey, 99);
  LoadMenu();
  OpenArenaSelection();
  EXPECT_EQ(Ah().unlocked, Count() - 1);
  EXPECT_EQ(Int(GC::SelectedArenaKey), Count() - 1);
  for (int a = 0; a < Count(); ++a) EXPECT_FALSE(SlideLocked(a)) << a;
}

TEST_F(ArenaSelectionTest, BackClosesTheArenaSelection) {
  LoadMenu();
  OpenArenaSelection();
  Click("ArenaSelectionPanel/backBtn");
  EXPECT_FALSE(Active("ArenaSelectionPanel"));
  EXPECT_TRUE(Active("ModeSelectionPanel"));
}

TEST_F(ArenaUnlockTest, StoredTwo_ArenasZeroToTwoAreOpenAsInTheArenaSelection) {
  SetInt(GC::CompletedArenaKey, 2);
  LoadMenu();
  OpenUnlockPanel();
  EXPECT_EQ(Am().currArenasCompleted, 2);
  for (int a = 0; a <= 2; ++a) EXPECT_FALSE(LockShown(a)) << a;
  for (int a = 3; a < Count(); ++a) EXPECT_TRUE(LockShown(a)) << a;
  // Arena 2 equals the stored number, the edge between open and locked, so an off-by-one in the
  // comparison would show here.
  Click("ArenaUnlockPanel/ArenaBtn_2");
  EXPECT_EQ(Int(GC::SelectedArenaKey), 2);
  EXPECT_TRUE(Active("LoadingScreenObj")) << "the arena bought is fought in at once";
}

// The panel once seen, an arena bought in the arena selection of the same menu: the next time the
// panel shows, it shows that arena (and those below it) open and the balance after the purchase.
TEST_F(ArenaUnlockTest, AnArenaBoughtInTheArenaSelectionIsOpenHereAtTheNextShow) {
  SetInt(GC::CoinsKey, 1000);
  LoadMenu();
  OpenUnlockPanel();
  // The panel wakes and shows its locks before the purchase, so the second show passes only if it
  // reads the progress again.
  for (int a = 1; a < Count(); ++a) ASSERT_TRUE(LockShown(a)) << a;
  Click("ArenaUnlockPanel/backBtn");
  OpenArenaSelection();
  BringToFront("ArenaSelectionPanel", "Arena_2");
  Click("ArenaSelectionPanel/PlayBtn");
  ASSERT_EQ(Int(GC::CompletedArenaKey), 2) << "bought for 600";
  // Two steps back, through the mode selection, lead to the main menu, where the next
  // OpenUnlockPanel finds LevelsBtn.
  Click("ArenaSelectionPanel/backBtn");
  Click("ModeSelectionPanel/backBtn");
  Frames(1);

  OpenUnlockPanel();
  EXPECT_FALSE(LockShown(1));
  EXPECT_FALSE(LockShown(2));
  for (int a = 3; a < Count(); ++a) EXPECT_TRUE(LockShown(a)) << a;
  // Arena 2 cost 600 of the 1000 coins.
  EXPECT_EQ(TextOf("ArenaUnlockPanel/CoinCounter/CoinsTxt"), "400");
  Click("ArenaUnlockPanel/ArenaBtn_2");
  EXPECT_FALSE(Active("ArenaUnlockPanel/WatchVideoPanel"));
  EXPECT_EQ(Int(GC::SelectedArenaKey), 2);
  EXPECT_TRUE(Active("LoadingScreenObj"));
}

TEST_F(ArenaUnlockTest, NoProgress_OnlyArenaZeroIsOpen) {
  LoadMenu();
  OpenUnlockPanel();
  EXPECT_FALSE(LockShown(0));
  for (int a = 1; a < Count(); ++a) EXPECT_TRUE(LockShown(a)) << a;
  // The component's own answer is checked beside the lock pictures, on both sides of the edge at
  // stored number 0.
  EXPECT_FALSE(Am().isArenaLocked(0));
  EXPECT_TRUE(Am().isArenaLocked(1));
}

TEST_F(ArenaUnlockTest, WakingResetsTheSelectedArena) {
  SetInt(GC::SelectedArenaKey, 3);
  LoadMenu();
  OpenUnlockPanel();
  // The arena selection stores the highest open arena when it opens; this panel stores 0 until an
  // arena is clicked.
  EXPECT_EQ(Int(GC::SelectedArenaKey), 0);
}

TEST_F(ArenaUnlockTest, AnOpenArenaStartsTheBattleDirectly) {
  SetInt(GC::CompletedArenaKey, 2);
  LoadMenu();
  OpenUnlockPanel();
  Click("ArenaUnlockPanel/ArenaBtn_1");
  EXPECT_EQ(Int(GC::SelectedArenaKey), 1);
  EXPECT_TRUE(Active("LoadingScreenObj"));
  EXPECT_FALSE(Active("ItemSelectionPanel"));
  // The loading screen stays up for a while first; after 4.05 s the battle scene must have
  // replaced the menu.
  Seconds(4.05);
  EXPECT_EQ(SceneName(), kGamePlayScene);
}

// A locked arena's offer says what is true: its price, the balance, and where it is unlocked.
struct LockedCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must differ between cases.
  const char* name;
  int coins;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LockedCase; without it a failure would print the raw bytes.
void PrintTo(const LockedCase& c, std::ostream* os) { *os << c.name; }
// A class of its own adds the parameter while keeping the panel helpers, and leaves the TEST_F
// cases of ArenaUnlockTest without one.
class ArenaUnlockLockedTest : public ArenaUnlockTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(ArenaUnlockLockedTest, ALockedArenaSaysItsPriceAndTheBalance) {
  SetInt(GC::CoinsKey, GetParam().coins);
  LoadMenu();
  OpenUnlockPanel();
  Click("ArenaUnlockPanel/ArenaBtn_3");
  EXPECT_TRUE(Active("ArenaUnlockPanel/WatchVideoPanel"));
  EXPECT_EQ(TextOf("ArenaUnlockPanel/WatchVideoPanel/MessageTxt"), GetParam().message);
  EXPECT_NE(ClipOn("MySoundManager/SoundAudioSource").find("popup_panel"), std::string::npos);
  // Waking the panel stored 0, and a click on a locked arena must leave it so.
  EXPECT_EQ(Int(GC::SelectedArenaKey), 0);
  EXPECT_FALSE(Active("LoadingScreenObj"));
  Click("ArenaUnlockPanel/WatchVideoPanel/cancelBtn");
  EXPECT_FALSE(Active("ArenaUnlockPanel/WatchVideoPanel"));
}

// The balances lie on either side of the price of 800: 5000 covers it, so no video is offered; 150
// does not, so the message adds the video.
INSTANTIATE_TEST_SUITE_P(
    Balances, ArenaUnlockLockedTest,
    ::testing::Values(
        LockedCase{"Rich", 5000,
                   "This arena is locked. It costs 800 coins and you have 5000: unlock it with PLAY "
                   "in the arena selection."},
        LockedCase{"Short", 150,
                   "This arena is locked. It costs 800 coins and you have 150. Watch a video to earn "
                   "coins, then unlock it with PLAY in the arena selection."}),
    [](const auto& p) { return std::string(p.param.name); });

// No rewarded video is ready: WATCH VIDEO says so (it used to open a second offer whose WATCH did
// nothing at all).
TEST_F(ArenaUnlockTest, WatchVideoWithoutAVideoReadySaysSo) {
  LoadMenu();
  OpenUnlockPanel();
  Click("ArenaUnlockPanel/ArenaBtn_3");
  Click("ArenaUnlockPanel/WatchVideoPanel/watchBtn");
  EXPECT_FALSE(Active("ArenaUnlockPanel/WatchVideoPanel"));
  // The main menu has a WatchVideoPanel separate from the one inside the unlock panel, so both are
  // checked to be closed.
  EXPECT_FALSE(MainMenuController::instance->WatchVideoPanel->activeSelf()) << "no second offer";
  EXPECT_TRUE(Active("MsgPanel"));
  EXPECT_EQ(TextOf("MsgPanel/msgText"), "Rewarded video is not loaded! Please try again after few seconds!");
}

TEST_F(ArenaUnlockTest, FirstStart_FiveHundredCoinsOneSecondAfterItWakes) {
  LoadMenu(/*firstRun=*/true);
  Click("LevelsBtn");
  // The panel's own wait starts when it wakes, so opening it half a second late moves its bonus
  // clear of the others. The waits then stop just before it, at about 1.4 s, and just after it, at
  // about 1.55 s.
  Seconds(0.5);
  Click("ArenaUnlockBtn");
  Frames(1);
  // The main menu's and the level selection's own bonuses pay about 1 s in; this one about 1.5 s in.
  Seconds(0.9);
  const int before = Int(GC::CoinsKey);
  EXPECT_EQ(before, 400);
  Seconds(0.15);
  EXPECT_EQ(Int(GC::CoinsKey), before + 500);
  EXPECT_EQ(TextOf("MsgPanel/msgText"),
            "Congrats! You have been awarded 500 coins for playing it first time!");
  // The counter on the open panel must follow the bonus at once, without the panel being shown
  // again.
  EXPECT_EQ(TextOf("ArenaUnlockPanel/CoinCounter/CoinsTxt"), ToString(before + 500));
}

TEST_F(ArenaUnlockTest, BackClosesTheLevelSelectionAndTheLevelsShowFirstNextTime) {
  LoadMenu();
  OpenUnlockPanel();
  Click("ArenaUnlockPanel/backBtn");
  EXPECT_FALSE(Active("LevelSelectionPanel"));
  // Leaving from the unlock panel closes the whole level selection, and opening it again must
  // start at the levels, not at the panel last seen.
  Click("LevelsBtn");
  EXPECT_TRUE(Active("LevelSelectionPanel"));
  EXPECT_FALSE(Active("ArenaUnlockPanel"));
}

}  // namespace
}  // namespace rb::game::test
