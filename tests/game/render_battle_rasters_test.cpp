// The game's scenes in a window: their rasters are prepared while they load, so that their frames of
// play rasterise nothing: the menu, and the battle from its approach through the countdown's zoom into
// the fight; and a scene change keeps the texture memory within the budget.
#include "support/GameFixture.h"

namespace rb::game::test {
namespace {

class WindowedScenesTest : public GameFixture {
 protected:
  // A small window: every frame is drawn, and the rules do not depend on the size.
  int screenWidth() override { return 480; }
  int screenHeight() override { return 270; }
  RenderSystem::Options renderOptions() override {
    RenderSystem::Options o = GameFixture::renderOptions();
    o.headless = false;
    o.vsync = false;
    return o;
  }
  TextureCache& Cache() { return render->painter()->textures(); }
  // What the worker was asked for, made and taken (as a moment of play would, without a race).
  void LetTheWorkerFinish() {
    Cache().FinishPending(0);
    Frames(1);
  }
};

TEST_F(WindowedScenesTest, TheBattleFromItsApproachThroughTheZoomIntoTheFightRasterisesNothing) {
  if (!render->ok() || !render->painter()) GTEST_SKIP() << "no window could be opened here";
  SetInt(GC::SelectedModeKey, 0);
  LoadScene("GamePlay");
  // What the first frame shows at once; the rest (the cars, the hidden panels) on the worker.
  EXPECT_GT(Cache().stats().prepared, 0);
  EXPECT_GT(Cache().pendingCount(), 20u) << "the cars and their parts, the panels";
  LetTheWorkerFinish();
  ASSERT_TRUE(StepUntil(
      [] {
        auto* ok = ComponentOf<Button>("UiController/OkBtn");
        return ok && Active("UiController/OkBtn") && ok->IsInteractable();
      },
      10));
  Click("UiController/OkBtn");
  const size_t rasters = Cache().textureCount();
  ASSERT_TRUE(
      StepUntil([] { return GameController::instance && GameController::instance->IsFightRunning(); }, 30));
  Seconds(2);
  EXPECT_EQ(Cache().stats().madeInFrames, 0) << "nothing rasterised inside a frame";
  EXPECT_EQ(Cache().textureCount(), rasters) << "the zoom drew the rasters of the load";
  EXPECT_LE(Cache().bytes(), Cache().budget());
}

TEST_F(WindowedScenesTest, FromTheMenuIntoABattleAndBackTheRastersStayWithinTheBudget) {
  if (!render->ok() || !render->painter()) GTEST_SKIP() << "no window could be opened here";
  LoadScene("MainMenu");
  LetTheWorkerFinish();
  Seconds(1);
  EXPECT_EQ(Cache().stats().madeInFrames, 0);
  const size_t menu = Cache().bytes();
  SetInt(GC::SelectedModeKey, 0);
  LoadScene("GamePlay");
  LetTheWorkerFinish();
  Seconds(1);
  EXPECT_GT(Cache().bytes(), menu);
  LoadScene("MainMenu");
  LetTheWorkerFinish();
  Seconds(1);
  EXPECT_EQ(Cache().stats().madeInFrames, 0);
  EXPECT_LE(Cache().bytes(), menu * 11 / 10) << "the battle's rasters went with it";
  EXPECT_LE(Cache().bytes(), Cache().budget());
}

}  // namespace
}  // namespace rb::game::test
