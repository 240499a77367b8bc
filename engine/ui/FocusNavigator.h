// FocusNavigator: the way through the interface without a pointer. The UiSystem runs it at the start
// of every frame, after the pointer, and draws its ring over the canvases.
//
// Stops: every active, interactable selectable of a screen-space canvas that a click could reach (one
// of a few points of its rectangle is not covered by anything in front), so a dialog or a screen in
// front leaves only its own widgets. Slides of a carousel and its arrow buttons are not stops: the
// left and right directions turn the carousel in front instead. Everything is measured from the
// widgets' rectangles at the moment of the key, so layouts may move and resize freely.
//
// Keys: arrows, W A S D, the pad's d-pad or left stick move the focus to the nearest stop in that
// direction (at the end of a row, left and right go on in reading order; Tab goes to the next stop).
// Return, Space or the pad's A press the focused stop the way a click does. On a text field that press
// starts the typing; while it types the keys belong to the field, and Return or Escape ends it with the
// focus kept on the field.
//
// Where the focus goes: when the focused stop is covered or hidden, the focus goes back to the stop
// focused last that is in front again (a closed dialog gives it back to the button that opened it),
// else to the first stop marked as main action (FocusHint), else to the first stop in reading order.
// A stop that was hidden (its screen closed) is forgotten, so a reopened screen starts on its main
// action.
//
// The ring: hidden until a key or pad is used; a mouse move, a click or a touch hides it again. The
// first direction after it was hidden only shows where the focus is.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"

namespace rb {

class Carousel;
class PointerRouter;
class Selectable;

class FocusNavigator {
 public:
  // `textHadKeys`: a text field was typing into when the frame began (its Return or Escape ended it).
  void Update(PointerRouter& router, bool textHadKeys);
  void Draw(Painter& p);

  // The focused stop's object (may be stale while the ring is hidden; Refresh checks it).
  GameObject* focused() const { return current_.get(); }
  bool ringVisible() const { return ringVisible_; }
  // Whether the keys of this frame went to a text field (back handlers leave Escape alone then).
  bool keysTakenByText() const { return textHadKeys_; }
  // Checks the focus against what is in front now and moves it when it is no longer a stop.
  void Refresh();
  // The stops in front, in reading order.
  std::vector<GameObject*> Stops();
  // The ring's rectangle on screen when it is drawn.
  std::optional<SDL_FRect> RingRect() const;
  void Reset();

  float repeatDelay = 0.45f;     // seconds a pad direction is held before it repeats
  float repeatInterval = 0.15f;  // seconds between repeats
  static constexpr float kStickThreshold = 0.5f;
  // With the ring up and nothing to focus, frames between two looks for a stop.
  static constexpr int kIdleRescanFrames = 8;

 private:
  struct Node {
    GameObject* object;
    SDL_FRect rect;
    bool target;
  };
  struct Stop {
    GameObject* object;
    SDL_FRect rect;
    bool mainAction;
  };
  struct Scan {
    std::vector<Node> nodes;  // drawing order
    std::vector<Stop> stops;  // reading order
    Carousel* carousel = nullptr;
  };
  void scan(Scan& out, bool withStops) const;
  bool reachable(const Scan& s, GameObject& object, const SDL_FRect& rect) const;
  const Stop* find(const Scan& s, const GameObject* object) const;
  void settle(const Scan& s);
  void setCurrent(GameObject* next);
  void move(const Scan& s, int dx, int dy);
  void press(const Scan& s, PointerRouter& router);
  void forgetHidden();
  int readDirection(int& dx, int& dy);

  Ref<GameObject> current_;
  std::vector<Ref<GameObject>> history_;  // most recent first
  bool ringVisible_ = false;
  bool textHadKeys_ = false;
  bool editing_ = false;
  int padDx_ = 0, padDy_ = 0;
  int idleFrames_ = 0;
  float padTimer_ = 0;
};

}  // namespace rb
