// Screen shapes: the letterboxed frame, the expanding canvas, the safe area clear of a reserved strip,
// pictures kept in shape, the camera that keeps its view at every aspect, and a window resized or
// switched to full screen while the game runs.
#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

TEST(ScreenFrameTest, OnlyShapesOutside4x3To21x9AreLetterboxed) {
  struct Case {
    int w, h;
    ScreenFrame want;
  } cases[] = {
      {1280, 720, {0, 0, 1280, 720}},
      {1280, 800, {0, 0, 1280, 800}},
      {1024, 768, {0, 0, 1024, 768}},
      {2340, 1080, {0, 0, 2340, 1080}},
      {2400, 1080, {0, 0, 2400, 1080}},
      {2520, 1080, {0, 0, 2520, 1080}},
      {1080, 2340, {0, 765, 1080, 810}},   // a phone held upright: a landscape band across the middle
      {1000, 1000, {0, 125, 1000, 750}},   // square
      {3440, 1080, {460, 0, 2520, 1080}},  // wider than 21:9: bars at the sides
      {1, 1, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    const ScreenFrame f = Screen::FrameFor(c.w, c.h);
    EXPECT_EQ(f.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(f.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(f.h, c.want.h) << c.w << "x" << c.h;
  }
}

TEST(UiLayoutTest, AnExpandingCanvasIsNeverSmallerThanItsLayout) {
  struct Case {
    float w, h, want;
  } cases[] = {{1280, 720, 1},    {1920, 1080, 1.5f}, {1280, 800, 1},
               {1024, 768, 0.8f}, {2400, 1080, 1.5f}, {640, 360, 0.5f}};
  for (const auto& c : cases) {
    Canvas canvas;
    canvas.scaleMode = Canvas::ScaleMode::Expand;
    const float s = canvas.ScaleFactor(c.w, c.h);
    EXPECT_NEAR(s, c.want, 1e-4) << c.w << "x" << c.h;
    EXPECT_GE(c.w / s, 1280 - 1e-3f);
    EXPECT_GE(c.h / s, 720 - 1e-3f);
  }
}

TEST(UiLayoutTest, AnRatioFitterCoversOrFitsInTheLaidOutRectangle) {
  struct Case {
    RatioFitter::Mode mode;
    UiRect in, want;
  } cases[] = {
      {RatioFitter::Mode::Envelope, {0, 0, 1280, 960}, {-213.333f, 0, 1706.667f, 960}},
      {RatioFitter::Mode::Envelope, {0, 0, 1680, 720}, {0, -112.5f, 1680, 945}},
      {RatioFitter::Mode::Envelope, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
      {RatioFitter::Mode::Fit, {0, 0, 1280, 960}, {0, 120, 1280, 720}},
      {RatioFitter::Mode::Fit, {100, 0, 1680, 720}, {300, 0, 1280, 720}},
  };
  for (const auto& c : cases) {
    RatioFitter fit;
    fit.mode = c.mode;
    const UiRect r = fit.Apply(c.in);
    EXPECT_NEAR(r.x, c.want.x, 1e-2);
    EXPECT_NEAR(r.y, c.want.y, 1e-2);
    EXPECT_NEAR(r.w, c.want.w, 1e-2);
    EXPECT_NEAR(r.h, c.want.h, 1e-2);
  }
}

// A camera with fitAspect 16:9 keeps the 16:9 view of its size in sight whatever the screen.
TEST(CameraFitTest, TheDesignViewStaysInSightAtEveryAspect) {
  struct Case {
    int w, h;
    float half;  // the drawn half-height at size 4.02
  } cases[] = {{1280, 720, 4.02f}, {1920, 1080, 4.02f}, {1280, 800, 4.4667f},
               {1024, 768, 5.36f}, {2400, 1080, 4.02f}, {1080, 2340, 5.36f}};
  Camera cam;
  cam.orthographicSize = 4.02f;
  cam.fitAspect = 16.0f / 9.0f;
  for (const auto& c : cases) {
    Screen::Set(c.w, c.h);
    EXPECT_NEAR(cam.viewHalfHeight(), c.half, 1e-3) << c.w << "x" << c.h;
    const Vec2 view = cam.viewSize();
    EXPECT_GE(view.x, 4.02f * 2 * 16 / 9 - 1e-3f) << c.w << "x" << c.h;
    EXPECT_GE(view.y, 4.02f * 2 - 1e-3f) << c.w << "x" << c.h;
    // Any size answers the same way: what a zoom will draw before it gets there.
    EXPECT_NEAR(cam.ViewHalfHeightAt(7), 7 * c.half / 4.02f, 1e-3);
    EXPECT_NEAR(cam.PixelsPerUnitAt(7), static_cast<float>(Screen::height()) / (2 * cam.ViewHalfHeightAt(7)),
                1e-3);
  }
  cam.fitAspect = 0;  // without it, only the height counts
  EXPECT_FLOAT_EQ(cam.viewHalfHeight(), 4.02f);
  Screen::Set(1280, 720);
}

class SafeAreaTest : public PresentationTest {
 protected:
  GameObject* strip = nullptr;
  GameObject* lifted = nullptr;
  GameObject* plain = nullptr;
  // A 75-unit strip at the bottom on its own canvas (as the ad banner), and a screen with two bottom
  // buttons, one in the safe area.
  void Build() {
    BuildScene([&](Scene& s) {
      auto& screen = ui::MakeCanvas(s, "Game");
      screen.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
      lifted = &ui::MakeButton(s, screen, "PlayBtn",
                               ui::Rect::Anchored({0.5f, 0}, {0, 20}, {300, 100}).InSafeArea(), nullptr)
                    .gameObject();
      plain =
          &ui::MakeButton(s, screen, "OtherBtn", ui::Rect::Anchored({0, 0}, {20, 20}, {100, 100}), nullptr)
               .gameObject();
      auto& ads = ui::MakeCanvas(s, "Ads", 900);
      ads.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
      strip = &ui::MakePanel(s, ads, "Banner", ui::Rect::Anchored({0.5f, 0}, {0, 0}, {480, 75}));
      strip->AddComponent<ScreenReservation>();
    });
    Frames(1);
  }
};

TEST_F(SafeAreaTest, ButtonsInTheSafeAreaSitAboveTheReservedStripAtItsDrawnSize) {
  Build();
  // 75 units at a scale of 1 on 1280x720.
  EXPECT_NEAR(SafeArea::Current().bottom, 75, 0.01);
  EXPECT_FLOAT_EQ(SafeArea::Current().top, 0);
  auto r = ui::ScreenRect(*lifted);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->y + r->h, 720 - 75 - 20, 0.01) << "20 units above the strip";
  EXPECT_TRUE(ui::PressButton("PlayBtn").ok);
  auto o = ui::ScreenRect(*plain);
  EXPECT_NEAR(o->y + o->h, 700, 0.01) << "a rectangle that does not opt in stays where it is";
  // Without the strip the space is free again.
  strip->SetActive(false);
  EXPECT_FLOAT_EQ(SafeArea::Current().bottom, 0);
  EXPECT_NEAR(ui::ScreenRect(*lifted)->y + ui::ScreenRect(*lifted)->h, 700, 0.01);
  strip->SetActive(true);
  Destroy(*strip);
  Frames(1);
  EXPECT_FLOAT_EQ(SafeArea::Current().bottom, 0);
}

class BigSafeAreaTest : public SafeAreaTest {
 protected:
  RenderSystem::Options options() override {
    auto o = SafeAreaTest::options();
    o.width = 2400;
    o.height = 1080;
    return o;
  }
};

TEST_F(BigSafeAreaTest, TheStripGrowsWithTheScale) {
  Build();
  EXPECT_NEAR(SafeArea::Current().bottom, 75 * 1.5f, 0.01);
  auto r = ui::ScreenRect(*lifted);
  EXPECT_NEAR(r->y + r->h, 1080 - 1.5f * (75 + 20), 0.01);
}

class SafeAreaBuildTest : public EngineTest {};

TEST_F(SafeAreaBuildTest, PlaceInSafeAreaMarksContentButNotBackdropsOrFullScreenPanels) {
  Scene& s = BuildScene([](Scene&) {});
  auto& canvas = ui::MakeCanvas(s, "Canvas");
  auto& screen = ui::MakePanel(s, canvas, "Screen", ui::Rect::Stretch());
  auto& backdrop = ui::MakeImage(s, screen, "Backdrop", ui::Rect::Stretch(), nullptr);
  backdrop.gameObject().AddComponent<RatioFitter>();
  auto& button = ui::MakeButton(s, screen, "Btn", ui::Rect::Anchored({0.5f, 0}, {0, 20}, {100, 50}), nullptr);
  auto& label = ui::MakeText(s, button, "Label", ui::Rect::Stretch(), "OK");
  auto& dim = ui::MakePanel(s, screen, "Dim", ui::Rect::Stretch());
  auto& frame = ui::MakePanel(s, dim, "Frame", ui::Rect::Centered({0, 0}, {400, 300}));
  ui::PlaceInSafeArea(canvas);
  auto safe = [](Component& c) { return c.GetComponent<RectTransform>()->safeArea; };
  EXPECT_FALSE(screen.GetComponent<RectTransform>()->safeArea) << "the screen still covers the window";
  EXPECT_FALSE(safe(backdrop));
  EXPECT_TRUE(safe(button));
  EXPECT_FALSE(safe(label)) << "laid out inside its button already";
  EXPECT_FALSE(dim.GetComponent<RectTransform>()->safeArea) << "a dim covers the whole screen";
  EXPECT_TRUE(frame.GetComponent<RectTransform>()->safeArea);
}

// A window taller than wide: the landscape frame across its middle, black above and below, and every
// click finds what is drawn under it.
class PortraitWindowTest : public PresentationTest {
 protected:
  RenderSystem::Options options() override {
    auto o = PresentationTest::options();
    o.width = 540;
    o.height = 1170;
    return o;
  }
};

TEST_F(PortraitWindowTest, TheLandscapeFrameIsLetterboxedAndFullyUsable) {
  int clicks = 0;
  GameObject* btn = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s, {0, 0.5f, 0, 1});
    auto& c = ui::MakeCanvas(s, "Canvas");
    c.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
    Button& b = ui::MakeButton(s, c, "CornerBtn", ui::Rect::Anchored({1, 0}, {-20, 20}, {200, 100}), nullptr);
    b.onClick.AddListener([&] { ++clicks; });
    btn = &b.gameObject();
  });
  Frames(1);
  const ScreenFrame f = Screen::frame();
  EXPECT_EQ(f.w, 540);
  EXPECT_EQ(f.h, 405);
  EXPECT_EQ(f.y, (1170 - 405) / 2);
  EXPECT_TRUE(Screen::letterboxed());
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(Screen::height(), 405);
  Draw();
  EXPECT_EQ(width, 540);
  EXPECT_EQ(height, 1170);
  EXPECT_TRUE(Pixel(270, 100).near({0, 0, 0}, 2)) << "the bar above";
  EXPECT_TRUE(Pixel(270, 1100).near({0, 0, 0}, 2)) << "the bar below";
  EXPECT_TRUE(Pixel(10, f.y + 10).near({0, 128, 0}, 2)) << "the camera's colour fills the frame";
  // The button is drawn where its window rectangle says, and a real click there presses it.
  auto w = ui::WindowRect(*btn);
  ASSERT_TRUE(w);
  EXPECT_NEAR(w->y + w->h, static_cast<float>(f.y + f.h) - 20 * 540.0f / 1280, 0.5);
  EXPECT_LE(w->x + w->w, 540.5f);
  const Vec2 centre = Centre(*btn);
  PushMouse(SDL_MOUSEBUTTONDOWN, centre.x, centre.y);
  PushMouse(SDL_MOUSEBUTTONUP, centre.x, centre.y);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // A click on the bar finds nothing.
  PushMouse(SDL_MOUSEBUTTONDOWN, centre.x, -50);
  PushMouse(SDL_MOUSEBUTTONUP, centre.x, -50);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  // A touch goes through the same frame; one on a bar finds nothing.
  PushFinger(SDL_FINGERDOWN, 3, centre.x, centre.y);
  PushFinger(SDL_FINGERUP, 3, centre.x, centre.y);
  Frames(1);
  EXPECT_EQ(clicks, 2);
  PushFinger(SDL_FINGERDOWN, 3, centre.x, static_cast<float>(f.h) + 60);
  PushFinger(SDL_FINGERUP, 3, centre.x, static_cast<float>(f.h) + 60);
  Frames(1);
  EXPECT_EQ(clicks, 2);
}

// Resizing the window and switching to full screen re-lay the interface and the camera in the next
// frame.
class ResizeTest : public PresentationTest {};

TEST_F(ResizeTest, AResizedWindowReLaysTheInterfaceAndTheCameraAtOnce) {
  Camera* cam = nullptr;
  GameObject* btn = nullptr;
  BuildScene([&](Scene& s) {
    cam = &MakeCamera(s);
    cam->orthographicSize = 4.02f;
    cam->fitAspect = 16.0f / 9.0f;
    auto& c = ui::MakeCanvas(s, "Canvas");
    c.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
    btn = &ui::MakeButton(s, c, "CornerBtn", ui::Rect::Anchored({1, 0}, {-20, 20}, {200, 100}), nullptr)
               .gameObject();
  });
  Frames(1);
  auto resizeTo = [&](int w, int h) {
    SDL_SetWindowSize(render->window(), w, h);
    for (int i = 0; i < 50 && Screen::targetWidth() != w; ++i) {
      SDL_Delay(2);
      Frames(1);
    }
    ASSERT_EQ(Screen::targetWidth(), w);
    ASSERT_EQ(Screen::targetHeight(), h);
  };
  resizeTo(1000, 1000);
  // A square window: a 4:3 frame, the 16:9 view in it from side to side.
  EXPECT_EQ(Screen::frame().h, 750);
  EXPECT_NEAR(cam->viewSize().x, 4.02f * 2 * 16 / 9, 1e-3);
  auto r = ui::WindowRect(*btn);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->x + r->w, 1000 - 20 * 1000.0f / 1280, 0.5);
  EXPECT_NEAR(r->y + r->h, 125 + 750 - 20 * 1000.0f / 1280, 0.5);
  EXPECT_TRUE(ui::PressButton("CornerBtn").ok);
  Draw();
  EXPECT_EQ(width, 1000);
  resizeTo(1600, 720);
  EXPECT_FALSE(Screen::letterboxed());
  EXPECT_FLOAT_EQ(cam->viewHalfHeight(), 4.02f) << "wider shows more at the sides, never less height";
  EXPECT_NEAR(ui::WindowRect(*btn)->x + ui::WindowRect(*btn)->w, 1580, 0.5);
}

TEST_F(ResizeTest, FullScreenAndBackKeepTheFrameOnTheWholeWindow) {
  GameObject* btn = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    auto& c = ui::MakeCanvas(s, "Canvas");
    c.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
    btn = &ui::MakeButton(s, c, "CornerBtn", ui::Rect::Anchored({1, 0}, {-20, 20}, {200, 100}), nullptr)
               .gameObject();
  });
  Frames(1);
  for (int round = 0; round < 2; ++round) {
    Input::InjectKey(Key::F11);
    Frames(1);
    for (int i = 0; i < 20; ++i) {
      SDL_Delay(2);
      Frames(1);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(render->window()), &w, &h);
    EXPECT_EQ(Screen::targetWidth(), w);
    EXPECT_EQ(Screen::targetHeight(), h);
    const ScreenFrame f = Screen::FrameFor(w, h);
    auto r = ui::WindowRect(*btn);
    ASSERT_TRUE(r);
    const float s = std::min(static_cast<float>(f.w) / 1280, static_cast<float>(f.h) / 720);
    EXPECT_NEAR(r->x + r->w, static_cast<float>(f.x + f.w) - 20 * s, 0.5) << "round " << round;
    EXPECT_TRUE(ui::PressButton("CornerBtn").ok);
  }
  EXPECT_FALSE(render->fullscreen());
}

}  // namespace
}  // namespace rb::test
