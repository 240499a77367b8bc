// The menu scene without a pointer: every screen reached from the main menu with the keys alone, its
// main action focused and pressed, and left again with Escape one screen at a time; every message and
// confirmation panel answering Enter with its default button and Escape with its cancel.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuBackKey.h"
#include "menus_fixture.h"
#include "support/KeyPilot.h"

namespace rb::game::test {
namespace {

using rb::test::KeyPilot;

// The main menu's own offer of a video (the arena-unlock screen has one of the same name).
bool MenuOfferShown() {
  // Goes through the controller's own pointer, since a search by name could find the other panel.
  // A missing controller or panel counts as not shown.
  auto* mm = MainMenuController::instance.get();
  return mm && mm->WatchVideoPanel && mm->WatchVideoPanel->activeSelf();
}

// A missing object and an inactive one both give false, so the rows can ask for panels that the
// current scene may not hold.
bool Shown(const char* name) {
  GameObject* g = GameObject::Find(name);
  return g && g->activeInHierarchy();
}

// Base for the key-driven tests: paths are walked with real focus moves and presses, so a button
// that the keys cannot reach fails the test even if a click on it would work.
class MenuKeysTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    SetInt(GC::UserProfileSet, 1);  // the profile prompt of a first mode choice has been seen
  }
  // A step of a path: "Name" presses the stop of that name; "slide:Carousel=Slide" turns a carousel.
  bool Walk(const std::vector<std::string>& path) {
    // Stops at the first step that fails. The failure is also recorded here, so a caller that
    // ignores the result, as the dialog rows do, still fails its test.
    for (const std::string& step : path) {
      if (step.rfind("slide:", 0) == 0) {
        // The 6 is the length of "slide:". In "slide:ModeSelectionPanel/ModeSlides=ChallengeMode"
        // the '=' is at 35, so the carousel is the 29 characters from 6 and the slide is
        // everything from 36 on.
        const size_t eq = step.find('=');
        if (!keys.TurnTo(step.substr(6, eq - 6), step.substr(eq + 1))) {
          ADD_FAILURE() << "could not turn to " << step;
          return false;
        }
        continue;
      }
      if (!keys.Press(step)) {
        ADD_FAILURE() << "could not reach " << step << " (focus on '" << KeyPilot::Focused() << "')";
        return false;
      }
      // Two frames pass after each press before the next step or the caller looks at the screen. A
      // carousel step goes straight on to the next one.
      Frames(2);
    }
    return true;
  }
  // The pilot advances time through this callback, so its presses step the same engine as the
  // fixture's own Frames. No pad is passed here, unlike in the gamepad tests.
  KeyPilot keys{[this](int n) { Frames(n); }};
};

struct ScreenRow {
  // Also the suffix of the generated test's name, so it must be unique within the table and hold
  // only letters, digits or underscores.
  const char* name;
  std::vector<std::string> path;    // from the main menu
  // Compared with FrontScreen(), which gives the object's plain name and not its path.
  const char* screen;               // in front at the end of the path
  const char* mainAction;           // where the focus starts ("Music" matches either switch)
  // Each list ends with "", the main menu, because the test walks the path a second time from
  // there.
  std::vector<std::string> backs;   // the screen in front after each Escape
  // Evaluated once, two frames after the main action was confirmed.
  std::function<bool()> afterMain;  // what pressing the main action did
};

// GoogleTest finds this overload by argument lookup and prints the row's name in its reports;
// without it the row would be dumped as raw bytes.
void PrintTo(const ScreenRow& r, std::ostream* os) { *os << r.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class MenuScreens : public MenuKeysTest, public ::testing::WithParamInterface<ScreenRow> {};

// Walks the path twice. The first pass checks the focus and the way back, the second presses the
// main action, which comes last because it can leave the screen, start loading a battle or request
// a quit.
TEST_P(MenuScreens, ReachedByKeysMainActionFocusedAndLeftWithEscape) {
  const ScreenRow& r = GetParam();
  LoadMenu();
  EXPECT_EQ(KeyPilot::Focused(), "StartBtn") << "the main menu starts on PLAY";
  ASSERT_TRUE(Walk(r.path));
  ASSERT_EQ(FrontScreen(), r.screen);
  // Prefix test, so that "Music" accepts whichever of the two switches has the focus. The message
  // shows the real focus when it fails.
  EXPECT_EQ(KeyPilot::Focused().rfind(r.mainAction, 0), 0u) << "focused: " << KeyPilot::Focused();
  // With the keys alone the ring is what shows the player where Enter will act, so the right focus
  // without a visible ring is not enough.
  EXPECT_TRUE(ui::Focus()->ringVisible());
  // One Escape for each entry: the tournament details expect TournamentPanel, then
  // ModeSelectionPanel, then the main menu. An Escape that closed two screens at once would fail
  // at the first entry.
  for (const std::string& back : r.backs) {
    keys.Back();
    Frames(1);
    EXPECT_EQ(FrontScreen(), back) << "one Escape goes back one screen";
  }
  // One more Escape on the main menu would open the exit question, so finding it open would mean
  // that the last Escape had been handled twice.
  EXPECT_FALSE(Shown("ExitPanel")) << "and not further";
  // Again, and this time its main action.
  ASSERT_TRUE(Walk(r.path));
  ASSERT_EQ(FrontScreen(), r.screen);
  // Confirms without moving first, so this also depends on the main action having the focus again
  // on a second visit.
  keys.Confirm();
  Frames(2);
  EXPECT_TRUE(r.afterMain()) << "after the main action of " << r.screen << ": " << FrontScreen();
}

// A std::string, so that adding a slide's name with + builds a complete carousel step for Walk.
const std::string kMode = "slide:ModeSelectionPanel/ModeSlides=";

// One row per screen, each starting from the main menu. PlayBtn exists on several screens, so
// paths that press it name its panel too. Rows without a carousel step take the slide that is in
// front on arrival, which for the modes leads to the arena selection; the challenge mode goes
// directly to the garage. The last argument turns the row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuScreens,
    ::testing::Values(
        ScreenRow{"ModeSelection",
                  {"StartBtn"},
                  "ModeSelectionPanel",
                  "modeSelectedBtn",
                  {""},
                  [] { return FrontScreen() == "ArenaSelectionPanel"; }},
        ScreenRow{"ArenaSelection",
                  {"StartBtn", "modeSelectedBtn"},
                  "ArenaSelectionPanel",
                  "PlayBtn",
                  {"ModeSelectionPanel", ""},
                  [] { return FrontScreen() == "ItemSelectionPanel"; }},
        ScreenRow{"Tournaments",
                  {"StartBtn", kMode + "TournamentMode", "modeSelectedBtn"},
                  "TournamentPanel",
                  "PlayBtn",
                  {"ModeSelectionPanel", ""},
                  [] { return FrontScreen() == "TournamentDetailPanel"; }},
        ScreenRow{"TournamentDetails",
                  {"StartBtn", kMode + "TournamentMode", "modeSelectedBtn", "TournamentPanel/PlayBtn"},
                  "TournamentDetailPanel",
                  "joinBtn",
                  {"TournamentPanel", "ModeSelectionPanel", ""},
                  [] { return FrontScreen() == "ItemSelectionPanel"; }},
        ScreenRow{"Garage",
                  {"StartBtn", kMode + "ChallengeMode", "modeSelectedBtn"},
                  "ItemSelectionPanel",
                  "selectBtn",
                  {"ModeSelectionPanel", ""},
                  [] { return Shown("LoadingScreenObj"); }},
        ScreenRow{"Levels",
                  {"LevelsBtn"},
                  "LevelSelectionPanel",
                  "PlayBtn",
                  {""},
                  [] { return Shown("LoadingScreenObj"); }},
        // The arena-unlock screen's back button closes the levels too; its Escape only itself.
        ScreenRow{"ArenaUnlock",
                  {"LevelsBtn", "ArenaUnlockBtn"},
                  "ArenaUnlockPanel",
                  "ArenaBtn_0",
                  {"LevelSelectionPanel", ""},
                  [] { return Shown("LoadingScreenObj"); }},
        ScreenRow{
            "Profile", {"profileBtn"}, "ProfilePanel", "SaveBtn", {""}, [] { return FrontScreen().empty(); }},
        ScreenRow{"Flags",
                  {"profileBtn", "userFlagBtn"},
                  "flagsPanel",
                  "Flag_0",
                  {"ProfilePanel", ""},
                  [] { return FrontScreen() == "ProfilePanel"; }},
        ScreenRow{
            "Settings",
            {"settingsBtn"},
            "SettingsPanel",
            "Music",
            {""},
            [] { return FrontScreen() == "SettingsPanel" && KeyPilot::Focused().rfind("Music", 0) == 0; }},
        ScreenRow{
            "Exit", {"exitBtn"}, "ExitPanel", "exitYesBtn", {""}, [] { return Platform::QuitRequested(); }},
        ScreenRow{"WatchVideo",
                  {"watchVideoBtn"},
                  "WatchVideoPanel",
                  "watchYesBtn",
                  {""},
                  [] { return FrontScreen().empty() && Log::Contains("Add Watch Video Functionality"); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuKeysTest, EscapeOnTheMainMenuAsksToQuitAndEnterThenQuits) {
  LoadMenu();
  keys.Back();
  ASSERT_EQ(FrontScreen(), "ExitPanel");
  EXPECT_EQ(KeyPilot::Focused(), "exitYesBtn");
  // The key that opened the question also cancels it: the panel closes, the focus returns to PLAY
  // and no quit is requested.
  keys.Back();
  EXPECT_EQ(FrontScreen(), "");
  EXPECT_EQ(KeyPilot::Focused(), "StartBtn") << "the focus is back where it was";
  EXPECT_FALSE(Platform::QuitRequested());
}

// Each message and confirmation panel: Enter is its default button, Escape its cancel.
struct DialogRow {
  const char* name;
  // Takes the base fixture because MenuDialogs is declared further down. The rows cast it to
  // MenuDialogs to reach the helpers made public there; the cast holds because only the
  // MenuDialogs test calls open, with itself as the argument.
  std::function<void(MenuKeysTest&)> open;  // from a loaded menu
  // The name expected in front once open has run and a frame has passed; both keys are then tried
  // on this panel.
  const char* panel;
  const char* defaultButton;
  // Two separate checks, since the keys may lead to different places. For panels that can only be
  // dismissed the two are the same.
  std::function<bool()> afterEnter, afterEscape;
};

void PrintTo(const DialogRow& r, std::ostream* os) { *os << r.name; }

// The using lines make the protected fixture helpers public, because the rows' lambdas are not
// members of the fixture and could not call them otherwise.
class MenuDialogs : public MenuKeysTest, public ::testing::WithParamInterface<DialogRow> {
 public:
  using MenuKeysTest::Frames;
  using MenuKeysTest::Seconds;
  using MenuKeysTest::SetInt;
  using MenuKeysTest::Walk;
};

TEST_P(MenuDialogs, EnterTakesTheDefaultButtonAndEscapeTheCancel) {
  const DialogRow& r = GetParam();
  // Opens the dialog twice, once for each key, as the first answer already closes it or leads
  // elsewhere.
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Escape");
    // The second pass must not inherit the first one's results. In UnlockLevel, Enter spends coins
    // and opens a level, while the Escape check expects no progress and all 5000 coins. The
    // profile key set in SetUp is written again along with it.
    PlayerPrefs::UseInMemory();
    SetInt(GC::UserProfileSet, 1);
    SetInt(GC::FirstTimePlayedKey, 1);
    // In the Exit row Enter leaves a quit request behind, and the Escape check then expects none.
    Platform::ResetQuit();
    // The video offer's Escape check wants its log line to be absent, yet the Enter pass has just
    // written it.
    Log::ClearHistory();
    Load(kMainMenuScene);
    Frames(1);
    r.open(*this);
    Frames(1);
    // A fatal check: if the wrong panel is in front, the test ends here and the remaining key is
    // not tried.
    ASSERT_EQ(FrontScreen(), r.panel);
    // An exact match, unlike the prefix test for the screens, because a dialog's default button
    // has to be one particular button.
    EXPECT_EQ(KeyPilot::Focused(), r.defaultButton);
    if (enter)
      keys.Confirm();
    else
      keys.Back();
    Frames(2);
    EXPECT_TRUE(enter ? r.afterEnter() : r.afterEscape()) << "in front now: '" << FrontScreen() << "'";
  }
}

// Reads the stored balance and not a label on the screen, so a row can check that coins were
// really paid, spent or kept.
int Coins() { return GC::GetIntegerKeyValue(GC::CoinsKey); }

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuDialogs,
    ::testing::Values(
        DialogRow{"FirstRunCoins",
                  [](MenuKeysTest& fx) {
                    // The scene was loaded with this key at 1 and so paid nothing. Resetting it
                    // and calling the reward directly opens the message without waiting for the
                    // delayed call. Both keys leave 200 coins, so dismissing the message with
                    // Escape does not lose the bonus.
                    static_cast<MenuDialogs&>(fx).SetInt(GC::FirstTimePlayedKey, 0);
                    if (auto* mm = MainMenuController::instance.get()) mm->FirstTimeRewarding();
                  },
                  "MsgPanel", "msgOkBtn", [] { return FrontScreen().empty() && Coins() == 200; },
                  [] { return FrontScreen().empty() && Coins() == 200; }},
        DialogRow{"UnlockLevel",
                  [](MenuKeysTest& fx) {
                    auto& d = static_cast<MenuDialogs&>(fx);
                    // Enough for the second level. Button names count from 1 and the stored
                    // progress from 0, so buying Level_2 stores 1.
                    d.SetInt(GC::CoinsKey, 5000);
                    d.Walk({"LevelsBtn", "Level_2"});
                  },
                  "unlockAlertPanel", "yesBtn",
                  [] {
                    return FrontScreen() == "LevelSelectionPanel" &&
                           GC::GetIntegerKeyValue(GC::CompletedLevelsKey) == 1;
                  },
                  [] {
                    return FrontScreen() == "LevelSelectionPanel" &&
                           GC::GetIntegerKeyValue(GC::CompletedLevelsKey) == 0 && Coins() == 5000;
                  }},
        DialogRow{"LevelNeedsCoins",
                  [](MenuKeysTest& fx) {
                    // No coins are given here, so choosing a locked level leads to the price
                    // message and not to the purchase question of the row above.
                    static_cast<MenuDialogs&>(fx).Walk({"LevelsBtn", "Level_3"});
                  },
                  "LevelPricePanel", "watchBtn",
                  // Watching leads on to the main menu's offer of a video.
                  [] { return !Shown("LevelPricePanel") && MenuOfferShown(); },
                  [] { return FrontScreen() == "LevelSelectionPanel"; }},
        DialogRow{"ArenaNeedsCoins",
                  [](MenuKeysTest& fx) {
                    // This panel shares its name with the main menu's offer, so the check after
                    // Enter asks for it by its full path.
                    static_cast<MenuDialogs&>(fx).Walk({"LevelsBtn", "ArenaUnlockBtn", "ArenaBtn_1"});
                  },
                  // Watching plays a video at once; with none ready here, a message says so.
                  "WatchVideoPanel", "watchBtn",
                  [] { return !Shown("ArenaUnlockPanel/WatchVideoPanel") && FrontScreen() == "MsgPanel"; },
                  [] { return FrontScreen() == "ArenaUnlockPanel" && !Shown("MsgPanel"); }},
        DialogRow{"ArenaIsLocked",
                  [](MenuKeysTest& fx) {
                    auto& d = static_cast<MenuDialogs&>(fx);
                    // Brings the locked Arena_1 to the front before pressing Play. Play then
                    // answers with a message and both keys return to the arenas, still short of
                    // the garage.
                    d.Walk({"StartBtn", "modeSelectedBtn", "slide:ArenaSelectionPanel/ArenaSlides=Arena_1",
                            "ArenaSelectionPanel/PlayBtn"});
                  },
                  "MsgPanel", "msgOkBtn", [] { return FrontScreen() == "ArenaSelectionPanel"; },
                  [] { return FrontScreen() == "ArenaSelectionPanel"; }},
        DialogRow{"GarageNeedsCoins",
                  [](MenuKeysTest& fx) {
                    // Moves on to the next car before pressing purchase; without coins that brings
                    // the refusal. The panel only informs, so both keys close it and stay in the
                    // garage.
                    static_cast<MenuDialogs&>(fx).Walk({"StartBtn", kMode + "ChallengeMode",
                                                        "modeSelectedBtn", "nextItemBtn", "purchaseBtn"});
                  },
                  "SorryPanel", "closeSorryPanelBtn", [] { return FrontScreen() == "ItemSelectionPanel"; },
                  [] { return FrontScreen() == "ItemSelectionPanel"; }},
        DialogRow{"WatchVideoOffer",
                  [](MenuKeysTest& fx) { static_cast<MenuDialogs&>(fx).Walk({"watchVideoBtn"}); },
                  "WatchVideoPanel", "watchYesBtn",
                  [] { return FrontScreen().empty() && Log::Contains("Add Watch Video Functionality"); },
                  [] { return FrontScreen().empty() && !Log::Contains("Add Watch Video Functionality"); }},
        DialogRow{"Exit", [](MenuKeysTest& fx) { static_cast<MenuDialogs&>(fx).Walk({"exitBtn"}); },
                  "ExitPanel", "exitYesBtn", [] { return Platform::QuitRequested(); },
                  [] { return FrontScreen().empty() && !Platform::QuitRequested(); }},
        DialogRow{"Notice",
                  [](MenuKeysTest& fx) {
                    // Posted while the menu is already running, so a frame has to pass before the
                    // panel can be in front.
                    Notices::Post("Progress will not be saved on this device.");
                    static_cast<MenuDialogs&>(fx).Frames(1);
                  },
                  "NoticePanel", "noticeOkBtn", [] { return FrontScreen().empty(); },
                  [] { return FrontScreen().empty(); }},
        DialogRow{"TournamentDetails",
                  [](MenuKeysTest& fx) {
                    // Also in the screens' table, but here as a question: Enter joins and goes on
                    // to the garage, Escape returns to the list of tournaments.
                    static_cast<MenuDialogs&>(fx).Walk(
                        {"StartBtn", kMode + "TournamentMode", "modeSelectedBtn", "TournamentPanel/PlayBtn"});
                  },
                  "TournamentDetailPanel", "joinBtn", [] { return FrontScreen() == "ItemSelectionPanel"; },
                  [] { return FrontScreen() == "TournamentPanel"; }}),
    [](const auto& p) { return std::string(p.param.name); });

// Posts two notices before the menu exists, then dismisses one with Enter and the other with
// Escape to show that either key brings on what waits behind.
TEST_F(MenuKeysTest, NoticesShowOneAfterAnotherInFrontOfTheFirstRunMessageOncePerRun) {
  Notices::Post("Progress will not be saved on this device.");
  Notices::Post("Your garage could not be read and starts afresh");
  LoadMenu(/*firstRun=*/true);
  // Long enough for the delayed first-run message to arrive, so that it and the notice are both
  // open and their order can be checked.
  Seconds(1.2);
  ASSERT_EQ(FrontScreen(), "NoticePanel");
  EXPECT_EQ(TextOf("NoticePanel/noticeText"), "Progress will not be saved on this device.");
  EXPECT_TRUE(Active("MsgPanel")) << "the welcome waits behind it";
  EXPECT_TRUE(UiSystem::current()->visibleToasts().empty()) << "the panel says it, not a toast";
  keys.Confirm();
  Frames(1);
  ASSERT_EQ(FrontScreen(), "NoticePanel");
  EXPECT_EQ(TextOf("NoticePanel/noticeText"), "Your garage could not be read and starts afresh");
  keys.Back();
  Frames(1);
  EXPECT_EQ(FrontScreen(), "MsgPanel");
  // The menu again (back from a battle): nothing more to say.
  LoadMenu();
  // The same wait as before, so a notice shown again with a delay would be caught too. This load
  // counts as a returning player's, so no welcome is due either.
  Seconds(1.2);
  EXPECT_FALSE(Active("NoticePanel"));
}

// The profile's name field: Enter starts the typing, the keys type, Enter gives the focus back.
TEST_F(MenuKeysTest, TheProfileNameTakesTypingWhileFocusedAndGivesTheFocusBackOnEnter) {
  LoadMenu();
  ASSERT_TRUE(Walk({"profileBtn"}));
  // Only moves the focus to the field; typing does not begin until the Confirm that follows.
  ASSERT_TRUE(keys.FocusOn("NameInput"));
  keys.Confirm();
  InputField* field = ComponentOf<InputField>("NameInput");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->focused);
  // Empties the field so that the text compared below is exactly what was typed.
  field->SetText("");
  // Typing arrives as text; W A S D and Escape-less keys stay the field's.
  for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::Down}) Input::InjectKey(k);
  // SDL reports typed characters as text events, apart from key presses. The keys injected above
  // must therefore add no letters and move no focus: the field has to read "Wasd Max" and nothing
  // more, and still be the focused control.
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // SDL_strlcpy cuts the text to the event's fixed array and always ends it with a null. The
  // sizeof works because text.text is an array, not a pointer.
  SDL_strlcpy(e.text.text, "Wasd Max", sizeof e.text.text);
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_EQ(field->text(), "Wasd Max");
  EXPECT_EQ(Str(GC::UserNameKey), "Wasd Max") << "saved while typed";
  EXPECT_EQ(KeyPilot::Focused(), "NameInput");
  // Enter ends the typing but leaves the focus on the field, so another Enter can start typing
  // again, as the next step does.
  Press(Key::Return);
  EXPECT_FALSE(field->focused);
  EXPECT_EQ(KeyPilot::Focused(), "NameInput");
  EXPECT_TRUE(Active("ProfilePanel")) << "Enter ended the typing only";
  // Escape while typing ends it too and leaves the screen open.
  keys.Confirm();
  // Typing must really be on here, or the following Escape would close the panel and prove nothing
  // about the field.
  ASSERT_TRUE(field->focused);
  keys.Back();
  EXPECT_FALSE(field->focused);
  EXPECT_TRUE(Active("ProfilePanel"));
  // With typing ended, the same key now reaches the screen and closes it.
  keys.Back();
  EXPECT_FALSE(Active("ProfilePanel"));
  // The main menu shows the new name although the save button was never pressed, since the text is
  // stored as it is typed.
  EXPECT_EQ(TextOf("profileBtn/NameTxt"), "Wasd Max");
}

}  // namespace
}  // namespace rb::game::test
