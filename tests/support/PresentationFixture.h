// Fixtures for the drawing, interface, input and audio tests: an engine with the input, UI and render
// systems over a real SDL window (the offscreen video driver when there is no display) drawn by the
// software renderer, so pictures are the same everywhere; helpers to read pixels and to feed SDL events
// through the real event queue.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"

namespace rb::test {

inline const char* kFixtureDir = "tests/fixtures/render/";
inline SpritePtr FixtureSprite(const std::string& file) { return Sprite::Load(kFixtureDir + file); }

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool near(Rgb o, int tol = 24) const {
    return std::abs(r - o.r) <= tol && std::abs(g - o.g) <= tol && std::abs(b - o.b) <= tol;
  }
  friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
  }
};

// Makes sure SDL has a video driver: the offscreen one when there is no display.
inline void EnsureVideoDriver() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class PresentationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EnsureVideoDriver();
    Sprite::ClearCache();
    Notices::Clear();
    engine.AddSystem(std::make_unique<InputSystem>());
    ui = &engine.AddSystem(std::make_unique<UiSystem>());
    RenderSystem::Options o = options();
    render = &engine.AddSystem(std::make_unique<RenderSystem>(o));
    if (!render->ok()) GTEST_SKIP() << "no window could be opened here";
  }
  virtual RenderSystem::Options options() {
    RenderSystem::Options o;
    o.software = true;
    o.vsync = false;
    return o;
  }

  // A camera at the origin that shows 100 pixels per unit on a 720-pixel-high screen.
  static Camera& MakeCamera(Scene& s, Color background = Color::Black()) {
    GameObject& go = s.CreateObject("Main Camera");
    go.tag = "MainCamera";
    Camera& c = go.AddComponent<Camera>();
    c.orthographicSize = 3.6f;
    c.backgroundColor = background;
    return c;
  }

  void Draw() {
    ASSERT_TRUE(render->DrawFrame());
    ASSERT_TRUE(render->ReadPixels(pixels, width, height));
  }
  Rgb Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    std::uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }
  // How many pixels of the rectangle are near the colour.
  int CountNear(int x0, int y0, int x1, int y1, Rgb c, int tol = 40) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(x, y).near(c, tol);
    return n;
  }

  // Real SDL events through the queue, read by the next frame. Positions are frame pixels (Screen.h):
  // the window's own pixels unless the window is letterboxed.
  static void PushMouse(Uint32 type, float x, float y) {
    x += static_cast<float>(Screen::frame().x);
    y += static_cast<float>(Screen::frame().y);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<Sint32>(x);
      e.motion.y = static_cast<Sint32>(y);
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<Sint32>(x);
      e.button.y = static_cast<Sint32>(y);
    }
    SDL_PushEvent(&e);
  }
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = (x + static_cast<float>(Screen::frame().x)) / static_cast<float>(Screen::targetWidth());
    e.tfinger.y = (y + static_cast<float>(Screen::frame().y)) / static_cast<float>(Screen::targetHeight());
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
  }
  static void PushKey(Uint32 type, SDL_Scancode sc, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym != SDLK_UNKNOWN ? sym : SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
  }
  static void PushText(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8.c_str(), sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  void ClickMouse(float x, float y) {
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    Frames(1);
  }
  static Vec2 Centre(const GameObject& go) {
    auto r = ui::ScreenRect(go);
    return r ? Vec2{r->x + r->w / 2, r->y + r->h / 2} : Vec2{-1, -1};
  }

  UiSystem* ui = nullptr;
  RenderSystem* render = nullptr;
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
};

}  // namespace rb::test
