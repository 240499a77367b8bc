// The splash scene: its animation at half a second, the menu at 4 seconds (not before), and the
// checklist overlay that only a --checklist run shows.
#include "engine/render/Animator.h"
#include "game/menus/CheckForList.h"
#include "game/menus/SplashScreen.h"
#include "menus_fixture.h"

namespace rb::game::test {
namespace {

// The tests load the splash scene and step time past its two marks, first with the checklist
// overlay hidden and then, in the derived fixture, with it shown. The overlay has two stages: a
// question, whose yes leads to the list, and the list itself, which okay closes. It runs beside
// the splash and does not hold up the move to the menu. Anim needs the splash scene loaded,
// because it dereferences the lookup unchecked.
class SplashTest : public MenusTest {
 protected:
  static Animator& Anim() { return *Find("splashPanel/Splash")->GetComponent<Animator>(); }
};

class ChecklistTest : public SplashTest {
 protected:
  // Changes one option on top of the base fixture's, so both sets of tests otherwise start the
  // game alike.
  LaunchOptions launchOptions() override {
    LaunchOptions o = SplashTest::launchOptions();
    o.checklist = true;
    return o;
  }
};

TEST_F(SplashTest, TheAnimationStartsAtHalfASecondAndTheMenuLoadsAtFour) {
  Load(kSplashScene);
  EXPECT_FALSE(Anim().enabled());
  Seconds(0.45);
  EXPECT_FALSE(Anim().enabled());
  Seconds(0.1);
  EXPECT_TRUE(Anim().enabled());
  EXPECT_TRUE(Anim().isPlaying());
  // The waits add up to 0.45, 0.55, 3.9 and 4.05 s, one look on each side of both marks.
  Seconds(3.35);
  EXPECT_EQ(SceneName(), kSplashScene);
  Seconds(0.15);
  EXPECT_EQ(SceneName(), kMainMenuScene);
  // The menu must be the second scene in the build order, as indexes count from zero.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(SplashTest, WithoutChecklistTheOverlayIsHidden) {
  Load(kSplashScene);
  Frames(1);
  EXPECT_TRUE(Active("splashPanel"));
  EXPECT_FALSE(Active("ParentPanel"));
  EXPECT_FALSE(Active("AskingPanel"));
}

TEST_F(ChecklistTest, TheOverlayAsksFirstAndYesShowsTheList) {
  Load(kSplashScene);
  Frames(1);
  EXPECT_TRUE(Active("ParentPanel"));
  EXPECT_TRUE(Active("AskingPanel"));
  EXPECT_FALSE(Active("checkForListPanel"));
  Click("yes");
  EXPECT_FALSE(Active("AskingPanel"));
  EXPECT_TRUE(Active("checkForListPanel"));
  auto list = DataAssets::Get<CheckList>("__CheckList");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->gameTitle, "Rambash");
  EXPECT_TRUE(list->packageNameSet);
}

TEST_F(ChecklistTest, NoAndOkayHideEverythingAndTheMenuStillLoadsAtFour) {
  for (const char* close : {"no", "okay"}) {
    Load(kSplashScene);
    Frames(1);
    // The okay button sits on the list, which shows only after yes, so the second pass has to
    // answer the question first.
    if (std::string_view(close) == "okay") Click("yes");
    Click(close);
    EXPECT_FALSE(Active("ParentPanel")) << close;
    EXPECT_FALSE(Active("AskingPanel")) << close;
    EXPECT_FALSE(Active("checkForListPanel")) << close;
    EXPECT_TRUE(Active("splashPanel")) << close;
    // Time runs from the scene load, not from closing the overlay: 3.85 and 0.15 make 4 s, and the
    // frame run earlier carries it past the mark.
    Seconds(3.85);
    EXPECT_EQ(SceneName(), kSplashScene) << close;
    Seconds(0.15);
    EXPECT_EQ(SceneName(), kMainMenuScene) << close;
  }
}

// The overlay's keys: Enter takes the question's YES and the list's OKAY, Escape answers NO or closes
// the list.
TEST_F(ChecklistTest, EnterAnswersYesThenOkayAndEscapeAnswersNo) {
  Load(kSplashScene);
  Frames(1);
  // Enter presses whichever button has the focus, so the focus must start on yes and move to okay
  // when the list opens.
  EXPECT_EQ(Focused(), "yes");
  Press(Key::Return);
  ASSERT_TRUE(Active("checkForListPanel"));
  EXPECT_EQ(Focused(), "okay");
  Press(Key::Escape);
  EXPECT_FALSE(Active("ParentPanel")) << "Escape closes the list as OKAY does";
  // Each path starts from a fresh load, because the overlay asks its question as the scene begins.
  Load(kSplashScene);
  Frames(1);
  Press(Key::Escape);
  EXPECT_FALSE(Active("ParentPanel")) << "Escape answers NO";
  EXPECT_FALSE(Active("checkForListPanel"));
  Load(kSplashScene);
  Frames(1);
  Press(Key::Return);
  // The second Enter reaches okay only because the first moved the focus there.
  Press(Key::Return);
  EXPECT_FALSE(Active("ParentPanel"));
  EXPECT_TRUE(Active("splashPanel"));
}

}  // namespace
}  // namespace rb::game::test
