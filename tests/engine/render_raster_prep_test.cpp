// When rasters are made: a scene's when it loads (everything it may draw: what its first frame shows at
// once, the rest by the worker: sprites hidden, its templates, its canvases' images not shown), then
// during play only by the worker, the sprite showing the raster it has meanwhile; a camera zooming in from
// its load size draws the load's raster; a scene change releases what the new scene does not use; one raster
// per picture and size; and the budget, least recently used first out. A load's rasters become textures
// as they are made.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/render/ProcessMemory.h"
#include "engine/render/RasterDiskCache.h"
#include "engine/render/RasterWorker.h"
#include "support/PresentationFixture.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

const Rgb kRed{255, 0, 0};

TEST(RasterWorkerTest, PostedRastersComeBackOnceWithAThreadOrOnePerTakeWithout) {
  const auto svg = std::make_shared<const std::string>(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
  for (bool threaded : {true, false}) {
    RasterWorker worker(nullptr, threaded);
    for (int w : {8, 16, 24}) worker.Post({1, svg, w, w});
    std::vector<int> sizes;
    if (threaded) {
      worker.Finish();
      for (RasterResult& r : worker.Take()) {
        sizes.push_back(r.surface ? r.surface->w : -1);
        SDL_FreeSurface(r.surface);
      }
    } else {
      EXPECT_EQ(worker.pending(), 3u);
      for (int call = 0; call < 3; ++call) {
        auto one = worker.Take();
        ASSERT_EQ(one.size(), 1u) << "one raster per call, made on this thread";
        sizes.push_back(one[0].surface ? one[0].surface->w : -1);
        SDL_FreeSurface(one[0].surface);
      }
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<int>{8, 16, 24})) << (threaded ? "threaded" : "without threads");
    EXPECT_TRUE(worker.Take().empty());
    EXPECT_EQ(worker.pending(), 0u);
  }
}

// A load's rasters reach the main thread one by one as they are made, each once, failures too: the
// helpers run only a few ahead of it, so the load never holds every raster in memory before it makes
// them textures. What is made is counted by the disk cache's files (stored as each raster is made).
TEST(RasterWorkerTest, ALoadsRastersAreHandedOverAsTheyAreMadeNotAllAtTheEnd) {
  TempDir dir;
  RasterDiskCache disk(dir / "rasters");
  const auto svg = std::make_shared<const std::string>(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
  std::vector<RasterJob> jobs;
  for (int w = 8; w < 40; ++w) jobs.push_back({1, svg, w, w});
  jobs.push_back({2, std::make_shared<const std::string>(), 16, 16});  // nothing to draw
  const auto caller = std::this_thread::get_id();
  std::vector<int> seen(jobs.size(), 0);
  size_t taken = 0, mostAhead = 0;
  RasterWorker::MakeAll(jobs, &disk, [&](size_t i, RasterResult& r) {
    ASSERT_LT(i, jobs.size());
    EXPECT_EQ(std::this_thread::get_id(), caller);
    ++seen[i];
    if (i + 1 == jobs.size()) {
      EXPECT_EQ(r.surface, nullptr);
      EXPECT_EQ(r.failure, RasterFailure::Content);
    } else {
      ASSERT_NE(r.surface, nullptr);
      EXPECT_EQ(r.surface->w, jobs[i].width);
      if (i % 2) {  // kept by the receiver; the others are left for MakeAll to free
        SDL_FreeSurface(r.surface);
        r.surface = nullptr;
      }
    }
    size_t made = 0;
    for (const RasterJob& j : jobs) made += std::filesystem::exists(disk.FileFor(j.hash, j.width, j.height));
    mostAhead = std::max(mostAhead, made - std::min(made, taken));
    ++taken;
  });
  EXPECT_EQ(seen, std::vector<int>(jobs.size(), 1));
  EXPECT_LE(mostAhead, static_cast<size_t>(2 * RasterWorker::kMaxThreads))
      << "rasters made before the main thread took them, of " << jobs.size();
}

class RasterPrepTest : public PresentationTest {
 protected:
  TextureCache& Cache() { return render->painter()->textures(); }
  // Frames as the game plays them: drawn by the renderer's own pass, missing rasters to the worker.
  void PlayFrames(int n) { Frames(n); }
  static SpriteRenderer& AddSprite(Scene& s, const std::string& name, const std::string& file, Vec2 at,
                                   Transform* parent = nullptr) {
    GameObject& g = s.CreateObject(name, parent);
    g.transform().setPosition({at.x, at.y, 0});
    auto& sr = g.AddComponent<SpriteRenderer>();
    sr.sprite = FixtureSprite(file);
    return sr;
  }
};

TEST_F(RasterPrepTest, ASceneLoadPreparesWhatItMayDrawSoThatPlayMakesNothing) {
  GameObject* hidden = nullptr;
  GameObject* panel = nullptr;
  GameObject* tmpl = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    AddSprite(s, "Shown", "red_square.svg", {-3, 0});
    hidden = &AddSprite(s, "Hidden", "green_bar.svg", {0, 2}).gameObject();
    hidden->SetActive(false);
    tmpl = &s.CreateTemplate("Spawned");
    tmpl->AddComponent<SpriteRenderer>().sprite = FixtureSprite("red_green_halves.svg");
    GameObject& canvas = ui::MakeCanvas(s, "Canvas");
    panel = &ui::MakePanel(s, canvas, "Panel", ui::Rect::Centered({300, 0}, {200, 120}),
                           FixtureSprite("button.svg"), Color::White());
    panel->SetActive(false);
  });
  // What the first frame draws is made by the load; the hidden sprite, the panel and the template's go
  // to the worker, which makes them while the scene plays on.
  EXPECT_EQ(Cache().stats().prepared, 1);
  EXPECT_EQ(Cache().pendingCount(), 3u);
  EXPECT_EQ(Cache().stats().madeInFrames, 0);
  Cache().FinishPending(0);
  EXPECT_EQ(Cache().pendingCount(), 0u);
  EXPECT_EQ(Cache().stats().byWorker, 3);
  const size_t rasters = Cache().textureCount();
  hidden->SetActive(true);
  panel->SetActive(true);
  Instantiate(*tmpl, Vec3{3, 0, 0}, 0);
  PlayFrames(3);
  EXPECT_EQ(Cache().stats().madeInFrames, 0);
  EXPECT_EQ(Cache().pendingCount(), 0u) << "nothing left for the worker either";
  EXPECT_EQ(Cache().textureCount(), rasters);
}

TEST_F(RasterPrepTest, DuringPlayANewSizeComesFromTheWorkerAndThePreviousRasterShowsMeanwhile) {
  SpriteRenderer* box = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    box = &AddSprite(s, "Box", "red_square.svg", {0, 0});
  });
  PlayFrames(1);
  box->transform().setLocalScale({3, 3, 1});
  PlayFrames(1);
  EXPECT_EQ(Cache().stats().madeInFrames, 0) << "not rasterised in the frame";
  EXPECT_GE(Cache().pendingCount(), 1u);
  ASSERT_TRUE(render->ReadPixels(pixels, width, height));
  EXPECT_TRUE(Pixel(640 + 120, 360).near(kRed)) << "the old raster, stretched: " << Pixel(760, 360);
  render->rasterWorker()->Finish();
  PlayFrames(1);
  EXPECT_EQ(Cache().pendingCount(), 0u);
  EXPECT_GE(Cache().stats().byWorker, 1);
  EXPECT_EQ(Cache().stats().madeInFrames, 0);
}

// The trim that gives freed memory back takes a millisecond of a frame: it follows a burst of megabytes
// of the worker's rasters, not the odd small one that a fight asks for.
TEST_F(RasterPrepTest, FreedMemoryGoesBackAfterMegabytesOfTheWorkersRastersNotAfterASmallOne) {
  SpriteRenderer* box = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    box = &AddSprite(s, "Box", "red_square.svg", {0, 0});
  });
  PlayFrames(1);
  struct Case {
    float scale;
    long long returns;
    const char* what;
  };
  for (const Case& c : {Case{2, 0, "a raster of a few hundred kB"}, Case{12, 1, "a raster of megabytes"}}) {
    const long long returns = FreedMemoryReturns(), made = Cache().stats().byWorker;
    box->transform().setLocalScale({c.scale, c.scale, 1});
    PlayFrames(1);
    render->rasterWorker()->Finish();
    PlayFrames(2);
    EXPECT_EQ(Cache().stats().byWorker, made + 1) << c.what;
    EXPECT_EQ(FreedMemoryReturns() - returns, c.returns) << c.what;
  }
  EXPECT_EQ(Cache().stats().madeInFrames, 0);
}

class ThreadlessRasterPrepTest : public RasterPrepTest {
 protected:
  RenderSystem::Options options() override {
    RenderSystem::Options o = RasterPrepTest::options();
    o.rasterThreads = false;
    return o;
  }
};

TEST_F(ThreadlessRasterPrepTest, WithoutThreadsTheWorkIsDoneBetweenFramesOneRasterAtATime) {
  SpriteRenderer* a = nullptr;
  SpriteRenderer* b = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    a = &AddSprite(s, "A", "red_square.svg", {-2, 0});
    b = &AddSprite(s, "B", "green_bar.svg", {2, 0});
  });
  EXPECT_FALSE(render->rasterWorker()->threaded());
  a->transform().setLocalScale({3, 3, 1});
  b->transform().setLocalScale({3, 3, 1});
  PlayFrames(1);
  EXPECT_EQ(Cache().pendingCount(), 2u);
  PlayFrames(1);
  EXPECT_EQ(Cache().pendingCount(), 1u) << "one made at the start of the frame";
  PlayFrames(1);
  EXPECT_EQ(Cache().pendingCount(), 0u);
  EXPECT_EQ(Cache().stats().byWorker, 2);
  EXPECT_EQ(Cache().stats().madeInFrames, 0);
}

TEST_F(RasterPrepTest, ACameraZoomingInToItsLoadSizeDrawsTheLoadsRastersAndMakesNone) {
  Camera* cam = nullptr;
  BuildScene([&](Scene& s) {
    cam = &MakeCamera(s);  // 3.6: as close as it comes
    AddSprite(s, "Floor", "red_square.svg", {0, 0}).drawSize = {6, 6};
    AddSprite(s, "Car", "button.svg", {2, 1});
  });
  const size_t rasters = Cache().textureCount();
  for (float size = 6.3f; size > cam->orthographicSize; size -= 0.05f) {
    cam->orthographicSize = size;
    PlayFrames(1);
  }
  EXPECT_EQ(Cache().textureCount(), rasters);
  EXPECT_EQ(Cache().pendingCount(), 0u);
  EXPECT_EQ(Cache().stats().madeInFrames, 0);
}

TEST_F(RasterPrepTest, ASceneChangeKeepsWhatTheNewSceneUsesAndReleasesTheRest) {
  BuildScene(
      [&](Scene& s) {
        MakeCamera(s);
        AddSprite(s, "Kept", "red_square.svg", {-2, 0});
        AddSprite(s, "Gone", "green_bar.svg", {2, 0});
      },
      "First", 93);
  const long long madeBefore = Cache().stats().prepared;
  BuildScene(
      [&](Scene& s) {
        MakeCamera(s);
        AddSprite(s, "Kept", "red_square.svg", {-2, 0});
        AddSprite(s, "New", "red_green_halves.svg", {2, 0});
      },
      "Second", 94);
  EXPECT_EQ(Cache().stats().prepared, madeBefore + 1) << "only the new picture is made";
  EXPECT_EQ(Cache().textureCount(), 2u) << "the picture of the first scene alone is released";
}

TEST_F(RasterPrepTest, SpritesOfTheSamePictureShareOneRaster) {
  TempDir dir;
  std::ifstream in(std::string(RAMBASH_SOURCE_DIR) + "/" + kFixtureDir + "red_square.svg");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(dir / "copy.svg") << text;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    AddSprite(s, "Original", "red_square.svg", {-2, 0});
    GameObject& g = s.CreateObject("Copy");
    g.transform().setPosition({2, 0, 0});
    g.AddComponent<SpriteRenderer>().sprite = Sprite::Load((dir / "copy.svg").string());
  });
  Draw();
  EXPECT_EQ(Cache().textureCount(), 1u);
  EXPECT_TRUE(Pixel(440, 360).near(kRed));
  EXPECT_TRUE(Pixel(840, 360).near(kRed));
}

TEST(TextureBudgetTest, TheLeastRecentlyUsedGoFirstButNothingTheFrameDraws) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  Sprite::ClearCache();
  {
    TextureCache cache(renderer);
    // Three pictures of one shape, so that their rasters weigh the same.
    auto a = FixtureSprite("red_square.svg"), b = FixtureSprite("white_square.svg"),
         c = FixtureSprite("red_green_halves.svg");
    const float w = 200;
    ASSERT_NE(cache.Get(*a, w, 1), nullptr);
    const size_t one = cache.bytes();
    cache.SetBudget(one * 5 / 2);
    SDL_Texture* bt = cache.Get(*b, w, 2);
    cache.Get(*c, w, 3);
    cache.Pump(5);
    EXPECT_EQ(cache.textureCount(), 2u) << "the least recently used, a, went";
    EXPECT_EQ(cache.stats().evicted, 1);
    EXPECT_EQ(cache.Get(*b, w, 5), bt) << "b is still the same raster";
    // A frame that draws all three holds them all, and so does the next, whatever the budget: taking
    // away what is drawn would only make it again.
    cache.Get(*a, w, 6);
    cache.Get(*b, w, 6);
    cache.Get(*c, w, 6);
    cache.Pump(7);
    EXPECT_EQ(cache.textureCount(), 3u);
    cache.Pump(8);
    EXPECT_EQ(cache.textureCount(), 2u);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

// In software the copies that bypass SDL read a raster's pixels where the texture keeps them: each
// raster is held once, and the budget counts it once.
TEST_F(RasterPrepTest, ASoftwareRasterIsHeldOnceByItsTextureAndReadFromThere) {
  SpriteRenderer* box = nullptr;
  BuildScene([&](Scene& s) {
    MakeCamera(s);
    box = &AddSprite(s, "Box", "red_square.svg", {0, 0});
  });
  Frames(2);
  std::vector<Painter::Copy> calls;
  render->painter()->SetCopyTrace(&calls);
  Draw();
  render->painter()->SetCopyTrace(nullptr);
  ASSERT_EQ(Cache().textureCount(), 1u);
  ASSERT_FALSE(calls.empty());
  const SDL_FRect drawn = calls.back().dst;
  SDL_Surface* pixels = nullptr;
  int w = 0, h = 0;
  SDL_Texture* tex = Cache().Get(*box->sprite, drawn.w, render->painter()->frame(), drawn.h, &pixels);
  EXPECT_EQ(tex, calls.back().texture);
  EXPECT_EQ(Cache().textureCount(), 1u);
  ASSERT_NE(tex, nullptr);
  ASSERT_NE(pixels, nullptr) << "software copies need the raster's pixels";
  SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
  void* texturePixels = nullptr;
  int pitch = 0;
  ASSERT_EQ(SDL_LockTexture(tex, nullptr, &texturePixels, &pitch), 0) << SDL_GetError();
  SDL_UnlockTexture(tex);
  EXPECT_EQ(pixels->pixels, texturePixels) << "the kept pixels are the texture's own";
  EXPECT_EQ(Cache().bytes(), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  EXPECT_TRUE(Pixel(640, 360).near({255, 0, 0}, 8));
}

}  // namespace
}  // namespace rb::test
