// The battle without a pointer: Escape pauses in front of whatever screen of the battle is up (the
// intro's banner, the bracket, the versus screen), and answers each end panel as its way-out button
// does; Enter takes the panel's main action.
#include <gtest/gtest.h>

#include <functional>

#include "battle_fixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace rb::game::test {
namespace {

// The widget a click at the centre of `name` would press.
std::string TopmostAtCentreOf(const std::string& name) {
  GameObject* g = GameObject::Find(name);
  std::optional<SDL_FRect> r = g ? ui::ScreenRect(*g) : std::nullopt;
  if (!r) return "<not drawn>";
  GameObject* top = UiSystem::current()->router().TargetAt({r->x + r->w / 2, r->y + r->h / 2});
  return top ? top->name : "<nothing>";
}

// Where the object comes in the drawing order of the interface (-1 when it is not drawn).
int DrawIndex(const GameObject* object) {
  std::vector<Canvas*> canvases;
  UiLayout::CollectCanvases(canvases);
  int i = 0, found = -1;
  UiLayout::Walk(canvases, [&](const UiNode& n) {
    if (n.object == object) found = i;
    ++i;
    return true;
  });
  return found;
}

// The last drawn object of the subtree (the object itself when it has no drawn descendants).
int LastDrawIndexUnder(const GameObject& root) {
  int last = DrawIndex(&root);
  for (const auto& child : root.transform().children()) last = std::max(last, LastDrawIndexUnder(*child));
  return last;
}

bool Shown(const char* name) {
  GameObject* g = GameObject::Find(name);
  return g && g->activeInHierarchy();
}

// The fixture's helpers, for the tables' steps.
class BattleKeys : public BattleTest {
 public:
  using BattleTest::Gc;
  using BattleTest::Int;
  using BattleTest::OkClickable;
  using BattleTest::Press;
  using BattleTest::SceneName;
  using BattleTest::StepUntil;
  using BattleTest::Ui;
};

struct ScreenInFront {
  const char* name;
  int mode, arena;
  const char* screen;                      // what covers the battle when Escape comes
  std::function<bool(BattleKeys&)> reach;  // steps until that screen is up
};

void PrintTo(const ScreenInFront& c, std::ostream* os) { *os << c.name; }

class PauseInFront : public BattleKeys, public ::testing::WithParamInterface<ScreenInFront> {};

TEST_P(PauseInFront, EscapeShowsThePausePanelInFrontAndItsButtonsTakeTheKeys) {
  const ScreenInFront& c = GetParam();
  LoadBattle(c.mode, c.arena);
  ASSERT_TRUE(c.reach(*this)) << c.screen << " never came";
  ASSERT_TRUE(Active(c.screen));
  Press(Key::Escape);
  ASSERT_TRUE(Active("PauseCanvas/GamePausePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // In front of every banner and text of that screen: drawn after them, and a click and the keys reach
  // the pause's buttons.
  GameObject* screen = Find(c.screen);
  ASSERT_NE(screen, nullptr);
  EXPECT_GT(DrawIndex(Find("PauseCanvas/GamePausePanel")), LastDrawIndexUnder(*screen));
  for (const char* b : {"GPResumeBtn", "GPRestartBtn", "GPHomeBtn"}) EXPECT_EQ(TopmostAtCentreOf(b), b);
  std::vector<std::string> stops;
  for (GameObject* g : ui::Focus()->Stops()) stops.push_back(g->name);
  EXPECT_EQ(stops, (std::vector<std::string>{"GPResumeBtn", "GPRestartBtn", "GPHomeBtn"}));
  EXPECT_EQ(Focused(), "GPResumeBtn");
  EXPECT_TRUE(ui::Focus()->ringVisible()) << "Escape shows where the focus is";
  Press(Key::Return);
  EXPECT_FALSE(Active("PauseCanvas/GamePausePanel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Active(c.screen)) << "the screen under it goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Battle, PauseInFront,
    ::testing::Values(ScreenInFront{"IntroBanner", 0, 0, "IntroCutSceneObj/Band",
                                    [](BattleKeys& fx) {
                                      return fx.StepUntil([] { return Shown("IntroCutSceneObj/Band"); }, 1);
                                    }},
                      ScreenInFront{"Bracket", 2, 1, "TournamentUiController/startBtn",
                                    [](BattleKeys& fx) {
                                      return fx.StepUntil(
                                          [] { return Shown("TournamentUiController/startBtn"); }, 2);
                                    }},
                      ScreenInFront{"Versus", 1, 1, "_1vs1ScreenPlanel",
                                    [](BattleKeys& fx) {
                                      if (!fx.StepUntil([&] { return fx.OkClickable(); }, 12)) return false;
                                      fx.Press(Key::Return);  // the objective's OK, its main action
                                      return fx.StepUntil([] { return Shown("_1vs1ScreenPlanel"); }, 12);
                                    }}),
    [](const auto& p) { return std::string(p.param.name); });

// The end panels: Escape is their way out, Enter their main action.
struct EndPanel {
  const char* name;
  int mode;
  std::function<void(BattleKeys&)> show;
  const char* panel;
  const char* mainAction;                        // focused when it shows
  std::function<bool(BattleKeys&)> afterEscape;  // what Escape did
};

void PrintTo(const EndPanel& c, std::ostream* os) { *os << c.name; }

class EndPanelKeys : public BattleKeys, public ::testing::WithParamInterface<EndPanel> {};

TEST_P(EndPanelKeys, FocusStartsOnTheMainActionAndEscapeLeavesAsItsButtonDoes) {
  const EndPanel& c = GetParam();
  LoadBattle(c.mode, 1);
  StartFight();
  c.show(*this);
  Frames(1);
  ASSERT_TRUE(Active(c.panel));
  EXPECT_EQ(Focused(), c.mainAction);
  Press(Key::Escape, 2);
  EXPECT_TRUE(c.afterEscape(*this)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Battle, EndPanelKeys,
    ::testing::Values(
        EndPanel{"GameOverOfALevel", 0, [](BattleKeys& fx) { fx.Gc().ShowGOPanel(); },
                 "UiController/GameOverPanel", "GOReviveBtn",
                 [](BattleKeys& fx) { return fx.SceneName() == "MainMenu"; }},
        EndPanel{"GameOverOfSurvival", 3, [](BattleKeys& fx) { fx.Gc().ShowGOPanel(); },
                 "UiController/GameOverPanel", "GORestartBtn",
                 [](BattleKeys& fx) { return fx.SceneName() == "MainMenu"; }},
        EndPanel{"LevelComplete", 0, [](BattleKeys& fx) { fx.Ui().ShowGameCompletePanel(); },
                 "UiController/GameCompletePanel", "GCNextBtn",
                 [](BattleKeys& fx) { return fx.SceneName() == "MainMenu"; }},
        // The rate-us panel's close: it counts as an answer and leads to the level-complete panel.
        EndPanel{"RateUs", 0, [](BattleKeys& fx) { fx.Ui().ShowRateUsPanael(true); },
                 "UiController/RateUSPanel", "closeBtn",
                 [](BattleKeys& fx) {
                   return !Shown("UiController/RateUSPanel") && Shown("UiController/GameCompletePanel") &&
                          fx.Int(GC::ReviewedKey) == 1;
                 }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BattleTest, Enter_OnTheEndPanels_TakesTheirMainAction) {
  LoadBattle(3, 1);
  StartFight();
  Gc().ShowGOPanel();
  Frames(1);
  ASSERT_EQ(Focused(), "GORestartBtn");
  Press(Key::Return, 2);
  EXPECT_EQ(SceneName(), "GamePlay");
  EXPECT_FALSE(Ui().isPlayerOnce) << "a fresh battle";
  EXPECT_TRUE(WaitForObjective()) << "the new battle's objective";
  EXPECT_EQ(Focused(), "OkBtn");
  Press(Key::Space);
  EXPECT_FALSE(Active("UiController/ObjectivePanel"));
  EXPECT_TRUE(Ui().isPlayerOnce);
}

TEST_F(BattleTest, DuringTheFight_TheKeysDriveAndNoButtonTakesTheFocus) {
  LoadBattle(0, 1);
  StartFight();
  EXPECT_TRUE(ui::Focus()->Stops().empty()) << "the pause button is left to Escape";
  Press(Key::Return);
  Press(Key::Space);
  EXPECT_FALSE(Active("PauseCanvas/GamePausePanel"));
  EXPECT_TRUE(FightRunning());
}

}  // namespace
}  // namespace rb::game::test
