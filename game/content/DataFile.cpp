/*
 * Turns JSON text into Nodes that carry their own location, and keeps the list of start-up checks.
 * DataFile parses the text into one shared document; each Node points at a value inside it and
 * holds the file name and path, which grow as callers step into members and elements. The typed
 * readers test the JSON type before taking the value and report a mismatch through fail, which
 * throws a ContentError. ValidateAll runs the registered checks and turns the first exception into
 * a message.
 */
#include "game/content/DataFile.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AssetPath.h"

namespace rb::game::content {

using nlohmann::json;

// The base class is built before the members, so the message copies the three texts first and only
// then are they moved into the fields.
ContentError::ContentError(std::string f, std::string fld, std::string exp)
    : std::runtime_error(f + ": " + (fld.empty() ? std::string("(top level)") : fld) + ": expected " + exp),
      file(std::move(f)),
      field(std::move(fld)),
      expected(std::move(exp)) {}

// The value pointer leads into the document, so each Node shares ownership of it and stays usable
// after the DataFile is gone.
Node::Node(std::shared_ptr<const json> doc, const json* value, std::string file, std::string path)
    : doc_(std::move(doc)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

void Node::fail(const std::string& expected) const {
  throw ContentError(file_, path_, expected + ", got " + describe());
}

std::string Node::describe() const {
  if (!value_) return "nothing";
  std::string s = value_->dump();
  // Keeps a large object from flooding the message: 37 characters plus the dots make 40 at most.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

// Extends the path as it descends: "levels[2]" and "name" give "levels[2].name", and at the top
// level the key stands alone without a dot.
Node Node::operator[](std::string_view key) const {
  std::string p = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  if (!value_->is_object()) fail("an object with \"" + std::string(key) + "\"");
  auto it = value_->find(key);
  // Thrown directly rather than through fail, which would name the parent's path instead of the
  // missing field's.
  if (it == value_->end()) throw ContentError(file_, p, "a value (the field is missing)");
  return Node(doc_, &*it, file_, p);
}

Node Node::operator[](size_t index) const {
  std::string p = path_ + "[" + std::to_string(index) + "]";
  if (!value_->is_array()) fail("an array");
  if (index >= value_->size()) throw ContentError(file_, p, "an element (the array is too short)");
  return Node(doc_, &(*value_)[index], file_, p);
}

bool Node::has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

std::optional<Node> Node::find(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return (*this)[key];
}

size_t Node::size() const {
  if (!value_->is_array()) fail("an array");
  return value_->size();
}

// The JSON library's default object type sorts its members, so the names come in key order, not in
// the order of the file.
std::vector<std::string> Node::keys() const {
  if (!value_->is_object()) fail("an object");
  std::vector<std::string> out;
  for (auto it = value_->begin(); it != value_->end(); ++it) out.push_back(it.key());
  return out;
}

bool Node::isArray() const { return value_->is_array(); }
bool Node::isObject() const { return value_->is_object(); }
bool Node::isNull() const { return value_->is_null(); }

// Judges the JSON type, not the value: 3 passes but 3.0 is refused as a floating-point number.
int Node::asInt() const {
  if (!value_->is_number_integer()) fail("a whole number");
  auto v = value_->get<long long>();
  if (v < INT32_MIN || v > INT32_MAX) fail("a 32-bit whole number");
  return static_cast<int>(v);
}

int Node::asInt(int min, int max) const {
  int v = asInt();
  if (v < min || v > max) fail("a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return v;
}

// Whole numbers count as numbers here, so both 3 and 3.0 are accepted.
float Node::asFloat() const {
  if (!value_->is_number()) fail("a number");
  double d = value_->get<double>();
  if (!std::isfinite(d)) fail("a finite number");
  return static_cast<float>(d);
}

float Node::asFloat(float min, float max) const {
  float v = asFloat();
  if (v < min || v > max) fail("a number from " + ToString(min) + " to " + ToString(max));
  return v;
}

bool Node::asBool() const {
  if (!value_->is_boolean()) fail("true or false");
  return value_->get<bool>();
}

std::string Node::asString() const {
  if (!value_->is_string()) fail("a text");
  return value_->get<std::string>();
}

std::string Node::asNonEmptyString() const {
  std::string s = asString();
  if (s.empty()) fail("a non-empty text");
  return s;
}

std::string Node::asAssetPath() const {
  std::string s = asNonEmptyString();
  std::error_code ec;
  // The error_code form makes a failed file lookup count as "not a file" instead of throwing a
  // filesystem error without the field's path. Any ".." is refused, even inside a name such as
  // "a..b.png".
  if (s.find("..") != std::string::npos || !std::filesystem::is_regular_file(AssetPath::Resolve(s), ec))
    fail("the path of an existing asset file");
  return s;
}

Vec2 Node::asVec2() const {
  if (!value_->is_array() || value_->size() != 2) fail("a pair [x, y]");
  return {(*this)[size_t{0}].asFloat(), (*this)[size_t{1}].asFloat()};
}

Color Node::asColor() const {
  if (value_->is_string()) {
    std::string s = value_->get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') fail("a colour \"#rrggbb\"");
    return Color::FromHex(s);
  }
  if (value_->is_array() && (value_->size() == 3 || value_->size() == 4)) {
    Color c;
    c.r = (*this)[size_t{0}].asFloat(0, 1);
    c.g = (*this)[size_t{1}].asFloat(0, 1);
    c.b = (*this)[size_t{2}].asFloat(0, 1);
    // Alpha may be left out of the array form and is then opaque: [1, 0, 0] reads as [1, 0, 0, 1].
    c.a = value_->size() == 4 ? (*this)[size_t{3}].asFloat(0, 1) : 1.0f;
    return c;
  }
  fail("a colour \"#rrggbb\" or [r, g, b, a]");
}

std::vector<int> Node::asIntArray() const {
  std::vector<int> out;
  for (size_t i = 0; i < size(); ++i) out.push_back((*this)[i].asInt());
  return out;
}

std::vector<float> Node::asFloatArray() const {
  std::vector<float> out;
  for (size_t i = 0; i < size(); ++i) out.push_back((*this)[i].asFloat());
  return out;
}

std::vector<std::string> Node::asStringArray() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < size(); ++i) out.push_back((*this)[i].asString());
  return out;
}

// The default stands in only for an absent key. A member that is present with the wrong type, null
// included, still throws.
int Node::get(std::string_view key, int def) const { return has(key) ? (*this)[key].asInt() : def; }
float Node::get(std::string_view key, float def) const { return has(key) ? (*this)[key].asFloat() : def; }
bool Node::get(std::string_view key, bool def) const { return has(key) ? (*this)[key].asBool() : def; }
// Takes a const char* so that a literal default selects this overload; with a std::string
// parameter the literal would convert to bool and pick the one above.
std::string Node::get(std::string_view key, const char* def) const {
  return has(key) ? (*this)[key].asString() : def;
}

DataFile DataFile::Load(const std::string& relativePath) {
  std::ifstream in(AssetPath::Resolve(relativePath), std::ios::binary);
  if (!in) throw ContentError(relativePath, "", "a readable data file (it is missing)");
  std::stringstream buf;
  buf << in.rdbuf();
  return FromText(buf.str(), relativePath);
}

namespace {

// The offset of the first bracket that opens a level beyond `limit`, or npos. Brackets inside texts
// do not count.
size_t firstTooDeep(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inText = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inText) {
      // Skips the character after a backslash, so an escaped quote does not end the text early.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" returns 2, the offset of the third bracket; exactly two open
      // levels still pass.
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

DataFile DataFile::FromText(const std::string& text, const std::string& name) {
  DataFile f;
  f.name_ = name;
  // Has to come before json::parse, since the limit is there to keep such a document from being
  // built at all.
  if (const size_t at = firstTooDeep(text, kMaxNestingDepth); at != std::string_view::npos) {
    throw ContentError(
        name, "",
        Concat("valid JSON at most ", kMaxNestingDepth, " levels deep, got deeper nesting at byte ", at));
  }
  try {
    f.doc_ = std::make_shared<const json>(json::parse(text));
  } catch (const json::exception& e) {
    // Not only syntax errors: a number too large for a double (1e400) throws out_of_range.
    throw ContentError(name, "", std::string("valid JSON (") + e.what() + ")");
  }
  return f;
}

namespace {
// A static inside a function exists from its first use, so a registration made during static
// initialisation finds the list ready.
std::vector<std::pair<std::string, std::function<void()>>>& validators() {
  static std::vector<std::pair<std::string, std::function<void()>>> v;
  return v;
}
}  // namespace

// Registering a name again replaces its check in place, so it keeps its position in the run and
// does not run twice.
void RegisterValidator(std::string name, std::function<void()> validate) {
  for (auto& [n, fn] : validators())
    if (n == name) {
      fn = std::move(validate);
      return;
    }
  validators().emplace_back(std::move(name), std::move(validate));
}

// Runs in registration order and stops at the first failure. ContentError must be caught first
// because it is also a std::exception; its message already names the file, while other errors get
// the validator's name in front.
std::optional<std::string> ValidateAll() {
  for (auto& [name, fn] : validators()) {
    try {
      fn();
    } catch (const ContentError& e) {
      return std::string(e.what());
    } catch (const std::exception& e) {
      return name + ": " + e.what();
    }
  }
  return std::nullopt;
}

}  // namespace rb::game::content
