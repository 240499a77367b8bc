// The menu after the splash, in a window: while the splash is shown, the menu's first frame's rasters are
// made by the worker (rasterised on a first start, read from the disk cache on the next), so that the
// menu's own load finds them made; a splash that ends before they are all made still leads to a complete
// menu; a run without a window builds nothing ahead; and a scene built ahead wakes nothing.
#include <filesystem>

#include "engine/render/ScenePrewarm.h"
#include "game/hud/MySoundManager.h"
#include "game/menus/MainMenuController.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace rb::game::test {
namespace {

class MenuPrewarmTest : public GameFixture {
 protected:
  int screenWidth() override { return 480; }
  int screenHeight() override { return 270; }
  RenderSystem::Options renderOptions() override {
    RenderSystem::Options o = GameFixture::renderOptions();
    o.headless = false;
    o.vsync = false;
    o.rasterCacheFolder = cache.path().string();
    return o;
  }
  void SetUp() override {
    GameFixture::SetUp();
    if (!render->ok() || !render->painter() || !render->rasterWorker())
      GTEST_SKIP() << "no window could be opened here";
  }
  TextureCache& Cache() { return render->painter()->textures(); }
  size_t FilesInCache() const {
    size_t n = 0;
    std::error_code ec;
    for (const auto& f : std::filesystem::recursive_directory_iterator(cache.path(), ec))
      n += f.is_regular_file();
    return n;
  }
  // The splash's first frame, which asks for the menu's rasters.
  void StartTheSplash() {
    LoadScene(kSplashScene);
    Frames(1);
  }
  // Frames of the splash until it hands over; the worker has had its time (it runs on its own thread
  // meanwhile, so the test waits for it rather than for the wall clock).
  void PlayTheSplashOut() {
    render->rasterWorker()->Finish();
    ASSERT_TRUE(StepUntil([this] { return SceneName() == kMainMenuScene; }, 5));
  }
  // The frame of play just drawn against the same frame drawn with every picture made at once.
  void ExpectTheFrameComplete() {
    std::vector<std::uint32_t> played, complete;
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadPixels(played, w, h));
    ASSERT_TRUE(render->DrawFrame(true));
    ASSERT_TRUE(render->ReadPixels(complete, w, h));
    size_t differ = 0;
    for (size_t i = 0; i < played.size(); ++i) differ += played[i] != complete[i];
    EXPECT_LE(differ, played.size() / 200) << "pixels of the menu's first frame missing";
  }

  rb::test::TempDir cache;  // empty: a first start on this machine
};

TEST_F(MenuPrewarmTest, TheMenuAfterTheSplashDrawsRastersMadeDuringItOnAFirstStartAndFromDiskOnTheNext) {
  for (const bool firstStart : {true, false}) {
    SCOPED_TRACE(firstStart ? "first start" : "second start");
    if (!firstStart) {  // the same machine, started again
      TearDown();
      SetUp();
    }
    StartTheSplash();
    PlayTheSplashOut();
    const TextureCache::Stats atTheMenu = Cache().stats();
    EXPECT_GE(atTheMenu.byWorker, 10) << "made during the splash";
    if (firstStart)
      EXPECT_EQ(atTheMenu.fromDisk, 0) << "nothing on disk yet";
    else
      EXPECT_GE(atTheMenu.fromDisk, 10) << "read back, not rasterised again";
    // The menu's load made at most the one picture its wake chooses (the profile's flag), not the
    // background and the buttons its first frame shows.
    const long long splashPrepared = 2;  // the splash's background and logo
    EXPECT_LE(atTheMenu.prepared - splashPrepared, 1);
    Frames(1);
    EXPECT_EQ(Cache().stats().madeInFrames, 0);
    ExpectTheFrameComplete();
    EXPECT_LE(Cache().bytes(), Cache().budget());
  }
  EXPECT_GE(FilesInCache(), 10u) << "the first start's rasters kept for the next";
}

// Without a worker thread the worker makes one raster a frame, so the menu is sure to come first.
class MenuBeforeItsRastersTest : public MenuPrewarmTest {
 protected:
  RenderSystem::Options renderOptions() override {
    RenderSystem::Options o = MenuPrewarmTest::renderOptions();
    o.rasterThreads = false;
    return o;
  }
};

TEST_F(MenuBeforeItsRastersTest, ASplashThatEndsBeforeTheRastersAreMadeStillLeadsToACompleteMenu) {
  StartTheSplash();
  const size_t pending = Cache().pendingCount();
  ASSERT_GE(pending, 10u) << "the splash's hidden overlay and the menu's first frame, still to make";
  const long long prepared = Cache().stats().prepared;
  // The menu loads while the worker is still at it: the load makes its first frame's pictures itself.
  SceneManager::LoadScene(kMainMenuScene);
  Frames(1);
  ASSERT_EQ(SceneName(), kMainMenuScene);
  EXPECT_GE(Cache().stats().prepared - prepared, 10);
  Frames(1);  // the menu's first
  ExpectTheFrameComplete();
  // The worker's copies of what the load made come late: they are dropped, not kept beside them.
  Cache().FinishPending(0);
  Frames(2);
  EXPECT_EQ(Cache().stats().madeInFrames, 0);
  EXPECT_EQ(Cache().pendingCount(), 0u);
  EXPECT_LE(Cache().bytes(), Cache().budget());
  ExpectTheFrameComplete();
}

TEST_F(MenuPrewarmTest, NothingIsBuiltAheadForASceneThatIsNotRegistered) {
  StartTheSplash();
  const size_t pending = Cache().pendingCount();
  const PrewarmReport r = PrewarmScene("NoSuchScene");
  EXPECT_FALSE(r.built);
  EXPECT_EQ(Cache().pendingCount(), pending);
}

// The default fixture: headless, where a scene's load makes its rasters at once.
class HeadlessPrewarmTest : public GameFixture {};

TEST_F(HeadlessPrewarmTest, AHeadlessRunBuildsNothingAheadAndItsSplashStillLeadsToTheMenu) {
  LoadScene(kSplashScene);
  EXPECT_FALSE(PrewarmScene(kMainMenuScene).built);
  ASSERT_TRUE(StepUntil([this] { return SceneName() == kMainMenuScene; }, 5));
}

TEST_F(HeadlessPrewarmTest, ASceneBuiltAheadWakesNothingJoinsNothingAndDecodesNoSound) {
  LoadScene(kSplashScene);
  std::unique_ptr<Scene> menu = engine->lifecycle().BuildDormant(kMainMenuScene);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->isDormant());
  EXPECT_FALSE(MainMenuController::instance) << "its controller never woke";
  EXPECT_EQ(FindObjectOfType<MainMenuController>(), nullptr) << "not among the loaded scenes";
  EXPECT_EQ(SceneName(), kSplashScene);
  Transform* sounds = menu->root().Find("MySoundManager");
  ASSERT_NE(sounds, nullptr);
  AudioClipPtr* click = sounds->gameObject().GetComponent<MySoundManager>()->ClipFor(SoundType::btn_click);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(*click, nullptr) << "a scene only looked at plays nothing";
  menu.reset();
  // The real one, loaded afterwards, is whole.
  ASSERT_TRUE(StepUntil([this] { return SceneName() == kMainMenuScene; }, 5));
  ASSERT_TRUE(MainMenuController::instance);
  Transform* live = SceneManager::GetActiveScene().root().Find("MySoundManager");
  ASSERT_NE(live, nullptr);
  EXPECT_NE(*live->gameObject().GetComponent<MySoundManager>()->ClipFor(SoundType::btn_click), nullptr);
}

}  // namespace
}  // namespace rb::game::test
