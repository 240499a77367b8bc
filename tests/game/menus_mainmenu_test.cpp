// The main menu through the real menu scene: the first-run bonus, its buttons and dialogs, the links,
// the loading screen's delay, the garage-return flag and the Escape key.
#include "game/menus/FlagsList.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MainMenuController.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// The tests here drive the menu from outside: they store any starting coins, name or flag, load
// the scene through the fixture, click objects by name, and then read back panels, stored keys and
// log lines. Values the menu should pick up as it starts are stored before LoadMenu; values it
// should follow while running are stored after it. Delays are checked from both sides, with one
// look just before the due time and one just after. The log is the witness for effects that leave
// the game, such as opened addresses. This text is compared whole, so any change to the wording
// fails the first-run test.
constexpr const char* kFirstRunText = "Congrats! You have been awarded 200 coins for playing first time!";

using MainMenuTest = MenuSceneTest;

// Dereferences the static instance without a check, so a test must load the menu scene before it
// calls this.
MainMenuController& Mm() { return *MainMenuController::instance; }

TEST_F(MainMenuTest, FirstStart_TwoHundredCoinsAndTheMessageOneSecondAfterWaking) {
  LoadMenu(/*firstRun=*/true);
  // The two waits bracket the one-second delay: nothing may have happened at 0.9 s, and everything
  // must have happened by 1.05 s.
  Seconds(0.9);
  EXPECT_EQ(Int(GC::CoinsKey), 0);
  EXPECT_FALSE(Active("MsgPanel"));
  Seconds(0.15);
  EXPECT_EQ(Int(GC::CoinsKey), 200);
  EXPECT_EQ(Int(GC::FirstTimePlayedKey), 1);
  EXPECT_TRUE(Active("MsgPanel"));
  EXPECT_EQ(TextOf("MsgPanel/msgText"), kFirstRunText);
  Click("msgOkBtn");
  EXPECT_FALSE(Active("MsgPanel"));

  // The next start pays nothing.
  Load(kMainMenuScene);
  // Three seconds is well past the delay, so a second award would already show here as 400 coins.
  Seconds(3);
  EXPECT_EQ(Int(GC::CoinsKey), 200);
  EXPECT_FALSE(Active("MsgPanel"));
}

TEST_F(MainMenuTest, ReturningPlayer_NoBonus) {
  SetInt(GC::CoinsKey, 50);
  LoadMenu();
  // The wait outlasts the one-second bonus delay; a bonus paid by mistake would make the balance
  // 250.
  Seconds(2);
  EXPECT_EQ(Int(GC::CoinsKey), 50);
  EXPECT_FALSE(Active("MsgPanel"));
}

TEST_F(MainMenuTest, TheCoinCounterFollowsTheBalanceEveryFrame) {
  LoadMenu();
  EXPECT_EQ(TextOf("MainMenuPanel/CoinCounter/CoinsTxt"), "0");
  SetInt(GC::CoinsKey, 1234);
  // Nothing tells the counter about the change, so the new balance appears only once a frame has
  // run.
  Frames(1);
  EXPECT_EQ(TextOf("MainMenuPanel/CoinCounter/CoinsTxt"), "1234");
}

TEST_F(MainMenuTest, ManyMessagesKeepOneCloseListener) {
  LoadMenu();
  Mm().ShowMsgPanel("one");
  Mm().ShowMsgPanel("two");
  EXPECT_EQ(TextOf("MsgPanel/msgText"), "two");
  // A listener added by each message without removing the last would give 2 here, and one press
  // would then run the close handler twice.
  EXPECT_EQ(Mm().msgOkBtn->onClick.listenerCount(), 1u);
  Click("msgOkBtn");
  EXPECT_FALSE(Active("MsgPanel"));
}

TEST_F(MainMenuTest, PrivacyRateAndMoreGamesOpenTheirAddressesAtOnce) {
  LoadMenu();
  const GameSettings& gs = GameSettings::Get();
  struct Case {
    const char* button;
    const char* panel;
    std::string address;
  };
  // The expected addresses are put together here from the host names instead of taken from the
  // settings' own URL methods, so a mistake in those methods cannot hide itself.
  const Case cases[] = {
      {"privacyBtn", "PrivacyPanel", "https://" + gs.privacyHost + "/privacy-policy/"},
      {"rateUsBtn", "RateUsPanel",
       "https://" + gs.storeHost + "/store/apps/details?id=" + gs.applicationIdentifier},
      {"moreGamesBtn", "MoreGamesPanel",
       "https://" + gs.storeHost + "/store/apps/developer?id=Iron+Bumper+Games"},
  };
  for (const auto& c : cases) {
    // Cleared on each pass so that a line logged for the previous button cannot satisfy this one.
    Log::ClearHistory();
    Click(c.button);
    EXPECT_TRUE(LogHas("Opening URL: " + c.address)) << c.button;
    EXPECT_FALSE(LogHas("Refusing")) << c.button;
    EXPECT_FALSE(Active(c.panel)) << c.button << " opens no confirmation";
  }
}

TEST_F(MainMenuTest, TheConfirmationPanelsOpenTheLinkOrClose) {
  LoadMenu();
  struct Case {
    // The handlers are called through member pointers because the menu's buttons for these links
    // go straight to the address and never show the panels.
    void (MainMenuController::*open)();
    const char* panel;
    const char* yes;
    const char* no;
  };
  const Case cases[] = {
      {&MainMenuController::OnPrivacyBtnClick, "PrivacyPanel", "privacyYesBtn", "privacyNoBtn"},
      {&MainMenuController::OnRateUsBtnClick, "RateUsPanel", "rateYesBtn", "rateNoBtn"},
      {&MainMenuController::OnMoreGamesBtnClick, "MoreGamesPanel", "moreGameYesBtn", "moreGameNoBtn"},
  };
  for (const auto& c : cases) {
    (Mm().*c.open)();
    EXPECT_TRUE(Active(c.panel));
    Click(c.no);
    EXPECT_FALSE(Active(c.panel)) << c.no;
    (Mm().*c.open)();
    // Cleared after the panel is open, so only the yes button can supply the address line checked
    // below.
    Log::ClearHistory();
    Click(c.yes);
    EXPECT_FALSE(Active(c.panel)) << c.yes;
    EXPECT_TRUE(LogHas("Opening URL: https://")) << c.yes;
  }
}

TEST_F(MainMenuTest, AddressesAreBuiltEncodedFromTheSettings) {
  // A local settings object keeps the expected strings independent of the values the game ships
  // with.
  GameSettings gs;
  gs.storeHost = "store.example.com";
  gs.applicationIdentifier = "com.example.game";
  gs.developerName = "Rock & Roll Studio";
  gs.privacyHost = "example.com";
  gs.privacyPath = "/legal/privacy policy/";
  EXPECT_EQ(gs.ProductPageUrl(), "https://store.example.com/store/apps/details?id=com.example.game");
  // In the query a space becomes a plus and the ampersand becomes %26; left raw, the ampersand
  // would end the id after "Rock". In the path below, a space becomes %20 and the slashes stay.
  EXPECT_EQ(gs.DeveloperPageUrl(), "https://store.example.com/store/apps/developer?id=Rock+%26+Roll+Studio");
  EXPECT_EQ(gs.PrivacyPolicyUrl(), "https://example.com/legal/privacy%20policy/");
  for (const auto& u : {gs.ProductPageUrl(), gs.DeveloperPageUrl(), gs.PrivacyPolicyUrl()})
    EXPECT_TRUE(Platform::IsOpenableURL(u)) << u;
}

TEST_F(MainMenuTest, SettingsExitAndWatchVideoDialogsOpenAndClose) {
  LoadMenu();
  struct Case {
    const char* open;
    const char* panel;
    const char* close;
  };
  const Case cases[] = {
      {"settingsBtn", "SettingsPanel", "settingCloseBtn"},
      {"exitBtn", "ExitPanel", "exitNoBtn"},
      {"watchVideoBtn", "WatchVideoPanel", "watchNoBtn"},
  };
  for (const auto& c : cases) {
    Click(c.open);
    EXPECT_TRUE(Active(c.panel)) << c.open;
    EXPECT_TRUE(Playing("MySoundManager/SoundAudioSource")) << "the click of " << c.open;
    Click(c.close);
    EXPECT_FALSE(Active(c.panel)) << c.close;
    // The dialogs lie over the main menu and do not replace it, so it must still be active after
    // each one closes.
    EXPECT_TRUE(Active("MainMenuPanel"));
  }
}

TEST_F(MainMenuTest, WatchVideoYes_ClosesTheOfferAndAsksForAVideo) {
  LoadMenu();
  Click("watchVideoBtn");
  Click("watchYesBtn");
  EXPECT_FALSE(Active("WatchVideoPanel"));
  // The log line is the only trace of the request that this test can check; the reward has its own
  // test.
  EXPECT_TRUE(LogHas("Add Watch Video Functionality"));
}

TEST_F(MainMenuTest, AFinishedVideoAddsExactlyOneHundredAndShowsNothing) {
  SetInt(GC::CoinsKey, 40);
  LoadMenu();
  // Calls the success handler directly, as if a video had ended: 40 stored coins plus 100 make
  // 140.
  Mm().OnWatchVideoSuccessfully();
  Frames(1);
  EXPECT_EQ(Int(GC::CoinsKey), 140);
  EXPECT_FALSE(Active("MsgPanel"));
}

TEST_F(MainMenuTest, ShareLogsItsClick) {
  LoadMenu();
  Click("shareGameBtn");
  EXPECT_TRUE(LogHas("Share Button CLick"));
}

TEST_F(MainMenuTest, ExitYes_AsksThePlatformToQuit) {
  LoadMenu();
  Click("exitBtn");
  // Opening the dialog must not request the quit by itself; only the yes button may.
  EXPECT_FALSE(Platform::QuitRequested());
  Click("exitYesBtn");
  EXPECT_TRUE(Platform::QuitRequested());
  EXPECT_FALSE(Active("ExitPanel"));
}

TEST_F(MainMenuTest, TheBattleLoadsFourSecondsAfterTheLoadingScreen) {
  LoadMenu();
  Mm().ShowLoadingScreen();
  EXPECT_TRUE(Active("LoadingScreenObj"));
  EXPECT_TRUE(LogHas("loading "));
  EXPECT_TRUE(LogHas("Ad is Called"));
  // The battle is due at 4 s: the menu must still be the scene at 3.95 s and be gone by 4.05 s.
  Seconds(3.95);
  EXPECT_EQ(SceneName(), kMainMenuScene);
  Seconds(0.1);
  EXPECT_EQ(SceneName(), kGamePlayScene);
  EXPECT_TRUE(LogHas("loading SCene"));
}

TEST_F(MainMenuTest, ReturningFromTheBattlesGarageButtonOpensTheGarageOnce) {
  SetInt(GC::GarageClicked, 1);
  LoadMenu();
  EXPECT_TRUE(Active("ItemSelectionPanel"));
  // The menu resets the flag as it acts on it. If it stayed 1, each later menu load would open the
  // garage again, which the second load checks.
  EXPECT_EQ(Int(GC::GarageClicked), 0);
  Load(kMainMenuScene);
  Frames(1);
  EXPECT_FALSE(Active("ItemSelectionPanel"));
}

TEST_F(MainMenuTest, PlayOpensTheModesAndLevelsOpensTheLevels) {
  LoadMenu();
  Click("MainMenuPanel/StartBtn");
  EXPECT_TRUE(Active("ModeSelectionPanel"));
  EXPECT_FALSE(Active("LevelSelectionPanel"));
  Click("ModeSelectionPanel/backBtn");
  EXPECT_FALSE(Active("ModeSelectionPanel"));
  Click("LevelsBtn");
  EXPECT_TRUE(Active("LevelSelectionPanel"));
}

TEST_F(MainMenuTest, TheProfileButtonShowsTheStoredFlagAndName) {
  SetInt(GC::UserFlagKey, 7);
  GC::SetStringKeyValue(GC::UserNameKey, "Zoë");
  LoadMenu();
  // The button must show the very sprite held at index 7 of the shared list, so the stored number
  // is used directly as the list index.
  EXPECT_EQ(Find("profileBtn")->GetComponent<Image>()->sprite,
            FlagsList::Shared()->countryFlags[7].flagSprite);
  EXPECT_EQ(TextOf("profileBtn/NameTxt"), "Zoë");
}

TEST_F(MainMenuTest, AnEmptyNameShowsAsEmptyNotAsYou) {
  LoadMenu();
  // The menu only displays the name. The default "You" is written by the profile screen when it
  // opens, so loading the menu must leave the store empty.
  EXPECT_EQ(TextOf("profileBtn/NameTxt"), "");
  EXPECT_EQ(Str(GC::UserNameKey), "");
}

TEST_F(MainMenuTest, EscapeLeavesEachScreenAndOnTheMenuAsksToQuit) {
  LoadMenu();
  struct Case {
    const char* open;
    const char* panel;
  };
  const Case cases[] = {
      {"MainMenuPanel/StartBtn", "ModeSelectionPanel"},
      {"LevelsBtn", "LevelSelectionPanel"},
      {"profileBtn", "ProfilePanel"},
      {"settingsBtn", "SettingsPanel"},
      {"watchVideoBtn", "WatchVideoPanel"},
  };
  for (const auto& c : cases) {
    Click(c.open);
    // An assert and not an expect: if the panel had not opened, the Escape below would reach the
    // bare menu and bring up the quit dialog, spoiling the later passes.
    ASSERT_TRUE(Active(c.panel)) << c.open;
    Escape();
    EXPECT_FALSE(Active(c.panel)) << "Escape on " << c.panel;
  }
  // With every screen closed, the first Escape raises the quit question and the second takes it
  // back without quitting.
  Escape();
  EXPECT_TRUE(Active("ExitPanel"));
  Escape();
  EXPECT_FALSE(Active("ExitPanel"));
  EXPECT_FALSE(Platform::QuitRequested());
}

TEST_F(MainMenuTest, EscapeLeavesTheScreensOneAtATimeFrontFirst) {
  LoadMenu();
  // Builds a stack of three screens: modes at the bottom, then arenas, then the item selection
  // that Play opens on top.
  SelectMode(0);
  ASSERT_TRUE(Active("ArenaSelectionPanel"));
  Click("ArenaSelectionPanel/PlayBtn");
  ASSERT_TRUE(Active("ItemSelectionPanel"));
  Escape();
  EXPECT_FALSE(Active("ItemSelectionPanel"));
  EXPECT_TRUE(Active("ArenaSelectionPanel"));
  Escape();
  EXPECT_FALSE(Active("ArenaSelectionPanel"));
  EXPECT_TRUE(Active("ModeSelectionPanel"));
  Escape();
  EXPECT_FALSE(Active("ModeSelectionPanel"));
  // Three presses close exactly three screens. If one press were handled by two screens, a lower
  // one would vanish early or the quit question would appear.
  EXPECT_FALSE(Active("ExitPanel"));
}

TEST_F(MainMenuTest, EscapeDoesNothingWhileLoading) {
  LoadMenu();
  Mm().ShowLoadingScreen();
  // The battle load is already counting down here, so Escape may neither hide the loading screen
  // nor put a dialog over it.
  Escape();
  EXPECT_TRUE(Active("LoadingScreenObj"));
  EXPECT_FALSE(Active("ExitPanel"));
}

}  // namespace
}  // namespace rb::game::test
