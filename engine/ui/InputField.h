// InputField: a single line of text typed by the player. Whatever arrives (typing, pasting, automation)
// is cleaned: valid UTF-8 only, no control or bidirectional-override characters, at most
// characterLimit characters (0 = no limit), never cut inside a character.
#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace rb {

class InputField : public Selectable {
  RB_COMPONENT(InputField)
 public:
  int characterLimit = 0;
  Ref<Text> textComponent;  // shows the text
  Ref<Text> placeholder;    // shown while the text is empty
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  bool focused = false;

  const std::string& text() const { return text_; }
  // Replaces the text (cleaned); fires onValueChanged when it changed.
  void SetText(std::string_view value);
  // Typing: appends cleaned input up to the limit.
  void Append(std::string_view typed);
  // Removes the last character.
  void Backspace();
  void EndEdit() {
    focused = false;
    onEndEdit.Invoke(text_);
  }

  void Update() override { refreshTexts(); }
  void reflect(Reflector& r) override {
    Selectable::reflect(r);
    r("text", text_);
    r("characterLimit", characterLimit);
    r("textComponent", textComponent);
    r("placeholder", placeholder);
  }

 private:
  void refreshTexts();
  std::string text_;
};

}  // namespace rb
