// The interface: canvases with rectangles, drawn widgets, the pointer, the slide carousel, the on-screen
// stick and toasts. Include this one header.
//
//   engine.AddSystem(std::make_unique<InputSystem>());
//   engine.AddSystem(std::make_unique<UiSystem>());     // before the RenderSystem: routes the pointer
//   engine.AddSystem(std::make_unique<RenderSystem>(options));
//
// Layout: a Canvas at the root of each UI tree (see Canvas.h), a RectTransform on each UI object (see
// RectTransform.h; an object without one fills its parent), an RatioFitter where a picture must
// keep its shape, and the safe area clear of reserved strips such as the ad banner (SafeArea.h). Canvas
// units are the reference resolution's pixels, y up; screen pixels are those of the screen's frame
// (Screen.h), WindowRect adds the frame's place in the window. Drawing order: canvases by sortingOrder, each
// tree depth first, so later siblings draw over earlier ones. Per object, its Image then its Text.
//
// Widgets (logic in Selectable.h, Button.h, Text.h, Image.h, InputField.h, Scrollbar.h):
//   Button     its Image is tinted by state with Selectable's colours: normal, highlighted (mouse
//              over), pressed (held), disabled (not interactable).
//   Text       the game's font at fontSize canvas units, aligned in its rectangle, wrapped to its width
//              when `wrap`, with a dark outline when `outline`.
//   Image      sprite (none: a plain colour) tinted by color; Filled images draw fillAmount of the
//              sprite horizontally, vertically or radially (clockwise from the top).
//   InputField click to focus (SDL text input), type, Backspace, Enter to finish; a caret blinks.
//   Scrollbar  drag on it to move the value; its handleRect follows the value.
//   Carousel   see Carousel.h.  TouchStick  see TouchStick.h.
//
// Pointer (see PointerRouter.h): only the topmost active widget under the pointer takes it; panels in
// front block what is behind. Automation and tests click through the same routing:
//   ui::PressButton("OkBtn");           // error when absent, inactive, not interactable or covered
//   ui::ClickAt({640, 360});            // screen pixels
//
// Keyboard and gamepad (see FocusNavigator.h): a ring shows the focused widget; directions move it,
// Return, Space or the pad's A press it. FocusHint marks a panel's main action or keeps a widget out.
//   ui::MarkMainAction(okButton);
//   GameObject* f = ui::Focused();
//
// Toasts: Notices::Post("Progress will not be saved") shows at the top of the screen for a few seconds.
#pragma once

#include <optional>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/FocusHint.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace rb::ui {

// A click at a screen point through the pointer routing (the UiSystem's router, or a temporary one).
ClickResult ClickAt(Vec2 screen);
// Clicks the button of the first active object with this name (a path suffix "A/B" works) at a visible
// point of it. Fails (with the reason) when it is absent, inactive, not interactable or covered. A
// button outside any canvas (logic-only scenes) is pressed directly.
ClickResult PressButton(std::string_view name);
ClickResult Click(GameObject& object);
// The object's rectangle on screen (frame pixels), when it is drawn.
std::optional<SDL_FRect> ScreenRect(const GameObject& object);
// The same in the window's pixels, from the window's top-left (a letterboxed frame sits lower or
// further right than the window's corner).
std::optional<SDL_FRect> WindowRect(const GameObject& object);

// The running interface's focus (nullptr without a UiSystem), the focused widget (checked against what
// is in front now), and whether this frame's keys went to a text field (Escape then only ends typing).
FocusNavigator* Focus();
GameObject* Focused();
bool KeysTakenByText();

}  // namespace rb::ui
