// The bracket screen at each stage of a three-stage cup and the challenge's versus screen, drawn by
// the real battle scene in a real window (Xvfb when there is a display, else offscreen) at 1280x720
// and on a phone-shaped 2340x1080 window. The pictures go under the build tree (test-artifacts/tournament)
// for a person to look at; the test checks what geometry and pixels can tell: every
// entry, the heading, the banner and the button are on screen and clear of one another, the cards are
// drawn where they stand, and the versus screen shows both cars.
#include <cstdlib>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/LaunchOptions.h"
#include "game/battle/GameController.h"
#include "game/hud/UiController.h"
#include "game/scenes/Scenes.h"
#include "game/state/GameConfiguration.h"
#include "game/tournament/ChallengeModeController.h"
#include "game/tournament/TournamentController.h"
#include "game/tournament/TournamentUiController.h"
#include "support/GameWindowFixture.h"

namespace rb::game {
namespace {

using GC = GameConfiguration;

class TournamentScreens : public test::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    GC::SetStringKeyValue(GC::UserNameKey, "Viper");
    GC::SetIntegerKeyValue(GC::UserFlagKey, 11);
  }
  std::string Shot(const std::string& name) { return GameWindowTest::Shot(name, "tournament"); }
  static SDL_FRect RectOf(const GameObject& g) {
    auto r = ui::ScreenRect(g);
    EXPECT_TRUE(r.has_value()) << g.name << " is not drawn";
    return r.value_or(SDL_FRect{-1, -1, 0, 0});
  }
  void ExpectOnScreen(const GameObject& g) const {
    const SDL_FRect r = RectOf(g);
    EXPECT_GE(r.x, 0) << g.name;
    EXPECT_GE(r.y, 0) << g.name;
    EXPECT_LE(r.x + r.w, static_cast<float>(width) + 0.5f) << g.name;
    EXPECT_LE(r.y + r.h, static_cast<float>(height) + 0.5f) << g.name;
  }
  static bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  // The bracket screen's layout: all on screen, nothing over anything else.
  void ExpectReadableBracket(int entries) {
    Draw();
    TournamentUiController& screen = *GameController::instance->tournamentUiController;
    const std::vector<GameObject*> shown = screen.Entries();
    ASSERT_EQ(static_cast<int>(shown.size()), entries);
    std::vector<SDL_FRect> rects;
    for (GameObject* e : shown) {
      ExpectOnScreen(*e);
      rects.push_back(RectOf(*e));
    }
    GameObject& heading = screen.headingTxt->gameObject();
    GameObject& start = screen.startBtn->gameObject();
    GameObject* header = nullptr;
    for (auto& h : screen.HeaderImg)
      if (h->gameObject().activeInHierarchy()) header = &h->gameObject();
    ASSERT_NE(header, nullptr);
    for (GameObject* g : {&heading, &start, header}) {
      ExpectOnScreen(*g);
      for (const SDL_FRect& r : rects) EXPECT_FALSE(Overlap(RectOf(*g), r)) << g->name << " covers an entry";
    }
    EXPECT_FALSE(Overlap(RectOf(heading), RectOf(*header)));
    // The bottom banner's band (76 of the 720 units) stays clear of the button.
    const SDL_FRect button = RectOf(start);
    EXPECT_LE(button.y + button.h, static_cast<float>(height) * (1 - 76.0f / 720.0f));
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(Overlap(rects[i], rects[j])) << i << " and " << j;
    // The entries are readable: at least 120 pixels high on this window.
    for (const SDL_FRect& r : rects) EXPECT_GE(r.h, 110.0f * static_cast<float>(height) / 720.0f - 1);
    // A card's navy body is drawn beside its VS badge, where no text lies.
    for (const SDL_FRect& r : rects) {
      const test::Rgb c = Pixel(static_cast<int>(r.x + r.w * 0.80f), static_cast<int>(r.y + r.h * 0.93f));
      EXPECT_TRUE(c.near({15, 20, 43}, 30)) << "card body at " << r.x << "," << r.y << " is " << c;
    }
  }
};

TEST_P(TournamentScreens, TheBracketAtEachStageOfTheGoldCup) {
  GC::SetStringKeyValue(GC::UserNameKey, "Maximilian Storm");  // as long as the profile allows
  GC::SetIntegerKeyValue(GC::SelectedModeKey, 2);
  GC::SetIntegerKeyValue(GC::SelectedTournamentKey, 2);
  SceneManager::LoadSceneNow("GamePlay");
  Frames(3);
  TournamentController& tc = *GameController::instance->currentModeController->TournamentsList[2]
                                  ->GetComponent<TournamentController>();
  ExpectReadableBracket(4);
  Shot("bracket_stage1");
  tc.TournamentMatchCompleted();
  Frames(1);
  ExpectReadableBracket(2);
  Shot("bracket_stage2");
  tc.TournamentMatchCompleted();
  Frames(1);
  ExpectReadableBracket(1);
  Shot("bracket_final");
}

TEST_P(TournamentScreens, TheVersusScreenRollingAndStopped) {
  GC::SetIntegerKeyValue(GC::SelectedModeKey, 1);
  SceneManager::LoadSceneNow("GamePlay");
  // Through the real start: the objective's OK, the approach, the versus screen, in big frames and
  // with a short approach and roll, as drawing every frame in a real window is slow (the timing has
  // its own tests).
  constexpr double kFrame = 0.5;
  GameController& gc = *GameController::instance;
  gc.EnemyActivationTime = 0;
  ChallengeModeController& versus = *gc.Modes[1]->GetComponent<ChallengeModeController>();
  versus.aiRefreshRate = 0.05f;
  versus.searchLimit = 3;
  for (int i = 0; i < 100; ++i) {
    engine.RunFrames(1, kFrame);
    UiController* hud = UiController::instance.get();
    if (hud && hud->OkBtn && hud->OkBtn->IsInteractable() && hud->ObjectivePanel->activeInHierarchy()) break;
  }
  ASSERT_TRUE(ui::PressButton("UiController/OkBtn").ok);
  GameObject& screen = *versus._1vs1ScreenPlanel;
  for (int i = 0; i < 100 && !screen.activeInHierarchy(); ++i) engine.RunFrames(1, kFrame);
  ASSERT_TRUE(screen.activeInHierarchy());
  engine.RunFrames(1, kFrame);
  Draw();
  for (const Ref<Image>* img :
       {&versus.playerCarSprite, &versus.aiCarSprite, &versus.playerFlagImg, &versus.aiFlagImg})
    ExpectOnScreen((*img)->gameObject());
  for (const Ref<Text>* t : {&versus.playerNameTxt, &versus.aiNameTxt}) ExpectOnScreen((*t)->gameObject());
  EXPECT_FALSE(
      Overlap(RectOf(versus.playerCarSprite->gameObject()), RectOf(versus.aiCarSprite->gameObject())));
  Shot("versus_rolling");
  for (int i = 0; i < 100 && !versus.IsInvoking("StartGamePlay"); ++i) engine.RunFrames(1, kFrame);
  EXPECT_EQ(versus.counter, 0) << "the roll has stopped";
  EXPECT_TRUE(screen.activeInHierarchy());
  Draw();
  // Both car pictures are drawn: their middles are not empty.
  for (const Ref<Image>* img : {&versus.playerCarSprite, &versus.aiCarSprite}) {
    const SDL_FRect r = RectOf((*img)->gameObject());
    const test::Rgb c = Pixel(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2));
    EXPECT_FALSE(c.near({0, 0, 0}, 10)) << (*img)->gameObject().name << " " << c;
  }
  Shot("versus_stopped");
}

INSTANTIATE_TEST_SUITE_P(Windows, TournamentScreens,
                         ::testing::Values(test::WindowShape{1280, 720}, test::WindowShape{2340, 1080}),
                         test::ShapeName);

}  // namespace
}  // namespace rb::game
