/*
 * Turns pointer events into presses, clicks, drags and text focus for the widget in front. A down
 * finds the topmost raycast target and searches upward from it twice, for a press handler and for
 * a drag handler, then keeps both in a capture under the pointer's id. Moves and the up work from
 * that capture, so several pointers can be held side by side. Once a drag has begun, the capture
 * can no longer end in a click. The focused field and the pressed selectable are single values
 * shared by all pointers.
 */
#include "engine/ui/PointerRouter.h"

#include <SDL.h>

#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace rb {

bool IsRaycastTarget(const GameObject& go) {
  for (const auto& c : go.components()) {
    // A component that does not catch the pointer only passes the question on: a button still
    // makes its object a target when the image beside it has raycastTarget off. Selectables count
    // even when not interactable, so they keep blocking what lies behind.
    if (!c->enabled()) continue;
    Component* p = c.get();
    if (auto* img = dynamic_cast<Image*>(p)) {
      if (img->raycastTarget) return true;
    } else if (auto* t = dynamic_cast<Text*>(p)) {
      if (t->raycastTarget) return true;
    } else if (dynamic_cast<Selectable*>(p)) {
      return true;
    } else if (auto* h = dynamic_cast<PointerHandler*>(p)) {
      if (h->catchesPointer()) return true;
    }
  }
  return false;
}

// The nearest object wins, then component order within it. Being interactable is not asked here,
// so a press on a disabled button's label stops at that button and does not fall through to a
// handler further up.
Component* PressHandlerAbove(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (c->enabled() && (dynamic_cast<Selectable*>(c.get()) || dynamic_cast<PointerHandler*>(c.get())))
        return c.get();
  return nullptr;
}

// Searched apart from the press handler, so a button inside a carousel slide can take the press
// while the carousel takes the drag.
Component* DragHandlerAbove(GameObject* go) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components()) {
      if (!c->enabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && h->wantsDrag()) return c.get();
      if (auto* s = dynamic_cast<Scrollbar*>(c.get()); s && s->IsInteractable()) return c.get();
    }
  return nullptr;
}

namespace {

// Drags a scrollbar's value so that the handle's centre follows the pointer.
void dragScrollbar(Scrollbar& bar, Vec2 screen) {
  UiNode n;
  if (!UiLayout::Find(bar.gameObject(), n) || n.screenW <= 0 || n.screenH <= 0) return;
  float size = Mathf::Clamp01(bar.size);
  float t = 0;
  switch (bar.direction) {
    case Scrollbar::Direction::LeftToRight:
      t = (screen.x - n.screenX) / n.screenW;
      break;
    case Scrollbar::Direction::RightToLeft:
      t = 1 - (screen.x - n.screenX) / n.screenW;
      break;
    case Scrollbar::Direction::BottomToTop:
      t = 1 - (screen.y - n.screenY) / n.screenH;
      break;
    case Scrollbar::Direction::TopToBottom:
      t = (screen.y - n.screenY) / n.screenH;
      break;
  }
  // The handle's centre can only travel the track less half a handle at each end. With size 0.2, t
  // = 0.1 gives 0, t = 0.5 gives 0.5 and t = 0.9 gives 1. A full-size handle has no travel, and
  // the check avoids dividing by zero.
  bar.setValue(size >= 1 ? 0.0f : (t - size / 2) / (1 - size));
}

void notifyCarousels(GameObject* hit) {
  // The carousels are gathered before any is told, because bringing a slide to the front runs
  // listeners and reorders siblings; the Refs let one that has gone since be skipped.
  std::vector<Ref<Carousel>> above;
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Carousel>(); c && c->isActiveAndEnabled())
      above.emplace_back(c);
  for (auto& c : above)
    if (c && hit) c->OnSlideClicked(*hit);
}

}  // namespace

GameObject* PointerRouter::topmost(Vec2 p) {
  UiLayout::CollectCanvases(canvases_);
  GameObject* hit = nullptr;
  UiLayout::Walk(canvases_, [&](const UiNode& n) {
    // The walk goes in drawing order, so the last match is the one in front and the walk must not
    // stop at the first.
    if (n.ContainsScreen(p) && IsRaycastTarget(*n.object)) hit = n.object;
    return true;
  });
  return hit;
}

GameObject* PointerRouter::TargetAt(Vec2 screen) {
  GameObject* hit = topmost(screen);
  if (!hit) return nullptr;
  Component* h = PressHandlerAbove(hit);
  return h ? &h->gameObject() : hit;
}

PointerEventData PointerRouter::eventFor(Component* handler, int id, Vec2 pos, Vec2 press) {
  PointerEventData ev;
  ev.pointerId = id;
  ev.position = pos;
  ev.pressPosition = press;
  UiNode n;
  // Without a layout node the local positions stay at their defaults and pixelScale at 1; the
  // screen positions are set either way.
  if (handler && UiLayout::Find(handler->gameObject(), n)) {
    Vec2 origin{n.rect.x, n.rect.y};
    ev.local = n.matrix.inverse(pos) - origin;
    ev.localPress = n.matrix.inverse(press) - origin;
    ev.pixelScale = n.pixelScale();
  }
  return ev;
}

void PointerRouter::Focus(InputField* field) {
  if (focused_.get() == field) return;
  // The old field ends its edit even when the new one is null or not interactable, which leaves
  // nothing focused.
  Unfocus();
  if (!field || !field->IsInteractable()) return;
  focused_ = field;
  field->focused = true;
  SDL_StartTextInput();
}

void PointerRouter::Unfocus() {
  InputField* f = focused_.get();
  // Cleared before EndEdit, whose listeners may focus another field: they find no field focused,
  // and the text input they start is not stopped afterwards.
  focused_.reset();
  if (!f) return;
  SDL_StopTextInput();
  f->EndEdit();
}

void PointerRouter::CancelAll() {
  // Handlers get no end-drag or pointer-up from this; later moves and ups of these pointers find
  // no capture and are ignored. The text focus stays.
  captures_.clear();
  pressed_.reset();
}

void PointerRouter::down(int id, Vec2 p) {
  Capture cap;
  cap.pressPos = p;
  GameObject* hit = topmost(p);
  cap.hit = hit;
  Component* press = PressHandlerAbove(hit);
  Component* drag = DragHandlerAbove(hit);
  cap.press = press;
  cap.drag = drag;
  auto* field = dynamic_cast<InputField*>(press);
  // A press anywhere but on the focused field ends the typing, before the pressed handler hears of
  // the press.
  if (focused_ && focused_.get() != field) Unfocus();
  if (field && field->IsInteractable()) Focus(field);
  if (auto* sel = dynamic_cast<Selectable*>(press); sel && sel->IsInteractable()) pressed_ = sel;
  if (auto* h = dynamic_cast<PointerHandler*>(press)) h->OnPointerDown(eventFor(press, id, p, p));
  if (drag) {
    auto* dh = dynamic_cast<PointerHandler*>(drag);
    auto* bar = dynamic_cast<Scrollbar*>(drag);
    if ((dh && dh->dragsAtOnce()) || bar) {
      cap.dragging = true;
      // Dragging from the first touch rules out a click on release, and a scrollbar's value jumps
      // to the pointer at once.
      cap.cancelled = true;
      if (dh) dh->OnBeginDrag(eventFor(drag, id, p, p));
      if (bar) dragScrollbar(*bar, p);
    }
  }
  captures_[id] = std::move(cap);
}

void PointerRouter::move(int id, Vec2 p) {
  auto it = captures_.find(id);
  if (it == captures_.end()) return;
  Capture& cap = it->second;
  Component* drag = cap.drag.get();
  if (!drag) return;
  if (!cap.dragging) {
    // Measured from the press position, so slow movement adds up; once the drag has begun, coming
    // back close to the start does not end it.
    if (Vec2::Distance(p, cap.pressPos) < kDragThreshold) return;
    cap.dragging = true;
    cap.cancelled = true;  // a drag is not a click
    if (pressed_ && static_cast<Component*>(pressed_.get()) == cap.press.get()) pressed_.reset();
    if (auto* dh = dynamic_cast<PointerHandler*>(drag)) dh->OnBeginDrag(eventFor(drag, id, p, cap.pressPos));
  }
  if (auto* dh = dynamic_cast<PointerHandler*>(drag)) dh->OnDrag(eventFor(drag, id, p, cap.pressPos));
  // Asked again on each move, since the bar may stop being interactable while it is held.
  if (auto* bar = dynamic_cast<Scrollbar*>(drag); bar && bar->IsInteractable()) dragScrollbar(*bar, p);
}

bool PointerRouter::delivered(Component* press, GameObject* hit, ClickResult& out,
                              const PointerEventData& ev) {
  out.target = &press->gameObject();
  if (auto* b = dynamic_cast<Button*>(press)) {
    // A refused press returns before the carousels are told, so a disabled button inside a slide
    // does not bring that slide to the front.
    if (!b->Press()) {
      out.error = Concat("'", b->gameObject().name, "' is not interactable");
      return false;
    }
  } else if (auto* sel = dynamic_cast<Selectable*>(press)) {
    if (!sel->IsInteractable()) {
      out.error = Concat("'", sel->gameObject().name, "' is not interactable");
      return false;
    }
  } else if (auto* h = dynamic_cast<PointerHandler*>(press)) {
    h->OnPointerClick(ev);
  }
  notifyCarousels(hit);
  out.ok = true;
  return true;
}

void PointerRouter::up(int id, Vec2 p) {
  auto it = captures_.find(id);
  if (it == captures_.end()) return;
  // The capture leaves the map before any handler runs, so a handler that ends up in CancelAll
  // cannot destroy the one in use here.
  Capture cap = std::move(it->second);
  captures_.erase(it);
  Component* press = cap.press.get();
  if (pressed_ && static_cast<Component*>(pressed_.get()) == press) pressed_.reset();
  Component* drag = cap.drag.get();
  if (cap.dragging && drag)
    if (auto* dh = dynamic_cast<PointerHandler*>(drag)) dh->OnEndDrag(eventFor(drag, id, p, cap.pressPos));
  // Sent after a drag too, so a handler that got the down also gets its up.
  if (auto* h = dynamic_cast<PointerHandler*>(press)) h->OnPointerUp(eventFor(press, id, p, cap.pressPos));
  if (cap.cancelled || !press) return;
  GameObject* hit = topmost(p);
  // Handlers are compared, not hit widgets: pressing a button's label and releasing on its icon is
  // still a click.
  if (PressHandlerAbove(hit) != press) return;  // released somewhere else
  ClickResult ignored;
  delivered(press, hit, ignored, eventFor(press, id, p, cap.pressPos));
}

void PointerRouter::Route(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      down(e.id, e.position);
      break;
    case PointerEvent::Kind::Move:
      move(e.id, e.position);
      break;
    case PointerEvent::Kind::Up:
      up(e.id, e.position);
      break;
  }
}

// A whole click in one call, without a capture: handlers get OnPointerClick with pointer id -1 but
// neither OnPointerDown nor OnPointerUp.
ClickResult PointerRouter::Click(Vec2 screen) {
  ClickResult r;
  GameObject* hit = topmost(screen);
  if (!hit) {
    r.error = Concat("nothing to click at ", screen.ToString());
    return r;
  }
  Component* press = PressHandlerAbove(hit);
  if (!press) {
    r.target = hit;
    r.error = Concat("'", hit->name, "' takes no clicks");
    return r;
  }
  auto* field = dynamic_cast<InputField*>(press);
  if (focused_ && focused_.get() != field) Unfocus();
  if (field) Focus(field);
  delivered(press, hit, r, eventFor(press, -1, screen, screen));
  return r;
}

void PointerRouter::UpdateHover(Vec2 mouse, bool inside) {
  if (!inside) {
    hovered_.reset();
    return;
  }
  GameObject* hit = topmost(mouse);
  // A handler that is not a selectable, or none at all, casts to null and so clears the hover.
  hovered_ = dynamic_cast<Selectable*>(PressHandlerAbove(hit));
}

}  // namespace rb
