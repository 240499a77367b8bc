// The tournament menu in the real menu scene: the lock icons from the stored unlock count (a locked cup
// cannot be chosen), Play taking the cup in front and showing only its details with its prize, join going on
// to the garage and from there into the battle of that cup, back and Escape, the coin counter.
#include <gtest/gtest.h>

#include "game/garage/CarsData.h"
#include "game/tournament/TournamentContent.h"
#include "game/tournament/TournamentMenuHandler.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// The tests store values, open the cup menu through mode 2 and then act as a player would, by
// bringing a cup to the front and clicking. Results are read from three places: the handler's own
// fields, the panels that are switched on, and the stored selection that the battle later uses.
// Stored unlocks have to be written before OpenTournaments when a test wants them reflected in the
// locks.
class TournamentMenu : public MenuSceneTest {
 protected:
  void OpenTournaments() {
    LoadMenu();
    SetInt(GC::UserProfileSet, 1);  // no profile prompt over the menu
    SelectMode(2);
    ASSERT_TRUE(Active("TournamentPanel"));
    Frames(1);
  }
  static TournamentMenuHandler& Menu() { return *TournamentMenuHandler::instance; }
  static int Cups() { return static_cast<int>(TournamentContent::Get().tournaments.size()); }
  static bool Locked(int cup) {
    GameObject& btn = *Menu().TournamentsBtn[static_cast<size_t>(cup)];
    return btn.transform().GetChild(Menu().lockIndex)->gameObject().activeSelf();
  }
  void CupToFront(int cup) { BringToFront("TournamentPanel", Concat("Tournament_", cup)); }
  // Collects every cup whose details are switched on, so comparing with a single index proves both
  // that this panel is shown and that the others are hidden.
  static std::vector<int> DetailsShown() {
    std::vector<int> out;
    for (size_t i = 0; i < Menu().tournamentsDetails.size(); ++i)
      if (Menu().tournamentsDetails[i].tournamentDetailsPanel->activeSelf())
        out.push_back(static_cast<int>(i));
    return out;
  }
};

// The marker -100 leaves the key unwritten, which tests the default, whereas -1 really is stored.
// The locked list has one entry per cup, in cup order.
struct UnlockCase {
  const char* what;
  int stored;  // -100: nothing stored
  std::vector<bool> locked;
};
class TournamentMenuLocks : public TournamentMenu, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(TournamentMenuLocks, LockIconsFollowTheStoredUnlockCount) {
  const UnlockCase& c = GetParam();
  if (c.stored != -100) SetInt(GC::UnlockedTournamentKey, c.stored);
  OpenTournaments();
  // The table's lists are written for exactly three cups, so another count must stop the test
  // before they are indexed.
  ASSERT_EQ(Cups(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Locked(i), c.locked[static_cast<size_t>(i)]) << "cup " << i;
  // A locked cup cannot be chosen: Play says which cup unlocks it.
  SetInt(GC::SelectedTournamentKey, 0);
  CupToFront(2);
  Click("TournamentPanel/PlayBtn");
  // The selection was set to 0 just before, so a refused cup 2 leaves 0 and an accepted one gives
  // 2. The message and the details are alternatives: exactly one of them opens.
  EXPECT_EQ(Int(GC::SelectedTournamentKey), c.locked[2] ? 0 : 2);
  EXPECT_EQ(Active("MsgPanel"), c.locked[2]);
  EXPECT_EQ(Active("TournamentDetailPanel"), !c.locked[2]);
}

// Cup i is open when i is at most the stored value, so 1 opens cups 0 and 1. Values of 3 and 40
// act like 2, and -1 acts like nothing stored: the first cup stays open.
INSTANTIATE_TEST_SUITE_P(Stored, TournamentMenuLocks,
                         ::testing::Values(UnlockCase{"nothing", -100, {false, true, true}},
                                           UnlockCase{"one", 1, {false, false, true}},
                                           UnlockCase{"all", 2, {false, false, false}},
                                           UnlockCase{"one_past_the_end", 3, {false, false, false}},
                                           UnlockCase{"far_past_the_end", 40, {false, false, false}},
                                           UnlockCase{"negative", -1, {false, true, true}}),
                         [](const ::testing::TestParamInfo<UnlockCase>& p) {
                           // Used as the test name unchanged, so each description must keep to
                           // letters, digits and underscores.
                           return std::string(p.param.what);
                         });

// The icons alone cannot tell 3 from 2, so this looks at the handler's own value: three cups make
// 2 the highest index.
TEST_F(TournamentMenu, OnePastTheEndIsClampedToTheLastCup) {
  SetInt(GC::UnlockedTournamentKey, 3);
  OpenTournaments();
  EXPECT_EQ(Menu().unlocked, 2);
}

TEST_F(TournamentMenu, PlayTakesTheFrontCupWhateverWasChosenBefore_AndShowsOnlyItsDetails) {
  SetInt(GC::UnlockedTournamentKey, 2);  // every cup won once
  OpenTournaments();
  // Leaves cup 2 selected on purpose, so that Play has an old choice to override when cup 1 is in
  // front.
  Menu().Select_Tournament(2);
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 2);
  EXPECT_EQ(DetailsShown(), std::vector<int>{2});
  Click("TournamentDetailPanel/closeBtn");
  EXPECT_FALSE(Active("TournamentDetailPanel"));

  CupToFront(1);
  // Emptied so that the line looked for below can only come from this click.
  Log::ClearHistory();
  Click("TournamentPanel/PlayBtn");
  EXPECT_TRUE(Log::Contains("Got Selected Name : Tournament_1"));
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 1);
  // The choice is held in the stored key, in this static and in lockedlevel, and all three must
  // agree.
  EXPECT_EQ(TournamentMenuHandler::Tournament_No, 1);
  EXPECT_EQ(Menu().lockedlevel, 1);
  EXPECT_TRUE(Active("TournamentDetailPanel"));
  EXPECT_EQ(DetailsShown(), std::vector<int>{1});
  const TournamentsDetails& d = Menu().tournamentsDetails[1];
  EXPECT_EQ(d.rewardsTxt->text, ToString(TournamentContent::Get().tournaments[1].tournamentRewards));
  // Fixes the shipped prize of cup 1 as a number, so changing it in the data means changing it
  // here too.
  EXPECT_EQ(d.tournamentRewards, 1500);
  EXPECT_EQ(ClipOn("MySoundManager/SoundAudioSource"), "assets/sounds/button_click.wav");
}

TEST_F(TournamentMenu, AClickOnACupSelectsIt) {
  OpenTournaments();
  CupToFront(0);
  Click("TournamentSlides/Tournament_0");
  EXPECT_EQ(Int(GC::SelectedTournamentKey), 0);
  EXPECT_EQ(DetailsShown(), std::vector<int>{0});
}

TEST_F(TournamentMenu, JoinGoesToTheGarageAndTheGarageIntoThatCupsBattle) {
  SetInt(GC::UnlockedTournamentKey, 2);  // every cup won once
  OpenTournaments();
  CupToFront(1);
  Click("TournamentPanel/PlayBtn");
  Click("TournamentDetailPanel/joinBtn");
  EXPECT_TRUE(Active("ItemSelectionPanel"));
  EXPECT_TRUE(Active("TournamentPanel")) << "the garage opens over the menu";
  Frames(2);
  Click("ItemSelectionPanel/selectBtn");
  // The change from garage to battle takes time, so the clock is run on before the scene is
  // checked.
  Seconds(4.2);
  ASSERT_EQ(SceneName(), "GamePlay");
  Frames(1);
  // The number in these object names is the cup's index, which shows that the choice survived the
  // change of scene.
  EXPECT_TRUE(Active("Tournament_1"));
  EXPECT_TRUE(Active("TournamentUiController/HeaderImg_1"));
  EXPECT_EQ(GameController::instance->currentMode, 2);
}

TEST_F(TournamentMenu, BackAndEscapeCloseTheDetailsFirstThenTheMenu) {
  OpenTournaments();
  // No cup is brought forward and nothing is stored, so only cup 0 is open; the details appear
  // because the menu starts with that cup in front.
  Click("TournamentPanel/PlayBtn");
  ASSERT_TRUE(Active("TournamentDetailPanel"));
  Escape();
  EXPECT_FALSE(Active("TournamentDetailPanel"));
  EXPECT_TRUE(Active("TournamentPanel"));
  Escape();
  EXPECT_FALSE(Active("TournamentPanel"));
  EXPECT_TRUE(Active("ModeSelectionPanel"));

  // Opened again without details on top, so the back button is tested on the menu itself.
  SelectMode(2);
  Frames(1);
  Click("TournamentPanel/backBtn");
  EXPECT_FALSE(Active("TournamentPanel"));
}

TEST_F(TournamentMenu, TheCoinCounterFollowsTheBalance) {
  SetInt(GC::CoinsKey, 700);
  OpenTournaments();
  EXPECT_EQ(Menu().Coins->text, "700");
  SetInt(GC::CoinsKey, 2550);
  // The balance is changed in storage while the menu is open, and the counter has one frame to
  // pick it up.
  Frames(1);
  EXPECT_EQ(Menu().Coins->text, "2550");
  EXPECT_EQ(TextOf("TournamentPanel/Coins"), "2550");
}

}  // namespace
}  // namespace rb::game::test
