// A game controller for tests: SDL's virtual joystick with a controller's buttons and axes, plugged in
// for the test's life. The engine's InputSystem must open gamepads (InputSystem::Options::gamepads) and
// SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS must be set (the InputSystem sets it), since a test window never
// has the focus. A change reaches the game in the next frame or two; Press holds the button for two
// frames and lets it go for two.
//
//   VirtualPad pad;
//   ASSERT_TRUE(pad.plugged()) << SDL_GetError();
//   pad.Press(SDL_CONTROLLER_BUTTON_A, [&] { Frames(1); });
#pragma once

#include <SDL.h>

#include <functional>

namespace rb::test {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    if (index >= 0) joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { Unplug(); }
  // Pulled out, as a player may do mid-game.
  void Unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool plugged() const { return joystick_ != nullptr; }
  void Hold(SDL_GameControllerButton b, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  // Down for two frames, up for two: `frame` runs one engine frame.
  void Press(SDL_GameControllerButton b, const std::function<void()>& frame) {
    Hold(b, true);
    frame();
    frame();
    Hold(b, false);
    frame();
    frame();
  }
  // The left stick, each axis -1..1 with y up.
  void Stick(float x, float y) {
    if (!joystick_) return;
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x * 32767));
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-y * 32767));
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace rb::test
