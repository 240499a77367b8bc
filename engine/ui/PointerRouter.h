// PointerRouter: sends mouse and touch events to the topmost active widget under the pointer. The
// topmost hit is the last drawn raycast target containing the point (an enabled Image with
// raycastTarget, a Text with raycastTarget, a Selectable, a touch zone); from there the press goes to
// the first Selectable or PointerHandler up the tree. A panel in front therefore blocks what is behind
// it, and a disabled (not interactable) button swallows the click without firing. A click is a press
// and a release on the same target without a drag in between. Carousels above the hit also hear about
// the click (a click on a slide brings it to the front).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"

namespace rb {

struct ClickResult {
  bool ok = false;
  std::string error;             // why nothing fired
  GameObject* target = nullptr;  // the object that took the click (or blocked it)
};

class PointerRouter {
 public:
  void Route(const PointerEvent& e);
  // A press and release at one point, at once (automation, tests).
  ClickResult Click(Vec2 screen);
  // The object that would take a press at this point, without pressing: the first selectable or
  // handler above the topmost hit, or the hit itself when nothing above takes presses.
  GameObject* TargetAt(Vec2 screen);
  void UpdateHover(Vec2 mouse, bool inside);

  Selectable* hovered() const { return hovered_.get(); }
  Selectable* pressed() const { return pressed_.get(); }
  InputField* focused() const { return focused_.get(); }
  void Focus(InputField* field);
  void Unfocus();
  // Drops every press in progress (a panel changed under the pointer, the router is reset).
  void CancelAll();
  static constexpr float kDragThreshold = 10;  // screen pixels

 private:
  struct Capture {
    Ref<GameObject> hit;
    Ref<Component> press;
    Ref<Component> drag;
    bool dragging = false;
    bool cancelled = false;
    Vec2 pressPos;
  };
  GameObject* topmost(Vec2 p);
  PointerEventData eventFor(Component* handler, int id, Vec2 pos, Vec2 press);
  bool delivered(Component* press, GameObject* hit, ClickResult& out, const PointerEventData& ev);
  void down(int id, Vec2 p);
  void move(int id, Vec2 p);
  void up(int id, Vec2 p);

  std::map<int, Capture> captures_;
  Ref<Selectable> hovered_, pressed_;
  Ref<InputField> focused_;
  std::vector<Canvas*> canvases_;
};

// Whether the object catches the pointer itself, and the components that take presses and drags.
bool IsRaycastTarget(const GameObject& go);
Component* PressHandlerAbove(GameObject* go);
Component* DragHandlerAbove(GameObject* go);

}  // namespace rb
