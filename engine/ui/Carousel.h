// Carousel: the slides (children of its object) in a ring; the slide in front is the last child and
// sits in the middle, its neighbours to the sides, smaller, drawn behind it; slides further round wait
// behind the neighbours, smaller still, out of sight but on screen. The front changes when a slide is
// clicked, swiped (drag left for the next one), reached with the arrow buttons, or turned by the left
// and right keys and pad directions while it is the carousel in front (FocusNavigator); the sibling
// order changes at once and the slides glide to their places over
// animationTime seconds of unscaled time. The carousel owns its slides' anchoredPosition.x and scale.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"

namespace rb {

class Carousel : public Component, public PointerHandler {
  RB_COMPONENT(Carousel)
 public:
  Ref<Button> nextButton, previousButton;
  float spacing = 320;      // canvas units between neighbouring slides
  float sideScale = 0.75f;  // scale of the slides beside the front one
  float animationTime = 0.25f;
  float swipeThreshold = 60;  // canvas units of horizontal drag that make a swipe
  bool arrowKeys = true;      // the keys and pads may turn it
  Event<GameObject&> onFrontChanged;

  GameObject* front() const;  // the last child, or nullptr without slides
  void Next();
  void Previous();
  // Brings a slide (a child of this object) to the front; false when it is not one.
  bool SetFront(GameObject& slide);
  // A click on something inside a slide: that slide comes to the front.
  void OnSlideClicked(GameObject& hit);
  bool animating() const { return anim_ < 1; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  bool wantsDrag() const override { return true; }
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

  void reflect(Reflector& r) override {
    r("nextButton", nextButton);
    r("previousButton", previousButton);
    r("spacing", spacing);
    r("sideScale", sideScale);
    r("animationTime", animationTime);
  }

 private:
  void syncRing();
  void step(int delta);
  void applyOrder();
  void layout(float t);
  int frontIndex() const;

  std::vector<Ref<GameObject>> ring_;  // the slides in ring order
  std::vector<Vec2> fromPos_;
  std::vector<float> fromScale_;
  float anim_ = 1;
  float dragOffset_ = 0;
  ListenerId nextId_ = 0, prevId_ = 0;
};

}  // namespace rb
