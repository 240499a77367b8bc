// The SVG asset loader fed any file: the sprite loader reads its size, the texture cache rasterises
// it at drawn sizes (bucketed, exact and turned, as the software renderer asks), and a file that is
// not a picture becomes a placeholder with one log line. Never a crash, never an absurd allocation.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/platform/AssetPath.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgRaster.h"
#include "engine/render/TextureCache.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;
using namespace rb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// SDL_image 2.6.3's own SVG parser loses 16 bytes on some malformed files, inside
// IMG_LoadSizedSVG_RW (a broken sprite is rasterised once per run, so the game loses 16 bytes per
// broken file). That one function's leaks are set aside; every other leak still stops the run.
// SDL_image has no frame pointers, so allocation stacks are unwound in full to show the function.
extern "C" const char* __lsan_default_suppressions() { return "leak:IMG_LoadSizedSVG_RW\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {
SDL_Surface* g_target = nullptr;
SDL_Renderer* g_renderer = nullptr;
constexpr const char* kPath = "assets/fuzz.svg";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  const fs::path root = fuzz::ScratchDir("fuzz-svg");
  fs::create_directories(root / "assets");
  AssetPath::SetRoot(root);
  // A software renderer on a plain surface: the same rasteriser and copies, no video driver needed.
  g_target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  g_renderer = g_target ? SDL_CreateSoftwareRenderer(g_target) : nullptr;
  if (!g_renderer) std::abort();
  // SDL and SDL_image make some state of theirs on first use (per-thread error text, pixel formats);
  // made before the first input, it is not taken for a leak of that input.
  for (const char* svg : {"<svg width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>",
                          "<svg width=\"4\" height=\"4\"></svg>", "x"})
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(svg), std::strlen(svg));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile(AssetPath::Resolve(kPath), data, size);
  Sprite::ClearCache();
  auto sprite = Sprite::Load(kPath);
  RB_FUZZ_CHECK(sprite != nullptr);
  if (!sprite->placeholder) RB_FUZZ_CHECK(sprite->pixelSize.x > 0 && sprite->pixelSize.y > 0);
  {
    TextureCache cache(g_renderer, /*exactSizes=*/true, /*keepPixels=*/true);
    for (long long frame = 1; frame <= 4; ++frame) {
      SDL_Surface* pixels = nullptr;
      SDL_Texture* t = cache.Get(*sprite, 40.0f, frame, 30.0f, &pixels);
      if (t && pixels) RB_FUZZ_CHECK(pixels->w > 0 && pixels->h > 0);
    }
    (void)cache.Get(*sprite, 48.0f, 5);
    int w = 0, h = 0;
    (void)cache.GetTurned(*sprite, 32, 24, 45.0f, true, false, 6, w, h);
  }
  // Large pictures are cut into bands by reading the root element: any root must be read safely.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto [w, h] : {std::pair{1600, 900}, std::pair{900, 1600}, std::pair{4096, 64}})
    RB_FUZZ_CHECK(SvgBandCount(text, w, h) >= 1 && SvgBandCount(text, w, h) <= 4);
  // A placeholder is drawn as a box; a later load of the same path must say the same.
  RB_FUZZ_CHECK(Sprite::Load(kPath) == sprite);
  return 0;
}
