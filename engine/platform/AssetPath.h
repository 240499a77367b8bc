// Where the game's files (assets/) are found: the folder given with --assets or RAMBASH_ASSETS, else the
// source tree the game was built from, else next to the executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rb {

class AssetPath {
 public:
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // A path relative to the project root ("assets/sprites/x.svg") as a file on disk.
  static std::filesystem::path Resolve(const std::string& relative);
  // A whole file in one read (sounds are megabytes, and start-up reads them all); nothing when it
  // cannot be opened or read to its end.
  static std::optional<std::string> ReadFile(const std::filesystem::path& file);
};

}  // namespace rb
