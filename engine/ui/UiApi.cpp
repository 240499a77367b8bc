/*
 * Clicks widgets from code and reports where objects are drawn. PressButton finds an object by
 * name and hands it to Click, which checks that it can be pressed, looks for an uncovered point
 * and sends the click through the pointer router. Failures found here come back as text in the
 * result's error. The two rectangle functions rest on UiLayout::Find, which lays out the canvases
 * afresh for each call.
 */
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"

namespace rb::ui {

namespace {
PointerRouter& router() {
  if (UiSystem* u = UiSystem::current()) return u->router();
  static PointerRouter fallback;  // no UI layer (logic-only runs): routing without hover or focus state
  return fallback;
}
}  // namespace

ClickResult ClickAt(Vec2 screen) { return router().Click(screen); }

std::optional<SDL_FRect> ScreenRect(const GameObject& object) {
  UiNode n;
  if (!UiLayout::Find(object, n)) return std::nullopt;
  return SDL_FRect{n.screenX, n.screenY, n.screenW, n.screenH};
}

std::optional<SDL_FRect> WindowRect(const GameObject& object) {
  std::optional<SDL_FRect> r = ScreenRect(object);
  if (!r) return r;
  const ScreenFrame f = Screen::frame();
  r->x += static_cast<float>(f.x);
  // A frame placed 60 pixels down the window turns a y of 100 into 160.
  r->y += static_cast<float>(f.y);
  return r;
}

ClickResult Click(GameObject& go) {
  ClickResult r;
  r.target = &go;
  if (!go.activeInHierarchy()) {
    r.error = Concat("'", go.name, "' is not active");
    return r;
  }
  Component* handler = PressHandlerAbove(&go);
  if (!handler) {
    r.error = Concat("'", go.name, "' takes no clicks");
    return r;
  }
  if (auto* sel = dynamic_cast<Selectable*>(handler); sel && !sel->IsInteractable()) {
    r.error = Concat("'", go.name, "' is not interactable");
    return r;
  }
  UiNode n;
  if (!UiLayout::Find(go, n)) {
    // Not under a canvas: nothing is drawn, so nothing can cover it.
    if (auto* b = dynamic_cast<Button*>(handler)) {
      r.ok = b->Press();
      if (!r.ok) r.error = Concat("'", go.name, "' is not interactable");
      return r;
    }
    r.error = Concat("'", go.name, "' is not on a canvas");
    return r;
  }
  // The first of a few points of its rectangle where it is the topmost target.
  GameObject* cover = nullptr;
  // The pairs are fractions of the rectangle, centre first: one at (100, 200) of 80 by 40 is tried
  // at (140, 220), then at (120, 220). A partly covered widget can still be clicked this way.
  for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.25f, 0.5f}, Vec2{0.75f, 0.5f}, Vec2{0.5f, 0.25f}, Vec2{0.5f, 0.75f},
                 Vec2{0.15f, 0.15f}, Vec2{0.85f, 0.15f}, Vec2{0.15f, 0.85f}, Vec2{0.85f, 0.85f}}) {
    Vec2 p{n.screenX + n.screenW * f.x, n.screenY + n.screenH * f.y};
    GameObject* t = router().TargetAt(p);
    // The hit is compared with the handler's object, since that is what takes the press.
    if (t == &handler->gameObject()) return router().Click(p);
    // Keeps the first object found in the way, for the error message.
    if (!cover) cover = t;
  }
  r.target = cover;
  r.error = cover ? Concat("'", go.name, "' is covered by '", cover->name, "'")
                  : Concat("'", go.name, "' is not hit");
  return r;
}

ClickResult PressButton(std::string_view name) {
  GameObject* go = GameObject::Find(name);
  if (!go) {
    ClickResult r;
    r.error = Concat("no active object named '", name, "'");
    return r;
  }
  if (!go->GetComponent<Button>()) {
    ClickResult r;
    r.target = go;
    r.error = Concat("'", name, "' has no button");
    return r;
  }
  return Click(*go);
}

}  // namespace rb::ui
