// The tournament's locks through the real scenes: a cup is played only once the cup before it has been
// won. Play (or a click) on a locked cup says which cup unlocks it and joins nothing; winning a cup's
// final in the battle stores the next cup as unlocked (the highest is kept), and the menu then opens it.
#include <gtest/gtest.h>

#include "game/cars/AI_Controller.h"
#include "game/cars/HealthManager.h"
#include "game/cars/PlayerController.h"
#include "game/hud/UiController.h"
#include "game/tournament/TournamentMenuHandler.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// Menu and battle are driven as separate scenes that meet through stored integers. OpenTournaments
// brings up the cup menu, and WinCup plays a chosen cup to its end, after which the tests read the
// unlock value or go back to the menu to look at the locks. A failed ASSERT inside a helper leaves
// only that helper, so the test body carries on after it.
class TournamentLocks : public MenuSceneTest {
 protected:
  void OpenTournaments() {
    SetInt(GC::UserProfileSet, 1);
    LoadMenu();
    SelectMode(2);
    ASSERT_TRUE(Active("TournamentPanel"));
    Frames(1);
  }
  void CupToFront(int cup) { BringToFront("TournamentPanel", Concat("Tournament_", cup)); }
  // Reads the lock icon's own switch, a child of the cup's button, so the answer does not depend
  // on whether its parents are visible.
  static bool LockShown(int cup) {
    TournamentMenuHandler& m = *TournamentMenuHandler::instance;
    return m.TournamentsBtn[static_cast<size_t>(cup)]
        ->transform()
        .GetChild(m.lockIndex)
        ->gameObject()
        .activeSelf();
  }
  // The cup's one-opponent-per-stage battle won stage by stage, up to its level-complete panel.
  void WinCup(int cup) {
    // Written straight to storage before the scene loads, so the menu and its lock check play no
    // part in which cup is fought.
    SetInt(GC::SelectedModeKey, 2);
    SetInt(GC::SelectedTournamentKey, cup);
    SetInt(GC::ReviewedKey, 1);
    LoadScene("GamePlay");
    Frames(1);
    // The cap of four rounds keeps a battle that never completes from looping forever; the check
    // after the loop then reports it.
    for (int stage = 0; stage < 4 && !Active("UiController/GameCompletePanel"); ++stage) {
      ASSERT_TRUE(StepUntil([] { return Active("TournamentUiController/startBtn"); }, 5));
      Frames(2);
      Click("TournamentUiController/startBtn");
      // The OK button is waited for only before the first fight; later stages go straight from the
      // bracket to the start.
      if (stage == 0) {
        ASSERT_TRUE(
            StepUntil([] { return UiController::instance->OkBtn->IsInteractable() && Active("OkBtn"); }, 12));
        Click("UiController/OkBtn");
      }
      ASSERT_TRUE(StepUntil([] { return FightRunning(); }, 25)) << "stage " << stage + 1;
      // The damage is credited to the player, so that the stage counts as the player's win.
      for (AI_Controller* rival : FindObjectsOfType<AI_Controller>())
        rival->GetComponent<HealthManager>()->UpdateHealth(HealthType::Damage, 1e6f, AttackerType::Player);
      // Either screen may follow a fight: the bracket if stages remain, the complete panel after
      // the final. The result is not checked here, as the loop condition and the next wait settle
      // it.
      StepUntil([] { return Active("UiController/GameCompletePanel") || Active("TournamentUiController"); },
                5);
    }
    ASSERT_TRUE(Active("UiController/GameCompletePanel"));
  }
  // Also answers false while the controller or the player does not exist yet, so it can be polled
  // during loading.
  static bool FightRunning() {
    GameController* gc = GameController::instance.get();
    PlayerController* p = gc ? gc->Player() : nullptr;
    return p && p->isInitilized && p->canMove && Active("arenaCollider");
  }
};

TEST_F(TournamentLocks, ALockedCupSaysWhichCupUnlocksItAndJoinsNothing) {
  OpenTournaments();
  // A known selection to compare with: both refusals, by Play and by a click on the cup, must
  // leave it at 0.
  SetInt(GC::SelectedTournamentKey, 0);
  CupToFront(1);
  Click("TournamentPanel/PlayBtn");
  EXPECT_TRUE(Active("MsgPanel"));
  EXPECT_EQ(TextOf("MsgPanel/msgText"), "SILVER CUP is locked. Win the BRONZE CUP to unlock it!");
  EXPECT_FALSE(Active("TournamentDetailPanel"));
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 0);
  Click("MsgPanel/msgOkBtn");
  EXPECT_FALSE(Active("MsgPanel"));

  CupToFront(2);
  Click("TournamentSlides/Tournament_2");
  EXPECT_EQ(TextOf("MsgPanel/msgText"), "GOLD CUP is locked. Win the SILVER CUP to unlock it!");
  EXPECT_FALSE(Active("TournamentDetailPanel"));
  EXPECT_FALSE(Active("ItemSelectionPanel"));
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 0);
}

TEST_F(TournamentLocks, WinningTheBronzeFinalOpensTheSilverCupInTheMenu) {
  WinCup(0);
  EXPECT_EQ(Int(GC::UnlockedTournamentKey), 1);
  Click("UiController/GCHomeBtn");
  Frames(2);
  // Checked before OpenTournaments, which loads the menu itself and would hide a home button that
  // did nothing.
  ASSERT_EQ(SceneName(), "MainMenu");
  OpenTournaments();
  EXPECT_FALSE(LockShown(1));
  EXPECT_TRUE(LockShown(2));
  CupToFront(1);
  Click("TournamentPanel/PlayBtn");
  EXPECT_FALSE(Active("MsgPanel"));
  EXPECT_TRUE(Active("TournamentDetailPanel"));
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 1);
  Click("TournamentDetailPanel/joinBtn");
  EXPECT_TRUE(Active("ItemSelectionPanel"));
}

// Stored values are the index of the highest open cup, counted from 0.
struct UnlockByWin {
  const char* name;
  int cup;
  int storedBefore;
  int storedAfter;
};
// Lets GoogleTest print the case's name instead of its raw bytes.
void PrintTo(const UnlockByWin& c, std::ostream* os) { *os << c.name; }
class TournamentUnlockByWin : public TournamentLocks, public ::testing::WithParamInterface<UnlockByWin> {};

TEST_P(TournamentUnlockByWin, AWonFinalStoresTheNextCupKeepingTheHighest) {
  const UnlockByWin c = GetParam();
  SetInt(GC::UnlockedTournamentKey, c.storedBefore);
  WinCup(c.cup);
  EXPECT_EQ(Int(GC::UnlockedTournamentKey), c.storedAfter);
}

// Winning cup n offers n + 1, but never lowers the stored value or passes the last cup. Bronze
// offers 1 against a stored 2, so 2 stays; the last cup would offer 3, and 2 stays again.
INSTANTIATE_TEST_SUITE_P(Cups, TournamentUnlockByWin,
                         ::testing::Values(UnlockByWin{"SilverOpensGold", 1, 1, 2},
                                           UnlockByWin{"ReplayingBronzeKeepsGoldOpen", 0, 2, 2},
                                           UnlockByWin{"TheLastCupOpensNothingMore", 2, 2, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rb::game::test
