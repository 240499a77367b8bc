// PointerHandler: what a component implements to receive the pointer from the UI's routing (beyond the
// selectables, which the routing knows). Presses go to the first handler or selectable found walking up
// from the topmost hit widget; drags go to the first handler up the tree that wants drags.
#pragma once

#include "engine/core/Math.h"

namespace rb {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;         // screen pixels
  Vec2 pressPosition;    // where the pointer went down
  Vec2 local;            // the position in the handler's rectangle, canvas units from its lower-left corner
  Vec2 localPress;       // the press position, the same way
  float pixelScale = 1;  // screen pixels per canvas unit
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  // Drags: when wantsDrag, after the pointer moved past a few pixels (or at once when dragsAtOnce).
  virtual bool wantsDrag() const { return false; }
  virtual bool dragsAtOnce() const { return false; }
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  // Whether its own rectangle catches the pointer even without an image (touch zones).
  virtual bool catchesPointer() const { return false; }
};

}  // namespace rb
