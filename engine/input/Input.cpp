/*
 * Gathers keyboard, mouse, touch, gamepad, injected and automated input into one shared state that
 * the rest of the program queries. Update runs once a frame: it clears the per-frame flags and
 * lists, applies injected keys, drains SDL's queue through HandleEvent and then polls the pad
 * buttons. Down, up, repeat, text and pointer data therefore describe a single frame, while held
 * keys persist until released. Axis queries are worked out on demand from whichever source is
 * active. InputSystem starts and stops the SDL subsystems around all this and resets the state at
 * both ends.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace rb {

namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);

// Indexed by PadButton, so the order must match that enum. An entry left out at the end would be
// zero, which is SDL's button A.
constexpr SDL_GameControllerButton kSdlPadButtons[kPadButtons] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};

// The id is SDL's instance id, which stays with a pad while it is connected; device indexes shift
// as pads come and go.
struct Pad {
  SDL_JoystickID id;
  SDL_GameController* controller;
};

// held persists between frames; down, up, repeat, text and pointer are emptied at the start of
// each Update that is not skipped.
struct State {
  std::array<bool, kKeys> held{}, down{}, up{}, repeat{};
  std::array<bool, kPadButtons> padHeld{}, padDown{};
  std::vector<Key> injected;      // go down next frame
  std::vector<Key> injectedHeld;  // go up the frame after
  bool automationSet = false;
  Vec2 automation;
  Vec2 stick;
  std::string text;
  std::vector<PointerEvent> pointer;
  Vec2 mouse;
  bool mouseInside = false;
  float scaleX = 1, scaleY = 1;
  int outW = 1280, outH = 720;
  Vec2 frameOrigin;
  InputDevice lastDevice = InputDevice::None;
  std::vector<SDL_FingerID> fingers;  // slot i is pointer id i + 1
  std::vector<Pad> pads;
  std::vector<std::pair<int, Input::EventHook>> hooks;
  int nextHook = 0;
  long long lastFrame = -1;
  bool warnedAxis = false;
};

// Built on first use, so calls made during static initialisation find it ready.
State& S() {
  static State s;
  return s;
}

size_t idx(Key k) { return static_cast<size_t>(k); }

// Keys without an entry map to Key::None, which HandleEvent ignores. Both Enter keys share
// Key::Return.
Key fromScancode(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_AC_BACK:
      return Key::Back;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_F3:
      return Key::F3;
    case SDL_SCANCODE_F11:
      return Key::F11;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return Key::None;
  }
}

// Android reports its back key as a keycode whose scancode may be absent.
Key fromEvent(const SDL_KeyboardEvent& k) {
  if (k.keysym.sym == SDLK_AC_BACK) return Key::Back;
  return fromScancode(k.keysym.scancode);
}

float sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// Gives a finger a small pointer id that stays the same until it lifts; the mouse has id 0. With
// fingers A and B down as 1 and 2, lifting A frees slot 1 for the next finger while B remains 2.
// Returns -1 for an unknown finger unless create is set.
int fingerSlot(SDL_FingerID f, bool create) {
  auto& fs = S().fingers;
  for (size_t i = 0; i < fs.size(); ++i)
    if (fs[i] == f) return static_cast<int>(i) + 1;
  if (!create) return -1;
  // -1 marks a slot whose finger has lifted. Slots are reused, not erased, because erasing one
  // would renumber the fingers after it.
  for (size_t i = 0; i < fs.size(); ++i)
    if (fs[i] == -1) {
      fs[i] = f;
      return static_cast<int>(i) + 1;
    }
  fs.push_back(f);
  return static_cast<int>(fs.size());
}

// Takes a device index, unlike closePad, which takes an instance id; SDL's added and removed
// events differ in the same way.
void openPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad present at startup can be reported twice, by the constructor's scan and by SDL's added
  // event. Opening it again would leave a second entry for the same pad.
  for (auto& p : S().pads)
    if (p.id == id) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Error("Could not open the gamepad: ", SDL_GetError());
    return;
  }
  S().pads.push_back({id, c});
  Log::Info("Gamepad connected: ", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
}

void closePad(SDL_JoystickID id) {
  auto& pads = S().pads;
  for (auto it = pads.begin(); it != pads.end(); ++it)
    if (it->id == id) {
      SDL_GameControllerClose(it->controller);
      pads.erase(it);
      Log::Info("Gamepad disconnected");
      return;
    }
}

// Direction from the first pad that gives one. Within a pad the D-pad comes before the stick, and
// opposite D-pad buttons cancel out.
Vec2 padAxes() {
  for (const auto& p : S().pads) {
    SDL_GameController* c = p.controller;
    Vec2 dpad{static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
                                 SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)),
              static_cast<float>(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) -
                                 SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN))};
    if (dpad.x != 0 || dpad.y != 0) return dpad;
    // SDL's stick y grows downwards; ours grows up.
    Vec2 stick{SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
               -SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f};
    Vec2 raw = StickToRawAxes(stick, Input::kStickDeadZone);
    if (raw.x != 0 || raw.y != 0) return raw;
  }
  return {};
}

// Pad buttons are polled once a frame; a press is a button held now and not in the frame before.
void pollPadButtons() {
  State& s = S();
  for (size_t b = 0; b < kPadButtons; ++b) {
    bool held = false;
    // Pads are merged: a button counts as held while it is down on at least one of them, so
    // pressing it on a second pad meanwhile is not a new press.
    for (const auto& p : s.pads) held = held || SDL_GameControllerGetButton(p.controller, kSdlPadButtons[b]);
    s.padDown[b] = held && !s.padHeld[b];
    s.padHeld[b] = held;
  }
}

// Sources in order of priority: automation, keys, pads, then the direction from SetStickDirection.
// A source that reads zero on both axes passes the question on, so automation set to (0, 0) does
// not block the player.
Vec2 rawAxes() {
  State& s = S();
  if (s.automationSet && (s.automation.x != 0 || s.automation.y != 0)) return s.automation;
  // Subtracting the two booleans gives -1, 0 or 1; Left and Right together cancel to 0.
  Vec2 keys{static_cast<float>((s.held[idx(Key::Right)] || s.held[idx(Key::D)]) -
                               (s.held[idx(Key::Left)] || s.held[idx(Key::A)])),
            static_cast<float>((s.held[idx(Key::Up)] || s.held[idx(Key::W)]) -
                               (s.held[idx(Key::Down)] || s.held[idx(Key::S)]))};
  if (keys.x != 0 || keys.y != 0) return keys;
  Vec2 pad = padAxes();
  if (pad.x != 0 || pad.y != 0) return pad;
  // No dead zone is asked for here, but StickToRawAxes still treats a length of up to 1e-4 as
  // centred.
  return StickToRawAxes(s.stick, 0.0f);
}

}  // namespace

// Snaps a stick to one of eight directions, each component -1, 0 or 1. Past the dead zone only the
// angle matters, not how far the stick is pushed: (0.9, 0.3) has unit direction (0.95, 0.32), and
// since 0.32 is below kSector the result is (1, 0), while (0.6, 0.6) gives (1, 1).
Vec2 StickToRawAxes(Vec2 stick, float deadZone) {
  if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) return {};
  float m = stick.magnitude();
  // The floor of 1e-4 also keeps the division below away from zero when deadZone is 0.
  if (m <= std::max(deadZone, 1e-4f)) return {};
  // sin(22.5°): a component counts when the direction lies within 67.5° of its axis.
  constexpr float kSector = 0.38268343f;
  Vec2 d = stick / m;
  return {std::fabs(d.x) > kSector ? sign(d.x) : 0.0f, std::fabs(d.y) > kSector ? sign(d.y) : 0.0f};
}

float Input::GetAxisRaw(std::string_view axis) {
  if (axis == "Horizontal") return rawAxes().x;
  if (axis == "Vertical") return rawAxes().y;
  // One flag serves all names, so only the first unknown axis is logged until Reset; a query made
  // every frame would otherwise flood the log.
  if (!S().warnedAxis) {
    S().warnedAxis = true;
    Log::Error("Unknown input axis: ", axis);
  }
  return 0;
}

// No smoothing: the same -1, 0 or 1 as GetAxisRaw.
float Input::GetAxis(std::string_view axis) { return GetAxisRaw(axis); }

// The range check keeps a bad value from indexing past the arrays. Key::None reads as false, since
// neither HandleEvent nor InjectKey stores it.
bool Input::GetKey(Key k) { return k < Key::Count && S().held[idx(k)]; }
bool Input::GetKeyDown(Key k) { return k < Key::Count && S().down[idx(k)]; }
bool Input::GetKeyUp(Key k) { return k < Key::Count && S().up[idx(k)]; }
// True on the first press as well as on the system's auto-repeats. down is included because
// injected keys set no repeat flag.
bool Input::GetKeyRepeat(Key k) { return k < Key::Count && (S().repeat[idx(k)] || S().down[idx(k)]); }
bool Input::BackPressed() {
  return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back) || GetPadButtonDown(PadButton::B);
}

bool Input::SubmitPressed() {
  // Alt+Return switches full screen (the renderer's key).
  const bool alt = GetKey(Key::LeftAlt) || GetKey(Key::RightAlt);
  // Alt blocks only Return; Space and the pad's A button submit regardless.
  return (!alt && GetKeyDown(Key::Return)) || GetKeyDown(Key::Space) || GetPadButtonDown(PadButton::A);
}

bool Input::GetPadButton(PadButton b) { return b < PadButton::Count && S().padHeld[static_cast<size_t>(b)]; }
bool Input::GetPadButtonDown(PadButton b) {
  return b < PadButton::Count && S().padDown[static_cast<size_t>(b)];
}

// Analogue stick of the first pad that is off centre, without a dead zone, so resting jitter comes
// through. The clamp is needed because SDL's range reaches -32768, and dividing by 32767 gives
// slightly less than -1.
Vec2 Input::padStick() {
  for (const auto& p : S().pads) {
    // SDL's stick y grows downwards; ours grows up.
    Vec2 v{SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
           -SDL_GameControllerGetAxis(p.controller, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f};
    if (v.x != 0 || v.y != 0) return {Mathf::Clamp(v.x, -1, 1), Mathf::Clamp(v.y, -1, 1)};
  }
  return {};
}

void Input::SetAutomationAxes(float h, float v) {
  // Rounds to a full step: 0.4 becomes 0, 0.5 becomes 1 and -0.7 becomes -1. Infinite or NaN input
  // becomes 0.
  auto clean = [](float x) { return std::isfinite(x) ? sign(std::round(Mathf::Clamp(x, -1, 1))) : 0.0f; };
  S().automationSet = true;
  S().automation = {clean(h), clean(v)};
}
void Input::ClearAutomationAxes() {
  S().automationSet = false;
  S().automation = {};
}

// Queues a one-frame tap: the next Update presses the key and the one after releases it. Values
// that Update could not use as an index are dropped here, since it does not check them.
void Input::InjectKey(Key k) {
  if (k != Key::None && k < Key::Count) S().injected.push_back(k);
}

namespace {
constexpr std::pair<Key, const char*> kNames[] = {{Key::Escape, "Escape"},
                                                  {Key::Back, "Back"},
                                                  {Key::Return, "Return"},
                                                  {Key::Space, "Space"},
                                                  {Key::Backspace, "Backspace"},
                                                  {Key::Tab, "Tab"},
                                                  {Key::Delete, "Delete"},
                                                  {Key::Left, "Left"},
                                                  {Key::Right, "Right"},
                                                  {Key::Up, "Up"},
                                                  {Key::Down, "Down"},
                                                  {Key::W, "W"},
                                                  {Key::A, "A"},
                                                  {Key::S, "S"},
                                                  {Key::D, "D"},
                                                  {Key::F3, "F3"},
                                                  {Key::F11, "F11"},
                                                  {Key::LeftAlt, "LeftAlt"},
                                                  {Key::RightAlt, "RightAlt"}};
}

// Matching is case-sensitive. "Enter" and "Esc" are accepted as aliases, but KeyName returns
// "Return" and "Escape" for those keys.
std::optional<Key> Input::KeyFromName(std::string_view name) {
  for (auto& [k, n] : kNames)
    if (name == n) return k;
  if (name == "Enter") return Key::Return;
  if (name == "Esc") return Key::Escape;
  return std::nullopt;
}

const char* Input::KeyName(Key k) {
  for (auto& [key, n] : kNames)
    if (key == k) return n;
  return "None";
}

void Input::SetStickDirection(Vec2 dir) { S().stick = dir; }
const std::string& Input::inputString() { return S().text; }
const std::vector<PointerEvent>& Input::pointerEvents() { return S().pointer; }
Vec2 Input::mousePosition() { return S().mouse; }
bool Input::mouseInside() { return S().mouseInside; }

InputDevice Input::lastDevice() { return S().lastDevice; }

// Sets how event coordinates map to the frame. Mouse positions are multiplied by the scale and
// fingers by the output size, then both have the frame's origin subtracted. With scale 2 and
// frameX 100, a mouse x of 300 becomes 500; with an output width of 1280, a finger at 0.5 becomes
// 540.
void Input::SetPointerScale(float sx, float sy, int outputWidth, int outputHeight, int frameX, int frameY) {
  State& s = S();
  // A zero, negative or NaN scale falls back to 1.
  s.scaleX = sx > 0 ? sx : 1;
  s.scaleY = sy > 0 ? sy : 1;
  s.outW = std::max(1, outputWidth);
  s.outH = std::max(1, outputHeight);
  s.frameOrigin = {static_cast<float>(frameX), static_cast<float>(frameY)};
}

void Input::Update() {
  State& s = S();
  long long frame = Time::frameCount();
  // A second call in the same frame must not clear presses that have not been read yet. Frame 0 is
  // exempt, so calls made before the count advances all take effect.
  if (frame != 0 && frame == s.lastFrame) return;
  s.lastFrame = frame;
  s.down.fill(false);
  s.up.fill(false);
  s.repeat.fill(false);
  s.text.clear();
  s.pointer.clear();
  // Releases come before new presses, so a key injected in two successive frames shows both up and
  // down and ends as held.
  for (Key k : s.injectedHeld) {
    s.held[idx(k)] = false;
    s.up[idx(k)] = true;
  }
  s.injectedHeld.clear();
  for (Key k : s.injected) {
    s.held[idx(k)] = true;
    s.down[idx(k)] = true;
    s.injectedHeld.push_back(k);
  }
  s.injected.clear();
  // Injected keys are already applied at this point, so they work even when SDL events are not
  // running.
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // Runs after the queue is drained, so pads opened or closed by this frame's events are already
  // accounted for.
  pollPadButtons();
}

// Applies one event to the state, then passes it to the hooks. Ignored events leave the switch
// with break rather than return, so the hooks still see them.
void Input::HandleEvent(const SDL_Event& e) {
  State& s = S();
  switch (e.type) {
    case SDL_KEYDOWN: {
      Key k = fromEvent(e.key);
      if (k == Key::None) break;
      if (!e.key.repeat) {
        s.lastDevice = InputDevice::Keyboard;
        // A key that is already held gives no new press, as when keypad Enter joins Return. An
        // earlier press in this frame is kept, so press, release and press again within one frame
        // still reads as down.
        s.down[idx(k)] = !s.held[idx(k)] || s.down[idx(k)];
        s.held[idx(k)] = true;
      }
      s.repeat[idx(k)] = true;
      break;
    }
    case SDL_KEYUP: {
      Key k = fromEvent(e.key);
      if (k == Key::None) break;
      // down is left alone, so a tap that starts and ends within one frame is still seen as a
      // press.
      s.held[idx(k)] = false;
      s.up[idx(k)] = true;
      break;
    }
    case SDL_TEXTINPUT:
      s.text += e.text.text;
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      s.mouse = Vec2{e.motion.x * s.scaleX, e.motion.y * s.scaleY} - s.frameOrigin;
      s.mouseInside = true;
      s.pointer.push_back({PointerEvent::Kind::Move, 0, s.mouse});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only the left button produces pointer events, and mouse events that SDL makes from touches
      // are skipped because the finger cases handle those.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      s.mouse = Vec2{e.button.x * s.scaleX, e.button.y * s.scaleY} - s.frameOrigin;
      if (e.type == SDL_MOUSEBUTTONDOWN) s.lastDevice = InputDevice::Mouse;
      s.pointer.push_back(
          {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0, s.mouse});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Only a finger-down may claim a slot; a move or lift from a finger not being tracked is
      // ignored.
      int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      // SDL gives finger positions as fractions of the window, hence the output size here instead
      // of the mouse scale.
      Vec2 p = Vec2{e.tfinger.x * static_cast<float>(s.outW), e.tfinger.y * static_cast<float>(s.outH)} -
               s.frameOrigin;
      if (e.type == SDL_FINGERDOWN) s.lastDevice = InputDevice::Touch;
      auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                  : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                           : PointerEvent::Kind::Move;
      s.pointer.push_back({kind, slot, p});
      // Freed after the Up event is queued, which still carries this finger's id.
      if (e.type == SDL_FINGERUP) s.fingers[static_cast<size_t>(slot - 1)] = -1;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      s.lastDevice = InputDevice::Gamepad;
      break;
    case SDL_CONTROLLERAXISMOTION:
      // A stick pushed past its dead zone; the resting jitter of a pad does not count.
      if (std::abs(e.caxis.value) > static_cast<int>(kStickDeadZone * 32767))
        s.lastDevice = InputDevice::Gamepad;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      openPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      closePad(e.cdevice.which);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) s.mouseInside = false;
      if (e.window.event == SDL_WINDOWEVENT_ENTER) s.mouseInside = true;
      break;
    default:
      break;
  }
  // Hooks may remove themselves while running.
  auto hooks = s.hooks;
  // Runs over the copy, so a hook removed by another hook during this event is still called for
  // it, and one added now waits for the next event.
  for (auto& [id, fn] : hooks) fn(e);
}

int Input::AddEventHook(EventHook hook) {
  // Ids start at 1 and are not reused, even across Reset, so an old id cannot remove a newer hook.
  int id = ++S().nextHook;
  S().hooks.emplace_back(id, std::move(hook));
  return id;
}

void Input::RemoveEventHook(int id) {
  std::erase_if(S().hooks, [id](const auto& h) { return h.first == id; });
}

// Clears input state but keeps hooks, open pads and the pointer scale. Pads hold SDL handles,
// which the InputSystem destructor closes itself.
void Input::Reset() {
  State& s = S();
  s.held.fill(false);
  s.down.fill(false);
  s.up.fill(false);
  s.repeat.fill(false);
  s.padHeld.fill(false);
  s.padDown.fill(false);
  s.injected.clear();
  s.injectedHeld.clear();
  s.automationSet = false;
  s.automation = {};
  s.stick = {};
  s.text.clear();
  s.pointer.clear();
  s.fingers.clear();
  s.mouse = {};
  s.mouseInside = false;
  s.lastDevice = InputDevice::None;
  // -1 matches no real frame, so the next Update is not skipped.
  s.lastFrame = -1;
  s.warnedAxis = false;
}

int Input::connectedGamepads() { return static_cast<int>(S().pads.size()); }

InputSystem::InputSystem() : InputSystem(Options{}) {}

InputSystem::InputSystem(Options options) {
  Input::Reset();
  // Touches arrive as touches only; SDL would otherwise echo them as mouse clicks (and the reverse).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A pad keeps working while the window is not in front (and in tests, where it never is).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // A failure is logged and construction goes on; Update checks whether events are running before
  // it polls.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) Log::Error("Could not start SDL events: ", SDL_GetError());
  if (options.gamepads) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      gamepadsInit_ = true;
      for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
    } else {
      Log::Error("Gamepads unavailable: ", SDL_GetError());
    }
  }
}

InputSystem::~InputSystem() {
  // Controllers are closed while their subsystem is still running; the handles are not valid after
  // it quits.
  for (auto& p : S().pads) SDL_GameControllerClose(p.controller);
  S().pads.clear();
  // SDL counts subsystem starts, so this one is only balanced by a quit if its start succeeded.
  if (gamepadsInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  Input::Reset();
}

}  // namespace rb
