// Every screen at every shape: one real window per shape (Xvfb when there is a display, else the
// offscreen driver) takes the game from the main menu (and its settings and exit dialogs) through mode,
// arena and level selection (and a locked level's dialog), the profile with its flag list, the
// tournament menu, the garage with a part panel, the bracket and a fight (and its pause panel), clicking
// through the real pointer routing all the way. On each screen the scene graph must show
// every button, text field and list entry inside the window, clear of the ad banner and of anything in
// front of it; in the fight every wall and car must be in the camera's view, with the HUD off the
// floor. The pictures are kept under the build tree (test-artifacts/shapes) for a person to look at.
#include <SDL.h>

#include <cstdlib>
#include <functional>

#include "game/battle/BattleCamera.h"
#include "game/battle/GameController.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/content/ArenaContent.h"
#include "game/hud/UiController.h"
#include "game/state/GameConfiguration.h"
#include "support/AdsTestSupport.h"
#include "support/GameWindowFixture.h"

namespace rb::game {
namespace {

using GC = GameConfiguration;

using ::rb::test::WindowShape;

bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const SDL_FRect& r, const SDL_FRect& area, float slack = 0.5f) {
  return r.x >= area.x - slack && r.y >= area.y - slack && r.x + r.w <= area.x + area.w + slack &&
         r.y + r.h <= area.y + area.h + slack;
}

std::string Describe(const SDL_FRect& r) { return Concat("[", r.x, ", ", r.y, ", ", r.w, ", ", r.h, "]"); }

bool IsUnder(const GameObject& go, const GameObject& root) {
  return &go == &root || go.transform().IsChildOf(root.transform());
}

class ShapesTour : public ::rb::test::GameWindowTest {
 protected:
  // Big frames, as drawing every frame in a real window is slow: eight physics steps each, as many as a
  // frame takes before it drops physics time.
  static constexpr double kFrame = 0.16;

  void SetUp() override {
    // A real X window where there is a display (./run test has Xvfb), else the offscreen driver.
    if (std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "x11", 1);
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    // The banner is what the screens must keep clear of; full-screen ads close themselves.
    test::ResetAdsForTest(true);
    sdk::ads::AdsSettings::Current().autoClose = true;
  }
  void Shot(const std::string& name) { GameWindowTest::Shot(name, "shapes"); }

  void Step(double seconds) { engine.RunSeconds(seconds, kFrame); }
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (done()) return true;
      engine.RunFrames(1, kFrame);
    }
    return done();
  }
  static bool Shown(const char* name) {
    GameObject* g = GameObject::Find(name);
    return g && g->activeInHierarchy();
  }
  // A click through the pointer routing, as automation's `click` makes it.
  void Click(const std::string& name) {
    ClickResult r = ui::PressButton(name);
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
    Step(0.6);  // the carousels' and panels' little animations settle
  }

  static SDL_FRect WindowFrame() {
    const ScreenFrame f = Screen::frame();
    return {static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.w),
            static_cast<float>(f.h)};
  }
  static std::vector<SDL_FRect> BannerRects() {
    std::vector<SDL_FRect> out;
    GameObject* canvas = GameObject::Find("AdsBanner");
    if (!canvas) return out;
    for (const auto& child : canvas->transform().children())
      if (child->name == "HouseBanner" && child->activeInHierarchy())
        if (auto r = ui::WindowRect(*child)) out.push_back(*r);
    return out;
  }

  // The screen in front, from `front` down: each interactive element (and each text in it) inside the
  // window and the frame, clear of the banner, and taking the pointer itself wherever it is pressed.
  void ExpectUsable(const std::string& frontName, const std::string& shot, bool banner = true) {
    if (frontName != "MsgPanel") CloseMessages(shot);
    SCOPED_TRACE(Concat(frontName, " at ", GetParam().w, "x", GetParam().h));
    GameObject* front = GameObject::Find(frontName);
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(front->activeInHierarchy());
    Draw();
    Shot(shot);
    const SDL_FRect window{0, 0, static_cast<float>(Screen::targetWidth()),
                           static_cast<float>(Screen::targetHeight())};
    const SDL_FRect frame = WindowFrame();
    const std::vector<SDL_FRect> banners = BannerRects();
    if (banner) {
      EXPECT_FALSE(banners.empty()) << "the banner is on screen";
    }
    PointerRouter& router = UiSystem::current()->router();
    int checked = 0;
    std::vector<Canvas*> canvases;
    UiLayout::CollectCanvases(canvases);
    UiLayout::Walk(canvases, [&](const UiNode& n) {
      GameObject& go = *n.object;
      if (!IsUnder(go, *front) && !front->transform().IsChildOf(go.transform())) return false;
      if (!IsUnder(go, *front)) return true;
      const SDL_FRect r{n.screenX + frame.x, n.screenY + frame.y, n.screenW, n.screenH};
      auto* sel = go.GetComponent<Selectable>();
      const bool interactive = sel && sel->isActiveAndEnabled() && sel->IsInteractable();
      auto* text = go.GetComponent<Text>();
      const bool labelled = text && text->isActiveAndEnabled() && !text->text.empty();
      if (!interactive && !labelled) return true;
      EXPECT_TRUE(Inside(r, window)) << go.path() << " " << Describe(r) << " leaves the window";
      EXPECT_TRUE(Inside(r, frame)) << go.path() << " " << Describe(r) << " leaves the frame";
      for (const SDL_FRect& b : banners)
        EXPECT_FALSE(Overlap(r, b)) << go.path() << " " << Describe(r) << " is under the banner "
                                    << Describe(b);
      if (!interactive) return true;
      ++checked;
      // Carousel slides may lie behind their neighbours; anything else must be on top all over.
      GameObject* parent = go.transform().parent() ? &go.transform().parent()->gameObject() : nullptr;
      const bool slide = parent && parent->GetComponent<Carousel>();
      for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.15f, 0.15f}, Vec2{0.85f, 0.15f}, Vec2{0.15f, 0.85f},
                     Vec2{0.85f, 0.85f}}) {
        const Vec2 p{n.screenX + n.screenW * f.x, n.screenY + n.screenH * f.y};
        GameObject* t = router.TargetAt(p);
        if (t == &go) continue;
        if (slide && t && t->transform().IsChildOf(parent->transform())) continue;
        ADD_FAILURE() << go.path() << " is covered at " << f.x << "," << f.y << " by "
                      << (t ? t->path() : std::string("nothing"));
        break;
      }
      return true;
    });
    EXPECT_GT(checked, 0) << "nothing to press on " << frontName;
  }

  // A first-time message over the screen: usable too, then closed.
  void CloseMessages(const std::string& shot) {
    for (int i = 0; i < 3 && Shown("MsgPanel"); ++i) {
      ExpectUsable("MsgPanel", Concat(shot, "_message", i));
      ClickResult r = ui::PressButton("MsgPanel/msgOkBtn");
      ASSERT_TRUE(r.ok) << r.error;
      Step(0.3);
    }
  }

  // --- the fight ---------------------------------------------------------------------------------

  struct View {
    Vec2 centre;
    Vec2 half;
  };
  static View CameraView() {
    Camera* cam = Camera::main();
    const float h = cam->viewHalfHeight();
    const Vec3 p = cam->transform().position();
    return {{p.x, p.y}, {h * Screen::aspect(), h}};
  }
  static bool InView(const View& v, Vec2 centre, Vec2 half) {
    constexpr float kSlack = 0.01f;
    return centre.x - half.x >= v.centre.x - v.half.x - kSlack &&
           centre.x + half.x <= v.centre.x + v.half.x + kSlack &&
           centre.y - half.y >= v.centre.y - v.half.y - kSlack &&
           centre.y + half.y <= v.centre.y + v.half.y + kSlack;
  }
  // A world rectangle in window pixels, seen by the camera at the fight's size.
  static SDL_FRect OnWindowAtFight(Vec2 centre, Vec2 half) {
    Camera* cam = Camera::main();
    const float k = cam->PixelsPerUnitAt(battle_camera::kFightSize);
    const ScreenFrame f = Screen::frame();
    const float cx = static_cast<float>(f.x) + static_cast<float>(f.w) / 2 + centre.x * k;
    const float cy = static_cast<float>(f.y) + static_cast<float>(f.h) / 2 - centre.y * k;
    return {cx - half.x * k, cy - half.y * k, 2 * half.x * k, 2 * half.y * k};
  }

  void ExpectWholeArenaInView(const std::string& when) {
    SCOPED_TRACE(when);
    GameController& gc = *GameController::instance;
    const View view = CameraView();
    const ArenaContent& arena = ArenaContent::Get();
    // The walls as drawn, and the walls' inner faces where the cars meet them.
    SpriteRenderer& walls = *gc.boundryRenderer;
    EXPECT_TRUE(InView(view, {0, 0}, walls.size() / 2)) << "the walls' picture is cut off";
    EXPECT_TRUE(InView(view, {0, 0}, arena.interior / 2)) << "the floor is cut off";
    std::vector<GameObject*> cars{gc.cuurentPlayerController.get()};
    for (const Ref<AI_Controller>& ai : AIManager::instance->Ai_s)
      if (ai) cars.push_back(&ai->gameObject());
    EXPECT_GE(cars.size(), 2u);
    for (GameObject* car : cars) {
      ASSERT_NE(car, nullptr);
      const Vec3 p = car->transform().position();
      EXPECT_TRUE(InView(view, {p.x, p.y}, {0.6f, 0.6f})) << car->name << " at " << p.x << "," << p.y;
    }
  }

  static TouchStick& Stick() {
    GameObject* zone = GameObject::Find("UiController/PlayerControlsObj/TouchStick");
    EXPECT_NE(zone, nullptr);
    return *zone->GetComponent<TouchStick>();
  }

  // The HUD is off the floor and off every start point at the fight zoom, and the stick is not drawn
  // for a player who has not touched.
  void ExpectHudOffTheFloor() {
    // The power-up timer shows as a timed power is taken; here it is shown for the look.
    if (Transform* timer = GameObject::Find("UiController/Hud")->transform().Find("PowerUpTimer"))
      timer->gameObject().SetActive(true);
    const ArenaContent& arena = ArenaContent::Get();
    const SDL_FRect floor = OnWindowAtFight({0, 0}, arena.interior / 2);
    std::vector<SDL_FRect> starts;
    for (const auto& [name, layout] : arena.layouts)
      for (const StartPointSpec& sp : layout.startPoints) {
        starts.push_back(OnWindowAtFight(sp.position, {0.5f, 0.5f}));
        starts.push_back(OnWindowAtFight(sp.driveTo, {0.5f, 0.5f}));
      }
    for (const char* name : {"CoinsPlate", "KillsPlate", "PowerUpTimer", "pauseBtn"}) {
      GameObject* g = GameObject::Find(Concat("UiController/Hud/", name));
      ASSERT_NE(g, nullptr) << name;
      const auto r = ui::WindowRect(*g);
      ASSERT_TRUE(r) << name;
      EXPECT_FALSE(Overlap(*r, floor))
          << name << " " << Describe(*r) << " covers the floor " << Describe(floor);
      for (const SDL_FRect& s : starts) EXPECT_FALSE(Overlap(*r, s)) << name << " covers a start point";
      EXPECT_GE(r->h, 28.0f) << name << " is too small to read or press";
    }
    GameObject& base = Stick().baseRect->gameObject();
    EXPECT_FALSE(base.activeSelf()) << "the stick is drawn for a player who never touched";
  }

  // A touch in the stick's zone shows the stick; where it can rest clear of the floor it stays shown
  // there once let go, else it goes again.
  void ExpectStickShowsOnTouch() {
    TouchStick& stick = Stick();
    GameObject& zone = stick.gameObject();
    GameObject& base = stick.baseRect->gameObject();
    const SDL_FRect z = *ui::ScreenRect(zone);
    const Vec2 at{z.x + z.w * 0.5f, z.y + z.h * 0.6f};
    PushFinger(SDL_FINGERDOWN, 7, at.x, at.y);
    engine.RunFrames(1, kFrame);
    EXPECT_TRUE(base.activeSelf()) << "held, the stick is drawn";
    PushFinger(SDL_FINGERUP, 7, at.x, at.y);
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(base.activeSelf(), stick.showAtRest);
    if (base.activeSelf()) {
      const ArenaContent& arena = ArenaContent::Get();
      const SDL_FRect floor = OnWindowAtFight({0, 0}, arena.interior / 2);
      const auto r = ui::WindowRect(base);
      ASSERT_TRUE(r);
      EXPECT_FALSE(Overlap(*r, floor)) << "the resting stick " << Describe(*r) << " covers the floor";
      Draw();
      Shot("fight_touched");
    }
  }

  // From the main menu to a fight of the bronze cup, looking at every screen on the way.
  void Tour() {
    SceneManager::LoadSceneNow("MainMenu");
    Step(0.2);
    CloseMessages("main");
    ASSERT_TRUE(StepUntil([] { return !BannerRects().empty(); }, 5)) << "the banner never came";
    Step(0.3);
    ExpectUsable("MainMenuPanel", "main");
    Click("settingsBtn");
    ExpectUsable("SettingsPanel", "settings");
    Click("settingCloseBtn");
    Click("exitBtn");
    ExpectUsable("ExitPanel", "exit");
    Click("exitNoBtn");

    Click("StartBtn");
    ExpectUsable("ModeSelectionPanel", "mode");
    Click("modeSelectedBtn");
    CloseMessages("arena");
    ExpectUsable("ArenaSelectionPanel", "arena");
    Click("ArenaSelectionPanel/backBtn");
    if (Shown("ModeSelectionPanel")) Click("ModeSelectionPanel/backBtn");

    Click("LevelsBtn");
    CloseMessages("levels");
    ExpectUsable("LevelSelectionPanel", "levels");
    // A locked level offers to unlock it, or a video when the coins are short.
    Click("LevelSelectionPanel/Level_3");
    if (Shown("LevelPricePanel")) {
      ExpectUsable("LevelPricePanel", "level_price");
      Click("LevelPricePanel/cancelBtn");
    } else {
      ExpectUsable("unlockAlertPanel", "level_unlock");
      Click("unlockAlertPanel/noBtn");
    }
    Click("ArenaUnlockBtn");
    CloseMessages("arena_unlock");
    ExpectUsable("ArenaUnlockPanel", "arena_unlock");
    Click("ArenaUnlockPanel/backBtn");
    if (Shown("LevelSelectionPanel")) Click("LevelSelectionPanel/backBtn");

    Click("profileBtn");
    ExpectUsable("ProfilePanel", "profile");
    Click("userFlagBtn");
    ExpectUsable("flagsPanel", "profile_flags");
    Click("flagsPanel/Flag_11");
    if (Shown("flagsPanel")) Click("flagsCloseBtn");
    auto* field = GameObject::Find("NameInput")->GetComponent<InputField>();
    field->SetText("Viper");
    Click("SaveBtn");
    CloseMessages("profile_saved");

    Click("StartBtn");
    // The cups are two slides round the ring, behind the challenge: one click brings the challenge to
    // the front, the next the cups beside it.
    Click("ModeSelectionPanel/ChallengeMode");
    Click("ModeSelectionPanel/TournamentMode");
    Click("modeSelectedBtn");
    // A first choice of a mode other than the arenas asks for the profile a moment later.
    Step(2.2);
    if (Shown("ProfilePanel")) Click("ProfilePanel/SaveBtn");
    ExpectUsable("TournamentPanel", "tournament");
    Click("TournamentPanel/PlayBtn");
    ExpectUsable("TournamentDetailPanel", "tournament_detail");
    Click("joinBtn");

    ExpectUsable("ItemSelectionPanel", "garage");
    Click("_engineBtn");
    ExpectUsable("EnginePanel", "garage_engine");
    Click("EnginePanel/closeBtn");
    Click("ItemSelectionPanel/selectBtn");

    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name() == "GamePlay"; }, 12));
    ASSERT_TRUE(StepUntil([] { return Shown("TournamentUiController/startBtn"); }, 10)) << "no bracket";
    Step(0.5);
    ExpectUsable("TournamentUiController", "bracket", false);
    Click("TournamentUiController/startBtn");
    ASSERT_TRUE(StepUntil(
        [] {
          UiController* hud = UiController::instance.get();
          return hud && hud->ObjectivePanel->activeInHierarchy() && hud->OkBtn->IsInteractable();
        },
        12));
    Step(1.2);
    ExpectUsable("ObjectivePanel", "objective", false);
    Click("ObjectivePanel/OkBtn");
    // The approach from further out: the arena's surroundings, not the void, all round.
    Step(1);
    Draw();
    Shot("approach");
    const Color back = Camera::main()->backgroundColor;
    const ::rb::test::Rgb backRgb{static_cast<int>(back.r * 255), static_cast<int>(back.g * 255),
                                  static_cast<int>(back.b * 255)};
    const ScreenFrame f = Screen::frame();
    for (Vec2 at : {Vec2{0.01f, 0.01f}, Vec2{0.99f, 0.01f}, Vec2{0.01f, 0.99f}, Vec2{0.99f, 0.99f},
                    Vec2{0.5f, 0.01f}, Vec2{0.01f, 0.5f}}) {
      const int x = f.x + static_cast<int>(static_cast<float>(f.w) * at.x);
      const int y = f.y + static_cast<int>(static_cast<float>(f.h) * at.y);
      EXPECT_FALSE(Pixel(x, y).near(backRgb, 6)) << "the void shows at " << x << "," << y;
    }
    ASSERT_TRUE(StepUntil([] { return GameController::instance->arenaCollider->activeSelf(); }, 20))
        << "the fight never began";
    Step(0.5);
    ExpectWholeArenaInView("fight");
    ExpectHudOffTheFloor();
    ExpectUsable("UiController/Hud", "fight", false);
    Click("UiController/Hud/pauseBtn");
    ExpectUsable("GamePausePanel", "pause", false);
    Click("GPResumeBtn");
  }
};

TEST_P(ShapesTour, EveryScreenIsUsableAndTheWholeArenaIsInView) {
  Tour();
  if (HasFatalFailure()) return;
  ExpectStickShowsOnTouch();
}

INSTANTIATE_TEST_SUITE_P(Windows, ShapesTour,
                         ::testing::Values(WindowShape{1280, 720}, WindowShape{1280, 800},
                                           WindowShape{1024, 768}, WindowShape{2340, 1080},
                                           WindowShape{2400, 1080}, WindowShape{1080, 2340}),
                         ::rb::test::ShapeName);

}  // namespace
}  // namespace rb::game
