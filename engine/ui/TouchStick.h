// TouchStick: the on-screen stick. Its object's rectangle is the touch zone (the lower left of the
// screen); a touch or mouse press inside it puts the base under the finger and the knob follows the
// drag within `radius`. It gives direction only: Input's axes read the drag's direction in eight sectors
// (see Input.h), not its length. Hidden or released, it gives no direction. Make it a child of the
// player-controls object so that it shows and hides with it.
//
// The base and knob are drawn only for players who touch: after a touch, until a key, a pad or a mouse
// click is used instead, and while a drag holds the stick (a mouse drag that starts in the zone shows it
// for as long as it lasts). Keyboard and gamepad players never see it over the arena. With showAtRest
// off it is drawn only while held. The zone takes the pointer whether the stick is drawn or not.
#pragma once

#include "engine/core/Core.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace rb {

class TouchStick : public Component, public PointerHandler {
  RB_COMPONENT(TouchStick)
 public:
  Ref<RectTransform> baseRect;  // the base image, a child of the zone anchored at its lower-left corner
  Ref<RectTransform> knobRect;  // the knob image, a child of the base anchored at its centre
  float radius = 90;            // canvas units the knob may travel
  float deadZone = 12;          // canvas units of drag that still mean no direction
  bool showAtRest = true;       // false: drawn only while held (where no resting place is clear of play)

  Vec2 direction() const { return dir_; }  // the drag, in canvas units (zero when released)
  bool held() const { return pointer_ != kNone; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Whether the base and knob are drawn now.
  bool shown() const;
  // Where the base rests when nothing holds it (its anchoredPosition in the zone).
  void SetRestPosition(Vec2 p);
  Vec2 restPosition() const { return rest_; }

  bool catchesPointer() const override { return true; }
  bool wantsDrag() const override { return true; }
  bool dragsAtOnce() const override { return true; }
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  void reflect(Reflector& r) override {
    r("baseRect", baseRect);
    r("knobRect", knobRect);
    r("radius", radius);
    r("deadZone", deadZone);
    r("showAtRest", showAtRest);
  }

 private:
  static constexpr int kNone = -1000;
  void release();
  void updateShown();
  Vec2 rest_;
  Vec2 centre_;
  Vec2 dir_;
  int pointer_ = kNone;
};

}  // namespace rb
