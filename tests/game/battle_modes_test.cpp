// Mode dispatch and the end of a battle in each mode: level complete with its rewards and the rate-us
// panel, game over with its text and revive button, revival, and the reset between duels.
#include "battle_fixture.h"
#include "game/tournament/TournamentController.h"

namespace rb::game::test {
namespace {

// Checks which battle a stored mode, arena or tournament starts, and what each kind of ending does
// to panels, coins and stored values. The tests seed the store first, since LoadBattle starts the
// scene from it, then run a frame and call the GameController's methods directly or click the
// panels' buttons. Timed steps are checked just before and just after they are due. The position
// of a name in this array is the stored mode that should switch that object on, so the order must
// match the activeMode values in the table.
const char* const kModeObjects[] = {"ArenaMode", "ChallengeMode", "TournamentMode", "SurvivalMode"};

struct DispatchCase {
  int storedMode;
  int activeMode;  // -1: none
  GameMode served;
};

class BattleDispatchTest : public BattleTest, public ::testing::WithParamInterface<DispatchCase> {};

// Walks all four mode objects and expects exactly the one at activeMode to be on. With activeMode
// -1 no index matches, so all four must be off.
TEST_P(BattleDispatchTest, StoredModeSwitchesOnItsModeObjectOnly) {
  const DispatchCase c = GetParam();
  LoadBattle(c.storedMode, /*arena=*/1, /*tournament=*/0);
  Frames(1);
  EXPECT_TRUE(Log::Contains("Selected Mode index : " + ToString(c.storedMode)));
  for (int i = 0; i < 4; ++i) {
    GameObject* mode = nullptr;
    // The scene's roots are searched by name, so a missing object fails the ASSERT below instead
    // of passing for one that is switched off.
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      if (root->name == kModeObjects[i]) mode = root;
    ASSERT_NE(mode, nullptr) << kModeObjects[i];
    EXPECT_EQ(mode->activeSelf(), i == c.activeMode) << kModeObjects[i];
  }
  if (c.activeMode < 0) {
    EXPECT_EQ(Gc().currentModeController.get(), nullptr);
    // Waits four seconds so that a battle starting late would be noticed, not just one starting on
    // the first frame.
    Seconds(4);
    EXPECT_FALSE(Active("UiController/ObjectivePanel")) << "no battle starts";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    return;
  }
  // Must stop the test on null, because the next line reads gameMode through the pointer.
  ASSERT_NE(Gc().currentModeController.get(), nullptr);
  EXPECT_EQ(Gc().currentModeController->gameMode, c.served);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, BattleDispatchTest,
    ::testing::Values(DispatchCase{0, 0, GameMode::Arena}, DispatchCase{1, 1, GameMode::Challenge},
                      DispatchCase{2, 2, GameMode::Tournament}, DispatchCase{3, 3, GameMode::Survival},
                      DispatchCase{4, -1, GameMode::none}, DispatchCase{-1, -1, GameMode::none}));

TEST_F(BattleTest, ArenaIndexPastTheEnd_PlaysArenaZero) {
  LoadBattle(0, /*arena=*/99);
  Frames(1);
  EXPECT_EQ(Gc().currentLevel, 0);
  EXPECT_TRUE(Active("Arena_0"));
  // Starts at 1, as arena 0 is the fallback that has just been checked to be on.
  for (int i = 1; i < static_cast<int>(Gc().levels.size()); ++i) EXPECT_FALSE(Active(Concat("Arena_", i)));
}

TEST_F(BattleTest, StoredArena_IsTheOnlyActiveLevel) {
  LoadBattle(0, 3);
  Frames(1);
  EXPECT_EQ(Gc().currentLevel, 3);
  // The controller in charge has to be the component on the chosen level's own object, not merely
  // one of the same mode.
  EXPECT_EQ(Gc().currentModeController.get(), Gc().levels[3]._object->GetComponent<GameModeController>());
  for (int i = 0; i < static_cast<int>(Gc().levels.size()); ++i)
    EXPECT_EQ(Active(Concat("Arena_", i)), i == 3);
}

TEST_F(BattleTest, TournamentIndexPastTheEnd_PlaysTournamentZeroBehindTheBracket) {
  LoadBattle(2, 1, /*tournament=*/7);
  Frames(1);
  EXPECT_EQ(Gc().currentLevel, 0);
  EXPECT_TRUE(Active("Tournament_0"));
  EXPECT_FALSE(Active("Tournament_1"));
  EXPECT_TRUE(Active("TournamentUiController")) << "the tournament waits on the bracket screen";
  // Three seconds pass with the bracket up and the objective must stay away. Only after the start
  // button does WaitForObjective succeed, which shows that the click is what releases the battle.
  Seconds(3);
  EXPECT_FALSE(Active("UiController/ObjectivePanel"));
  Click("TournamentUiController/startBtn");
  EXPECT_FALSE(Active("TournamentUiController"));
  EXPECT_EQ(Gc().currentModeController->currentTournament, 0);
  EXPECT_TRUE(WaitForObjective(4));
}

TEST_F(BattleTest, SelectedTournament_IsTheOnlyActiveObjective) {
  LoadBattle(2, 1, 1);
  Frames(1);
  Click("TournamentUiController/startBtn");
  EXPECT_TRUE(Active("Tournament_1"));
  EXPECT_FALSE(Active("Tournament_0"));
  EXPECT_FALSE(Active("Tournament_2"));
  // Population() must come from the selected tournament's object, otherwise opponents would be
  // spawned from another tournament's layout.
  EXPECT_EQ(Population(), Find("Tournament_1")->GetComponent<ObjecttiveController>());
}

// ---- Level complete ----

TEST_F(BattleTest, LevelComplete_BelowTheThresholdNoUnlockTextEvenThoughTheRewardReachesIt) {
  // One reward short of the threshold: 900 + 100 = 1000 equals MaxScore, yet the text stays
  // hidden. So the comparison uses the coins held before the reward is paid.
  SetInt(GC::CoinsKey, 900);
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(0, 0);  // MaxScore 1000
  Frames(1);
  ASSERT_EQ(Gc().levels[0].MaxScore, 1000);
  // Goes through the delayed path. The checks at 1.9 and 1.9 + 0.2 = 2.1 game seconds bracket the
  // two-second wait.
  Gc().CheckforLevelComplete();
  GameSeconds(1.9);
  EXPECT_FALSE(Active("UiController/GameCompletePanel")) << "two seconds after the last opponent";
  GameSeconds(0.2);
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
  EXPECT_FALSE(Active("UiController/GameCompleteTxt"));
  EXPECT_EQ(Int(GC::CoinsKey), 1000);
}

TEST_F(BattleTest, LevelComplete_AtTheThresholdShowsTheUnlockTextAndPaysOnce) {
  SetInt(GC::CoinsKey, 1000);
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(0, 0);
  Frames(1);
  // Calls the end of the level directly, without the two-second wait. The 1000 coins already reach
  // MaxScore before the payment, so the text shows and the total becomes 1100.
  Gc().LevelComplete();
  EXPECT_TRUE(Active("UiController/GameCompleteTxt"));
  EXPECT_EQ(TextOf("UiController/GameCompleteTxt"), "Now you can unlock new Arena!");
  EXPECT_EQ(Int(GC::CoinsKey), 1100);
  Gc().LevelComplete();
  EXPECT_EQ(Int(GC::CoinsKey), 1100) << "the reward is paid at most once per scene";
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
}

// One row pairs an arena and the stored answer with the panel expected first; the other panel must
// then be hidden.
struct RateCase {
  int arena;
  int reviewed;
  bool rateUsFirst;
};
class BattleRateUsTest : public BattleTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(BattleRateUsTest, RateUsComesBeforeTheCompletePanelFromArenaOneUntilAnswered) {
  const RateCase c = GetParam();
  SetInt(GC::ReviewedKey, c.reviewed);
  LoadBattle(0, c.arena);
  Frames(1);
  Gc().LevelComplete();
  EXPECT_EQ(Active("UiController/RateUSPanel"), c.rateUsFirst);
  EXPECT_EQ(Active("UiController/GameCompletePanel"), !c.rateUsFirst);
  // Without the rate-us panel there is no close button to click, so these cases end here.
  if (!c.rateUsFirst) return;
  Frames(1);  // the panel binds its buttons on its first frame
  Click("UiController/RateUSPanel/closeBtn");
  EXPECT_FALSE(Active("UiController/RateUSPanel"));
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
  EXPECT_EQ(Int(GC::ReviewedKey), 1);
}

// Arena 0 goes straight to the complete panel even when unanswered, arenas 1 and 4 ask first, and
// arena 1 with a stored answer of 1 no longer asks.
INSTANTIATE_TEST_SUITE_P(Arenas, BattleRateUsTest,
                         ::testing::Values(RateCase{0, 0, false}, RateCase{1, 0, true}, RateCase{4, 0, true},
                                           RateCase{1, 1, false}));

TEST_F(BattleTest, RateUsPanel_StarsAndSubmitLeadToTheCompletePanel) {
  LoadBattle(0, 2);
  Frames(1);
  Gc().LevelComplete();
  ASSERT_TRUE(Active("UiController/RateUSPanel"));
  Frames(1);
  // TryClick is used because the click is expected to be refused, and its result can be tested.
  EXPECT_FALSE(TryClick("UiController/RateUSPanel/submitbtn").ok) << "no stars chosen yet";
  Click("UiController/RateUSPanel/Star_3");
  Click("UiController/RateUSPanel/submitbtn");
  // The answer is stored as soon as submit is clicked, while the panels are checked only after a
  // further 0.05 game seconds.
  EXPECT_EQ(Int(GC::ReviewedKey), 1);
  GameSeconds(0.05);
  EXPECT_FALSE(Active("UiController/RateUSPanel"));
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
}

TEST_F(BattleTest, TournamentWon_PaysItsPrizeAndMovesToTheNextTournament) {
  SetInt(GC::CoinsKey, 50);
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(2, 1, /*tournament=*/2);
  Frames(1);
  Click("TournamentUiController/startBtn");
  ASSERT_EQ(Gc().currentModeController->currentTournament, 2);
  Gc().LevelComplete();
  // Starting from 50 coins, the total must be exactly 50 plus the entry at index 2, so an arena
  // reward paid on top would show up as a difference.
  EXPECT_EQ(Int(GC::CoinsKey), 50 + Gc().tournamentWinRewads[2]) << "no 100-coin arena reward";
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 3);
  EXPECT_TRUE(Active("UiController/GameCompletePanel"));
}

TEST_F(BattleTest, EndlessModes_HaveNoLevelComplete) {
  for (int mode : {1, 3}) {
    LoadBattle(mode);
    Frames(1);
    Gc().CheckforLevelComplete();
    // LevelComplete runs as a delayed call, so checking that none is pending proves the point
    // without waiting for it.
    EXPECT_FALSE(Gc().IsInvoking("LevelComplete")) << "mode " << mode;
  }
}

// ---- Kills, game over, revival ----

TEST_F(BattleTest, Kills_PayCoinsCountAndNameTheGameOverText) {
  SetInt(GC::CoinsKey, 0);
  LoadBattle(0, 1);
  StartFight();
  // Each kill pays 10 coins: three calls bring the store from 0 to 30, the counter text to 3 and
  // the xp text to 30.
  for (int i = 0; i < 3; ++i) Gc().UpdateKillCounter();
  EXPECT_EQ(Int(GC::CoinsKey), 30);
  EXPECT_EQ(TextOf("UiController/killCounterTxt"), "3");
  EXPECT_EQ(TextOf("UiController/xpTxt"), "30");
  // This call opens the panel after a delay, unlike ShowGOPanel, which opens it at once. It must
  // be hidden at 0.45 game seconds and up at 0.45 + 0.1 = 0.55.
  Gc().ShowGameOverPanel();
  GameSeconds(0.45);
  EXPECT_FALSE(Active("UiController/GameOverPanel"));
  GameSeconds(0.1);
  EXPECT_TRUE(Active("UiController/GameOverPanel"));
  EXPECT_EQ(TextOf("UiController/GameOverTxt"), "You Defeated 3 Enemies!");
}

class BattleReviveButtonTest : public BattleTest, public ::testing::WithParamInterface<int> {};

TEST_P(BattleReviveButtonTest, GameOverOffersRevivalOnlyInArenaLevels) {
  const int mode = GetParam();
  LoadBattle(mode);
  Frames(1);
  Gc().ShowGOPanel();
  EXPECT_TRUE(Active("UiController/GameOverPanel"));
  EXPECT_EQ(Active("UiController/GOReviveBtn"), mode == 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, BattleReviveButtonTest, ::testing::Values(0, 1, 2, 3));

TEST_F(BattleTest, PlayerDeath_BringsTheGameOverPanelAndRevivalContinuesTheFight) {
  SetInt(GC::CoinsKey, 0);
  LoadBattle(0, 1);
  StartFight();
  Gc().UpdateKillCounter();
  HealthManager* health = Gc().cuurentPlayerController->GetComponent<HealthManager>();
  ASSERT_NE(health, nullptr);
  // The player dies through a hit to its HealthManager, so the whole chain from damage to panel is
  // covered. Control is lost at once, and the 0.6 game seconds that follow outlast the panel's
  // delay.
  health->UpdateHealth(HealthType::Damage, 1000, AttackerType::AI);
  EXPECT_FALSE(Player()->canMove);
  GameSeconds(0.6);
  ASSERT_TRUE(Active("UiController/GameOverPanel"));
  EXPECT_EQ(TextOf("UiController/GameOverTxt"), "You Defeated 1 Enemies!");

  // Revival gives 5 health and returns control but keeps the score: the one kill and its 10 coins
  // must still be there.
  Gc().RevivePlayer();
  EXPECT_FALSE(Active("UiController/GameOverPanel"));
  EXPECT_TRUE(Player()->canMove);
  EXPECT_FLOAT_EQ(health->health, 5);
  EXPECT_EQ(Gc().KillCounter, 1);
  EXPECT_EQ(Int(GC::CoinsKey), 10);
  EXPECT_TRUE(Active("arenaCollider")) << "no countdown: the fight goes on";
  // A pending InitGenericClass would mean that the start sequence runs again, as it does after
  // ReSetPlayer.
  EXPECT_FALSE(Gc().IsInvoking("InitGenericClass"));
}

struct ResetCase {
  int mode;
  float expectedHealth;  // from 40 of 100
};
class BattleResetTest : public BattleTest, public ::testing::WithParamInterface<ResetCase> {};

// Sets known health, resets the player and checks both the refill and the return to the start of
// the approach.
TEST_P(BattleResetTest, ResetBetweenDuelsRefillsByTheModeAndRunsTheApproachAgain) {
  const ResetCase c = GetParam();
  LoadBattle(c.mode);
  StartFight();
  HealthManager* health = Gc().cuurentPlayerController->GetComponent<HealthManager>();
  // Fixed values replace the car's own, so the expected results depend on the mode alone.
  health->maxHealth = 100;
  health->health = 40;
  Gc().ReSetPlayer();
  EXPECT_FLOAT_EQ(health->health, c.expectedHealth);
  EXPECT_FALSE(Active("arenaCollider"));
  EXPECT_FALSE(Player()->canMove);
  EXPECT_TRUE(Player()->canMoveToThePoint);
  // Compared as Vec2, so a difference in depth between car and start point does not count.
  EXPECT_EQ(Vec2(Player()->transform().position()),
            Vec2(Population()->StartingPoints[0]->transform().position()));
  EXPECT_FLOAT_EQ(Gc().mainCamera->orthographicSize, 7.0f);
  EXPECT_TRUE(Gc().IsInvoking("InitGenericClass"));
  EXPECT_FALSE(Active("UiController/ObjectivePanel")) << "no objective panel for later duels";
}

// From 40 of 100, mode 1 refills to 100, mode 3 adds 25 to reach 65, and mode 2 leaves the 40 as
// it is.
INSTANTIATE_TEST_SUITE_P(Modes, BattleResetTest,
                         ::testing::Values(ResetCase{1, 100}, ResetCase{3, 65}, ResetCase{2, 40}));

TEST_F(BattleTest, RewardCheck_WithoutAStoredRewardAsksToTryAgain) {
  LoadBattle(0, 1);
  Frames(1);
  Gc().CheckForRewardedVideo();
  EXPECT_EQ(TextOf("UiController/ObjectiveString"),
            "Rewarded video is not loaded Please try again after few seconds!");
  // With the stored value at 1 the check congratulates and sets it back to 0, so one stored reward
  // cannot be claimed twice.
  SetInt(GC::GiveRewardKey, 1);
  Gc().CheckForRewardedVideo();
  EXPECT_EQ(TextOf("UiController/ObjectiveString"), "Congrats! You have been rewarded!");
  EXPECT_EQ(Int(GC::GiveRewardKey), 0);
}

}  // namespace
}  // namespace rb::game::test
