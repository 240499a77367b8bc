// Inputs the SVG fuzzer found, kept as regression tests: a sprite file whose width and height are far
// apart asked the rasteriser for a picture of gigabytes; now it becomes a placeholder with one log line.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/TempDir.h"

namespace rb {
namespace {

class SvgFinding : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ClearHistory();
    Sprite::ClearCache();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    Sprite::ClearCache();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
  }
  std::shared_ptr<Sprite> Write(const std::string& name, const std::string& svg) {
    const auto file = dir / name;
    std::ofstream(file, std::ios::binary) << svg;
    return Sprite::Load(file.string());
  }
  static int BrokenLines() {
    int n = 0;
    for (const auto& l : Log::History())
      if (l.level == LogLevel::Error && l.text.find("Missing or broken sprite") != std::string::npos) ++n;
    return n;
  }

  test::TempDir dir;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

constexpr const char* kThinAndTall =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="0.0001" height="90000">)"
    R"(<rect width="1" height="1" fill="red"/></svg>)";

TEST_F(SvgFinding, ExtremeAspect_BucketedSize_IsAPlaceholderNotAHugePicture) {
  auto sprite = Write("thin.svg", kThinAndTall);
  ASSERT_FALSE(sprite->placeholder);  // its size reads fine; drawing it is what went wrong
  TextureCache cache(renderer_);
  EXPECT_EQ(cache.Get(*sprite, 40.0f, 1), nullptr);
  EXPECT_TRUE(sprite->placeholder);
  EXPECT_EQ(BrokenLines(), 1);
  // Once broken, it is not tried again (and not logged again).
  EXPECT_EQ(cache.Get(*sprite, 80.0f, 2), nullptr);
  EXPECT_EQ(BrokenLines(), 1);
}

TEST_F(SvgFinding, ExtremeAspect_ExactAndTurnedSizes_AreRefusedToo) {
  for (const char* svg :
       {kThinAndTall, R"(<svg width="90000" height="0.0001"><rect width="1" height="1"/></svg>)"}) {
    Sprite::ClearCache();
    auto sprite = Write("wide.svg", svg);
    TextureCache cache(renderer_, /*exactSizes=*/true, /*keepPixels=*/true);
    for (long long frame = 1; frame <= 4; ++frame)
      EXPECT_EQ(cache.Get(*sprite, 40.0f, frame, 30.0f), nullptr);
    int w = 0, h = 0;
    EXPECT_EQ(cache.GetTurned(*sprite, 32, 24, 45.0f, false, false, 5, w, h), nullptr);
  }
}

TEST_F(SvgFinding, OrdinarySprite_StillRasterises) {
  auto sprite =
      Write("ok.svg", R"(<svg width="200" height="100"><rect width="200" height="100" fill="#f00"/></svg>)");
  TextureCache cache(renderer_);
  SDL_Texture* t = cache.Get(*sprite, 64.0f, 1);
  ASSERT_NE(t, nullptr);
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(BrokenLines(), 0);
}

}  // namespace
}  // namespace rb
