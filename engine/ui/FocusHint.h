// FocusHint: how the keyboard and gamepad focus treats one widget. Without a hint every interactable
// selectable in front is a stop; `mainAction` marks where the focus starts when its panel comes in
// front (PLAY, SELECT, OK); `skip` keeps a widget out of the focus (the battle's on-screen pause button,
// an ad's own action button).
//
//   ui::MarkMainAction(playButton);
//   ui::SkipFocus(pauseButton);
#pragma once

#include "engine/core/Core.h"

namespace rb {

class FocusHint : public Component {
  RB_COMPONENT(FocusHint)
 public:
  bool mainAction = false;
  bool skip = false;

  void reflect(Reflector& r) override {
    r("mainAction", mainAction);
    r("skip", skip);
  }
};

namespace ui {

// Adds (or updates) the widget's hint.
void MarkMainAction(GameObject& widget);
void SkipFocus(GameObject& widget);
template <class C>
requires std::is_base_of_v<Component, C>
void MarkMainAction(C& widget) { MarkMainAction(widget.gameObject()); }
template <class C>
requires std::is_base_of_v<Component, C>
void SkipFocus(C& widget) { SkipFocus(widget.gameObject()); }

}  // namespace ui
}  // namespace rb
