/*
 * Checks the window around the game: its title and size, full screen keys, focus, closing and a
 * narrow shape. Events are put into SDL's queue or injected as input, and at least one frame must
 * run before their effect can be read from the render system or the engine. The last fixture
 * replaces the size options to try an upright window.
 */
#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

class WindowTest : public PresentationTest {
 protected:
  void PushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The event carries the real window's id, as SDL's own focus events do.
    e.window.windowID = SDL_GetWindowID(render->window());
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    // Events wait in the queue until a frame handles them.
    Frames(1);
  }
};

TEST_F(WindowTest, OpensAResizableTitledWindow) {
  ASSERT_NE(render->window(), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(render->window()), "Rambash");
  Uint32 flags = SDL_GetWindowFlags(render->window());
  EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  BuildScene([](Scene& s) { MakeCamera(s, {0, 0.5f, 0, 1}); });
  Frames(2);  // draws and presents
  Draw();
  EXPECT_TRUE(Pixel(10, 10).near({0, 128, 0}, 2));
}

TEST_F(WindowTest, F11AndAltEnterToggleFullScreen) {
  BuildScene([](Scene&) {});
  EXPECT_FALSE(render->fullscreen());
  Input::InjectKey(Key::F11);
  Frames(1);
  EXPECT_TRUE(render->fullscreen());
  // No key-up is sent, so Alt is still held when Return arrives in the same frame.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
  Frames(1);
  EXPECT_FALSE(render->fullscreen());
}

TEST_F(WindowTest, LosingFocusIsPublished) {
  BuildScene([](Scene&) {});
  Frames(10);  // a real X server sends its own focus events when the window maps
  SDL_Delay(50);
  Frames(2);
  // Drops window events that are still waiting, so they cannot add changes to the list below.
  SDL_FlushEvent(SDL_WINDOWEVENT);
  if (!render->hasFocus()) PushFocus(true);
  ASSERT_TRUE(render->hasFocus());
  std::vector<bool> changes;
  // Added once focus is certain, so the list holds just the two changes made here.
  render->onFocusChanged.AddListener([&](bool f) { changes.push_back(f); });
  PushFocus(false);
  EXPECT_FALSE(render->hasFocus());
  PushFocus(true);
  EXPECT_TRUE(render->hasFocus());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheGame) {
  BuildScene([](Scene&) {});
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_TRUE(engine.quitRequested());
}

class SmallWindowTest : public PresentationTest {
 protected:
  RenderSystem::Options options() override {
    auto o = PresentationTest::options();
    o.width = 480;  // a phone held upright
    o.height = 854;
    return o;
  }
};

TEST_F(SmallWindowTest, APhoneShapedWindowKeepsTheCanvasOnScreen) {
  BuildScene([&](Scene& s) {
    auto& c = ui::MakeCanvas(s, "Canvas");
    // Anchored to the bottom right corner, where a canvas too wide for the window would push it
    // off screen.
    ui::MakeButton(s, c, "OkBtn", ui::Rect::Anchored({1, 0}, {-20, 20}, {260, 90}), nullptr);
  });
  EXPECT_EQ(Screen::width(), 480);
  auto r = ui::ScreenRect(*GameObject::Find("OkBtn"));
  ASSERT_TRUE(r);
  EXPECT_GE(r->x, 0);
  // Half a pixel of play allows for rounding when the canvas is scaled.
  EXPECT_LE(r->x + r->w, 480.5f);
  EXPECT_LE(r->y + r->h, 854.5f);
  EXPECT_TRUE(ui::PressButton("OkBtn").ok);
}

}  // namespace
}  // namespace rb::test
