/*
 * Turns one line of JSON text into a Command or an error text. ParseCommand checks the length,
 * parses the JSON and hands the value to parse, which chooses by the "cmd" member and either fills
 * the Command itself or passes the value to a function for that one command. Small helpers read
 * and check single members and throw BadArgument at the first problem; ParseCommand catches it, so
 * a half-filled Command never gets out. No state is kept between lines, and members that a command
 * does not read are ignored.
 */
#include "engine/automation/Command.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Str.h"

namespace rb::automation {

namespace {

using json = nlohmann::json;

// Not derived from std::exception, so a handler for that type would miss it; ParseCommand catches
// it by its own name.
struct BadArgument {
  std::string message;
};

// Gives null for an absent member but a valid pointer for one written as JSON null, so each caller
// decides whether null counts as absent. The pointer refers into j and must not outlive it.
const json* field(const json& j, const char* name) {
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

std::string requireString(const json& j, const char* name, bool allowEmpty = false) {
  const json* f = field(j, name);
  if (!f) throw BadArgument{Concat("missing \"", name, "\"")};
  if (!f->is_string()) throw BadArgument{Concat("\"", name, "\" must be a string")};
  std::string s = f->get<std::string>();
  if (s.empty() && !allowEmpty) throw BadArgument{Concat("\"", name, "\" must not be empty")};
  return s;
}

// An explicit null counts as absent here, unlike in requireString, which refuses it as not being a
// string.
std::optional<std::string> optionalString(const json& j, const char* name) {
  const json* f = field(j, name);
  if (!f || f->is_null()) return std::nullopt;
  if (!f->is_string()) throw BadArgument{Concat("\"", name, "\" must be a string")};
  return f->get<std::string>();
}

bool optionalBool(const json& j, const char* name) {
  const json* f = field(j, name);
  if (!f || f->is_null()) return false;
  if (!f->is_boolean()) throw BadArgument{Concat("\"", name, "\" must be true or false")};
  return f->get<bool>();
}

double finiteNumber(const json& f, const char* name) {
  if (!f.is_number()) throw BadArgument{Concat("\"", name, "\" must be a number")};
  double d = f.get<double>();
  if (!std::isfinite(d)) throw BadArgument{Concat("\"", name, "\" must be a finite number")};
  return d;
}

// A JSON number that is a whole number ("3" or "3.0") within [lo, hi].
std::int64_t wholeNumber(const json& f, const char* name, std::int64_t lo, std::int64_t hi) {
  if (f.is_number_integer()) {
    // The JSON parser stores 3 as unsigned and -3 as signed. The comparison with hi comes before
    // the cast because a value beyond the int64 range would turn negative. This path does not look
    // at lo, so it relies on lo being zero or less, as it is in each call here.
    if (f.is_number_unsigned()) {
      auto u = f.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(hi))
        throw BadArgument{Concat("\"", name, "\" must be at most ", hi)};
      return static_cast<std::int64_t>(u);
    }
    auto i = f.get<std::int64_t>();
    if (i < lo || i > hi) throw BadArgument{Concat("\"", name, "\" must be from ", lo, " to ", hi)};
    return i;
  }
  if (f.is_number_float()) {
    double d = f.get<double>();
    if (!std::isfinite(d) || d != std::floor(d))
      throw BadArgument{Concat("\"", name, "\" must be a whole number")};
    // Tested before the cast, since converting a double that does not fit the integer type is
    // undefined behaviour. With these checks 3.0 gives 3, while 3.5 was already refused above.
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
      throw BadArgument{Concat("\"", name, "\" must be from ", lo, " to ", hi)};
    return static_cast<std::int64_t>(d);
  }
  throw BadArgument{Concat("\"", name, "\" must be a whole number")};
}

Command parseStep(const json& j) {
  Command c;
  c.kind = CommandKind::Step;
  const json* s = field(j, "seconds");
  const json* f = field(j, "frames");
  if (s && f) throw BadArgument{"give \"seconds\" or \"frames\", not both"};
  if (!s && !f) throw BadArgument{"missing \"seconds\" or \"frames\""};
  if (f) {
    c.frames = wholeNumber(*f, "frames", 0, kMaxStepFrames);
  } else {
    double seconds = finiteNumber(*s, "seconds");
    // 216000 frames / 60 = 3600 seconds, so both ways of asking share one limit.
    constexpr double kMaxSeconds = static_cast<double>(kMaxStepFrames) / 60.0;
    if (seconds < 0 || seconds > kMaxSeconds)
      throw BadArgument{Concat("\"seconds\" must be from 0 to ", kMaxSeconds)};
    // Rounds to the nearest frame: 0.02 s is 1.2 frames and runs 1, while 0.005 s is 0.3 frames
    // and runs none.
    c.frames = std::llround(seconds * 60.0);
  }
  return c;
}

Command parseLoad(const json& j) {
  Command c;
  c.kind = CommandKind::Load;
  const json* s = field(j, "scene");
  if (!s) throw BadArgument{"missing \"scene\""};
  if (s->is_string()) {
    c.scene = s->get<std::string>();
    if (c.scene.empty()) throw BadArgument{"\"scene\" must not be empty"};
  } else if (s->is_number()) {
    // The scene name stays empty on this path; Dispatcher::load looks at sceneIndex first and
    // finds the name from it.
    c.sceneIndex = static_cast<int>(wholeNumber(*s, "scene", 0, 1000));
  } else {
    throw BadArgument{"\"scene\" must be a scene name or a build index"};
  }
  return c;
}

Command parseAxis(const json& j) {
  Command c;
  c.kind = CommandKind::Axis;
  const json* h = field(j, "h");
  const json* v = field(j, "v");
  if (!h && !v) throw BadArgument{"missing \"h\" or \"v\""};
  auto axis = [](const json* f, const char* name) -> std::optional<float> {
    if (!f) return std::nullopt;
    double d = finiteNumber(*f, name);
    if (d < -1 || d > 1) throw BadArgument{Concat("\"", name, "\" must be from -1 to 1")};
    return static_cast<float>(d);
  };
  c.h = axis(h, "h");
  c.v = axis(v, "v");
  return c;
}

Command parseSetPref(const json& j) {
  Command c;
  c.kind = CommandKind::SetPref;
  c.key = requireString(j, "key");
  const json* i = field(j, "int");
  const json* f = field(j, "float");
  const json* s = field(j, "string");
  // Each comparison adds 0 or 1, so giving none is refused as well as giving two. A member written
  // as null still counts as given and then fails its type check.
  if ((i != nullptr) + (f != nullptr) + (s != nullptr) != 1)
    throw BadArgument{"give exactly one of \"int\", \"float\" and \"string\""};
  if (i) {
    c.value = static_cast<std::int32_t>(wholeNumber(*i, "int", std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
  } else if (f) {
    double d = finiteNumber(*f, "float");
    // Compared as a double before narrowing: 1e39 is finite as a double but has no finite float
    // value.
    if (std::fabs(d) > std::numeric_limits<float>::max()) throw BadArgument{"\"float\" is out of range"};
    c.value = static_cast<float>(d);
  } else {
    if (!s->is_string()) throw BadArgument{"\"string\" must be a string"};
    c.value = s->get<std::string>();
  }
  return c;
}

Command parse(const json& j) {
  if (!j.is_object()) throw BadArgument{"a command is a JSON object such as {\"cmd\":\"scene\"}"};
  const json* cmd = field(j, "cmd");
  if (!cmd) throw BadArgument{"missing \"cmd\""};
  if (!cmd->is_string()) throw BadArgument{"\"cmd\" must be a string"};
  const std::string name = cmd->get<std::string>();

  Command c;
  auto simple = [&](CommandKind k) {
    c.kind = k;
    return c;
  };
  // Fills the shared c and also returns a copy of it. "type" and "inspect" ignore the copy and go
  // on adding their own members to c.
  auto named = [&](CommandKind k) {
    c.kind = k;
    c.name = requireString(j, "name");
    return c;
  };

  if (name == "step") return parseStep(j);
  if (name == "scene") return simple(CommandKind::Scene);
  if (name == "load") return parseLoad(j);
  if (name == "click") return named(CommandKind::Click);
  if (name == "axis") return parseAxis(j);
  if (name == "key") {
    c.kind = CommandKind::Key;
    c.key = requireString(j, "key");
    return c;
  }
  if (name == "type") {
    named(CommandKind::Type);
    // Empty text is accepted here, so that "type" with "replace" can set the field to an empty
    // text.
    c.text = requireString(j, "text", true);
    c.replace = optionalBool(j, "replace");
    c.submit = optionalBool(j, "submit");
    return c;
  }
  if (name == "find") return named(CommandKind::Find);
  if (name == "text") return named(CommandKind::Text);
  if (name == "objects") {
    c.kind = CommandKind::Objects;
    c.component = optionalString(j, "component").value_or("");
    return c;
  }
  if (name == "inspect") {
    named(CommandKind::Inspect);
    c.component = requireString(j, "component");
    return c;
  }
  if (name == "prefs") return simple(CommandKind::Prefs);
  if (name == "set_pref") return parseSetPref(j);
  if (name == "log") return simple(CommandKind::Log);
  if (name == "sounds") return simple(CommandKind::Sounds);
  if (name == "memory") return simple(CommandKind::Memory);
  if (name == "screenshot") {
    c.kind = CommandKind::Screenshot;
    c.path = requireString(j, "path");
    return c;
  }
  if (name == "quit") return simple(CommandKind::Quit);
  if (name == "focus") return simple(CommandKind::Focus);
  if (name == "push") {
    c.kind = CommandKind::Push;
    c.sender = requireString(j, "sender", true);
    c.text = requireString(j, "text", true);
    return c;
  }
  throw BadArgument{Concat("unknown command \"", name, "\"")};
}

}  // namespace

ParseResult ParseCommand(std::string_view line) {
  ParseResult r;
  // Comes before parsing, so that an oversized line costs no parse work or memory. A line of
  // exactly 1048576 bytes still passes.
  if (line.size() > kMaxLineBytes) {
    r.error = Concat("line too long (", line.size(), " bytes; at most ", kMaxLineBytes, ")");
    return r;
  }
  // Parsing without exceptions: a malformed line yields a discarded value.
  json j = json::parse(line.begin(), line.end(), nullptr, false);
  if (j.is_discarded()) {
    r.error = "not valid JSON";
    return r;
  }
  try {
    r.command = parse(j);
  } catch (const BadArgument& e) {
    r.error = e.message;
  } catch (const json::exception& e) {
    // Errors raised by the JSON library's own typed reads also become an error text instead of
    // leaving this function.
    r.error = Concat("bad arguments: ", e.what());
  }
  return r;
}

}  // namespace rb::automation
