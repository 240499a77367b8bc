// The mode selection through the real menu scene: the front slide decides the mode, each mode stores
// its position and opens its next screen, and the profile prompt comes once, two seconds later.
#include "game/menus/ModeSelection.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

using ModeSelectionTest = MenuSceneTest;

// The tests enter the mode screen from the menu's start button or through SelectMode, turn the
// slides by button, click or arrow key, and read the choice from the stored key and from this
// component. The choice travels from the front slide to the stored mode, and from there to the
// panel that the main menu controller opens. Choosing a mode other than the arena levels also
// starts the delayed profile prompt, which a stored flag limits to one showing. The accessor needs
// a loaded menu scene, since it dereferences the lookup unchecked.
ModeSelection& Ms() { return *GameObject::Find("ModeSelectionPanel")->GetComponent<ModeSelection>(); }

TEST_F(ModeSelectionTest, EachSlideStoresItsPositionAndOpensItsNextScreen) {
  struct Case {
    int position;
    const char* next;
  };
  const Case cases[] = {{0, "ArenaSelectionPanel"},
                        {1, "ItemSelectionPanel"},
                        {2, "TournamentPanel"},
                        {3, "ItemSelectionPanel"}};
  for (const auto& c : cases) {
    // No slide has position 9, so the value read later must have been written by this pass and not
    // left by the one before.
    SetInt(GC::SelectedModeKey, 9);
    LoadMenu();
    SelectMode(c.position);
    EXPECT_EQ(Int(GC::SelectedModeKey), c.position);
    EXPECT_EQ(Ms().currentSelectedMode, c.position);
    EXPECT_TRUE(Active(c.next)) << "mode " << c.position;
    // Exactly one of the three panels may open. Positions 1 and 3 share a panel, so only the
    // stored number tells them apart.
    for (const char* other : {"ArenaSelectionPanel", "ItemSelectionPanel", "TournamentPanel"})
      if (std::string_view(other) != c.next) {
        EXPECT_FALSE(Active(other)) << "mode " << c.position;
      }
  }
}

TEST_F(ModeSelectionTest, TheFrontSlideDecidesWhateverModeWasPressedBefore) {
  LoadMenu();
  Click("MainMenuPanel/StartBtn");
  Frames(1);
  // A click on a slide selects its mode (and brings it to the front) ...
  Click("ModeSelectionPanel/ChallengeMode");
  EXPECT_EQ(Int(GC::SelectedModeKey), 1);
  // Twenty frames let the carousel finish turning before the front slide is read.
  Frames(20);
  EXPECT_EQ(Front("ModeSelectionPanel/ModeSlides"), "ChallengeMode");
  // ... but the arrows move the front back to the arena levels, and the select button follows the front.
  Click("ModeSelectionPanel/PrevBtn");
  Frames(20);
  Click("ModeSelectionPanel/modeSelectedBtn");
  EXPECT_EQ(Int(GC::SelectedModeKey), 0);
  EXPECT_TRUE(Active("ArenaSelectionPanel"));
  EXPECT_TRUE(LogHas("Got Selected Name : ArenaMode"));
}

TEST_F(ModeSelectionTest, TheStoredModeIsTheStartingSelection) {
  SetInt(GC::SelectedModeKey, 3);
  LoadMenu();
  Click("MainMenuPanel/StartBtn");
  Frames(1);
  EXPECT_EQ(Ms().currentSelectedMode, 3);
}

TEST_F(ModeSelectionTest, TheProfilePromptOpensOnceTwoSecondsAfterTheFirstOtherMode) {
  LoadMenu();
  SelectMode(2);
  ASSERT_TRUE(Active("TournamentPanel"));
  // The prompt is due at 2 s, so it must be absent at 1.9 s and present by 2.05 s.
  Seconds(1.9);
  EXPECT_FALSE(Active("ProfilePanel"));
  Seconds(0.15);
  EXPECT_TRUE(Active("ProfilePanel"));
  EXPECT_TRUE(Active("TournamentPanel")) << "the mode's own screen stays open under it";
  // This stored mark is what keeps the prompt from coming back, as the later choice below shows.
  EXPECT_EQ(Int(GC::UserProfileSet), 1);
  Click("SaveBtn");

  // A later choice never prompts again.
  Click("TournamentPanel/backBtn");
  SelectMode(3);
  Seconds(3);
  EXPECT_FALSE(Active("ProfilePanel"));
}

TEST_F(ModeSelectionTest, TheArenaLevelsNeverPromptForTheProfile) {
  LoadMenu();
  SelectMode(0);
  Seconds(3);
  EXPECT_FALSE(Active("ProfilePanel"));
  // The mark stays 0, so playing arena levels does not use up the single prompt.
  EXPECT_EQ(Int(GC::UserProfileSet), 0);
}

TEST_F(ModeSelectionTest, TheCoinTextFollowsTheStoredBalanceEveryFrame) {
  LoadMenu();
  Click("MainMenuPanel/StartBtn");
  Frames(1);
  EXPECT_EQ(TextOf("ModeSelectionPanel/CashCounter/CoinsTxt"), "0");
  SetInt(GC::CoinsKey, 777);
  Frames(1);
  EXPECT_EQ(TextOf("ModeSelectionPanel/CashCounter/CoinsTxt"), "777");
}

TEST_F(ModeSelectionTest, TheCaptionFollowsTheFrontSlide) {
  LoadMenu();
  Click("MainMenuPanel/StartBtn");
  Frames(1);
  EXPECT_EQ(TextOf("ModeSelectionPanel/CaptionTxt"), MenuData::Get().modes[0].caption);
  Click("ModeSelectionPanel/NextBtn");
  // One frame is enough here, unlike the twenty given to a full turn: the caption changes as soon
  // as the next slide is chosen.
  Frames(1);
  EXPECT_EQ(TextOf("ModeSelectionPanel/CaptionTxt"), MenuData::Get().modes[1].caption);
}

TEST_F(ModeSelectionTest, WithoutTheMainMenuTheModeIsStoredAndNothingOpens) {
  LoadMenu();
  Click("MainMenuPanel/StartBtn");
  Frames(1);
  Destroy(Find("MainMenuController"));
  // Lets the removal take effect before the choice is made, so the mode screen really runs without
  // the controller.
  Frames(1);
  Click("ModeSelectionPanel/NextBtn");
  Frames(20);
  Click("ModeSelectionPanel/modeSelectedBtn");
  EXPECT_EQ(Int(GC::SelectedModeKey), 1);
  EXPECT_FALSE(Active("ItemSelectionPanel"));
  // Asks whether the prompt is scheduled, which proves it will not come without waiting out the
  // two seconds.
  EXPECT_FALSE(Ms().IsInvoking("ShowProfilePanel"));
}

TEST_F(ModeSelectionTest, TheArrowKeysTurnOnlyTheCarouselInFront) {
  LoadMenu();
  Click("MainMenuPanel/StartBtn");
  Frames(1);
  // The right arrow key must do what the next button does while this carousel is in front.
  Input::InjectKey(Key::Right);
  Frames(20);
  EXPECT_EQ(Front("ModeSelectionPanel/ModeSlides"), "ChallengeMode");
  Click("ModeSelectionPanel/PrevBtn");
  Frames(20);
  Click("ModeSelectionPanel/modeSelectedBtn");
  ASSERT_TRUE(Active("ArenaSelectionPanel"));
  Frames(1);
  // Both carousels are active now, so a key read by both would also turn the covered one to
  // "ChallengeMode".
  Input::InjectKey(Key::Right);
  Frames(20);
  EXPECT_EQ(Front("ArenaSelectionPanel/ArenaSlides"), "Arena_1");
  EXPECT_EQ(Front("ModeSelectionPanel/ModeSlides"), "ArenaMode") << "the covered carousel keeps its slide";
}

}  // namespace
}  // namespace rb::game::test
