// How the texture cache takes a raster that cannot be made: a request beyond the largest side is
// drawn from a clamped raster, a failure that may pass (out of memory) is tried again later, and only
// a file whose content cannot be drawn becomes a placeholder for good.
#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

const Rgb kRed{255, 0, 0}, kMagenta{255, 0, 255};

class RasterFailureTest : public PresentationTest {
 protected:
  SpriteRenderer& AddBar(Scene& s, Vec2 drawSize) {
    GameObject& go = s.CreateObject("Bar");
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.sprite = FixtureSprite("tall_bar.svg");  // ten times as tall as it is wide
    sr.drawSize = drawSize;
    return sr;
  }
};

TEST_F(RasterFailureTest, AnOversizedRequestIsDrawnFromAClampedRasterAndTheSpriteStaysGood) {
  SpriteRenderer* bar = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    bar = &AddBar(s, {6, 60});  // 600 x 6,000 pixels: taller than any raster may be
  });
  Draw();
  EXPECT_TRUE(Pixel(640, 360).near(kRed)) << Pixel(640, 360);
  EXPECT_FALSE(bar->sprite->placeholder);
  bar->drawSize = {0.5f, 5};
  Draw();
  EXPECT_TRUE(Pixel(640, 360).near(kRed)) << Pixel(640, 360);
  EXPECT_TRUE(Pixel(640, 150).near(kRed)) << Pixel(640, 150);
  EXPECT_FALSE(Pixel(700, 360).near(kRed)) << "no wider than drawn";
}

TEST_F(RasterFailureTest, AWantOfMemoryIsTriedAgainLaterAndNeverMakesAPlaceholder) {
  SpriteRenderer* box = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    GameObject& go = s.CreateObject("Box");
    box = &go.AddComponent<SpriteRenderer>();
    box->sprite = FixtureSprite("red_square.svg");
  });
  render->painter()->textures().Clear();  // as if the scene's preparation had not made it
  FailNextRastersForTesting(1);
  Draw();
  EXPECT_FALSE(Pixel(640, 360).near(kMagenta)) << "not a placeholder";
  EXPECT_FALSE(Pixel(640, 360).near(kRed)) << "nothing to show yet";
  EXPECT_FALSE(box->sprite->placeholder);
  int frames = 0;
  while (!Pixel(640, 360).near(kRed) && frames++ < 120) Draw();
  EXPECT_TRUE(Pixel(640, 360).near(kRed)) << Pixel(640, 360);
  EXPECT_GT(frames, 10) << "tried again a little later, not at every frame";
  int lines = 0;
  for (const auto& l : Log::History()) lines += l.text.find("red_square.svg for now") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace rb::test
