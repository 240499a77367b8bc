#include <gtest/gtest.h>

#include <cmath>

#include "game/cars/Jumparrow.h"
#include "support/EngineFixture.h"

namespace rb::game {
namespace {

class JumparrowTest : public test::EngineTest {
 protected:
  Jumparrow* arrow = nullptr;
  SpriteRenderer* strip = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    BuildScene([&](Scene& s) {
      GameObject& go = s.CreateObject("JumpArrows");
      strip = &go.AddComponent<SpriteRenderer>();
      strip->tiled = true;
      arrow = &go.AddComponent<Jumparrow>();
    });
    Frames(1);  // Start finds the renderer
  }
  float offset() const { return strip->material().mainTextureOffset.x; }
};

// The scroll runs for as long as the ramp is on screen: the offset keeps its phase but stays within one
// tile, so it neither jitters nor stops once a float can no longer take a step of the rate.
TEST_F(JumparrowTest, OffsetScrollsByTheRateAndStaysWithinOneTile) {
  struct Case {
    float start;
  } cases[] = {{0.0f}, {0.05f}, {-16777216.0f}, {16777216.0f}, {-3.0e9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    strip->material().mainTextureOffset.x = c.start;
    const double t0 = Time::time();
    Seconds(2.0);
    const long steps = std::lround((Time::time() - t0) / 0.02);
    ASSERT_GT(steps, 90);
    EXPECT_GE(offset(), 0.0f);
    EXPECT_LT(offset(), 1.0f);
    // The phase a float of the start's fraction would have reached.
    const double startFraction = c.start - std::floor(static_cast<double>(c.start));
    double expected = startFraction - arrow->Rate * static_cast<double>(steps);
    expected -= std::floor(expected);
    double diff = std::abs(offset() - expected);
    diff = std::min(diff, 1.0 - diff);
    EXPECT_LT(diff, 1e-3);
  }
}

TEST_F(JumparrowTest, HoursOfScrollingKeepTheStepExact) {
  // About seven hours of physics steps at 50 a second.
  for (int i = 0; i < 1'250'000; ++i) arrow->FixedUpdate();
  const float before = offset();
  arrow->FixedUpdate();
  float step = before - offset();
  if (step < 0) step += 1.0f;
  EXPECT_NEAR(step, arrow->Rate, 1e-5);
}

}  // namespace
}  // namespace rb::game
