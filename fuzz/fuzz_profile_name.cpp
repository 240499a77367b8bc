// The profile name through every path that takes it: the text filter, the name field as the player
// types, pastes and deletes, and the store's UserName key as written and read back. Whatever comes
// in, what is kept is valid UTF-8, at most 16 printable characters, with no control or bidirectional
// override character, and cleaning it again changes nothing.
//
// Input: a list of operations, each one byte (0 type, 1 paste, 2 backspace, 3 store) followed by a
// length byte and that many bytes of text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/core/Utf8.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "fuzz/FuzzSupport.h"
#include "game/state/GameConfiguration.h"

using namespace rb;
using GC = rb::game::GameConfiguration;

namespace {

constexpr size_t kMaxNameChars = 16;

std::unique_ptr<Engine> g_engine;
Ref<InputField> g_field;

// The promises about any kept name.
void checkName(std::string_view s) {
  const auto cps = utf8::Decode(s);
  RB_FUZZ_CHECK(utf8::Encode(cps) == s);  // valid UTF-8: decoding dropped nothing
  RB_FUZZ_CHECK(cps.size() <= kMaxNameChars);
  for (char32_t cp : cps) RB_FUZZ_CHECK(utf8::IsAllowedInPlayerText(cp));
  RB_FUZZ_CHECK(utf8::SanitizePlayerText(s, kMaxNameChars) == s);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  g_engine = std::make_unique<Engine>();
  SceneManager::Register("FuzzName", 90, [](Scene& s) {
    GameObject& o = s.CreateObject("NameField");
    auto& f = o.AddComponent<InputField>();
    f.characterLimit = static_cast<int>(kMaxNameChars);
  });
  SceneManager::LoadSceneNow("FuzzName");
  g_field = GameObject::Find("NameField")->GetComponent<InputField>();
  PlayerPrefs::UseInMemory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InputField* field = g_field.get();
  RB_FUZZ_CHECK(field != nullptr);
  field->SetText("");
  size_t i = 0;
  while (i + 2 <= size) {
    const uint8_t op = data[i] % 4;
    const size_t len = data[i + 1];
    i += 2;
    const std::string_view text(reinterpret_cast<const char*>(data + i), std::min(len, size - i));
    i += text.size();

    const std::string clean = utf8::SanitizePlayerText(text, kMaxNameChars);
    checkName(clean);
    switch (op) {
      case 0:
        field->Append(text);
        break;
      case 1:
        field->SetText(text);
        break;
      case 2:
        field->Backspace();
        break;
      case 3:
        GC::SetStringKeyValue(GC::UserNameKey, text);
        checkName(GC::GetStringKeyValue(GC::UserNameKey));
        // A name that reached the store some other way (an old save, a tool) is cleaned when read.
        PlayerPrefs::SetString(GC::UserNameKey, text);
        checkName(GC::GetStringKeyValue(GC::UserNameKey));
        break;
    }
    checkName(field->text());
  }
  return 0;
}
