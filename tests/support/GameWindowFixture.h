// The game's own scenes in a real window of a given shape, for tests of what the player sees: the
// presentation fixture's window, input, interface and renderer, plus physics, muted audio on the dummy
// driver, an in-memory preference store, fresh data assets and the game's registered scenes. The
// window's size is the test's parameter; pictures go under the build tree (test-artifacts/<folder>) or
// $RAMBASH_SHOT_DIR/<folder>.
//
//   class Screens : public rb::test::GameWindowTest {};
//   TEST_P(Screens, Something) { SceneManager::LoadSceneNow("MainMenu"); ... Shot("menu", "screens"); }
//   INSTANTIATE_TEST_SUITE_P(Windows, Screens, ::testing::Values(WindowShape{1280, 720}), ShapeName);
#pragma once

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/LaunchOptions.h"
#include "game/battle/GameController.h"
#include "game/scenes/Scenes.h"
#include "support/PresentationFixture.h"

namespace rb::test {

struct WindowShape {
  int w, h;
};
inline void PrintTo(const WindowShape& s, std::ostream* os) { *os << s.w << "x" << s.h; }
inline std::string ShapeName(const ::testing::TestParamInfo<WindowShape>& p) {
  return Concat("W", p.param.w, "x", p.param.h);
}

class GameWindowTest : public PresentationTest, public ::testing::WithParamInterface<WindowShape> {
 protected:
  RenderSystem::Options options() override {
    RenderSystem::Options o = PresentationTest::options();
    o.width = GetParam().w;
    o.height = GetParam().h;
    return o;
  }
  void SetUp() override {
    PresentationTest::SetUp();
    if (IsSkipped()) return;
    DataAssets::Clear();
    PlayerPrefs::UseInMemory();
    game::LaunchOptions launch;
    launch.headless = true;
    game::SetLaunchOptions(launch);
    game::GameController::isGenericClassInit = false;
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    Audio::SetMuted(true);
    engine.AddSystem(std::make_unique<AudioSystem>());
    game::RegisterGameScenes();
  }
  void TearDown() override {
    PlayerPrefs::Close();
    DataAssets::Clear();
    game::SetLaunchOptions({});
    PresentationTest::TearDown();
  }

  static std::filesystem::path ShotDir(const std::string& folder) {
    const char* dir = std::getenv("RAMBASH_SHOT_DIR");
#ifdef RAMBASH_TEST_ARTIFACTS
    const std::filesystem::path root = dir && *dir ? std::filesystem::path(dir) : RAMBASH_TEST_ARTIFACTS;
#else
    const std::filesystem::path root =
        dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "rambash-shots";
#endif
    std::filesystem::create_directories(root / folder);
    return root / folder;
  }
  // The current frame as <folder>/<name>_<W>x<H>.png.
  std::string Shot(const std::string& name, const std::string& folder) {
    const auto path = ShotDir(folder) / Concat(name, "_", GetParam().w, "x", GetParam().h, ".png");
    EXPECT_TRUE(render->Screenshot(path.string()));
    return path.string();
  }
};

}  // namespace rb::test
