// Inputs the SVG fuzzer found, kept as regression tests. A sprite file whose width and height are far
// apart asked the rasteriser for a picture of gigabytes; a number near the float limit in a gradient
// made the rasteriser read far outside its colour table (a crash), and so did a gradient with a single
// stop. All now give a placeholder with one log line.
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

// Found as a crash in the rasteriser of SDL_image's SVG loader; the same with the number as the
// radius, the centre, a coordinate of the path or a transform.
TEST_F(SvgFinding, NumberBeyondTheRange_IsAPlaceholderAndNeverRasterised) {
  const char* files[] = {
      R"svg(<svg width="60" height="61"><radialGradient id="g" gradientUnits="userSpaceOnUse" cx="1e39" r="1e39">)svg"
      R"svg(<stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/></radialGradient>)svg"
      R"svg(<circle cx="30" cy="30" r="23" fill="url(#g)"/></svg>)svg",
      R"svg(<svg width="60" height="60"><path d="M0 0L1e39,5Z" fill="red"/></svg>)svg",
      R"svg(<svg width="60" height="60"><g transform="scale(99999999999)"><rect width="1" height="1"/></g></svg>)svg",
  };
  for (const char* svg : files) {
    Sprite::ClearCache();
    Log::ClearHistory();
    auto sprite = Write("far.svg", svg);
    EXPECT_TRUE(sprite->placeholder) << svg;
    EXPECT_EQ(BrokenLines(), 1);
    TextureCache cache(renderer_, true, true);
    for (long long frame = 1; frame <= 4; ++frame)
      EXPECT_EQ(cache.Get(*sprite, 40.0f, frame, 30.0f), nullptr);
    int w = 0, h = 0;
    EXPECT_EQ(cache.GetTurned(*sprite, 32, 24, 45.0f, false, false, 5, w, h), nullptr);
  }
}

// The rasteriser fills a one-stop gradient's colour table from 256 stops; where the heap ends after the
// one it has, that read crashed. The stops are counted as the rasteriser's parser counts them: it makes a
// shape's gradient from the stops it has seen when it meets the shape.
TEST_F(SvgFinding, GradientStops_FewerThanTwo_IsAPlaceholder) {
  const std::string head = R"svg(<svg width="60" height="60">)svg";
  const std::string circle = R"svg(<circle cx="30" cy="30" r="23" fill="url(#g)"/>)svg";
  const std::string two = R"svg(<stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/>)svg";
  struct Case {
    const char* what;
    std::string svg;
    bool placeholder;
  } cases[] = {
      {"the fuzzer's file: broken tags around a single stop",
       R"svg(<svg x width="60" height="6Gradient><radialGradient id="g2"str/><stop o1""/>)svg"
       "\n"
       R"svg(<circle cx="30" cy="30" r="23" fill="url(#g2) og>)svg"
       "\n",
       true},
      {"one well-formed stop",
       head + R"svg(<linearGradient id="g"><stop offset="0" stop-color="red"/>)svg" + "</linearGradient>" +
           circle + "</svg>",
       true},
      {"a stop with no space before '/>' is no stop to the parser",
       head + R"svg(<radialGradient id="g"><stop offset="0" stop-color="red"/><stop/></radialGradient>)svg" +
           circle + "</svg>",
       true},
      {"no stops of its own, borrowing another's",
       head +
           R"svg(<linearGradient id="one"><stop offset="0" stop-color="red"/><stop offset="1"/></linearGradient>)svg" +
           R"svg(<linearGradient id="g" xlink:href="#one"></linearGradient>)svg" + circle + "</svg>",
       true},
      {"two stops", head + R"svg(<radialGradient id="g">)svg" + two + "</radialGradient>" + circle + "</svg>",
       false},
      {"a second stop after the gradient's end tag still joins it",
       head +
           R"svg(<linearGradient id="g"><stop offset="0" stop-color="red"/></linearGradient><stop offset="1"/>)svg" +
           circle + "</svg>",
       false},
      {"the fuzzer's second file: the second stop comes after the shape",
       R"svg(<svg g" width="60" height="6t><radialGradient id="g2" g2b)"/></radialGradi><stop top-1&>)svg"
       "\n"
       R"svg(<circle cx="30" cy="30" r="23" fill="url(#g2)" stroke="#1bidth6"/><stop>)svg"
       "\n",
       true},
      {"a comment between the stops changes nothing",
       head +
           R"svg(<linearGradient id="g"><stop offset="0"/><!-- mid --><stop offset="1"/></linearGradient>)svg" +
           circle + "</svg>",
       false},
      {"no stops and no borrowing draws nothing of that shape",
       head + R"svg(<linearGradient id="g"></linearGradient><rect width="60" height="60" fill="red"/>)svg" +
           circle + "</svg>",
       false},
  };
  for (const Case& c : cases) {
    Sprite::ClearCache();
    Log::ClearHistory();
    auto sprite = Write("grad.svg", c.svg);
    EXPECT_EQ(sprite->placeholder, c.placeholder) << c.what;
    EXPECT_EQ(BrokenLines(), c.placeholder ? 1 : 0) << c.what;
    TextureCache cache(renderer_, true, true);
    SDL_Texture* t = cache.Get(*sprite, 40.0f, 1, 40.0f);
    EXPECT_EQ(t != nullptr, !c.placeholder) << c.what;
  }
}

TEST_F(SvgFinding, ColoursAndLongDecimals_AreNotTakenForLargeNumbers) {
  auto sprite =
      Write("fine.svg", R"(<svg width="60" height="60"><path d="M-50 40 Q10 19.896968789991877 60 40Z")"
                        R"( fill="#2e333c" stroke="#1e39ff"/></svg>)");
  EXPECT_FALSE(sprite->placeholder);
  EXPECT_EQ(BrokenLines(), 0);
}

TEST_F(SvgFinding, RootSize_IsReadFromTheRootsOwnWidthAndHeight) {
  struct Case {
    const char* svg;
    float w, h;  // 0: no size, a placeholder
  } cases[] = {
      {R"(<svg width="200" height="100"><rect width="9" height="9"/></svg>)", 200, 100},
      {R"(<svg stroke-width="7" width = ' 64.5' height="32"><rect width="9" height="9"/></svg>)", 64.5f, 32},
      {R"(<svg viewBox="0 0 10 10"
width="30"
height="40"><rect width="9" height="9"/></svg>)",
       30, 40},
      {R"(<svg height="100"><rect width="9" height="9"/></svg>)", 0, 0},
      {R"(<svg width="." height="100"><rect width="9" height="9"/></svg>)", 0, 0},
      {R"(<svg width="-5" height="100"><rect width="9" height="9"/></svg>)", 0, 0},
      {R"(<svg width="0" height="100"><rect width="9" height="9"/></svg>)", 0, 0},
      {R"(<rect width="9" height="9"/>)", 0, 0},
  };
  for (const Case& c : cases) {
    Sprite::ClearCache();
    auto sprite = Write("size.svg", c.svg);
    EXPECT_EQ(sprite->placeholder, c.w == 0) << c.svg;
    if (c.w > 0) {
      EXPECT_FLOAT_EQ(sprite->pixelSize.x, c.w) << c.svg;
      EXPECT_FLOAT_EQ(sprite->pixelSize.y, c.h) << c.svg;
    }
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
