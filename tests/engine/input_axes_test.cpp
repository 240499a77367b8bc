#include <memory>

#include "support/PresentationFixture.h"
#include "support/VirtualPad.h"

namespace rb::test {
namespace {

class InputTest : public PresentationTest {
 protected:
  Vec2 Axes() const { return {Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")}; }
  void Hold(SDL_Scancode sc) { PushKey(SDL_KEYDOWN, sc); }
  void Release(SDL_Scancode sc) { PushKey(SDL_KEYUP, sc); }
};

TEST_F(InputTest, ArrowKeysAndWasdGiveRawAxes) {
  BuildScene([](Scene&) {});
  struct Case {
    std::vector<SDL_Scancode> keys;
    Vec2 want;
  } cases[] = {
      {{}, {0, 0}},
      {{SDL_SCANCODE_RIGHT}, {1, 0}},
      {{SDL_SCANCODE_LEFT}, {-1, 0}},
      {{SDL_SCANCODE_UP}, {0, 1}},
      {{SDL_SCANCODE_DOWN}, {0, -1}},
      {{SDL_SCANCODE_D}, {1, 0}},
      {{SDL_SCANCODE_A}, {-1, 0}},
      {{SDL_SCANCODE_W}, {0, 1}},
      {{SDL_SCANCODE_S}, {0, -1}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {1, 1}},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN}, {-1, -1}},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, {0, 0}},  // opposite keys cancel
      {{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, {-1, 0}},     // both left keys are still -1
  };
  for (const auto& c : cases) {
    for (auto k : c.keys) Hold(k);
    Frames(1);
    EXPECT_EQ(Axes(), c.want) << c.keys.size() << " keys, first " << (c.keys.empty() ? 0 : c.keys[0]);
    Frames(2);  // held keys stay held
    EXPECT_EQ(Axes(), c.want);
    for (auto k : c.keys) Release(k);
    Frames(1);
    EXPECT_EQ(Axes(), (Vec2{0, 0}));
  }
  EXPECT_EQ(Input::GetAxis("Horizontal"), Input::GetAxisRaw("Horizontal"));
}

TEST_F(InputTest, AutomationAxesAreHeldUntilChangedAndWinOverKeys) {
  BuildScene([](Scene&) {});
  Input::SetAutomationAxes(1, -1);
  Frames(10);
  EXPECT_EQ(Axes(), (Vec2{1, -1}));
  Hold(SDL_SCANCODE_LEFT);
  Frames(1);
  EXPECT_EQ(Axes(), (Vec2{1, -1}));
  Input::SetAutomationAxes(0.4f, -0.7f);  // rounded to the nearest of -1, 0, 1
  EXPECT_EQ(Axes(), (Vec2{0, -1}));
  Input::SetAutomationAxes(0, 0);  // zero lets the keys through again
  EXPECT_EQ(Axes(), (Vec2{-1, 0}));
  Input::SetAutomationAxes(std::nanf(""), 5);
  EXPECT_EQ(Axes(), (Vec2{0, 1}));
}

TEST_F(InputTest, BackIsEscapeOrTheAndroidBackKeyForOneFrame) {
  BuildScene([](Scene&) {});
  Frames(1);
  EXPECT_FALSE(Input::BackPressed());
  Hold(SDL_SCANCODE_ESCAPE);
  Frames(1);
  EXPECT_TRUE(Input::BackPressed());
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  Frames(1);
  EXPECT_FALSE(Input::BackPressed());  // still held, no longer new
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  Release(SDL_SCANCODE_ESCAPE);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
  PushKey(SDL_KEYUP, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
  Frames(1);
  EXPECT_TRUE(Input::BackPressed());
}

TEST_F(InputTest, InjectedKeysGoDownForTheNextFrameOnly) {
  BuildScene([](Scene&) {});
  auto key = Input::KeyFromName("Escape");
  ASSERT_TRUE(key);
  Input::InjectKey(*key);
  EXPECT_FALSE(Input::BackPressed());
  Frames(1);
  EXPECT_TRUE(Input::BackPressed());
  Frames(1);
  EXPECT_FALSE(Input::BackPressed());
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::KeyFromName("NoSuchKey"));
  EXPECT_EQ(Input::KeyFromName("Enter"), Key::Return);
  EXPECT_STREQ(Input::KeyName(Key::F11), "F11");
}

TEST_F(InputTest, AnUnknownAxisReadsZeroAndLogsOnce) {
  BuildScene([](Scene&) {});
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0);
  int lines = 0;
  for (const auto& l : Log::History()) lines += l.text == "Unknown input axis: Jump";
  EXPECT_EQ(lines, 1);
}

TEST(StickAxesTest, DirectionOnlyInEightSectors) {
  struct Case {
    float degrees, length;
    Vec2 want;
  } cases[] = {
      {0, 1, {1, 0}},     {0, 0.3f, {1, 0}}, {0, 0.1f, {0, 0}},  // inside the dead zone
      {20, 1, {1, 0}},    {30, 1, {1, 1}},   {45, 0.5f, {1, 1}}, {60, 1, {1, 1}},
      {70, 1, {0, 1}},    {90, 1, {0, 1}},   {135, 1, {-1, 1}},  {180, 0.9f, {-1, 0}},
      {225, 1, {-1, -1}}, {270, 1, {0, -1}}, {315, 1, {1, -1}},  {350, 1, {1, 0}},
  };
  for (const auto& c : cases) {
    float a = c.degrees * kDeg2Rad;
    EXPECT_EQ(StickToRawAxes({std::cos(a) * c.length, std::sin(a) * c.length}, Input::kStickDeadZone), c.want)
        << c.degrees << " deg, length " << c.length;
  }
  EXPECT_EQ(StickToRawAxes({std::nanf(""), 1}, 0.25f), (Vec2{0, 0}));
}

TEST_F(InputTest, TheOnScreenStickGivesDirectionOnly) {
  TouchStick* stick = nullptr;
  GameObject* controls = nullptr;
  BuildScene([&](Scene& s) {
    auto& c = ui::MakeCanvas(s, "Canvas");
    controls = &ui::MakeGroup(s, c, "PlayerControlsObj", ui::Rect::Stretch());
    stick = &ui::MakeTouchStick(s, *controls, "TouchStick", nullptr, nullptr);
  });
  Frames(1);
  // The zone is the lower left 560 x 420 canvas units: x 0..560, y 300..720 on screen.
  PushFinger(SDL_FINGERDOWN, 1, 200, 600);
  PushFinger(SDL_FINGERMOTION, 1, 400, 600);
  Frames(1);
  EXPECT_EQ(Axes(), (Vec2{1, 0}));
  PushFinger(SDL_FINGERMOTION, 1, 225, 600);  // a short drag: the same direction, the same values
  Frames(1);
  EXPECT_EQ(Axes(), (Vec2{1, 0}));
  PushFinger(SDL_FINGERMOTION, 1, 150, 550);  // up and to the left (screen y runs down)
  Frames(1);
  EXPECT_EQ(Axes(), (Vec2{-1, 1}));
  // The knob stays within the radius however far the finger goes.
  PushFinger(SDL_FINGERMOTION, 1, 200, 100);
  Frames(1);
  EXPECT_EQ(Axes(), (Vec2{0, 1}));
  EXPECT_LE(stick->knobRect->anchoredPosition.magnitude(), stick->radius + 1e-3f);
  PushFinger(SDL_FINGERUP, 1, 200, 100);
  Frames(1);
  EXPECT_EQ(Axes(), (Vec2{0, 0}));
  // Held with the mouse, then hidden with the controls: no direction left behind.
  PushMouse(SDL_MOUSEBUTTONDOWN, 200, 600);
  PushMouse(SDL_MOUSEMOTION, 200, 700);
  Frames(1);
  EXPECT_EQ(Axes(), (Vec2{0, -1}));
  controls->SetActive(false);
  Frames(1);
  EXPECT_EQ(Axes(), (Vec2{0, 0}));
  // A press outside the zone does not move the stick.
  controls->SetActive(true);
  PushMouse(SDL_MOUSEBUTTONUP, 200, 700);
  PushMouse(SDL_MOUSEBUTTONDOWN, 900, 600);
  PushMouse(SDL_MOUSEMOTION, 1100, 600);
  Frames(1);
  EXPECT_EQ(Axes(), (Vec2{0, 0}));
}

// The stick is drawn for players who touch, and for a mouse drag that starts in its zone while it
// lasts; keys and pads hide it again.
TEST_F(InputTest, TheStickShowsOnlyToPlayersWhoTouch) {
  TouchStick* stick = nullptr;
  BuildScene([&](Scene& s) {
    auto& c = ui::MakeCanvas(s, "Canvas");
    auto& controls = ui::MakeGroup(s, c, "PlayerControlsObj", ui::Rect::Stretch());
    stick = &ui::MakeTouchStick(s, controls, "TouchStick", nullptr, nullptr);
  });
  Frames(1);
  GameObject& base = stick->baseRect->gameObject();
  EXPECT_EQ(Input::lastDevice(), InputDevice::None);
  EXPECT_FALSE(base.activeSelf()) << "nobody has touched yet";
  // A mouse drag from the zone shows it while it lasts.
  PushMouse(SDL_MOUSEBUTTONDOWN, 200, 600);
  PushMouse(SDL_MOUSEMOTION, 300, 600);
  Frames(1);
  EXPECT_TRUE(base.activeSelf());
  EXPECT_EQ(Axes(), (Vec2{1, 0}));
  PushMouse(SDL_MOUSEBUTTONUP, 300, 600);
  Frames(1);
  EXPECT_EQ(Input::lastDevice(), InputDevice::Mouse);
  EXPECT_FALSE(base.activeSelf()) << "a mouse player does not keep it";
  // A touch anywhere shows it, and it stays at rest for the touching player.
  PushFinger(SDL_FINGERDOWN, 1, 900, 200);
  PushFinger(SDL_FINGERUP, 1, 900, 200);
  Frames(1);
  EXPECT_EQ(Input::lastDevice(), InputDevice::Touch);
  EXPECT_TRUE(base.activeSelf());
  EXPECT_EQ(stick->baseRect->anchoredPosition, stick->restPosition());
  // Keys hide it.
  Hold(SDL_SCANCODE_RIGHT);
  Frames(1);
  EXPECT_EQ(Input::lastDevice(), InputDevice::Keyboard);
  EXPECT_FALSE(base.activeSelf());
  EXPECT_EQ(Axes(), (Vec2{1, 0})) << "the keys still drive";
  Release(SDL_SCANCODE_RIGHT);
  // Without a resting place it shows only under the finger.
  stick->showAtRest = false;
  PushFinger(SDL_FINGERDOWN, 1, 200, 600);
  Frames(1);
  EXPECT_TRUE(base.activeSelf());
  PushFinger(SDL_FINGERUP, 1, 200, 600);
  Frames(1);
  EXPECT_FALSE(base.activeSelf());
  // A resting place moved while nothing holds the stick moves the base at once.
  stick->showAtRest = true;
  stick->SetRestPosition({120, 110});
  EXPECT_EQ(stick->baseRect->anchoredPosition, (Vec2{120, 110}));
}

// Gamepads through SDL's virtual controllers, attached and removed while the game runs.
class GamepadTest : public InputTest {
 protected:
  void TearDown() override {
    pad.reset();
    InputTest::TearDown();
  }
  bool Attach() {
    pad = std::make_unique<VirtualPad>();
    return pad->plugged();
  }
  void Stick(float x, float y) { pad->Stick(x, y); }
  std::unique_ptr<VirtualPad> pad;
};

TEST_F(GamepadTest, PlugInAPadAndItsStickAndDpadDrive) {
  BuildScene([](Scene&) {});
  Frames(1);
  ASSERT_EQ(Input::connectedGamepads(), 0);
  ASSERT_TRUE(Attach()) << SDL_GetError();
  Frames(2);
  ASSERT_EQ(Input::connectedGamepads(), 1);
  Stick(0.9f, 0);
  Frames(2);
  EXPECT_EQ(Axes(), (Vec2{1, 0}));
  Stick(0.15f, 0.1f);  // inside the dead zone
  Frames(2);
  EXPECT_EQ(Axes(), (Vec2{0, 0}));
  Stick(-0.5f, 0.5f);
  Frames(2);
  EXPECT_EQ(Axes(), (Vec2{-1, 1}));
  Stick(0, 0);
  pad->Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  Frames(2);
  EXPECT_EQ(Axes(), (Vec2{0, -1}));
  EXPECT_EQ(Input::lastDevice(), InputDevice::Gamepad) << "a pad player: the on-screen stick stays hidden";
  pad->Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  Frames(2);
  EXPECT_EQ(Axes(), (Vec2{0, 0}));
  // Unplugged mid-drive: the pad's last direction does not stick.
  Stick(1, 0);
  Frames(2);
  pad->Unplug();
  Frames(2);
  EXPECT_EQ(Input::connectedGamepads(), 0);
  EXPECT_EQ(Axes(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace rb::test
