// Every player car and every computer-driven car as their templates build them, standing in an arena
// with their health bars, drawn in a real window (Xvfb when there is a display, else offscreen). The
// pictures go to $RAMBASH_SHOT_DIR (default: the system's temporary folder) for a person to look at;
// the test checks what can be checked in pixels: each car is drawn where it stands and each health
// bar shows its fill above its car.
#include <cstdlib>
#include <filesystem>

#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/CarTemplates.h"
#include "game/cars/PlayerController.h"
#include "game/garage/CarsData.h"
#include "game/state/GameConfiguration.h"
#include "support/PresentationFixture.h"

namespace rb::game {
namespace {

class CarsScreenshotTest : public test::PresentationTest {
 protected:
  RenderSystem::Options options() override {
    RenderSystem::Options o = PresentationTest::options();
    o.width = 1280;
    o.height = 720;
    return o;
  }
  void SetUp() override {
    PresentationTest::SetUp();
    if (IsSkipped()) return;
    DataAssets::Clear();
    PlayerPrefs::UseInMemory();
    GameConfiguration::SetStringKeyValue(GameConfiguration::UserNameKey, "Tester");
    engine.AddSystem(std::make_unique<PhysicsSystem>());
  }
  static std::filesystem::path ShotDir() {
    const char* dir = std::getenv("RAMBASH_SHOT_DIR");
    std::filesystem::path p = dir && *dir ? dir : std::filesystem::temp_directory_path() / "rambash-cars";
    std::filesystem::create_directories(p);
    return p;
  }
  // The arena's floor and walls, the camera that shows the whole arena.
  static void Arena(Scene& s, int theme) {
    Camera& cam = MakeCamera(s);
    cam.orthographicSize = 4.02f;
    auto& floor = s.CreateObject("Floor").AddComponent<SpriteRenderer>();
    floor.sprite = Sprite::Load(Concat("assets/sprites/arena/floor_", theme, ".svg"));
    floor.sortingOrder = -10;
    auto& walls = s.CreateObject("Boundary").AddComponent<SpriteRenderer>();
    walls.sprite = Sprite::Load(Concat("assets/sprites/arena/boundary_", theme, ".svg"));
    walls.sortingOrder = -9;
  }
  // Whether the pixels around a world point differ from the empty arena's (something is drawn there).
  int ChangedAround(const std::vector<std::uint32_t>& empty, Vec2 world, int radius) const {
    const Vec2 sp = Camera::main()->WorldToScreenPoint(world);
    int changed = 0;
    for (int y = static_cast<int>(sp.y) - radius; y <= static_cast<int>(sp.y) + radius; ++y)
      for (int x = static_cast<int>(sp.x) - radius; x <= static_cast<int>(sp.x) + radius; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
        changed += pixels[i] != empty[i];
      }
    return changed;
  }
};

TEST_F(CarsScreenshotTest, EveryCarStandsInTheArenaWithItsHealthBarAndItsFittedParts) {
  std::vector<Ref<GameObject>> players, ais;
  BuildScene([&](Scene& s) {
    Arena(s, 0);
    players = BuildPlayerCarTemplates(s);
    ais = BuildAiCarTemplates(s);
  });
  Frames(1);
  Draw();
  const std::vector<std::uint32_t> empty = pixels;

  struct Placed {
    Ref<GameObject> car;
    Vec2 at;
    float fill;
  };
  std::vector<Placed> placed;
  for (size_t i = 0; i < players.size(); ++i) {
    const Vec2 at{-5.0f + 2.5f * static_cast<float>(i), 1.6f};
    GameObject& car = Instantiate(*players[i], Vec3(at), 0);
    placed.push_back({&car, at, 1.0f - 0.2f * static_cast<float>(i)});
  }
  for (size_t i = 0; i < ais.size(); ++i) {
    const Vec2 at{-4.2f + 2.8f * static_cast<float>(i), -1.8f};
    GameObject& car = Instantiate(*ais[i], Vec3(at), 180);
    placed.push_back({&car, at, 0.9f - 0.25f * static_cast<float>(i)});
  }
  engine.Frame(0.02);
  for (Placed& p : placed) {
    HealthManager* h = p.car->GetComponent<HealthManager>();
    h->UpdateHealth(HealthType::Damage, h->maxHealth * (1 - p.fill), AttackerType::none);
  }
  engine.Frame(0.6);  // past the damage flash
  Draw();
  const auto first = ShotDir() / "cars_in_arena.png";
  ASSERT_TRUE(render->Screenshot(first.string()));
  std::cout << "screenshot: " << first << "\n";

  const HealthBarSpec& bar = CarsCatalog::Get().chassis.healthBar;
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.car->name);
    EXPECT_GT(ChangedAround(empty, p.at, 10), 300) << "the car is drawn";
    EXPECT_GT(ChangedAround(empty, p.at + Vec2{-bar.size.x / 2 + 0.08f, bar.offset.y}, 2), 10)
        << "its bar shows";
  }

  // The player's cars again with the best part of every kind fitted, turned, with their effects on.
  auto garage = GarageCarsList::Get();
  garage->SaveSelectedItems(3, 3, 3, 3);
  for (size_t i = 0; i < players.size(); ++i) Destroy(placed[i].car.get());
  engine.Frame(0.02);
  std::vector<PlayerController*> fitted;
  for (size_t i = 0; i < players.size(); ++i) {
    const Vec2 at{-5.0f + 2.5f * static_cast<float>(i), 1.6f};
    fitted.push_back(
        Instantiate(*players[i], Vec3(at), 20.0f * static_cast<float>(i)).GetComponent<PlayerController>());
  }
  engine.Frame(0.02);
  fitted[1]->ApplyPowerUpToPlayer(PowerType::Nitro);
  fitted[2]->ApplyPowerUpToPlayer(PowerType::Sheild_ATK);
  fitted[3]->ApplyPowerUpToPlayer(PowerType::Shield_DFNS);
  fitted[4]->healthManager->UpdateHealth(HealthType::Damage, 40, AttackerType::AI);  // the damage flash
  engine.Frame(0.02);
  Draw();
  const auto second = ShotDir() / "cars_fitted.png";
  ASSERT_TRUE(render->Screenshot(second.string()));
  std::cout << "screenshot: " << second << "\n";
  for (PlayerController* p : fitted) {
    EXPECT_TRUE(p->engines.back()->activeSelf());
    EXPECT_TRUE(p->Wheels.back()->activeSelf());
  }
}

}  // namespace
}  // namespace rb::game
