/*
 * Append and Backspace both rebuild the whole string and hand it to SetText, which cleans it
 * again, ignores an unchanged result and updates the labels before listeners hear of it.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Utf8.h"

namespace rb {

namespace {
size_t limitOf(int characterLimit) {
  return characterLimit > 0 ? static_cast<size_t>(characterLimit) : SIZE_MAX;
}
}  // namespace

void InputField::SetText(std::string_view value) {
  std::string clean = utf8::SanitizePlayerText(value, limitOf(characterLimit));
  if (clean == text_) return;
  text_ = std::move(clean);
  refreshTexts();
  onValueChanged.Invoke(text_);
}

void InputField::Append(std::string_view typed) { SetText(text_ + std::string(typed)); }

void InputField::Backspace() {
  // Works on code points, so a two-byte é goes in one step.
  auto cps = utf8::Decode(text_);
  if (cps.empty()) return;
  cps.pop_back();
  SetText(utf8::Encode(cps));
}

void InputField::refreshTexts() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Text* p = placeholder.get()) p->gameObject().SetActive(text_.empty());
}

}  // namespace rb
