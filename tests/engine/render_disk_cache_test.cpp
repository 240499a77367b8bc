// The raster cache on disk: where it lives, a round trip of pixels, files that must not be trusted
// (damaged, cut short, foreign, of another picture) ignored and written afresh, a folder that cannot
// be written turning the cache off, the size limit, and a second start of a scene that reads every
// raster back instead of rasterising.
#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/render/RasterDiskCache.h"
#include "engine/render/RasterHash.h"
#include "engine/render/RasterWorker.h"
#include "support/PresentationFixture.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, removes) an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The old value is copied into a string because the pointer from getenv may not survive the
  // setenv below.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // An empty optional means the variable was unset before, which is restored as unset and not as
  // an empty string.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Not copied, so the name must outlive the object; the callers here pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// The top half is solid red and the bottom half a half-transparent blue, so a round trip covers
// both opaque and partial alpha.
constexpr const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="10" fill="#ff0000"/>)"
    R"(<rect y="10" width="40" height="10" fill="#0000ff" fill-opacity="0.5"/></svg>)";

// The caller owns the surface and releases it with SDL_FreeSurface.
SDL_Surface* Rasterise() { return RasteriseSvg(kSvg, 40, 20); }

// A null on either side counts as different, so a failed load fails the comparison. Rows are
// compared one by one because the pitch may include padding, and only the w * 4 bytes of pixels in
// each row matter.
bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

TEST(RasterDiskCacheTest, TheFolderFollowsXdgCacheHomeElseTheHomeFolder) {
  struct Case {
    std::optional<std::string> xdg, home;
    // No value here means that there is no folder to use, as when both variables are unset.
    std::optional<std::string> expected;
  } cases[] = {
      {"/tmp/xdg", "/home/p", "/tmp/xdg/rambash/rasters"},
      {"relative/cache", "/home/p", "/home/p/.cache/rambash/rasters"},  // not absolute: ignored
      {"", "/home/p", "/home/p/.cache/rambash/rasters"},
      {std::nullopt, "/home/p", "/home/p/.cache/rambash/rasters"},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Both objects end with the iteration, so each case starts from the real environment and the
    // variables are put back afterwards.
    ScopedEnv xdg("XDG_CACHE_HOME", c.xdg), home("HOME", c.home);
    const auto folder = RasterDiskCache::DefaultFolder();
    EXPECT_EQ(folder ? std::optional<std::string>(folder->string()) : std::nullopt, c.expected)
        << c.xdg.value_or("(unset)") << " / " << c.home.value_or("(unset)");
  }
}

// The suite itself must never fill the player's cache: every test runs with a folder of its own.
TEST(RasterDiskCacheTest, TheSuiteRunsWithACacheFolderOfItsOwn) {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  ASSERT_NE(xdg, nullptr) << "the tests' environment must set XDG_CACHE_HOME";
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_NE(fs::path(xdg), fs::path(home) / ".cache");
  }
}

TEST(RasterDiskCacheTest, AStoredRasterComesBackPixelForPixel) {
  TempDir dir;
  RasterDiskCache disk(dir / "rasters");
  SDL_Surface* made = Rasterise();
  ASSERT_NE(made, nullptr);
  // The key is the hash of the picture's text together with the width and height; the two misses
  // below change one part at a time.
  const std::uint64_t hash = HashText(kSvg);
  EXPECT_EQ(disk.Load(hash, 40, 20), nullptr) << "nothing stored yet";
  disk.Store(hash, 40, 20, made);
  EXPECT_TRUE(fs::exists(disk.FileFor(hash, 40, 20)));
  SDL_Surface* back = disk.Load(hash, 40, 20);
  EXPECT_TRUE(SamePixels(made, back));
  EXPECT_EQ(disk.Load(hash, 41, 20), nullptr) << "another size";
  EXPECT_EQ(disk.Load(hash + 1, 40, 20), nullptr) << "another picture";
  SDL_FreeSurface(back);
  SDL_FreeSurface(made);
}

// Each case stores a good file, damages it on disk, and expects Load to return null and delete the
// file. A second Store must then succeed, since one bad file is no reason to turn the cache off.
TEST(RasterDiskCacheTest, AFileThatCannotBeTrustedIsIgnoredAndWrittenAgain) {
  const std::uint64_t hash = HashText(kSvg);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> damage;
  } cases[] = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 7); }},
      {"one pixel changed",
       [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // Overwrites a single byte near the end and leaves the length as it was, so a check of
         // the size alone would not notice it.
         io.seekp(-5, std::ios::end);
         io.put('\x5a');
       }},
      {"not ours at all",
       [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(3256, 'x'); }},
      {"another picture's header",
       [&](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(16);
         // Flipping the lowest bit gives a value that is sure to differ from the hash asked for,
         // while the rest of the file stays intact.
         const std::uint64_t other = hash ^ 1;
         io.write(reinterpret_cast<const char*>(&other), sizeof other);
       }},
      {"empty", [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc); }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RasterDiskCache disk(dir / "rasters");
    SDL_Surface* made = Rasterise();
    disk.Store(hash, 40, 20, made);
    const fs::path file = disk.FileFor(hash, 40, 20);
    c.damage(file);
    EXPECT_EQ(disk.Load(hash, 40, 20), nullptr) << c.what;
    EXPECT_FALSE(fs::exists(file)) << c.what << ": removed, to be made again";
    disk.Store(hash, 40, 20, made);
    SDL_Surface* back = disk.Load(hash, 40, 20);
    EXPECT_TRUE(SamePixels(made, back)) << c.what;
    EXPECT_TRUE(disk.enabled());
    SDL_FreeSurface(back);
    SDL_FreeSurface(made);
  }
}

TEST(RasterDiskCacheTest, AFolderThatCannotBeWrittenMeansNoCacheAndOneLine) {
  TempDir dir;
  std::ofstream(dir / "a-file") << "in the way";
  // Clears earlier messages so that the count below sees only what this test logs.
  Log::ClearHistory();
  RasterDiskCache disk(dir / "a-file" / "rasters");  // a folder under a plain file cannot be made
  SDL_Surface* made = Rasterise();
  const std::uint64_t hash = HashText(kSvg);
  disk.Store(hash, 40, 20, made);
  // The second Store would log again if the first failure had not already turned the cache off.
  disk.Store(hash, 40, 20, made);
  EXPECT_FALSE(disk.enabled());
  EXPECT_EQ(disk.Load(hash, 40, 20), nullptr);
  int lines = 0;
  for (const auto& l : Log::History()) lines += l.text.find("Raster cache off") != std::string::npos;
  EXPECT_EQ(lines, 1);
  SDL_FreeSurface(made);
}

TEST(RasterDiskCacheTest, TrimKeepsTheMostRecentlyUsedWithinTheLimitAndLeavesOtherFilesAlone) {
  TempDir dir;
  SDL_Surface* made = Rasterise();
  // Measures a real file in a folder of its own, so the limit below follows the file format. The
  // same raster is stored under every hash, so all the files weigh the same.
  const std::uintmax_t fileSize = [&] {
    RasterDiskCache probe(dir / "probe");
    probe.Store(1, 40, 20, made);
    return fs::file_size(probe.FileFor(1, 40, 20));
  }();
  RasterDiskCache disk(dir / "rasters", fileSize * 3);
  for (std::uint64_t h = 1; h <= 5; ++h) {
    disk.Store(h, 40, 20, made);
    // Dates the files from 9 hours ago (h = 1) to 5 hours ago (h = 5), so the order of use doesn't
    // depend on how fast the loop runs.
    fs::last_write_time(disk.FileFor(h, 40, 20),
                        fs::file_time_type::clock::now() - std::chrono::hours(10 - static_cast<int>(h)));
  }
  // The limit is exactly three rasters, so if this file counted towards it, raster 4 would have to
  // go as well.
  std::ofstream(dir / "rasters" / "notes.txt") << "someone else's";
  SDL_FreeSurface(disk.Load(1, 40, 20));  // used just now: the oldest file is the most recent use
  // From the newest use the order is now 1, 5, 4, 3, 2; the first three fill the limit, and 3 and
  // 2 are removed.
  disk.Trim();
  EXPECT_TRUE(fs::exists(disk.FileFor(1, 40, 20)));
  EXPECT_FALSE(fs::exists(disk.FileFor(2, 40, 20)));
  EXPECT_FALSE(fs::exists(disk.FileFor(3, 40, 20)));
  EXPECT_TRUE(fs::exists(disk.FileFor(4, 40, 20)));
  EXPECT_TRUE(fs::exists(disk.FileFor(5, 40, 20)));
  EXPECT_TRUE(fs::exists(dir / "rasters" / "notes.txt"));
  SDL_FreeSurface(made);
}

// A scene drawn by one run, then by a second: the second reads every raster from the disk cache,
// rasterises none, and draws the same picture.
struct Start {
  // Stays false when the renderer could not start or the frame could not be drawn and read back.
  bool ok = false;
  // Taken before and after the first frame, which separates the rasters made by the load from
  // those made while drawing.
  TextureCache::Stats atLoad, afterDraw;
  std::vector<std::uint32_t> pixels;
};

// Plays one whole run of the program: the engine is local and ends on return, and the sprite cache
// is cleared first. The folder passed in is what carries rasters from one call to the next.
Start StartAndDraw(const fs::path& cache) {
  EnsureVideoDriver();
  Sprite::ClearCache();
  Start out;
  Engine engine;
  engine.AddSystem(std::make_unique<UiSystem>());
  RenderSystem::Options o;
  o.software = true;
  o.vsync = false;
  o.rasterCacheFolder = cache.string();
  auto& render = engine.AddSystem(std::make_unique<RenderSystem>(o));
  if (!render.ok()) return out;
  SceneManager::Register("CachedScene", 92, [](Scene& s) {
    GameObject& cam = s.CreateObject("Main Camera");
    cam.AddComponent<Camera>().orthographicSize = 3.6f;
    const char* files[] = {"red_square.svg", "red_green_halves.svg", "button.svg"};
    for (int i = 0; i < 3; ++i) {
      GameObject& g = s.CreateObject(files[i]);
      // Places the three sprites side by side at x = -2, 0 and 2.
      g.transform().setPosition({static_cast<float>(i) * 2 - 2, 0});
      g.AddComponent<SpriteRenderer>().sprite = FixtureSprite(files[i]);
    }
  });
  SceneManager::LoadSceneNow("CachedScene");
  out.atLoad = render.painter()->textures().stats();
  int w = 0, h = 0;
  // The pixels are read only if the frame was drawn.
  out.ok = render.DrawFrame() && render.ReadPixels(out.pixels, w, h);
  out.afterDraw = render.painter()->textures().stats();
  return out;
}

TEST(RasterDiskCacheTest, ASecondStartReadsItsRastersInsteadOfRasterising) {
  TempDir dir;
  const Start first = StartAndDraw(dir / "rasters");
  // Only the first start may skip; once a window has opened, a failure of the second start is a
  // real one.
  if (!first.ok) GTEST_SKIP() << "no window could be opened here";
  EXPECT_GE(first.atLoad.prepared, 3);
  EXPECT_EQ(first.atLoad.fromDisk, 0);
  size_t files = 0;
  // Counts by extension, adding one for each match, so other files in the folder don't matter.
  for (const auto& e : fs::directory_iterator(dir / "rasters")) files += e.path().extension() == ".raster";
  EXPECT_GE(files, 3u);

  const Start second = StartAndDraw(dir / "rasters");
  ASSERT_TRUE(second.ok);
  EXPECT_EQ(second.atLoad.prepared, first.atLoad.prepared);
  // Rasters read from disk count as prepared too, so equal numbers mean that none was rasterised
  // during the load.
  EXPECT_EQ(second.atLoad.fromDisk, second.atLoad.prepared) << "every raster read back";
  EXPECT_EQ(second.afterDraw.madeInFrames, 0);
  EXPECT_EQ(second.pixels, first.pixels);
}

}  // namespace
}  // namespace rb::test
