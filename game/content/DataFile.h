// Reading the game's data files (assets/data/*.json) with validation. Every problem names the file, the
// field (a path such as "levels[2].maxEnemies") and what was expected; the game stops at start with that
// one message rather than run with data that could break a battle.
//
//   auto file = DataFile::Load("assets/data/arenas.json");
//   Node levels = file.root()["levels"];
//   for (size_t i = 0; i < levels.size(); ++i) {
//     int maxEnemies = levels[i]["maxEnemies"].asInt(1, 9);   // throws ContentError when out of range
//     float stay = levels[i].get("powerUpStayTime", 10.0f);     // optional, with a default
//   }
//
// Areas of the game register a validator that loads and checks their files; the app runs them all
// before the first scene (ValidateAll).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace rb::game::content {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string field, std::string expected);
  const std::string file, field, expected;
};

class Node {
 public:
  Node(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* value, std::string file,
       std::string path);

  // A required member or element; a missing one is a ContentError.
  Node operator[](std::string_view key) const;
  Node operator[](size_t index) const;
  bool has(std::string_view key) const;
  std::optional<Node> find(std::string_view key) const;
  size_t size() const;  // the element count of a required array
  std::vector<std::string> keys() const;

  bool isArray() const;
  bool isObject() const;
  bool isNull() const;

  int asInt() const;
  int asInt(int min, int max) const;
  float asFloat() const;
  float asFloat(float min, float max) const;
  bool asBool() const;
  std::string asString() const;
  std::string asNonEmptyString() const;
  // A path under assets/ that must name an existing file.
  std::string asAssetPath() const;
  Vec2 asVec2() const;    // [x, y]
  Color asColor() const;  // "#rrggbb" or [r, g, b, a]
  std::vector<int> asIntArray() const;
  std::vector<float> asFloatArray() const;
  std::vector<std::string> asStringArray() const;

  // Optional members with defaults.
  int get(std::string_view key, int def) const;
  float get(std::string_view key, float def) const;
  bool get(std::string_view key, bool def) const;
  std::string get(std::string_view key, const char* def) const;

  [[noreturn]] void fail(const std::string& expected) const;
  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }
  const nlohmann::json& raw() const { return *value_; }

 private:
  std::string describe() const;
  std::shared_ptr<const nlohmann::json> doc_;
  const nlohmann::json* value_;
  std::string file_, path_;
};

class DataFile {
 public:
  // Arrays and objects nest at most this deep; the game's files need six levels. Deeper files are
  // refused before parsing: printing (and walking) such a document recursed once per level.
  static constexpr size_t kMaxNestingDepth = 32;

  // Loads and parses a file relative to the asset root; a missing file or invalid JSON is a ContentError.
  static DataFile Load(const std::string& relativePath);
  static DataFile FromText(const std::string& text, const std::string& name);
  Node root() const { return Node(doc_, doc_.get(), name_, ""); }
  const std::string& name() const { return name_; }

 private:
  std::shared_ptr<const nlohmann::json> doc_;
  std::string name_;
};

// Validators of the game's data files, run once before the first scene.
void RegisterValidator(std::string name, std::function<void()> validate);
// Runs every validator; returns the first error's message ("file: field: expected ..."), or nothing.
std::optional<std::string> ValidateAll();

}  // namespace rb::game::content
