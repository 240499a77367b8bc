// Text: a string shown with the game's font.
#pragma once

#include <string>

#include "engine/core/Core.h"

namespace rb {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
  RB_COMPONENT(Text)
 public:
  std::string text;
  int fontSize = 32;  // in canvas pixels (reference resolution 1280x720)
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = true;
  bool wrap = true;
  bool outline = true;  // a dark outline keeps text readable over the arena
  bool raycastTarget = false;  // labels let the pointer through to what they label

  void reflect(Reflector& r) override {
    r("text", text);
    r("fontSize", fontSize);
    r("color", color);
    r("alignment", alignment);
  }
};

}  // namespace rb
