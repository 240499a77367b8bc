// The battle HUD at every screen shape: the plates, the pause button and the stick's resting place off
// the arena's floor and its start points at the fight zoom, shrunk where the surroundings are thin;
// and the arena's surroundings drawn round the floor picture.
#include <gtest/gtest.h>

#include "game/battle/ArenaSurroundings.h"
#include "game/battle/BattleCamera.h"
#include "game/content/ArenaContent.h"
#include "game/hud/HudLayout.h"
#include "game/state/PointsSystem.h"
#include "support/GameFixture.h"

namespace rb::game {
namespace {

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const UiRect& r, Vec2 canvas) {
  return r.x >= -1e-3f && r.y >= -1e-3f && r.x + r.w <= canvas.x + 1e-3f && r.y + r.h <= canvas.y + 1e-3f;
}

// The floor (13.2 x 7.2 units) as the fight zoom draws it on the expanding canvas of each shape.
struct ShapeCase {
  const char* name;
  Vec2 canvas;
  UiRect floor;
  bool stickRests;
};

HudLayout::Input InputFor(const ShapeCase& c) {
  HudLayout::Input in;
  in.canvas = c.canvas;
  in.floor = c.floor;
  in.timer = {64, 64};
  return in;
}

std::vector<UiRect> Rects(const HudLayout::Input& in, const HudLayout::Result& out) {
  return {HudLayout::boxRect(out.coins, in.coinsPlate), HudLayout::boxRect(out.kills, in.killsPlate),
          HudLayout::boxRect(out.timer, in.timer), HudLayout::boxRect(out.pause, in.pause)};
}

TEST(HudLayoutTest, EveryItemKeepsOffTheFloorAtEveryShape) {
  const ShapeCase cases[] = {
      // 16:9: only the walls' band round the floor; everything shrinks into it, the stick has no rest.
      {"16:9", {1280, 720}, {49.0f, 37.6f, 1182.1f, 644.8f}, false},
      // 16:10: a band above and below, too thin for the stick.
      {"16:10", {1280, 800}, {49.0f, 77.6f, 1182.1f, 644.8f}, false},
      // 4:3: a tall band above and below.
      {"4:3", {1280, 960}, {49.0f, 157.6f, 1182.1f, 644.8f}, true},
      // A phone at 19.5:9: wide bands at the sides.
      {"phone", {1733.3f, 800}, {210.0f, 41.8f, 1313.4f, 716.4f}, true},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HudLayout::Input in = InputFor(c);
    const HudLayout::Result out = HudLayout::Compute(in);
    for (const UiRect& r : Rects(in, out)) {
      EXPECT_FALSE(Overlap(r, c.floor)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
      EXPECT_TRUE(Inside(r, c.canvas));
    }
    const std::vector<UiRect> items = Rects(in, out);
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t j = i + 1; j < items.size(); ++j)
        EXPECT_FALSE(Overlap(items[i], items[j])) << i << " and " << j;
    EXPECT_GE(out.coins.scale, 0.45f) << "the plates stay readable";
    EXPECT_GE(out.pause.scale, 0.45f);
    EXPECT_EQ(out.stickRests, c.stickRests);
    if (out.stickRests) {
      const UiRect stick = HudLayout::boxRect(out.stick, {in.stick, in.stick});
      EXPECT_FALSE(Overlap(stick, c.floor));
      EXPECT_TRUE(Inside(stick, c.canvas));
      EXPECT_GE(out.stick.scale, in.minStickScale);
    }
  }
  // With room to spare nothing is shrunk.
  HudLayout::Input roomy;
  roomy.canvas = {1600, 1200};
  roomy.floor = {400, 300, 800, 600};
  const HudLayout::Result big = HudLayout::Compute(roomy);
  EXPECT_FLOAT_EQ(big.coins.scale, 1);
  EXPECT_FLOAT_EQ(big.pause.scale, 1);
  EXPECT_FLOAT_EQ(big.stick.scale, 1);
}

TEST(HudLayoutTest, ThePlatesLeaveAStartPointClearWhereTheyCan) {
  // 4:3, with a start point where the plates' row would put the kill counter.
  HudLayout::Input in = InputFor({"4:3", {1280, 960}, {49.0f, 157.6f, 1182.1f, 644.8f}, true});
  const HudLayout::Result row = HudLayout::Compute(in);
  const UiRect kills = HudLayout::boxRect(row.kills, in.killsPlate);
  in.keepClear.push_back({kills.x + 10, kills.y + 5, 60, 40});
  const HudLayout::Result out = HudLayout::Compute(in);
  for (const UiRect& r : Rects(in, out)) EXPECT_FALSE(Overlap(r, in.keepClear.front()));
  EXPECT_FALSE(Overlap(HudLayout::boxRect(out.coins, in.coinsPlate), in.floor));
  EXPECT_FALSE(Overlap(HudLayout::boxRect(out.kills, in.killsPlate), in.floor));
}

TEST(HudLayoutTest, NoRoomAtAllShrinksToTheSmallestSizeInsteadOfVanishing) {
  HudLayout::Input in;
  in.canvas = {1280, 720};
  in.floor = {0, 0, 1280, 720};
  const HudLayout::Result out = HudLayout::Compute(in);
  EXPECT_FLOAT_EQ(out.coins.scale, in.minScale);
  EXPECT_FLOAT_EQ(out.pause.scale, in.minScale);
  EXPECT_FALSE(out.stickRests);
  for (const UiRect& r : Rects(in, out)) EXPECT_TRUE(Inside(r, in.canvas));
}

// The real battle scene on screens of three shapes.
struct Size {
  int w, h;
};

class BattleHudTest : public test::GameFixture, public ::testing::WithParamInterface<Size> {
 protected:
  int screenWidth() override { return GetParam().w; }
  int screenHeight() override { return GetParam().h; }
};

TEST_P(BattleHudTest, TheHudIsPlacedOffTheFloorAndTheSurroundingsFollowTheFloor) {
  SetInt(test::GC::SelectedModeKey, 0);
  LoadScene("GamePlay");
  Frames(3);
  Camera& cam = *Camera::main();
  EXPECT_FLOAT_EQ(cam.orthographicSize, battle_camera::kFightSize) << "the design's size, at every shape";
  // What the zoom draws at, from the approach to the fight, on this screen.
  const battle_camera::ZoomScales zoom = battle_camera::ZoomPixelsPerUnit(cam);
  EXPECT_FLOAT_EQ(zoom.fight, cam.pixelsPerUnit());
  EXPECT_NEAR(zoom.approach / zoom.fight, battle_camera::kFightSize / battle_camera::kApproachSize, 1e-5);
  const ArenaContent& arena = ArenaContent::Get();
  // The floor in screen pixels at the fight zoom.
  const float k = cam.PixelsPerUnitAt(battle_camera::kFightSize);
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const SDL_FRect floor{W / 2 - arena.interior.x / 2 * k, H / 2 - arena.interior.y / 2 * k,
                        arena.interior.x * k, arena.interior.y * k};
  EXPECT_GE(floor.x, -0.5f);
  EXPECT_GE(floor.y, -0.5f);
  // The power-up timer as a timed power shows it.
  Transform* timer = Find("UiController/Hud")->transform().Find("PowerUpTimer");
  ASSERT_NE(timer, nullptr);
  timer->gameObject().SetActive(true);
  Frames(1);
  for (const char* name : {"UiController/Hud/CoinsPlate", "UiController/Hud/KillsPlate",
                           "UiController/Hud/PowerUpTimer", "pauseBtn"}) {
    auto r = ui::ScreenRect(*Find(name));
    ASSERT_TRUE(r) << name;
    const bool apart = r->x + r->w <= floor.x + 0.5f || floor.x + floor.w <= r->x + 0.5f ||
                       r->y + r->h <= floor.y + 0.5f || floor.y + floor.h <= r->y + 0.5f;
    EXPECT_TRUE(apart) << name << " at " << r->x << "," << r->y << " " << r->w << "x" << r->h;
  }
  // The plates keep their texts: the coin balance shows in the plate.
  EXPECT_EQ(TextOf("xpTxt"), ToString(PointsSystem::GetXpPoints()));

  auto* floorRenderer = GameController::instance->EnvironmentRenderer.get();
  auto* around = floorRenderer->GetComponent<ArenaSurroundings>();
  ASSERT_NE(around, nullptr);
  ASSERT_EQ(around->copies.size(), 8u);
  const Vec2 size = floorRenderer->size();
  for (const Ref<SpriteRenderer>& copy : around->copies) {
    EXPECT_EQ(copy->sprite, floorRenderer->sprite) << "the copies show the floor the battle picked";
    EXPECT_LT(copy->sortingOrder, floorRenderer->sortingOrder);
    const Vec3 p = copy->transform().localPosition();
    EXPECT_NEAR(std::fabs(p.x), copy->flipX ? size.x : 0, 1e-4);
    EXPECT_NEAR(std::fabs(p.y), copy->flipY ? size.y : 0, 1e-4);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BattleHudTest,
                         ::testing::Values(Size{1280, 720}, Size{1024, 768}, Size{2400, 1080}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                           return Concat("W", p.param.w, "x", p.param.h);
                         });

}  // namespace
}  // namespace rb::game
