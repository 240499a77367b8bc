// The in-match interface: HUD texts, the warning, the fader, pause and resume (button, Escape, focus
// loss during a fight), the panel buttons that leave or reload the battle, the revive counter; and the
// small visual components, the camera shake and the jump arrows.
#include "battle_fixture.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "game/ads/RewardedVideo.h"
#include "game/battle/MyEvents.h"
#include "game/cars/CameraShake.h"
#include "game/cars/Jumparrow.h"

namespace rb::game::test {
namespace {

TEST_F(BattleTest, Hud_ShowsTheCoinBalanceAtStart) {
  // Stored before the load, because the HUD has to show the balance from its start without any
  // coin being earned.
  SetInt(GC::CoinsKey, 1234);
  LoadBattle(0, 1);
  Frames(1);
  EXPECT_EQ(TextOf("UiController/xpTxt"), "1234");
  EXPECT_EQ(TextOf("UiController/killCounterTxt"), "0");
  EXPECT_FALSE(Active("UiController/WarningTxt"));
}

TEST_F(BattleTest, Init_BindsEveryPanelButton) {
  LoadBattle(0, 1);
  Frames(1);
  UiController& ui = Ui();
  for (const Ref<Button>* b : {&ui.pauseBtn, &ui.GOHomeBtn, &ui.GORestartBtn, &ui.GOReviveBtn, &ui.GOGaragetn,
                               &ui.GCHomeBtn, &ui.GCRestartBtn, &ui.GCGaragetn, &ui.GCNextBtn, &ui.OkBtn,
                               &ui.GPHomeBtn, &ui.GPRestartBtn, &ui.GPResumeBtn}) {
    ASSERT_TRUE(*b);
    // Exactly one listener per button: none would leave it dead, and two would run its action
    // twice on a single press.
    EXPECT_EQ((*b)->onClick.listenerCount(), 1u) << (*b)->gameObject().name;
  }
}

TEST_F(BattleTest, Fader_FadesForTwoSecondsAtSpeedOneAndOneSecondAtSpeedTwo) {
  LoadBattle(0, 1);
  Frames(1);
  // The clock is read one frame after the load, and the checks leave 0.05 s on either side of the
  // two seconds to allow for that and for the frame length.
  const double start = Time::time();
  Animator* anim = Ui().faderScreen->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_FLOAT_EQ(anim->speed, 1);
  EXPECT_TRUE(Active("UiController/faderScreen"));
  UntilGameTime(start + 1.95);
  EXPECT_TRUE(Active("UiController/faderScreen"));
  UntilGameTime(start + 2.05);
  EXPECT_FALSE(Active("UiController/faderScreen"));

  const double ok = PressOk();
  Ui().QuickFadeIn();
  // At double speed the two-second fade takes 2 / 2 = 1 s, so the window moves to 0.95 s and 1.05
  // s after the OK press.
  EXPECT_FLOAT_EQ(anim->speed, 2);
  UntilGameTime(ok + 0.95);
  EXPECT_TRUE(Active("UiController/faderScreen"));
  UntilGameTime(ok + 1.05);
  EXPECT_FALSE(Active("UiController/faderScreen"));
}

TEST_F(BattleTest, PauseButton_FreezesAndResumeReleases) {
  LoadBattle(0, 1);
  StartFight();
  Click("UiController/pauseBtn");
  EXPECT_TRUE(Active("PauseCanvas/GamePausePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  const double t = Time::time();
  // This wait does not depend on the game clock, which stands still at time scale 0. That the
  // clock shows the same time afterwards is the proof of the freeze.
  Seconds(2);
  EXPECT_EQ(Time::time(), t);
  Click("PauseCanvas/GPResumeBtn");
  EXPECT_FALSE(Active("PauseCanvas/GamePausePanel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(BattleTest, Escape_OpensAndClosesThePausePanel) {
  LoadBattle(0, 1);
  StartFight();
  Input::InjectKey(Key::Escape);
  // The injected key takes effect when the next frame is run, so the panel can only be checked
  // after it.
  Frames(1);
  EXPECT_TRUE(Active("PauseCanvas/GamePausePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Frames(2);
  Input::InjectKey(Key::Escape);
  Frames(1);
  EXPECT_FALSE(Active("PauseCanvas/GamePausePanel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(BattleTest, Escape_DoesNotPauseOverTheObjectivePanelItAnswersItsOk) {
  LoadBattle(0, 1);
  ASSERT_TRUE(WaitForObjective());
  Input::InjectKey(Key::Escape);
  Frames(1);
  EXPECT_FALSE(Active("PauseCanvas/GamePausePanel"));
  EXPECT_FALSE(Active("UiController/ObjectivePanel")) << "closed as its OK does";
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(ComponentOf<UiController>("UiController")->isPlayerOnce) << "the battle goes on";
}

TEST_F(BattleTest, FocusLoss_PausesARunningFightOnly) {
  LoadBattle(0, 1);
  const double ok = PressOk();
  UntilGameTime(ok + 5);
  // Raises the focus callback directly, in place of a real window losing its focus. Five seconds
  // after OK the cars are not yet released, which StartFight expects only about 13.1 s after it.
  render->onFocusChanged.Invoke(false);
  EXPECT_FALSE(Active("PauseCanvas/GamePausePanel")) << "no fight yet during the approach";
  UntilGameTime(ok + 13.2);
  render->onFocusChanged.Invoke(false);
  EXPECT_TRUE(Active("PauseCanvas/GamePausePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  render->onFocusChanged.Invoke(true);
  EXPECT_TRUE(Active("PauseCanvas/GamePausePanel")) << "the player resumes when ready";
  Click("PauseCanvas/GPResumeBtn");
  // The battle is resumed first and then ended, so that the next focus loss meets a finished fight
  // and not a paused one.
  Gc().ShowGOPanel();
  render->onFocusChanged.Invoke(false);
  EXPECT_FALSE(Active("PauseCanvas/GamePausePanel")) << "the fight is over";
}

TEST_F(BattleTest, HomeButton_LeavesForTheMenuWithTimeRunning) {
  LoadBattle(0, 1);
  StartFight();
  Click("UiController/pauseBtn");
  Click("PauseCanvas/GPHomeBtn");
  // Time has to be running again right after the click, before the scene changes; a scale of 0
  // carried along would freeze the menu.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Frames(1);
  EXPECT_EQ(SceneName(), "MainMenu");
}

TEST_F(BattleTest, GarageButton_LeavesAMarkForTheMenu) {
  LoadBattle(0, 1);
  Frames(1);
  Gc().ShowGOPanel();
  // Moves the scale away from 1 on purpose. Without this the check after the click would hold even
  // if the button never reset it.
  Time::setTimeScale(0.5f);
  Click("UiController/GOGaragetn");
  EXPECT_EQ(Int(GC::GarageClicked), 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Frames(1);
  EXPECT_EQ(SceneName(), "MainMenu");
}

TEST_F(BattleTest, NextButton_ReloadsTheBattleForTheStoredSelection) {
  SetInt(GC::ReviewedKey, 1);
  LoadBattle(0, 1);
  Frames(1);
  // Calls the ending directly, since this test is about the button on the panel and not about
  // winning the fight.
  Gc().LevelComplete();
  // A handle, not an address: the reloaded scene's controller may be made where the old one was.
  Ref<GameController> before = GameController::instance;
  SetInt(GC::SelectedArenaKey, 2);  // the menus would store the next arena
  Click("UiController/GCNextBtn");
  Frames(1);
  EXPECT_EQ(SceneName(), "GamePlay");
  EXPECT_EQ(before.get(), nullptr) << "the old battle is gone";
  EXPECT_NE(GameController::instance.get(), nullptr);
  Frames(1);
  EXPECT_EQ(Gc().currentLevel, 2);
  // The ending before the reload must leave no trace in the new controller.
  EXPECT_FALSE(Gc().isplayedOnce);
}

TEST_F(BattleTest, ReviveButton_WithoutAVideoComponentHidesOnTheSecondPress) {
  LoadBattle(0, 1);
  Frames(1);
  Destroy(*Find("RewardedVideo"));  // the scene brings one; this case has none
  // Destroy only takes effect at the end of the frame, so one frame has to pass before the video
  // component is really gone.
  Frames(1);
  Gc().ShowGOPanel();
  Click("UiController/GOReviveBtn");
  EXPECT_TRUE(Log::Contains("Show Rewarded Video"));
  // Without a video the first press only raises the counter to 1 and the button stays; the second
  // press is the one that hides it.
  EXPECT_EQ(Ui().reviveCounter, 1);
  EXPECT_TRUE(Active("UiController/GOReviveBtn"));
  EXPECT_TRUE(Active("UiController/GameOverPanel"));
  Click("UiController/GOReviveBtn");
  EXPECT_FALSE(Active("UiController/GOReviveBtn"));
}

TEST_F(BattleTest, ReviveButton_WithAVideoComponentWorksOncePerScene) {
  LoadBattle(0, 1);
  Frames(1);
  GameObject& ads = SceneManager::GetActiveScene().CreateObject("RewardedVideo");
  // Points the shared instance at the component made here, so that the press finds a video
  // whatever the scene brought along.
  RewardedVideo::Instance = &ads.AddComponent<RewardedVideo>();
  Gc().ShowGOPanel();
  Click("UiController/GOReviveBtn");
  // A single press takes the counter to 2 here, against 1 without a video, and so hides the button
  // at once.
  EXPECT_EQ(Ui().reviveCounter, 2);
  EXPECT_FALSE(Active("UiController/GOReviveBtn"));
  // The instance outlives the test, so it is cleared to keep later tests from reaching a component
  // of this scene.
  RewardedVideo::Instance = nullptr;
}

TEST_F(BattleTest, RateUsPanel_HidingStillPlaysThePopUpSound) {
  LoadBattle(0, 1);
  Frames(1);
  Ui().ShowRateUsPanael(true);
  Ui().ShowRateUsPanael(false);
  EXPECT_FALSE(Active("UiController/RateUSPanel"));
  bool popup = false;
  // Searches the clips of all audio sources for the name, as the sound may sit on any of them.
  for (const Audio::SourceInfo& s : Audio::Sources()) popup |= s.clip.find("popup") != std::string::npos;
  EXPECT_TRUE(popup);
}

TEST_F(BattleTest, CameraShake_JittersThenPutsTheCameraBackExactly) {
  LoadBattle(0, 1);
  StartFight();
  GameObject* cam = Find("Main Camera");
  auto* shake = cam->GetComponent<CameraShake>();
  ASSERT_NE(shake, nullptr);
  const Vec3 rest = cam->transform().position();
  shake->ShakeEffect(true, 0.1f, 0.03f);
  Frames(2);
  const Vec3 during = cam->transform().position();
  EXPECT_NE(during, rest);
  // The shake amount of 0.03 is the limit for the camera's distance from its rest position; the
  // small extra allows for float rounding.
  EXPECT_LE(Vec3::Distance(during, rest), 0.03f + 1e-6f);
  GameSeconds(0.15);
  EXPECT_FALSE(shake->canShake);
  // Exact equality is meant: the camera has to return to the stored position, since small
  // leftovers would add up over many shakes.
  EXPECT_EQ(cam->transform().position(), rest);
}

TEST_F(BattleTest, CameraShake_RequestWhileShakingRestartsItAndOffMovesNothing) {
  LoadBattle(0, 1);
  Frames(2);
  GameObject* cam = Find("Main Camera");
  auto* shake = cam->GetComponent<CameraShake>();
  const Vec3 rest = cam->transform().position();
  shake->ShakeEffect(true, 0.1f, 0.03f);
  GameSeconds(0.05);
  // Comes halfway through the first shake, while the camera is displaced. Duration and amount are
  // replaced, not added. The rest position must remain the original one: taking the displaced
  // position instead would leave the camera shifted for good.
  shake->ShakeEffect(true, 0.3f, 0.02f);
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.3f);
  EXPECT_FLOAT_EQ(shake->shakeAmount, 0.02f);
  GameSeconds(0.4);
  EXPECT_EQ(cam->transform().position(), rest);
  // A request with the switch off carries a large amount of 0.5, so that any movement it caused
  // would be plain to see.
  shake->ShakeEffect(false, 0.2f, 0.5f);
  Frames(3);
  EXPECT_EQ(cam->transform().position(), rest);
  GameSeconds(0.3);
  EXPECT_EQ(cam->transform().position(), rest);
}

TEST_F(BattleTest, JumpArrows_ScrollByTheRateEveryPhysicsStep) {
  LoadBattle(0, 1);  // the crossroads has a ramp
  Frames(2);
  std::vector<Jumparrow*> arrows = FindObjectsOfType<Jumparrow>();
  ASSERT_FALSE(arrows.empty());
  Jumparrow& a = *arrows.front();
  ASSERT_TRUE(a.material);
  const Vec2 start = a.material->material().mainTextureOffset;
  // Ten physics steps of 0.02 s of game time.
  const double t0 = Time::time();
  GameSeconds(0.2);
  // The number of steps comes from the time that really passed, as the wait can run slightly over;
  // exactly 0.2 s gives 10 steps.
  const int steps = static_cast<int>(std::lround((Time::time() - t0) / 0.02));
  const Vec2 now = a.material->material().mainTextureOffset;
  // The offset wraps within one tile: compare phases.
  const float moved = start.x - now.x;
  // The offset falls by Rate on each step and wraps, so the difference may be off by whole tiles.
  // With a start of 0 and 0.3 scrolled, the offset reads 0.7 and `moved` is -0.7. Subtracting 0.3
  // gives -1.0, and taking away the nearest whole number leaves 0.
  const float phase = moved - a.Rate * static_cast<float>(steps);
  EXPECT_NEAR(phase - std::round(phase), 0.0f, 0.02f);
  EXPECT_GE(now.x, 0.0f);
  EXPECT_LT(now.x, 1.0f);
  EXPECT_EQ(now.y, start.y);
}

TEST_F(BattleTest, MyEvents_RunEachTimeTheObjectIsShownOrHidden) {
  LoadBattle(0, 1);
  Frames(1);
  GameObject& go = SceneManager::GetActiveScene().CreateObject("Effect");
  // Hidden before the component is added, so that the first showing happens only after both
  // listeners are attached and is counted.
  go.SetActive(false);
  auto& events = go.AddComponent<MyEvents>();
  // The counts outlive the test body: unloading the scene at the end hides the object once more.
  auto shown = std::make_shared<int>(0), hidden = std::make_shared<int>(0);
  events.OnStart.AddListener([shown] { ++*shown; });
  events.OnHide.AddListener([hidden] { ++*hidden; });
  go.SetActive(true);
  go.SetActive(false);
  go.SetActive(true);
  // Shown, hidden and shown again makes two starts and one hide; an event that fired only the
  // first time would leave the first count at 1.
  EXPECT_EQ(*shown, 2);
  EXPECT_EQ(*hidden, 1);
}

}  // namespace
}  // namespace rb::game::test
