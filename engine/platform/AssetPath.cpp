#include "engine/platform/AssetPath.h"

#include <cstdlib>

namespace rb {

namespace {
std::filesystem::path& root() {
  static std::filesystem::path r = [] {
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

}  // namespace rb
