// One automation request, parsed from one line of JSON. The parser is pure (no engine, no output) and
// total: any bytes give either a command or an error text, never an exception or a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rb::automation {

enum class CommandKind {
  Step,
  Scene,
  Load,
  Click,
  Axis,
  Key,
  Type,
  Find,
  Text,
  Objects,
  Inspect,
  Prefs,
  SetPref,
  Log,
  Sounds,
  Screenshot,
  Quit,
  Push,
  Memory,
  Focus,
};

// The longest step one command may ask for: an hour of game time.
inline constexpr std::int64_t kMaxStepFrames = 60 * 60 * 60;
// Longer lines are refused before they are parsed.
inline constexpr size_t kMaxLineBytes = 1 << 20;

struct Command {
  CommandKind kind = CommandKind::Scene;
  std::int64_t frames = 0;        // step: seconds are turned into whole frames of 1/60 s
  std::string name;               // click, type, find, text, inspect: object name or path suffix "A/B"
  std::string component;          // inspect (required), objects (optional filter)
  std::string scene;              // load: by name...
  std::optional<int> sceneIndex;  // ...or by build index
  std::optional<float> h, v;      // axis: an axis left out keeps its held value
  std::string key;                // key, set_pref
  std::string text;               // type, push
  bool replace = false;           // type: replace the field's text instead of typing after it
  bool submit = false;            // type: end the edit afterwards, like the keyboard's done key
  std::string path;               // screenshot
  std::string sender;             // push
  std::variant<std::monostate, std::int32_t, float, std::string> value;  // set_pref
};

struct ParseResult {
  std::optional<Command> command;
  std::string error;  // set when there is no command
};

ParseResult ParseCommand(std::string_view line);

}  // namespace rb::automation
