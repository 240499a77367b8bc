/*
 * Assembles the whole battle scene in one pass: camera, arena, car and pickup templates, the four
 * game modes, the interface, and the ads and sharing parts. Templates are made first, and each
 * population (spawn points, obstacles, ramps, enemies, pickups) then takes the ones its content
 * entry asks for. GameController is the hub: the builders store their results in its fields, so
 * most steps depend on objects made earlier. Modes, arena levels, intros and dialogs are built
 * complete but switched off, to be activated during play.
 */
#include "game/scenes/GamePlayScene.h"

#include <map>
#include <string>
#include <vector>

#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "game/Types.h"
#include "game/ads/AdsScene.h"
#include "game/battle/ArenaSurroundings.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/DestroyObject.h"
#include "game/battle/GameController.h"
#include "game/battle/GameModeController.h"
#include "game/battle/ObjecttiveController.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/Attacker.h"
#include "game/cars/CameraShake.h"
#include "game/cars/CarTemplates.h"
#include "game/cars/HealthManager.h"
#include "game/cars/Jumparrow.h"
#include "game/cars/PlayerController.h"
#include "game/cars/PowerUpsController.h"
#include "game/content/ArenaContent.h"
#include "game/content/CarsCatalog.h"
#include "game/effects/FeedbackBuilders.h"
#include "game/garage/CarsData.h"
#include "game/hud/HudLayout.h"
#include "game/hud/PowerUpTimer.h"
#include "game/hud/SoundManagerBuilder.h"
#include "game/hud/UiController.h"
#include "game/menus/FlagsList.h"
#include "game/social/SocialScene.h"
#include "game/state/GameConfiguration.h"
#include "game/state/PointsSystem.h"
#include "game/tournament/ChallengeModeController.h"
#include "game/tournament/TournamentSceneBuilder.h"
#include "game/tournament/TournamentUiController.h"

namespace rb::game {

namespace {

using ui::Rect;

// Draw order of the arena under and around the cars (the cars draw from 10 up).
constexpr int kFloorOrder = -20;
// The arrows are children of their ramp and lie at the same spot, so they need an order just above
// it: -11 over -12. The boundary at -5 covers both, and obstacles at 2 stay below the cars.
constexpr int kRampOrder = -12;
constexpr int kArrowOrder = -11;
constexpr int kBoundaryOrder = -5;
constexpr int kObstacleOrder = 2;

// The interface's colours: a dark translucent dim behind panels, gold headings.
constexpr Color kDim{0.03f, 0.04f, 0.08f, 0.62f};
constexpr Color kHeading{1.0f, 0.84f, 0.25f, 1};
constexpr Color kBody{0.95f, 0.96f, 1.0f, 1};
// Canvases of the battle: the interface 2, the intro 3, the bracket and versus screens 4, the pause
// panel in front of them all (the ads' canvases are far above).
constexpr int kPauseCanvasOrder = 10;

SpritePtr UiSprite(const std::string& file) { return Sprite::Load("assets/sprites/ui/" + file); }

// ---------------------------------------------------------------------------------------------------
// Car and pickup templates, from the cars' builders.

std::vector<Ref<AI_Controller>> AiCarTemplates(Scene& s) {
  // Each car gives exactly one entry here, in the builder's order. PopulationSpec::enemies refers
  // to cars by that index, so skipping a car would shift all the later ones.
  std::vector<Ref<AI_Controller>> out;
  for (const Ref<GameObject>& car : BuildAiCarTemplates(s)) {
    GameObject& root = *car;
    // The computer-driven cars drive through the navigation agent; its top speed is their stat.
    if (!root.GetComponent<PathAgent>()) root.AddComponent<PathAgent>();
    // Added only when absent, so a car that already carries these components keeps its own and
    // does not get a second one.
    if (!root.GetComponent<DestinationSetter>()) root.AddComponent<DestinationSetter>();
    out.emplace_back(root.GetComponent<AI_Controller>());
  }
  return out;
}

// Keyed by the pickup's own powerType, so the builder's order does not matter. If two pickups
// share a type the later one replaces the earlier, and an object without a PowerUpsController is
// left out.
std::map<PowerType, Ref<GameObject>> PowerUpTemplates(Scene& s) {
  std::map<PowerType, Ref<GameObject>> out;
  for (const Ref<GameObject>& pickup : BuildPowerUpTemplates(s))
    if (auto* pu = pickup->GetComponent<PowerUpsController>()) out[pu->powerType] = pickup;
  return out;
}

// ---------------------------------------------------------------------------------------------------
// The arena.

struct Templates {
  // These lists must be filled before the first BuildPopulation call, because WirePopulation
  // copies the references out of them on the spot. Templates added later would not reach
  // populations already built.
  std::vector<Ref<GameObject>> playerCars;
  std::vector<Ref<AI_Controller>> aiCars;
  std::map<PowerType, Ref<GameObject>> powerUps;
};

// drawSize is left at zero by callers that do not need a set size; the tiled ramp arrows are the
// ones that pass it. Returning the renderer lets callers reach the object through gameObject().
SpriteRenderer& MakeSprite(Scene& s, Transform* parent, const std::string& name, const std::string& sprite,
                           int order, Vec2 drawSize = {}) {
  GameObject& go = s.CreateObject(name, parent);
  auto& sr = go.AddComponent<SpriteRenderer>();
  sr.sprite = Sprite::Load(sprite);
  sr.sortingOrder = order;
  sr.drawSize = drawSize;
  return sr;
}

// The enclosing walls: a closed ring of boxes around the interior, tagged "Wall", grown outwards.
GameObject& BuildArenaCollider(Scene& s, const ArenaContent& c) {
  GameObject& walls = s.CreateObject("arenaCollider");
  walls.tag = tags::Wall;
  // The inner faces lie exactly on the interior's edge. With an interior of 20 x 10 and a
  // thickness of 2, the left wall is centred at x = -11 and is 2 x 14, while the top wall is
  // centred at y = 6 and is 20 x 2. The side walls' extra 2 * t fills the corners; without it the
  // ring would have gaps there.
  const float t = c.wallThickness, hw = c.interior.x / 2, hh = c.interior.y / 2;
  auto add = [&](Vec2 centre, Vec2 size) { walls.AddComponent<BoxCollider2D>(size).offset = centre; };
  add({-hw - t / 2, 0}, {t, c.interior.y + 2 * t});
  add({hw + t / 2, 0}, {t, c.interior.y + 2 * t});
  add({0, hh + t / 2}, {c.interior.x, t});
  add({0, -hh - t / 2}, {c.interior.x, t});
  return walls;
}

// A layout's spawn points, obstacles and ramps under `owner`, wired into its population.
void BuildLayout(Scene& s, GameObject& owner, GenericGamePlayClass& population, const ArenaContent& c,
                 const LayoutSpec& layout) {
  // Start points are created before waypoints, so they are the first StartingPointsSize children
  // of this object. Keep the two loops in this order, since the count is stored on the population
  // next to the parent.
  GameObject& points = s.CreateObject("SpawnPointsParent", &owner.transform());
  for (size_t i = 0; i < layout.startPoints.size(); ++i) {
    const StartPointSpec& sp = layout.startPoints[i];
    GameObject& p = s.CreateObject(Concat("StartPoint_", i), &points.transform());
    p.transform().setPosition(sp.position);
    p.transform().setLocalRotation(sp.rotation);
    p.AddComponent<SpawnPoint>().StartingPoint = true;
    GameObject& spot = s.CreateObject("DriveInSpot", &p.transform());
    // Placed after its parent has been positioned and turned. The spot is a child of the start
    // point, so moving the parent afterwards would carry it away from driveTo.
    spot.transform().setPosition(sp.driveTo);
  }
  for (size_t i = 0; i < layout.waypoints.size(); ++i) {
    GameObject& w = s.CreateObject(Concat("WayPoint_", i), &points.transform());
    w.transform().setPosition(layout.waypoints[i].position);
    w.AddComponent<SpawnPoint>().CornerPoint = layout.waypoints[i].corner;
  }
  population.SpawnPointsParent = &points.transform();
  population.StartingPointsSize = static_cast<int>(layout.startPoints.size());

  GameObject& obstacles = s.CreateObject("Obstacles", &owner.transform());
  for (size_t i = 0; i < layout.obstacles.size(); ++i) {
    const ObstacleSpec& o = layout.obstacles[i];
    // Each obstacle names its type by key, and that key must have an entry in obstacleTypes; at()
    // does not create a default one.
    const ObstacleTypeSpec& type = c.obstacleTypes.at(o.type);
    SpriteRenderer& sr =
        MakeSprite(s, &obstacles.transform(), Concat(o.type, "_", i), type.sprite, kObstacleOrder);
    GameObject& go = sr.gameObject();
    // The same tag as the enclosing walls, so code that tests the tag treats an obstacle and the
    // arena's edge alike.
    go.tag = tags::Wall;
    go.transform().setPosition(o.position);
    go.transform().setLocalRotation(o.rotation);
    // The collider takes its measurements from the type's spec and not from the sprite, so a new
    // picture with other proportions needs its size or radius adjusted in the content too.
    if (type.shape == ObstacleTypeSpec::Shape::Box)
      go.AddComponent<BoxCollider2D>(type.size);
    else
      go.AddComponent<CircleCollider2D>(type.radius);
  }

  for (size_t i = 0; i < layout.ramps.size(); ++i) {
    const RampSpec& r = layout.ramps[i];
    SpriteRenderer& ramp =
        MakeSprite(s, &owner.transform(), Concat("JumpRamp_", i), c.ramp.sprite, kRampOrder);
    GameObject& go = ramp.gameObject();
    go.tag = tags::Jump;
    go.transform().setPosition(r.position);
    go.transform().setLocalRotation(r.rotation);
    // A trigger reports contact without blocking, so cars drive over the ramp instead of bumping
    // into it.
    go.AddComponent<BoxCollider2D>(c.ramp.trigger).isTrigger = true;
    // Parented to the ramp, so the arrows take on its position and rotation set just above. Tiling
    // repeats the sprite across arrowsSize instead of stretching it.
    SpriteRenderer& arrows =
        MakeSprite(s, &go.transform(), "JumpArrows", c.ramp.arrows, kArrowOrder, c.ramp.arrowsSize);
    arrows.tiled = true;
    arrows.gameObject().AddComponent<Jumparrow>().Rate = c.ramp.arrowRate;
  }
}

// Copies a population's description onto its component, turning car indices and power types into
// template references. Entries that match nothing are skipped silently: with five AI cars, enemies
// {0, 4, 5} yields two. Repeated entries are kept, so listing a car twice puts it in the list
// twice. The lists are appended to and not cleared, so call this once per population.
void WirePopulation(GenericGamePlayClass& population, const PopulationSpec& desc, const Templates& t) {
  for (int index : desc.enemies)
    if (index >= 0 && static_cast<size_t>(index) < t.aiCars.size())
      population.EnemiesForThisMode.push_back(t.aiCars[static_cast<size_t>(index)]);
  population.minEnemies = desc.minEnemies;
  population.maxEnemies = desc.maxEnemies;
  population.statsForEnemies = desc.stats;
  for (PowerType type : desc.powerUps)
    if (auto it = t.powerUps.find(type); it != t.powerUps.end())
      population.powerUpsForThisMode.push_back(it->second);
  population.PowerUpsSpawnTime = desc.PowerUpsSpawnTime;
  population.PowerUpStayTime = desc.PowerUpStayTime;
}

// A population object of its own layout: a level, the challenge or survival mode, a tournament.
template <class Population>
Population& BuildPopulation(Scene& s, Transform* parent, const std::string& name, const ArenaContent& c,
                            const PopulationSpec& desc, const Templates& t) {
  GameObject& go = s.CreateObject(name, parent);
  auto& population = go.AddComponent<Population>();
  // desc.layout names one of the arena's layouts. Populations that name the same one still get
  // their own copies of its points, obstacles and ramps under their own object, so they switch on
  // and off together with it.
  BuildLayout(s, go, population, c, c.layout(desc.layout));
  WirePopulation(population, desc, t);
  return population;
}

// The intro of an arena: its name slides in over a dark band, then the battle takes over.
GameObject& BuildIntro(Scene& s, const IntroSpec& intro) {
  GameObject& canvas = ui::MakeCanvas(s, "IntroCutSceneObj", 3);
  canvas.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
  canvas.tag = tags::Cutscene;
  canvas.AddComponent<DestroyObject>().destroyTime = intro.duration;
  GameObject& band = ui::MakePanel(s, canvas, "Band", Rect::Centered({0, 40}, {1400, 260}), nullptr, kDim);
  band.GetComponent<Image>()->raycastTarget = false;
  Text& title = ui::MakeText(s, band, "Title", Rect::Centered({0, 30}, {1200, 110}), intro.title, 84,
                             TextAnchor::MiddleCenter, kHeading);
  Text& sub = ui::MakeText(s, band, "Subtitle", Rect::Centered({0, -60}, {1200, 60}), intro.subtitle, 40);
  (void)title;
  (void)sub;
  auto& anim = canvas.AddComponent<Animator>();
  // The end position {0, 30} repeats the title's resting place in its Rect above, and the
  // subtitle's {0, -60} does likewise; move a text and its track together. The last argument is a
  // path of object names, so renaming Band, Title or Subtitle also means changing it here.
  AnimationClip clip = Animations::Move("Intro", {-1400, 30, 0}, {0, 30, 0}, 0.6f, "Band/Title");
  AnimationClip subIn = Animations::Move("SubIn", {1400, -60, 0}, {0, -60, 0}, 0.8f, "Band/Subtitle");
  // The subtitle's track is moved into the title's clip so that a single clip drives both texts,
  // which slide in from opposite sides.
  clip.tracks.push_back(subIn.tracks.front());
  anim.clips.push_back(clip);
  canvas.SetActive(false);
  return canvas;
}

// ---------------------------------------------------------------------------------------------------
// The interface.

Text& Label(Scene& s, ui::Parent parent, const std::string& name, const Rect& rect, const std::string& text,
            int size, Color colour = kBody, TextAnchor align = TextAnchor::MiddleCenter) {
  return ui::MakeText(s, parent, name, rect, text, size, align, colour);
}

Button& PanelButton(Scene& s, ui::Parent parent, const std::string& name, Vec2 at, const std::string& colour,
                    const std::string& label, Vec2 size = {250, 80}) {
  return ui::MakeButton(s, parent, name, Rect::Centered(at, size), UiSprite("button_" + colour + ".svg"),
                        label, 34);
}

// A full-screen dim with a framed panel and its heading; returns the panel's frame.
GameObject& MakeDialog(Scene& s, GameObject& canvas, const std::string& name, const std::string& heading,
                       bool small, GameObject*& dialogOut) {
  // Two objects come out of this: the dim, through dialogOut, is what gets shown or hidden, and
  // the returned frame is where the caller puts its content. The dim holds the frame, so
  // activating it brings up the whole dialog.
  GameObject& dim = ui::MakePanel(s, canvas, name, Rect::Stretch(), nullptr, kDim);
  const Vec2 size = small ? Vec2{600, 360} : Vec2{800, 520};
  GameObject& frame = ui::MakePanel(s, dim, "Frame", Rect::Centered({0, 0}, size),
                                    UiSprite(small ? "panel_small.svg" : "panel.svg"));
  // The heading is 16 shorter than the header band and 40 narrower than the frame: 560 x 74 in the
  // small panel, 760 x 94 in the large one.
  const float header = small ? 90.0f : 110.0f;
  Label(s, frame, "Heading", Rect::Anchored({0.5f, 1}, {0, -8}, {size.x - 40, header - 16}), heading,
        small ? 44 : 52, kHeading);
  ui::PlaceInSafeArea(dim);  // clear of an ad banner, were one shown
  dim.SetActive(false);
  dialogOut = &dim;
  return frame;
}

// Children of one canvas draw in the order they are created, so the sequence here is also the
// layering: HUD, stick, warning, fader, then the dialogs. The canvas's scale mode must be set
// before this call, because the pause canvas copies it below.
void BuildInterface(Scene& s, UiController& ui, const ArenaContent& c) {
  GameObject& canvas = ui.gameObject();

  // HUD: coins (shown as experience) and kills at the upper left, pause at the upper right, the stick at
  // the lower left; HudPlacement keeps them off the arena's floor at every screen shape.
  GameObject& hud = ui::MakeGroup(s, canvas, "Hud", Rect::Stretch());
  // Both plates start from the same corner offset and differ in width alone; HudPlacement receives
  // their rectangles further down and settles where they go.
  auto plate = [&](const char* name, float w) -> GameObject& {
    GameObject& p = ui::MakePanel(s, hud, name, Rect::Anchored({0, 1}, {20, -18}, {w, 64}), nullptr, kDim);
    p.GetComponent<Image>()->raycastTarget = false;
    return p;
  };
  GameObject& coins = plate("CoinsPlate", 210);
  ui::MakeImage(s, coins, "CoinIcon", Rect::Anchored({0, 0.5f}, {8, 0}, {52, 52}), UiSprite("coin.svg"));
  ui.xpTxt = &Label(s, coins, "xpTxt", Rect::Anchored({0, 0.5f}, {72, 0}, {130, 64}), "0", 38, kHeading,
                    TextAnchor::MiddleLeft);
  GameObject& kills = plate("KillsPlate", 150);
  ui::MakeImage(s, kills, "KillIcon", Rect::Anchored({0, 0.5f}, {8, 0}, {52, 52}),
                UiSprite("icon_swords.svg"), {1.0f, 0.45f, 0.35f, 1});
  ui.killCounterTxt = &Label(s, kills, "killCounterTxt", Rect::Anchored({0, 0.5f}, {72, 0}, {70, 64}), "0",
                             38, kBody, TextAnchor::MiddleLeft);
  Button& pause = ui::MakeButton(s, hud, "pauseBtn", Rect::Anchored({1, 1}, {-20, -16}, {84, 84}),
                                 UiSprite("button_round.svg"));
  ui::MakeImage(s, pause.gameObject(), "Icon", Rect::Stretch(18), UiSprite("icon_pause.svg"));
  // Keys pause with Escape; the arrows drive, so the focus never rests on this button.
  ui::SkipFocus(pause);
  ui.pauseBtn = &pause;

  // The on-screen stick, shown when the fight begins (and drawn for players who touch).
  GameObject& controls = ui::MakeGroup(s, canvas, "PlayerControlsObj", Rect::Stretch());
  TouchStick& stick =
      ui::MakeTouchStick(s, controls, "TouchStick", UiSprite("stick_base.svg"), UiSprite("stick_knob.svg"));
  // Hidden through the group, so the stick itself stays ready and can still be handed to
  // HudPlacement below.
  controls.SetActive(false);
  ui.PlayerControlsObj = &controls;

  auto& placement = hud.AddComponent<HudPlacement>();
  placement.coinsPlate = coins.GetComponent<RectTransform>();
  placement.killsPlate = kills.GetComponent<RectTransform>();
  placement.pauseButton = pause.GetComponent<RectTransform>();
  placement.stick = &stick;
  placement.floorSize = c.interior;
  // The camera's orthographicSize is set from the same constant in BuildGamePlayScene. The two
  // must agree, or the placement would reckon with a different view than the one drawn.
  placement.fightSize = battle_camera::kFightSize;
  // Every layout's start points and drive-in spots: whichever the battle uses stays in sight.
  for (const auto& [name, layout] : c.layouts)
    for (const StartPointSpec& sp : layout.startPoints) {
      placement.startPoints.push_back(sp.position);
      placement.startPoints.push_back(sp.driveTo);
    }

  Text& warning = Label(s, canvas, "WarningTxt", Rect::Centered({0, 120}, {1200, 140}), "", 72, kHeading);
  warning.gameObject().SetActive(false);
  ui.WarningTxt = &warning;

  // The fader covers the world and the HUD, never the panels; it lets the pointer through.
  Image& fader =
      ui::MakeImage(s, canvas, "faderScreen", Rect::Stretch(), UiSprite("fader.svg"), Color::Black());
  fader.raycastTarget = false;
  auto& fade = fader.gameObject().AddComponent<Animator>();
  // The clip starts from the same opaque black the image is created with, so there is no jump in
  // colour when the fader is activated, and it clears over two seconds.
  fade.clips.push_back(Animations::Fade("FadeIn", Color::Black(), {0, 0, 0, 0}, 2.0f));
  fader.gameObject().SetActive(false);
  ui.faderScreen = &fader;

  // Reused for every dialog: each MakeDialog call overwrites it, so its value has to be stored in
  // the matching ui field before the next call.
  GameObject* dialog = nullptr;

  // Objective.
  GameObject& objective = MakeDialog(s, canvas, "ObjectivePanel", "OBJECTIVE", false, dialog);
  ui.ObjectivePanel = dialog;
  Text& objectiveText = Label(s, objective, "ObjectiveString", Rect::Centered({0, 20}, {700, 240}), "", 36);
  ui.ObjectiveString = &objectiveText;
  ui.OkBtn = &PanelButton(s, objective, "OkBtn", {0, -180}, "green", "OK");
  ui::MarkMainAction(*ui.OkBtn);

  // Pause, on a canvas of its own in front of every screen of the battle (the intro's banner, the
  // bracket, the versus screen), laid out like the interface's canvas.
  GameObject& pauseCanvas = ui::MakeCanvas(s, "PauseCanvas", kPauseCanvasOrder);
  // Copying the resolution and scaling gives the pause panel the same size on screen as the other
  // dialogs, even though it lives on a separate canvas.
  if (const auto* layout = canvas.GetComponent<Canvas>()) {
    auto* own = pauseCanvas.GetComponent<Canvas>();
    own->referenceResolution = layout->referenceResolution;
    own->matchWidthOrHeight = layout->matchWidthOrHeight;
    own->scaleMode = layout->scaleMode;
  }
  GameObject& pausePanel = MakeDialog(s, pauseCanvas, "GamePausePanel", "PAUSED", true, dialog);
  ui.GamePausePanel = dialog;
  ui.GPResumeBtn = &PanelButton(s, pausePanel, "GPResumeBtn", {0, 30}, "green", "RESUME", {300, 80});
  ui::MarkMainAction(*ui.GPResumeBtn);
  ui.GPRestartBtn = &PanelButton(s, pausePanel, "GPRestartBtn", {-140, -110}, "blue", "RESTART", {250, 74});
  ui.GPHomeBtn = &PanelButton(s, pausePanel, "GPHomeBtn", {140, -110}, "red", "HOME", {250, 74});

  // Game over.
  GameObject& over = MakeDialog(s, canvas, "GameOverPanel", "GAME OVER", false, dialog);
  ui.GameOverPanel = dialog;
  ui.GameOverTxt = &Label(s, over, "GameOverTxt", Rect::Centered({0, 90}, {700, 90}), "", 40);
  Button& revive = PanelButton(s, over, "GOReviveBtn", {0, -20}, "yellow", "REVIVE", {330, 84});
  ui::MakeImage(s, revive.gameObject(), "VideoIcon", Rect::Anchored({0, 0.5f}, {18, 0}, {52, 52}),
                UiSprite("icon_video.svg"));
  ui.GOReviveBtn = &revive;
  ui.GORestartBtn = &PanelButton(s, over, "GORestartBtn", {-250, -160}, "blue", "RESTART", {230, 74});
  // The revival when it is offered, else a new try.
  ui::MarkMainAction(revive);
  ui::MarkMainAction(*ui.GORestartBtn);
  ui.GOGaragetn = &PanelButton(s, over, "GOGaragetn", {0, -160}, "grey", "GARAGE", {230, 74});
  ui.GOHomeBtn = &PanelButton(s, over, "GOHomeBtn", {250, -160}, "red", "HOME", {230, 74});

  // Level complete.
  GameObject& complete = MakeDialog(s, canvas, "GameCompletePanel", "LEVEL COMPLETE", false, dialog);
  ui.GameCompletePanel = dialog;
  Label(s, complete, "Trophy", Rect::Centered({0, 118}, {700, 60}), "Victory!", 46, kBody);
  // The reward and unlock lines start empty and hidden, so a victory with nothing to announce
  // shows no blank text; whoever fills one must also activate it.
  Text& reward = Label(s, complete, "RewardTxt", Rect::Centered({0, 64}, {700, 48}), "", 34, kHeading);
  reward.gameObject().SetActive(false);
  ui.RewardTxt = &reward;
  Text& unlock = Label(s, complete, "GameCompleteTxt", Rect::Centered({0, 16}, {700, 48}), "", 32, kBody);
  unlock.gameObject().SetActive(false);
  ui.GameCompleteTxt = &unlock;
  ui.GCNextBtn = &PanelButton(s, complete, "GCNextBtn", {0, -70}, "green", "NEXT", {330, 84});
  ui::MarkMainAction(*ui.GCNextBtn);
  ui.GCRestartBtn = &PanelButton(s, complete, "GCRestartBtn", {-250, -175}, "blue", "RESTART", {230, 74});
  ui.GCGaragetn = &PanelButton(s, complete, "GCGaragetn", {0, -175}, "grey", "GARAGE", {230, 74});
  ui.GCHomeBtn = &PanelButton(s, complete, "GCHomeBtn", {250, -175}, "red", "HOME", {230, 74});

  // Rate-us: the stars, close and submit; RateUs_Panel binds them (AddSocialToBattle).
  GameObject& rate = MakeDialog(s, canvas, "RateUSPanel", "RATE US", false, dialog);
  ui.RateUSPanel = dialog;
  Label(s, rate, "Question", Rect::Centered({0, 100}, {700, 60}), "Enjoying the battles? Rate the game!", 34);
  // The stars, submit and close buttons are not stored in ui. AddSocialToBattle is given just the
  // panel, so the object names and their nesting are what identifies them; the star names count
  // from 1.
  GameObject& stars = ui::MakeGroup(s, rate, "starButtons", Rect::Centered({0, 10}, {600, 100}));
  for (int i = 0; i < 5; ++i) {
    // Five stars spaced 110 apart around the group's centre: x = -220, -110, 0, 110 and 220. They
    // begin in grey.
    Button& star =
        ui::MakeButton(s, stars, Concat("Star_", i + 1), Rect::Centered({-220.0f + 110.0f * i, 0}, {96, 96}),
                       UiSprite("icon_star.svg"));
    star.GetComponent<Image>()->color = {0.35f, 0.36f, 0.42f, 1};
  }
  Button& submit = PanelButton(s, rate, "submitbtn", {0, -150}, "green", "SUBMIT", {280, 80});
  // Starts disabled, so a rating cannot be sent from the panel as it first appears.
  submit.interactable = false;
  ui::MarkMainAction(submit);
  Button& close = ui::MakeButton(s, rate, "closeBtn", Rect::Anchored({1, 1}, {-14, -14}, {72, 72}),
                                 UiSprite("button_round.svg"));
  ui::MakeImage(s, close.gameObject(), "Icon", Rect::Stretch(16), UiSprite("icon_close.svg"));
}

}  // namespace

void BuildGamePlayScene(Scene& s) {
  const ArenaContent& c = ArenaContent::Get();

  s.CreateObject("GameConfiguration").AddComponent<GameConfiguration>();
  s.CreateObject("PointsSystem").AddComponent<PointsSystem>();
  GameObject& cam = s.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = battle_camera::kFightSize;
  camera.fitAspect = battle_camera::kFitAspect;  // the whole arena in view at every screen shape
  cam.AddComponent<CameraShake>();
  BuildSoundManager(s);
  // Built before the floor, the sprite list and the power-up timer exist; those fields of feedback
  // are filled in further down as each becomes available.
  BattleFeedback& feedback = BuildBattleFeedback(s, cam);
  s.CreateObject("AIManager").AddComponent<AIManager>();

  GameObject& gcObject = s.CreateObject("GameController");
  auto& gc = gcObject.AddComponent<GameController>();
  gc.GarageCarsList = GarageCarsList::Get();
  gc.FlagsList = FlagsList::Shared();
  gc.killScore = c.match.killScore;
  gc.completeScore = c.match.completeScore;
  gc.EnemyActivationTime = c.match.EnemyActivationTime;
  gc.countDownWaitingTime = c.match.countDownWaitingTime;
  gc.countDownTime = c.match.countDownTime;
  gc.coinsValues = c.match.coinsValues;

  // World: floor, boundary and the walls.
  SpriteRenderer& floor = MakeSprite(s, nullptr, "EnvironmentRenderer", c.floors.front(), kFloorOrder);
  SpriteRenderer& boundary = MakeSprite(s, nullptr, "boundryRenderer", c.boundaries.front(), kBoundaryOrder);
  ArenaSurroundings::AddTo(s, floor);  // stands all round, whatever the screen's shape
  gc.EnvironmentRenderer = &floor;
  gc.boundryRenderer = &boundary;
  for (const auto& f : c.floors) gc.Environments.push_back(Sprite::Load(f));
  feedback.floor = &floor;
  // Taken after the loop has filled Environments; any earlier and the list would be empty.
  feedback.floors = gc.Environments;
  for (const auto& b : c.boundaries) gc.Boundries.push_back(Sprite::Load(b));
  gc.arenaCollider = &BuildArenaCollider(s, c);

  Templates t;
  t.playerCars = BuildPlayerCarTemplates(s);
  t.aiCars = AiCarTemplates(s);
  t.powerUps = PowerUpTemplates(s);
  gc.PlayerCarsList = t.playerCars;

  // Modes in mode-position order; the arena mode holds one level object per arena.
  GameObject& arenaMode = s.CreateObject("ArenaMode");
  // This object has no layout of its own; the levels below are its children and each brings one. A
  // level is visible only while both it and this parent are active, which is why both are switched
  // off separately.
  arenaMode.AddComponent<GameModeController>().gameMode = GameMode::Arena;
  for (size_t i = 0; i < c.levels.size(); ++i) {
    const LevelSpec& desc = c.levels[i];
    auto& level =
        BuildPopulation<GameModeController>(s, &arenaMode.transform(), Concat("Arena_", i), c, desc, t);
    level.gameMode = GameMode::Arena;
    level.objectString = desc.objective;
    // Without an intro in the content, IntroCutSceneObj stays unset, so code that uses it has to
    // allow for that.
    if (desc.intro.present) level.IntroCutSceneObj = &BuildIntro(s, desc.intro);
    level.gameObject().SetActive(false);
    ArenaClass record;
    // Records are added in content order, so gc.levels[i], c.levels[i] and the object Arena_i all
    // refer to the same arena.
    record._object = &level.gameObject();
    record.MaxScore = desc.MaxScore;
    gc.levels.push_back(record);
  }

  auto& challenge = BuildPopulation<GameModeController>(s, nullptr, "ChallengeMode", c, c.challenge, t);
  challenge.gameMode = GameMode::Challenge;
  challenge.objectString = c.challenge.objective;
  auto& versus = challenge.gameObject().AddComponent<ChallengeModeController>();
  // The host is set before the versus screen is built around this controller.
  versus.SetHost(gc);
  BuildVersusScreen(s, versus);

  GameObject& tournamentMode = s.CreateObject("TournamentMode");
  auto& tournament = tournamentMode.AddComponent<GameModeController>();
  tournament.gameMode = GameMode::Tournament;
  // The tournament builder decides which objectives exist and calls back for each one's
  // population. The lambda holds t and c by reference, and t is local to this function, so it may
  // be used during this call but must not be kept.
  BuildTournamentObjectives(
      tournament, gc,
      [&](Transform& parent, const std::string& name, const PopulationSpec& desc) -> ObjecttiveController& {
        return BuildPopulation<ObjecttiveController>(s, &parent, name, c, desc, t);
      });

  auto& survival = BuildPopulation<GameModeController>(s, nullptr, "SurvivalMode", c, c.survival, t);
  survival.gameMode = GameMode::Survival;
  survival.objectString = c.survival.objective;

  // A mode's place in gc.Modes is its position: 0 arena, 1 challenge, 2 tournament, 3 survival.
  // The order of this list is what counts, not the order in which the modes were built above. All
  // four start inactive.
  for (GameObject* mode : {&arenaMode, &challenge.gameObject(), &tournamentMode, &survival.gameObject()}) {
    mode->SetActive(false);
    gc.Modes.emplace_back(mode);
  }

  gc.tournamentUiController = &BuildBracketScreen(s);
  gc.tournamentUiController->SetHost(gc);

  GameObject& canvas = ui::MakeCanvas(s, "UiController", 2);
  // Set before BuildInterface runs, since the pause canvas copies this value there.
  canvas.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
  auto& ui = canvas.AddComponent<UiController>();
  BuildInterface(s, ui, c);
  gc.uiController = &ui;
  // Found by the name BuildInterface gives the group. If that name changes, the block is skipped
  // without an error and the feedback is left with no timer.
  if (Transform* hud = canvas.transform().Find("Hud")) {
    feedback.timer = &BuildPowerUpTimer(s, hud->gameObject());
    // Beside the plates, off the floor like them.
    if (auto* placement = hud->gameObject().GetComponent<HudPlacement>())
      placement->powerUpTimer = feedback.timer->GetComponent<RectTransform>();
  }
  // Ads and sharing (game/ads, game/social): the facade, rewarded video and loading panel, push, and
  // the rate-us panel's component.
  AddAdsToScene(s);
  // Comes after BuildInterface, which creates the rate-us panel and sets the pointer dereferenced
  // here.
  AddSocialToBattle(s, *ui.RateUSPanel);
}

}  // namespace rb::game
