// A player without a pointer, for tests through the real scenes: it looks where the focus ring is and
// where the widget it wants is, and presses directions until the focus gets there, then confirms. It
// plays with the keyboard (keys injected as the `key` automation command does) or with a plugged-in
// virtual pad (its d-pad, A and B), never with a click.
//
//   KeyPilot keys([&](int n) { Frames(n); });
//   ASSERT_TRUE(keys.Press("StartBtn"));          // moves the focus there, then Return
//   ASSERT_TRUE(keys.TurnTo("ModeSlides", "TournamentMode"));
//   keys.Back();                                  // Escape
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "support/VirtualPad.h"

namespace rb::test {

class KeyPilot {
 public:
  using Frames = std::function<void(int)>;
  // With a pad, every press goes through it; without, through the keyboard.
  explicit KeyPilot(Frames frames, VirtualPad* pad = nullptr) : frames_(std::move(frames)), pad_(pad) {}

  void Dir(int dx, int dy) {
    if (pad_) {
      const auto b = dx > 0   ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT
                     : dx < 0 ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                     : dy > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN
                              : SDL_CONTROLLER_BUTTON_DPAD_UP;
      pad_->Press(b, [this] { frames_(1); });
      return;
    }
    Input::InjectKey(dx > 0 ? Key::Right : dx < 0 ? Key::Left : dy > 0 ? Key::Down : Key::Up);
    frames_(1);
  }
  void Confirm() {
    if (pad_)
      pad_->Press(SDL_CONTROLLER_BUTTON_A, [this] { frames_(1); });
    else
      tap(Key::Return);
  }
  void Back() {
    if (pad_)
      pad_->Press(SDL_CONTROLLER_BUTTON_B, [this] { frames_(1); });
    else
      tap(Key::Escape);
  }

  static std::string Focused() {
    GameObject* g = ui::Focused();
    return g ? g->name : "";
  }

  // Directions until the stop named `name` (a path suffix works) has the focus; false when it is not
  // in front or cannot be reached.
  bool FocusOn(std::string_view name, int maxSteps = 40) {
    FocusNavigator* nav = ui::Focus();
    if (!nav) return false;
    if (!nav->ringVisible()) Dir(0, 1);  // the first direction shows where the focus is
    int stuck = 0;
    for (int i = 0; i < maxSteps; ++i) {
      GameObject* cur = ui::Focused();
      GameObject* want = stop(name);
      if (!want) return false;
      if (cur == want) return true;
      if (!cur) return false;
      const auto a = ui::ScreenRect(*cur), b = ui::ScreenRect(*want);
      if (!a || !b) return false;
      const float dx = (b->x + b->w / 2) - (a->x + a->w / 2), dy = (b->y + b->h / 2) - (a->y + a->h / 2);
      bool vertical = std::fabs(dy) > std::max(a->h, b->h) / 2;
      if (stuck == 1) vertical = !vertical;  // that way led nowhere: try across
      if (stuck >= 2) {
        Dir(1, 0);  // on in reading order
        stuck = 0;
      } else if (vertical) {
        Dir(0, dy > 0 ? 1 : -1);
      } else {
        Dir(dx > 0 ? 1 : -1, 0);
      }
      stuck = ui::Focused() == cur ? stuck + 1 : 0;
    }
    return ui::Focused() == stop(name);
  }
  bool Press(std::string_view name) {
    if (!FocusOn(name)) return false;
    Confirm();
    return true;
  }
  // Right until the carousel (found by name) shows `slide` in front.
  bool TurnTo(std::string_view carousel, std::string_view slide, int maxSteps = 8) {
    for (int i = 0; i < maxSteps; ++i) {
      GameObject* g = GameObject::Find(carousel);
      Carousel* c = g ? g->GetComponent<Carousel>() : nullptr;
      if (!c) return false;
      if (c->front() && c->front()->name == slide) return true;
      Dir(1, 0);
      frames_(20);  // the slides glide to their places
    }
    return false;
  }

 private:
  void tap(Key k) {
    Input::InjectKey(k);
    frames_(1);
  }
  static GameObject* stop(std::string_view name) {
    FocusNavigator* nav = ui::Focus();
    if (!nav) return nullptr;
    for (GameObject* g : nav->Stops())
      if (g->MatchesPath(name)) return g;
    return nullptr;
  }

  Frames frames_;
  VirtualPad* pad_;
};

}  // namespace rb::test
