/*
 * Turns project-relative names into paths under one process-wide root and reads whole files into
 * memory. The root is chosen on first use and kept. SetRoot replaces it for later Resolve calls,
 * while paths already handed out stay as they were.
 */
#include "engine/platform/AssetPath.h"

#include <cstdlib>
#include <fstream>

namespace rb {

namespace {
std::filesystem::path& root() {
  static std::filesystem::path r = [] {
    // An empty RAMBASH_ASSETS counts as unset.
    if (const char* env = std::getenv("RAMBASH_ASSETS"); env && *env) return std::filesystem::path(env);
#ifdef RAMBASH_SOURCE_DIR
    std::filesystem::path src = RAMBASH_SOURCE_DIR;
    if (std::filesystem::exists(src / "assets")) return src;
#endif
    return std::filesystem::current_path();
  }();
  return r;
}
}  // namespace

void AssetPath::SetRoot(std::filesystem::path r) { root() = std::move(r); }
const std::filesystem::path& AssetPath::Root() { return root(); }

std::filesystem::path AssetPath::Resolve(const std::string& relative) {
  std::filesystem::path p(relative);
  if (p.is_absolute()) return p;
  return root() / p;
}

std::optional<std::string> AssetPath::ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // The file was opened at its end, so the position is its size in bytes.
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (size > 0 && !in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

}  // namespace rb
