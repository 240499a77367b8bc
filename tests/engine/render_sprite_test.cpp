/*
 * Draws small scenes and checks single pixels of the result. A test fills a scene in BuildScene,
 * keeps pointers to the components it wants to change, calls Draw and then reads Pixel; after a
 * change it must Draw again before reading. With the camera at the origin a 1280 by 720 view shows
 * 100 pixels per world unit around (640, 360), and world y grows upwards while screen y grows
 * downwards. The headless fixtures at the end run the same scenes without a window, through a
 * screenshot file or the offscreen picture.
 */
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>

#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

class SpriteDrawTest : public PresentationTest {
 protected:
  // Returns the component itself, so a test can keep its address and change the renderer between
  // draws, after BuildScene has returned.
  SpriteRenderer& AddSprite(Scene& s, const std::string& name, const std::string& file, Vec2 pos,
                            int order = 0) {
    GameObject& go = s.CreateObject(name);
    go.transform().setPosition({pos.x, pos.y, 0});
    auto& sr = go.AddComponent<SpriteRenderer>();
    sr.sprite = FixtureSprite(file);
    sr.sortingOrder = order;
    return sr;
  }
  // Four tiles of red and green halves, from x = 440 to 840 on screen.
  SpriteRenderer& BuildTiledFloor() {
    SpriteRenderer* floor = nullptr;
    BuildScene([&](Scene& s) {
      MakeCamera(s);
      floor = &AddSprite(s, "Floor", "red_green_halves.svg", {0, 0});
    });
    // One repeat is 1 unit wide, so a draw size of 4 by 1 holds four of them: 400 pixels, 200 on
    // each side of the centre at 640.
    floor->drawSize = {4, 1};
    floor->tiled = true;
    return *floor;
  }
};

// kBlack is what a test expects where no sprite covers the background, kMagenta what it expects in
// place of a picture that cannot be loaded.
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlack{0, 0, 0}, kMagenta{255, 0, 255};

TEST_F(SpriteDrawTest, SpriteLandsWhereTheCameraPutsIt) {
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    AddSprite(s, "Box", "red_square.svg", {2, 1});
  });
  Draw();
  // 100 pixels per unit: the 1-unit box is centred at (840, 260) and 100 pixels wide.
  EXPECT_TRUE(Pixel(840, 260).near(kRed)) << Pixel(840, 260);
  // Two opposite corners, 3 pixels inside the edges: the box spans 790 to 890 across and 210 to
  // 310 down.
  EXPECT_TRUE(Pixel(793, 213).near(kRed));
  EXPECT_TRUE(Pixel(886, 306).near(kRed));
  // 6 pixels beyond the right and top edges, so a box drawn too large fails here.
  EXPECT_TRUE(Pixel(840 + 56, 260).near(kBlack));
  EXPECT_TRUE(Pixel(840, 260 - 56).near(kBlack));
  // The world origin must stay empty, or the position was ignored.
  EXPECT_TRUE(Pixel(640, 360).near(kBlack));
}

TEST_F(SpriteDrawTest, CameraMovesAndZoomsTheView) {
  Camera* cam = nullptr;
  BuildScene([&](Scene& s) {
    cam = &MakeCamera(s);
    AddSprite(s, "Box", "red_square.svg", {2, 1});
  });
  // The camera now looks straight at the box, which has to move to the screen centre.
  cam->transform().setPosition({2, 1, 0});
  cam->orthographicSize = 1.8f;  // 200 pixels per unit
  Draw();
  EXPECT_TRUE(Pixel(640, 360).near(kRed));
  // At 200 pixels per unit the half width is 100 pixels: 95 is still inside, 106 is outside.
  EXPECT_TRUE(Pixel(640 + 95, 360).near(kRed));
  EXPECT_TRUE(Pixel(640 + 106, 360).near(kBlack));
  // The point is 1 unit right of and 1 unit below the camera at (2, 1), so it lands at 640 + 200
  // and 360 + 200.
  Vec2 p = cam->WorldToScreenPoint({3, 0});
  EXPECT_FLOAT_EQ(p.x, 840);
  EXPECT_FLOAT_EQ(p.y, 560);
  // Feeding the result back must return the starting point; the tolerance leaves room for float
  // rounding in the two conversions.
  Vec2 w = cam->ScreenToWorldPoint(p);
  EXPECT_NEAR(w.x, 3, 1e-4);
  EXPECT_NEAR(w.y, 0, 1e-4);
}

TEST_F(SpriteDrawTest, RotationAndScaleComeFromTheTransform) {
  SpriteRenderer* bar = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    bar = &AddSprite(s, "Bar", "green_bar.svg", {0, 0});  // 2 x 0.5 units
  });
  // A quarter turn stands the bar upright: it reaches 100 pixels up and down but just 25 to each
  // side, so 40 pixels to the right is background.
  bar->transform().setRotation(90);
  Draw();
  EXPECT_TRUE(Pixel(640, 360 - 90).near(kGreen));
  EXPECT_TRUE(Pixel(640, 360 + 90).near(kGreen));
  EXPECT_TRUE(Pixel(640 + 40, 360).near(kBlack));
  bar->transform().setRotation(0);
  bar->transform().setLocalScale({0.5f, 2, 1});  // 1 x 1 unit
  Draw();
  // Near the corner of the 100 pixel square. The unscaled bar would miss this point, being 25
  // pixels high above the centre, and would cover the next one, as it reaches 100 pixels to the
  // side.
  EXPECT_TRUE(Pixel(640 + 45, 360 - 45).near(kGreen));
  EXPECT_TRUE(Pixel(640 + 60, 360).near(kBlack));
}

TEST_F(SpriteDrawTest, HigherSortingOrderDrawsOnTopThenHierarchyOrder) {
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    // Created first but given the highest order, so drawing in plain hierarchy order would hide it
    // under the bar and fail the test.
    AddSprite(s, "Top", "red_square.svg", {0, 0}, 5);
    AddSprite(s, "Below", "green_bar.svg", {0, 0}, 0);
    AddSprite(s, "LeftFirst", "green_bar.svg", {-3, 0}, 1);
    AddSprite(s, "LeftSecond", "red_square.svg", {-3, 0}, 1);
  });
  Draw();
  EXPECT_TRUE(Pixel(640, 360).near(kRed));
  EXPECT_TRUE(Pixel(640 + 80, 360).near(kGreen));  // the bar sticks out beside the box
  EXPECT_TRUE(Pixel(340, 360).near(kRed));         // same order: the later one in the hierarchy wins
}

TEST_F(SpriteDrawTest, TintDisabledAndInactiveRenderers) {
  SpriteRenderer* a = nullptr;
  SpriteRenderer* b = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    a = &AddSprite(s, "Tinted", "white_square.svg", {-2, 0});
    b = &AddSprite(s, "Off", "red_square.svg", {2, 0});
  });
  // The tint multiplies the picture's colour, so white times blue gives pure blue.
  a->color = {0, 0, 1, 1};
  Draw();
  EXPECT_TRUE(Pixel(440, 360).near({0, 0, 255}));
  EXPECT_TRUE(Pixel(840, 360).near(kRed));
  b->setEnabled(false);
  Draw();
  EXPECT_TRUE(Pixel(840, 360).near(kBlack));
  // Enabled again before the object is switched off, so the second black pixel can come from the
  // inactive object alone.
  b->setEnabled(true);
  b->gameObject().SetActive(false);
  Draw();
  EXPECT_TRUE(Pixel(840, 360).near(kBlack));
}

TEST_F(SpriteDrawTest, MissingAndBrokenFilesDrawAMagentaBoxAndLogOnce) {
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    AddSprite(s, "Missing", "no_such_file.svg", {-2, 0});
    AddSprite(s, "Broken", "broken.svg", {2, 0});
  });
  // Drawn twice, so that a message logged on each frame would be counted twice below.
  Draw();
  Draw();
  EXPECT_TRUE(Pixel(440, 360).near(kMagenta)) << Pixel(440, 360);
  EXPECT_TRUE(Pixel(840, 360).near(kMagenta)) << Pixel(840, 360);
  int missing = 0, broken = 0;
  for (const auto& l : Log::History()) {
    // The comparison adds 1 for each log line that names the file.
    missing += l.text.find("no_such_file.svg") != std::string::npos;
    broken += l.text.find("broken.svg") != std::string::npos;
  }
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(broken, 1);
}

TEST_F(SpriteDrawTest, TiledSpriteRepeatsAndTheOffsetScrollsIt) {
  SpriteRenderer* floor = &BuildTiledFloor();
  Draw();
  // Four tiles from x = 440 to 840, each red then green.
  for (int tile = 0; tile < 4; ++tile) {
    // 25 and 75 are the middles of a tile's two halves, well away from the colour edges; the last
    // tile is read at 765 and 815.
    EXPECT_TRUE(Pixel(440 + tile * 100 + 25, 360).near(kRed)) << tile;
    EXPECT_TRUE(Pixel(440 + tile * 100 + 75, 360).near(kGreen)) << tile;
  }
  EXPECT_TRUE(Pixel(860, 360).near(kBlack));
  // Half a tile of scroll swaps red and green while the floor keeps its place on screen.
  floor->material().mainTextureOffset.x = 0.5f;
  Draw();
  EXPECT_TRUE(Pixel(440 + 25, 360).near(kGreen));
  EXPECT_TRUE(Pixel(440 + 75, 360).near(kRed));
}

// Only the fraction of an offset shows. Offsets far from zero (a texture scrolled for hours) draw
// the same tiles as their fraction and finish drawing: from 2^24 on a float counter stops counting.
TEST_F(SpriteDrawTest, TiledSpriteDrawsAtOffsetsFarFromZero) {
  SpriteRenderer* floor = &BuildTiledFloor();
  // At 2^24 = 16777216 floats lie 2 apart, so adding 1 gives the same number back and a loop
  // stepping by 1 would never end. At 2^22 = 4194304 they lie 0.5 apart, so 4194304.5 still holds
  // its half exactly.
  struct Case {
    float offset;
    bool halfTile;  // whether the fraction is one half (green first) or zero (red first)
  } cases[] = {{16777216.0f, false}, {-16777216.0f, false}, {16777218.0f, false}, {3.0e9f, false},
               {-3.0e9f, false},     {4194304.5f, true},    {-4194304.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // Both axes get the large value, so the vertical repeat is tried as well; the colours expected
    // along row 360 depend on the x fraction alone.
    floor->material().mainTextureOffset = {c.offset, c.offset};
    Draw();
    const Rgb first = c.halfTile ? kGreen : kRed, second = c.halfTile ? kRed : kGreen;
    for (int tile = 0; tile < 4; ++tile) {
      EXPECT_TRUE(Pixel(440 + tile * 100 + 25, 360).near(first)) << tile;
      EXPECT_TRUE(Pixel(440 + tile * 100 + 75, 360).near(second)) << tile;
    }
    EXPECT_TRUE(Pixel(860, 360).near(kBlack));
  }
}

TEST_F(SpriteDrawTest, OffsetWrapsAnUntiledSpriteWithinItself) {
  SpriteRenderer* arrow = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    arrow = &AddSprite(s, "Arrow", "red_green_halves.svg", {0, 0});
  });
  arrow->material().mainTextureOffset.x = -0.5f;  // ten steps of -0.05
  Draw();
  // Half a picture of shift swaps the halves in either direction. The outline stays at 590 to 690,
  // so what leaves on one side has to come back in on the other.
  EXPECT_TRUE(Pixel(640 - 25, 360).near(kGreen));
  EXPECT_TRUE(Pixel(640 + 25, 360).near(kRed));
  EXPECT_TRUE(Pixel(640 + 60, 360).near(kBlack));
}

TEST_F(SpriteDrawTest, MainCameraPrefersTheTaggedOne) {
  Camera* tagged = nullptr;
  BuildScene([&](Scene& s) {
    // Made before the tagged camera, so simply taking the first camera in the scene would fail.
    s.CreateObject("Other").AddComponent<Camera>();
    tagged = &MakeCamera(s);
  });
  EXPECT_EQ(Camera::main(), tagged);
  // With the tagged camera inactive, the lookup must fall back to the other one and not return
  // null.
  tagged->gameObject().SetActive(false);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject().name, "Other");
}

TEST(TextureCacheTest, SizesAreRoundedUpToSteps) {
  // The table shows a floor of 16, a ceiling of 4096 and steps that fit an eighth of the power of
  // two below: 100 lies between 64 and 128, the step is 8, and the result is 104.
  struct Case {
    float in;
    int out;
  } cases[] = {{0, 16}, {10, 16}, {17, 18}, {90, 96}, {100, 104}, {300, 320}, {1000, 1024}, {9000, 4096}};
  for (auto c : cases) EXPECT_EQ(TextureCache::Bucket(c.in), c.out) << c.in;
  // A texture may not be smaller than asked, nor more than about an eighth larger. The sweep
  // starts above the floor, where 10 becoming 16 would break the upper limit, and ends below the
  // ceiling, where 9000 becoming 4096 would break the lower one.
  for (float w = 17; w < 2000; w *= 1.07f) {
    EXPECT_GE(TextureCache::Bucket(w), w);
    EXPECT_LE(TextureCache::Bucket(w), w * 1.13f + 1) << w;
  }
}

TEST_F(SpriteDrawTest, SmallScaleChangesReuseTheCachedTexture) {
  SpriteRenderer* box = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    box = &AddSprite(s, "Box", "red_square.svg", {0, 0});
  });
  Draw();
  size_t first = render->painter()->textures().textureCount();
  // 100 and 102 pixels both round up to 104, so the second draw must find the texture of the
  // first.
  box->transform().setLocalScale({1.02f, 1.02f, 1});
  Draw();
  EXPECT_EQ(render->painter()->textures().textureCount(), first);
  // Growing by a tenth each time gives 22 sizes up to about 7.4 times, far more than the textures
  // allowed to remain.
  for (float s = 1; s < 8; s *= 1.1f) {
    box->transform().setLocalScale({s, s, 1});
    Draw();
  }
  EXPECT_LE(render->painter()->textures().textureCount(), 6u);  // old sizes make way
}

class HeadlessRenderTest : public PresentationTest {
 protected:
  RenderSystem::Options options() override {
    RenderSystem::Options o;
    o.headless = true;
    // Half the usual width and height, which halves the pixels per unit for the same camera.
    o.width = 640;
    o.height = 360;
    return o;
  }
};

TEST_F(HeadlessRenderTest, DrawsNothingUntilAScreenshotIsAsked) {
  BuildScene([&](Scene& s) {
    MakeCamera(s, {0, 0, 1, 1});
    s.CreateObject("Box").AddComponent<SpriteRenderer>().sprite = FixtureSprite("red_square.svg");
  });
  // Frames run without creating a painter or a window; the drawing work waits for Screenshot.
  Frames(3);
  EXPECT_EQ(render->painter(), nullptr);
  EXPECT_EQ(render->window(), nullptr);
  // The process id keeps test runs going on at the same time from writing to one file.
  auto path =
      std::filesystem::temp_directory_path() / ("rambash_shot_" + std::to_string(::getpid()) + ".png");
  // A file left over from before would let the load below succeed even if nothing had been
  // written.
  std::filesystem::remove(path);
  ASSERT_TRUE(render->Screenshot(path.string()));
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 640);
  EXPECT_EQ(png->h, 360);
  // The loaded surface's pixel format depends on the PNG, so it is converted to a fixed 32-bit
  // layout that the shifts below can rely on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  auto at = [&](int x, int y) {
    // The pitch counts bytes, so a quarter of it is the row length in 32-bit pixels.
    Uint32 p = static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x];
    return Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
               static_cast<int>(p & 0xFF)};
  };
  // 360 / 7.2 = 50 pixels per unit: the box covers 295..345 around the centre.
  EXPECT_TRUE(at(320, 180).near(kRed));
  // Away from the box the camera's blue background must show.
  EXPECT_TRUE(at(10, 10).near({0, 0, 255}));
  SDL_FreeSurface(argb);
  SDL_FreeSurface(png);
  std::filesystem::remove(path);
}

TEST_F(HeadlessRenderTest, AnUnwritableScreenshotPathIsReportedNotFatal) {
  BuildScene([&](Scene& s) { MakeCamera(s); });
  EXPECT_FALSE(render->Screenshot("/nonexistent-dir/shot.png"));
  // The message must name the path, so that the failure can be traced to its file.
  EXPECT_TRUE(Log::Contains("/nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

// Sets nothing but headless, so the size stays at the default and the coordinates are those of the
// windowed tests.
class HeadlessUiTest : public PresentationTest {
 protected:
  RenderSystem::Options options() override {
    RenderSystem::Options o;
    o.headless = true;
    return o;
  }
};

TEST_F(HeadlessUiTest, PlainAndTranslucentPanelsBlendOverTheWorld) {
  BuildScene([&](Scene& s) {
    MakeCamera(s, {0, 0, 1, 1});
    auto& c = ui::MakeCanvas(s, "Canvas");
    // Centred at 640 - 200 = 440. Half red over the blue background gives 127.5 in both channels,
    // hence (128, 0, 127) with a tolerance of 3.
    ui::MakePanel(s, c, "Shade", ui::Rect::Centered({-200, 0}, {200, 200}), nullptr, {1, 0, 0, 0.5f});
    ui::MakePanel(s, c, "Solid", ui::Rect::Centered({200, 0}, {200, 200}), nullptr, {0, 1, 0, 1});
    // Centred at 1340 and 400 wide, it starts at 1140 and runs past the right edge at 1280. It
    // covers rows 260 to 460, so row 200 must keep the bare background.
    ui::MakePanel(s, c, "OffScreen", ui::Rect::Centered({700, 0}, {400, 200}), nullptr, {1, 1, 1, 0.5f});
  });
  Draw();
  EXPECT_TRUE(Pixel(440, 360).near({128, 0, 127}, 3)) << Pixel(440, 360);
  // An opaque panel replaces what lies under it, so no rounding is allowed for.
  EXPECT_TRUE(Pixel(840, 360).near({0, 255, 0}, 0));
  EXPECT_TRUE(Pixel(640, 360).near({0, 0, 255}, 0));
  EXPECT_TRUE(Pixel(1275, 360).near({128, 128, 255}, 3));  // clipped at the edge, no overrun
  EXPECT_TRUE(Pixel(1275, 200).near({0, 0, 255}, 0));
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

TEST_F(HeadlessUiTest, SteadyFramesTakeTheOffscreenBlitterAndLookTheSame) {
  SpriteRenderer* car = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s, {0, 0, 1, 1});
    car = &s.CreateObject("Box").AddComponent<SpriteRenderer>();
    car->sprite = FixtureSprite("red_square.svg");
    auto& c = ui::MakeCanvas(s, "Canvas");
    ui::MakeText(s, c, "Title", ui::Rect::Anchored({0.5f, 1}, {0, -20}, {600, 80}), "STEADY", 60);
  });
  car->color = {1, 1, 1, 0.5f};
  for (int i = 0; i < 4; ++i) Draw();  // a size asked for three frames running is made exactly
  EXPECT_TRUE(Pixel(640, 360).near({128, 0, 127}, 3)) << Pixel(640, 360);
  EXPECT_TRUE(Pixel(640 + 45, 360 - 45).near({128, 0, 127}, 3));
  EXPECT_TRUE(Pixel(640 + 56, 360).near({0, 0, 255}, 0));
  // The text box spans 340 to 940 across and 20 to 100 down. Counting white pixels proves that the
  // title was drawn without depending on the shape of its letters.
  EXPECT_GT(CountNear(340, 20, 940, 100, {255, 255, 255}), 300);
  car->transform().setRotation(30);
  for (int i = 0; i < 2; ++i) Draw();
  EXPECT_TRUE(Pixel(640, 360).near({128, 0, 127}, 3));
  // Along the horizontal a side of the box turned by 30 degrees lies 50 / cos 30 = 57.7 pixels
  // from the centre, so 60 is outside.
  EXPECT_TRUE(Pixel(640 + 60, 360).near({0, 0, 255}, 0));  // a side of the turned box is nearer
  // Measured square to the turned side, this point is about 46.7 pixels from the centre, 3 inside
  // the edge at 50.
  EXPECT_TRUE(Pixel(640 + 47, 360 - 12).near({128, 0, 127}, 3));
}

}  // namespace
}  // namespace rb::test
