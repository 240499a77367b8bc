/*
 * Checks UI layout, line wrapping and drawing. The plain tests compute rectangles, scale factors
 * and line breaks without a window; the fixture tests build a scene, change a widget, call Draw,
 * and then sample pixels or count those near a colour in a region. Layout starts at the lower left
 * with y upwards, but pixels count from the upper left, so a button 90 high and 20 above the
 * bottom edge covers pixel rows 610 to 700. Cached texts and open fonts outlive a Draw, and some
 * tests watch their numbers.
 */
#include "engine/core/Utf8.h"
#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

class UiDrawTest : public PresentationTest {};

// kBlue is the face colour of the button.svg fixture, which the screenshot test looks for.
const Rgb kRed{255, 0, 0}, kBlack{0, 0, 0}, kBlue{0x20, 0x60, 0xe0};

// The size is the anchors' span of the parent plus sizeDelta, and the pivot says which point of
// the rectangle sits at the anchor plus anchoredPosition. In the upper left case the anchor is at
// y 720, the offset brings it to 700, and a pivot of 1 puts the bottom edge a full height of 80
// lower, at 620.
TEST(UiLayoutTest, RectTransformPlacesTheRectangleInItsParent) {
  struct Case {
    Vec2 amin, amax, pivot, pos, size;
    UiRect want;
  } cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},  // centred
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},                   // stretched
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},             // inset
      {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 80}, {20, 620, 200, 80}},                  // upper left
      {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {1170, 10, 100, 100}},               // lower right
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {0, 0, 1280, 60}},                      // bottom strip
  };
  UiRect parent{0, 0, 1280, 720};
  for (const auto& c : cases) {
    RectTransform rt;
    rt.anchorMin = c.amin;
    rt.anchorMax = c.amax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.pos;
    rt.sizeDelta = c.size;
    UiRect r = rt.RectIn(parent);
    EXPECT_FLOAT_EQ(r.x, c.want.x);
    EXPECT_FLOAT_EQ(r.y, c.want.y);
    EXPECT_FLOAT_EQ(r.w, c.want.w);
    EXPECT_FLOAT_EQ(r.h, c.want.h);
  }
}

// Match 0 follows the width alone and match 1 the height alone. In between, the two ratios blend
// as powers, not as a plain average: at 2560 x 720 they are 2 and 1, and a match of 0.5 gives the
// square root of 2. The upright phone has 0.5625 and 1.7778, whose product is 1, so the scale
// stays 1.
TEST(UiLayoutTest, CanvasScalesTheReferenceResolutionToTheWindow) {
  struct Case {
    float w, h, match, want;
  } cases[] = {{1280, 720, 0.5f, 1},
               {2560, 1440, 0.5f, 2},
               {640, 360, 0.5f, 0.5f},
               {1280, 1440, 0, 1},
               {1280, 1440, 1, 2},
               {720, 1280, 0.5f, 1.0f},  // phone held upright
               {2560, 720, 0.5f, 1.41421356f}};
  for (const auto& c : cases) {
    Canvas canvas;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(c.w, c.h), c.want, 1e-4) << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST_F(UiDrawTest, ScreenshotShowsSpritesTextsAndAButtonWhereTheyBelong) {
  Text* title = nullptr;
  Button* btn = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    s.CreateObject("Box").AddComponent<SpriteRenderer>().sprite = FixtureSprite("red_square.svg");
    auto& canvas = ui::MakeCanvas(s, "Canvas");
    // The box covers x 240 to 1040 and y 20 to 100 in pixels, which is where the white counts
    // below look.
    title = &ui::MakeText(s, canvas, "TitleTxt", ui::Rect::Anchored({0.5f, 1}, {0, -20}, {800, 80}),
                          "RAMBASH", 60);
    btn = &ui::MakeButton(s, canvas, "OkBtn", ui::Rect::Anchored({1, 0}, {-20, 20}, {260, 90}),
                          FixtureSprite("button.svg"), "OK", 40);
  });
  Frames(1);
  Draw();
  // The world sprite in the middle, untouched by the UI.
  EXPECT_TRUE(Pixel(640, 360).near(kRed));
  // The button in the lower right: x 1000..1260, y 610..700 (blue, its white label in the middle).
  EXPECT_TRUE(Pixel(1010, 620).near(kBlue)) << Pixel(1010, 620);
  // With the sample above, this tests two opposite corners just inside the button; the next one
  // lies 10 pixels outside its left edge.
  EXPECT_TRUE(Pixel(1250, 690).near(kBlue));
  EXPECT_TRUE(Pixel(990, 620).near(kBlack));
  EXPECT_GT(CountNear(1090, 630, 1170, 680, {255, 255, 255}), 50);
  // The title: white glyphs (with a black outline) in the top band, nothing below it.
  EXPECT_GT(CountNear(440, 20, 840, 100, {255, 255, 255}), 300);
  EXPECT_EQ(CountNear(0, 110, 1280, 300, {255, 255, 255}), 0);
  EXPECT_EQ(CountNear(0, 20, 400, 100, {255, 255, 255}), 0);
  // A colour change needs no new text texture.
  size_t texts = ui->texts().size();
  title->color = {1, 0, 0, 1};
  Draw();
  EXPECT_EQ(ui->texts().size(), texts);
  EXPECT_GT(CountNear(440, 20, 840, 100, kRed), 300);
  // Disabled look: the state tint dims the button.
  btn->interactable = false;
  Draw();
  // The same pixel matched the full blue before; a change within the tolerance of 8 would not
  // count as dimmed.
  EXPECT_FALSE(Pixel(1010, 620).near(kBlue, 8)) << Pixel(1010, 620);
}

TEST_F(UiDrawTest, TextAlignsAndWrapsInsideItsRectangle) {
  Text* t = nullptr;
  BuildScene([&](Scene& s) {
    auto& canvas = ui::MakeCanvas(s, "Canvas");
    t = &ui::MakeText(s, canvas, "Body", ui::Rect::Centered({0, 0}, {400, 300}), "left", 40,
                      TextAnchor::UpperLeft);
    t->outline = false;
  });
  Draw();
  // The box spans x 440..840, y 210..510; upper left text sits at its corner.
  EXPECT_GT(CountNear(440, 210, 560, 260, {255, 255, 255}, 60), 50);
  // The rest of the box must stay empty, or text in the wrong place could pass as long as some of
  // it touched the corner.
  EXPECT_EQ(CountNear(600, 260, 840, 510, {255, 255, 255}, 60), 0);
  t->alignment = TextAnchor::LowerRight;
  Draw();
  EXPECT_GT(CountNear(720, 460, 840, 510, {255, 255, 255}, 60), 50);
  EXPECT_EQ(CountNear(440, 210, 700, 450, {255, 255, 255}, 60), 0);
  t->alignment = TextAnchor::UpperLeft;
  t->text = "many words that surely do not fit on one line of this box";
  Draw();
  // Wrapped: several lines, none past the right edge.
  EXPECT_GT(CountNear(440, 300, 840, 400, {255, 255, 255}, 60), 50);
  // Starts 5 pixels past the box's right edge at 840.
  EXPECT_EQ(CountNear(845, 200, 1280, 520, {255, 255, 255}, 60), 0);
}

// Font sizes are opened for rendering a text and closed once idle: the texts' textures stay and draw
// as before, and a changed text opens only what it needs.
TEST_F(UiDrawTest, IdleFontSizesCloseWhileTheirTextsStillDraw) {
  Text* score = nullptr;
  BuildScene([&](Scene& s) {
    auto& canvas = ui::MakeCanvas(s, "Canvas");
    ui::MakeText(s, canvas, "Title", ui::Rect::Anchored({0.5f, 1}, {0, -20}, {800, 80}), "RAMBASH", 60);
    ui::MakeText(s, canvas, "Sub", ui::Rect::Centered({0, 0}, {600, 60}), "choose a car", 30);
    score = &ui::MakeText(s, canvas, "Score", ui::Rect::Anchored({0.5f, 0}, {0, 40}, {400, 60}), "0", 44);
  });
  Draw();
  FontLibrary& fonts = ui->texts().fonts();
  EXPECT_EQ(fonts.openCount(), 6u) << "three sizes, each with its outline";
  const size_t texts = ui->texts().size();
  // The exact count is kept, since drawing the same texture again must give the same pixels.
  const int titleWhite = CountNear(440, 20, 840, 100, {255, 255, 255});
  EXPECT_GT(titleWhite, 300);
  // The texts are drawn in each of these frames but never change, so drawing alone must not keep a
  // font open.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(render->DrawFrame());
  EXPECT_EQ(fonts.openCount(), 0u) << "nothing was rendered anew for three seconds";
  EXPECT_EQ(ui->texts().size(), texts);
  Draw();
  EXPECT_EQ(CountNear(440, 20, 840, 100, {255, 255, 255}), titleWhite) << "the title draws as it did";
  score->text = "1250";
  Draw();
  // Only size 44 is needed for the new score; 60 and 30 stay closed because their textures still
  // serve.
  EXPECT_EQ(fonts.openCount(), 2u) << "the score's size and its outline";
  EXPECT_GT(CountNear(500, 590, 780, 700, {255, 255, 255}), 100);
}

// A scene change lets the old scene's texts and font sizes go.
TEST_F(UiDrawTest, ASceneChangeLetsTheOldTextsAndFontsGo) {
  BuildScene([&](Scene& s) {
    auto& canvas = ui::MakeCanvas(s, "Canvas");
    ui::MakeText(s, canvas, "Title", ui::Rect::Centered({0, 0}, {800, 80}), "MAIN MENU", 60);
  });
  Draw();
  EXPECT_GT(ui->texts().size(), 0u);
  EXPECT_GT(ui->texts().fonts().openCount(), 0u);
  // The different scene name and number make this a change of scene. The counts are read before
  // the next Draw, so the release must come with the change itself.
  BuildScene([&](Scene& s) { MakeCamera(s); }, "NextScene", 91);
  EXPECT_EQ(ui->texts().size(), 0u);
  EXPECT_EQ(ui->texts().fonts().openCount(), 0u);
  Draw();
  EXPECT_EQ(CountNear(0, 0, 1280, 720, {255, 255, 255}), 0);
}

// In a GL window a text is a texture only: its pixels are not kept in memory as well (the software
// renderer's own blitter is what reads them).
class UiDrawGlTest : public UiDrawTest {
  // Keeps the fixture's other options and only asks for a renderer that is not the software one.
  RenderSystem::Options options() override {
    auto o = UiDrawTest::options();
    o.software = false;
    return o;
  }
};

TEST_F(UiDrawGlTest, TextsKeepNoCopyOfTheirPixels) {
  // The request for GL is not binding: a machine without it may still end up with the software
  // painter, where the check on kept pixels does not apply.
  if (render->painter()->software()) GTEST_SKIP() << "no GL renderer here";
  BuildScene([&](Scene& s) {
    auto& canvas = ui::MakeCanvas(s, "Canvas");
    ui::MakeText(s, canvas, "Title", ui::Rect::Centered({0, 0}, {800, 80}), "RAMBASH", 60);
  });
  Draw();
  // Shows that a text is cached, so the zero below cannot come from an empty cache.
  EXPECT_GT(ui->texts().size(), 0u);
  EXPECT_EQ(ui->texts().keptPixelBytes(), 0u);
  EXPECT_GT(CountNear(240, 320, 1040, 400, {255, 255, 255}), 300) << "and it still shows";
}

TEST(UiTextWrapTest, WrapsAtSpacesAndCutsLongWords) {
  // Each character counts 10 wide, whatever its number of bytes. "zoë zoë" is therefore 70 and
  // just fits a width of 70, though it takes 9 bytes.
  auto measure = [](std::string_view s) { return static_cast<int>(utf8::Length(s)) * 10; };
  // Width 0 turns wrapping off, and empty text still gives one empty line. At width 30 "three"
  // needs 50, so it is cut into "thr" and "ee", while a line break in the text splits even where
  // there is room.
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> want;
  } cases[] = {
      {"one two three", 0, {"one two three"}},
      {"one two three", 80, {"one two", "three"}},
      {"one two three", 30, {"one", "two", "thr", "ee"}},
      {"a\nb c", 100, {"a", "b c"}},
      {"zoë zoë zoë", 70, {"zoë zoë", "zoë"}},
      {"", 50, {""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WrapLines(c.text, c.width, measure), c.want) << c.text << " @" << c.width;
}

TEST_F(UiDrawTest, ImageFillsHorizontallyAndRadially) {
  Image* bar = nullptr;
  BuildScene([&](Scene& s) {
    auto& canvas = ui::MakeCanvas(s, "Canvas");
    bar =
        &ui::MakeImage(s, canvas, "HealthBar", ui::Rect::Centered({0, 0}, {400, 100}), nullptr, {1, 0, 0, 1});
  });
  bar->type = Image::Type::Filled;
  // No fill method has been set yet, so this relies on the default, which fills from the left. The
  // bar covers x 440 to 840, and half of it ends at 640, between the samples at 630 and 650.
  bar->setFillAmount(0.5f);
  Draw();
  EXPECT_TRUE(Pixel(450, 360).near(kRed));
  EXPECT_TRUE(Pixel(630, 360).near(kRed));
  EXPECT_TRUE(Pixel(650, 360).near(kBlack));
  bar->fillMethod = Image::FillMethod::Radial360;
  bar->setFillAmount(0.25f);  // the upper right quarter, clockwise from the top
  Draw();
  // The bar's centre is at 640, 360. This sample lies in its upper right quarter, and the next two
  // in the upper left and lower right, which must stay empty.
  EXPECT_TRUE(Pixel(700, 330).near(kRed)) << Pixel(700, 330);
  EXPECT_TRUE(Pixel(580, 330).near(kBlack));
  EXPECT_TRUE(Pixel(700, 390).near(kBlack));
  bar->setFillAmount(0);
  Draw();
  EXPECT_TRUE(Pixel(700, 330).near(kBlack));
}

TEST_F(UiDrawTest, LaterCanvasDrawsOverAnEarlierOne) {
  BuildScene([&](Scene& s) {
    // The canvas with the higher order is made first, so creation order alone would put green on
    // top and fail the test.
    auto& top = ui::MakeCanvas(s, "Top", 10);
    ui::MakePanel(s, top, "Red", ui::Rect::Centered({0, 0}, {200, 200}), nullptr, {1, 0, 0, 1});
    auto& below = ui::MakeCanvas(s, "Below", 0);
    ui::MakePanel(s, below, "Green", ui::Rect::Centered({0, 0}, {400, 400}), nullptr, {0, 1, 0, 1});
  });
  Draw();
  EXPECT_TRUE(Pixel(640, 360).near(kRed));
  // Red ends at x 740 and green at 840, so 790 shows green alone.
  EXPECT_TRUE(Pixel(640 + 150, 360).near({0, 255, 0}));
}

TEST_F(UiDrawTest, WorldCanvasFollowsItsObjectWithoutRotating) {
  GameObject* car = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    car = &s.CreateObject("Car");
    auto& bar = ui::MakeWorldCanvas(s, *car, "HealthCanvas", {100, 20}, {0, 1});
    ui::MakeImage(s, bar, "Fill", ui::Rect::Stretch(), nullptr, {1, 0, 0, 1});
  });
  // The view shows 100 pixels to a unit, so x 2 lands at pixel 840. The quarter turn would show in
  // the bar if it took over the car's rotation.
  car->transform().SetPositionAndRotation({2, 0, 0}, 90);
  Draw();
  // One unit above the car, 1 x 0.2 units, still horizontal.
  EXPECT_TRUE(Pixel(840 - 45, 260).near(kRed));
  EXPECT_TRUE(Pixel(840 + 45, 260).near(kRed));
  // A bar turned upright in place would reach from y 210 to 310 and cover this pixel, while the
  // two samples at its ends would be black.
  EXPECT_TRUE(Pixel(840, 260 - 15).near(kBlack));
}

TEST_F(UiDrawTest, NoticesShowAsToastsAtTheTopForAFewSeconds) {
  // The grey background lets the white text stand out, and the sample in the middle shows that the
  // toast leaves the rest of the view alone.
  BuildScene([&](Scene& s) { MakeCamera(s, {0.5f, 0.5f, 0.5f, 1}); });
  ui->toastSeconds = 1;
  Notices::Post("Progress will not be saved");
  // The posted notice becomes a visible toast during a frame, so one has to run before the list is
  // read.
  Frames(1);
  ASSERT_EQ(ui->visibleToasts(), std::vector<std::string>{"Progress will not be saved"});
  Draw();
  EXPECT_GT(CountNear(400, 10, 880, 70, {255, 255, 255}, 60), 100);  // its text
  EXPECT_TRUE(Pixel(640, 400).near({128, 128, 128}, 4));
  Seconds(ui->toastSeconds + 0.1);
  EXPECT_TRUE(ui->visibleToasts().empty());
}

TEST_F(UiDrawTest, ButtonLooksFollowTheMouse) {
  Button* b = nullptr;
  BuildScene([&](Scene& s) {
    auto& canvas = ui::MakeCanvas(s, "Canvas");
    // Without a sprite or a label the button is a plain white rectangle, so its centre pixel shows
    // the state's tint directly.
    b = &ui::MakeButton(s, canvas, "PlayBtn", ui::Rect::Centered({0, 0}, {200, 100}), nullptr);
  });
  b->highlightedColor = {0, 1, 0, 1};
  b->pressedColor = {0, 0, 1, 1};
  // Under a real X server the pointer starts somewhere on the window: move it to a corner first.
  SDL_WarpMouseInWindow(render->window(), 5, 5);
  PushMouse(SDL_MOUSEMOTION, 5, 5);
  Frames(2);
  Draw();
  EXPECT_TRUE(Pixel(640, 360).near({255, 255, 255}));
  PushMouse(SDL_MOUSEMOTION, 640, 360);
  Frames(1);
  Draw();
  EXPECT_TRUE(Pixel(640, 360).near({0, 255, 0}));
  PushMouse(SDL_MOUSEBUTTONDOWN, 640, 360);
  Frames(1);
  Draw();
  EXPECT_TRUE(Pixel(640, 360).near({0, 0, 255}));
  // Release and leaving arrive in the same frame, and the button must go straight back to its
  // normal look, neither pressed nor highlighted.
  PushMouse(SDL_MOUSEBUTTONUP, 640, 360);
  PushMouse(SDL_MOUSEMOTION, 100, 100);
  Frames(1);
  Draw();
  EXPECT_TRUE(Pixel(640, 360).near({255, 255, 255}));
}

}  // namespace
}  // namespace rb::test
