// Input: the virtual axes "Horizontal" and "Vertical", keys, the pointer (mouse and touch) and gamepads.
//
//   engine.AddSystem(std::make_unique<InputSystem>());     // first: input is read at the frame's start
//   float h = Input::GetAxisRaw("Horizontal");              // -1, 0 or 1
//   if (Input::BackPressed()) OpenPausePanel();             // Escape or the Android back key, this frame
//   Input::SetAutomationAxes(1, 0);                         // automation `axis`: held until changed
//   Input::InjectKey(Key::Escape);                          // automation `key`: down during the next frame
//
// Gamepad buttons (any connected pad) are read each frame: GetPadButton / GetPadButtonDown. The menus'
// keys: SubmitPressed() is Return, Space or the pad's A; BackPressed() is Escape, the Android back key or
// the pad's B.
//
// Each frame starts with Input::Update() (the InputSystem calls it; it runs once per frame whoever calls
// it first): per-frame flags are cleared, injected keys are applied and SDL's events are read. Raw axis
// values come from four sources, first non-zero wins, in this order: automation, keyboard (arrow keys and
// WASD), gamepads (left stick past a dead zone, D-pad) and the on-screen stick (the TouchStick component
// of engine/ui, which feeds SetStickDirection). Sticks give direction only: a stick's angle is cut into
// eight sectors, so each axis reads -1, 0 or 1 whatever the stick's length. GetAxis equals GetAxisRaw.
//
// Pointer events (mouse button 1 and touches) are kept in order for the frame, in screen pixels (origin
// the top-left of the frame the game is drawn in, y down, in the renderer's output pixels); the UI
// routes them. lastDevice() names what the player pressed last (a key, a pad, a touch, a click), so that
// the interface can show the touch controls only to players who touch. Other modules read the raw SDL
// events through AddEventHook (the window reacts to focus and resize events that way).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace rb {

enum class Key : std::uint8_t {
  None,
  Escape,
  Back,  // the Android back key
  Return,
  Space,
  Backspace,
  Tab,
  Delete,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  F3,
  F11,
  LeftAlt,
  RightAlt,
  Count
};

// A game controller's buttons, named by their place on an Xbox-style pad.
enum class PadButton : std::uint8_t { A, B, X, Y, Back, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

enum class InputDevice : std::uint8_t { None, Keyboard, Gamepad, Mouse, Touch };

struct PointerEvent {
  enum class Kind : std::uint8_t { Down, Move, Up };
  Kind kind = Kind::Move;
  int id = 0;  // 0 the mouse, 1 + n for touches
  Vec2 position;
};

class Input {
 public:
  // Axes: "Horizontal" and "Vertical"; another name logs one error and reads 0.
  static float GetAxisRaw(std::string_view axis);
  static float GetAxis(std::string_view axis);

  static bool GetKey(Key k);        // held
  static bool GetKeyDown(Key k);    // went down this frame
  static bool GetKeyUp(Key k);      // went up this frame
  static bool GetKeyRepeat(Key k);  // went down or auto-repeated this frame (text editing)
  static bool BackPressed();        // Escape, Android back or the pad's B went down this frame
  static bool SubmitPressed();      // Return, Space or the pad's A went down this frame (not Alt+Return)

  static bool GetPadButton(PadButton b);      // held on any connected pad
  static bool GetPadButtonDown(PadButton b);  // went down this frame on any pad
  // The left stick of the first pad that moves it, each axis -1..1 (y up); zero without a pad.
  static Vec2 padStick();

  // Automation: the axes are held at these values (rounded to -1, 0, 1) until changed or cleared.
  static void SetAutomationAxes(float h, float v);
  static void ClearAutomationAxes();
  // The key goes down during the next frame and up at the start of the one after.
  static void InjectKey(Key k);
  static std::optional<Key> KeyFromName(std::string_view name);  // "Escape", "Back", "Left", "F11", ...
  static const char* KeyName(Key k);

  // The on-screen stick's drag vector (any length; zero when released).
  static void SetStickDirection(Vec2 dir);

  // Text typed this frame (UTF-8), for the focused input field.
  static const std::string& inputString();
  static const std::vector<PointerEvent>& pointerEvents();
  static Vec2 mousePosition();
  static bool mouseInside();  // whether the mouse is over the window
  // The device of the latest key press, pad button or push of a pad's stick, touch or mouse click
  // (None until the first). Mouse moves do not count.
  static InputDevice lastDevice();

  // Begins the frame once per engine frame; safe to call again in the same frame.
  static void Update();
  // Handles one SDL event as if it came from the queue (the frame's pump calls it).
  static void HandleEvent(const SDL_Event& e);
  // Maps window coordinates to output pixels (high-DPI windows have more pixels than points), then to
  // the frame the game is drawn in, whose top-left is at (frameX, frameY) output pixels.
  static void SetPointerScale(float sx, float sy, int outputWidth, int outputHeight, int frameX = 0,
                              int frameY = 0);

  using EventHook = std::function<void(const SDL_Event&)>;
  static int AddEventHook(EventHook hook);
  static void RemoveEventHook(int id);

  // Clears every state (keys, axes, pointer, injected input); the InputSystem does it when it starts.
  static void Reset();
  static int connectedGamepads();
  static constexpr float kStickDeadZone = 0.25f;
};

// Eight-sector direction of a stick: each component -1, 0 or 1; zero inside the dead zone.
Vec2 StickToRawAxes(Vec2 stick, float deadZone);

class InputSystem : public EngineSystem {
 public:
  struct Options {
    bool gamepads = true;  // opens SDL's game-controller subsystem (hot-plug included)
  };
  InputSystem();
  explicit InputSystem(Options options);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  void OnFrameStart() override { Input::Update(); }

 private:
  bool gamepadsInit_ = false;
};

}  // namespace rb
