/*
 * Turns one pointer's drag into a direction for Input. OnBeginDrag claims the pointer and puts the
 * base under the press, OnDrag moves the knob and passes on the direction, and release() undoes
 * both. pointer_ decides who is heard: drag events from a pointer that does not hold the stick are
 * ignored.
 */
#include "engine/ui/TouchStick.h"

#include "engine/input/Input.h"

namespace rb {

void TouchStick::Start() {
  if (RectTransform* b = baseRect.get()) rest_ = b->anchoredPosition;
  updateShown();
}

void TouchStick::Update() { updateShown(); }

bool TouchStick::shown() const { return held() || (showAtRest && Input::lastDevice() == InputDevice::Touch); }

void TouchStick::updateShown() {
  RectTransform* b = baseRect.get();
  if (!b) return;
  const bool show = shown();
  if (b->gameObject().activeSelf() != show) b->gameObject().SetActive(show);
}

void TouchStick::SetRestPosition(Vec2 p) {
  rest_ = p;
  if (RectTransform* b = baseRect.get(); b && !held()) b->anchoredPosition = p;
}

void TouchStick::release() {
  pointer_ = kNone;
  dir_ = {};
  if (RectTransform* b = baseRect.get()) b->anchoredPosition = rest_;
  if (RectTransform* k = knobRect.get()) k->anchoredPosition = {};
  Input::SetStickDirection({});
}

// Disabling the stick in mid-drag has to zero the direction last given to Input.
void TouchStick::OnDisable() {
  if (held() || dir_.x != 0 || dir_.y != 0) release();
}

void TouchStick::OnBeginDrag(const PointerEventData& e) {
  if (held()) return;  // a second finger in the zone does not take the stick over
  pointer_ = e.pointerId;
  centre_ = e.localPress;
  if (RectTransform* b = baseRect.get()) b->anchoredPosition = centre_;
  updateShown();
  OnDrag(e);
}

void TouchStick::OnDrag(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  Vec2 d = e.local - centre_;
  float m = d.magnitude();
  // The knob stops at radius: with 90, a drag of (120, 160) is 200 long and puts it at (54, 72).
  // The direction below still uses the full drag.
  Vec2 knob = m > radius ? d / m * radius : d;
  if (RectTransform* k = knobRect.get()) k->anchoredPosition = knob;
  dir_ = m > deadZone ? d : Vec2{};
  Input::SetStickDirection(dir_);
}

void TouchStick::OnEndDrag(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  release();
  updateShown();
}

}  // namespace rb
