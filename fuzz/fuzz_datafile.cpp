// The data-file loader and the start-up validators fed any bytes in place of one of the game's data
// files: each input either passes or gives the one message that names the file, never a crash.
// The input's first line names the file ("arenas.json"; a name that is none of assets/data/*.json picks
// one by its bytes); the rest replaces that file's contents in a scratch copy of the asset folder whose
// other files are the real ones.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AssetPath.h"
#include "engine/render/Sprite.h"
#include "fuzz/FuzzSupport.h"
#include "game/content/DataFile.h"
#include "game/scenes/Scenes.h"

namespace fs = std::filesystem;
using namespace rb;

namespace {

struct Setup {
  fs::path root;                   // the scratch asset root
  std::vector<std::string> files;  // data file names
  fs::path realData;
};

Setup& setup() {
  static Setup s;
  return s;
}

// Walks a document the way validators do, through every typed accessor, so the loader's own reads
// get the same treatment as the validators'.
void walk(const game::content::Node& n, int depth) {
  using game::content::ContentError;
  auto tryRead = [](auto read) {
    try {
      read();
    } catch (const ContentError& e) {
      RB_FUZZ_CHECK(!e.file.empty());
    }
  };
  tryRead([&] { (void)n.asInt(); });
  tryRead([&] { (void)n.asInt(-5, 5); });
  tryRead([&] { (void)n.asFloat(); });
  tryRead([&] { (void)n.asFloat(0, 1); });
  tryRead([&] { (void)n.asBool(); });
  tryRead([&] { (void)n.asNonEmptyString(); });
  tryRead([&] { (void)n.asAssetPath(); });
  tryRead([&] { (void)n.asVec2(); });
  tryRead([&] { (void)n.asColor(); });
  tryRead([&] { (void)n.asIntArray(); });
  tryRead([&] { (void)n.asFloatArray(); });
  tryRead([&] { (void)n.asStringArray(); });
  if (depth > 8) return;
  if (n.isObject()) {
    for (const auto& k : n.keys()) {
      tryRead([&] { (void)n.get(k, 1); });
      tryRead([&] { (void)n.get(k, 1.0f); });
      tryRead([&] { (void)n.get(k, true); });
      tryRead([&] { (void)n.get(k, "x"); });
      walk(n[k], depth + 1);
    }
  } else if (n.isArray()) {
    for (size_t i = 0; i < n.size() && i < 64; ++i) walk(n[i], depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  auto& s = setup();
  const fs::path real = AssetPath::Root() / "assets";
  s.realData = real / "data";
  s.root = fuzz::ScratchDir("fuzz-datafile");
  fs::create_directories(s.root / "assets" / "data");
  for (const auto& entry : fs::directory_iterator(real)) {
    if (entry.path().filename() != "data")
      fs::create_directory_symlink(entry.path(), s.root / "assets" / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(s.realData)) {
    if (entry.path().extension() == ".json") s.files.push_back(entry.path().filename().string());
  }
  std::sort(s.files.begin(), s.files.end());
  for (const auto& f : s.files) fs::create_symlink(s.realData / f, s.root / "assets" / "data" / f);
  AssetPath::SetRoot(s.root);
  game::RegisterGameScenes();
  // The real files must pass, or every input would stop at the first validator.
  if (auto problem = game::content::ValidateAll()) {
    std::fprintf(stderr, "the real data files do not validate: %s\n", problem->c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& s = setup();
  if (s.files.empty()) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t eol = std::min(input.find('\n'), input.size());
  const std::string_view wanted = input.substr(0, eol);
  auto found = std::find(s.files.begin(), s.files.end(), wanted);
  if (found == s.files.end()) {
    size_t h = 0;
    for (char c : wanted) h = h * 31 + static_cast<unsigned char>(c);
    found = s.files.begin() + static_cast<std::ptrdiff_t>(h % s.files.size());
  }
  const std::string& name = *found;
  const fs::path target = s.root / "assets" / "data" / name;
  const std::string text(input.substr(std::min(eol + 1, input.size())));

  try {
    auto file = game::content::DataFile::FromText(text, name);
    walk(file.root(), 0);
  } catch (const game::content::ContentError& e) {
    RB_FUZZ_CHECK(e.file == name);
  }

  fs::remove(target);
  fuzz::WriteFile(target, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (auto problem = game::content::ValidateAll()) RB_FUZZ_CHECK(!problem->empty());
  fs::remove(target);
  fs::create_symlink(s.realData / name, target);
  Sprite::ClearCache();
  return 0;
}
