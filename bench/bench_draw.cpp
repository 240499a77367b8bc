// Drawing a battle: one frame of the battle scene in its fight (floor, walls, obstacles, cars with their
// parts and health bars, the HUD) at 1280x720, with 10, 100 and 1,000 cars (the ten of the battle, then
// copies of the opponents' templates standing about the arena), against a bare SDL program issuing the
// same calls through the same renderer: the frame's calls are recorded once (textures, source
// rectangles, pivots, turns, mirrors, tints, blend modes, geometry) and replayed with SDL alone. Both
// end when the renderer has done the work (a flush; with a window, a one-pixel read that waits for
// the GPU) and go in turns. Two targets: the headless software renderer on an offscreen surface, and
// the window's own renderer (OpenGL) on an X server (Xvfb). Budget: the frame at most 1.3 times the
// bare calls.
//
// Cold caches: a new game with an empty raster cache shows the main menu for a few frames, then loads
// the battle scene (its rasters prepared by the load, timed on a row of its own), and its first frame
// is timed against the warm frames of the same fight. Then a second start with the cache the first one
// filled. Budget: the first frame at most 3 times a warm one, cold or not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "FightEffects.h"
#include "GameRun.h"
#include "XServer.h"
#include "tests/support/TempDir.h"

namespace rb::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Copies of the opponents' templates on a grid over the arena's floor, never stepped.
void AddStandingCars(int count) {
  game::GameController* gc = game::GameController::instance.get();
  game::GenericGamePlayClass* population = gc ? gc->ActivePopulation() : nullptr;
  if (!population || population->EnemiesForThisMode.empty()) return;
  const auto& templates = population->EnemiesForThisMode;
  const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 16.0 / 9.0))));
  const int rows = (count + cols - 1) / cols;
  for (int i = 0; i < count; ++i) {
    const float x = -6.2f + 12.4f * (static_cast<float>(i % cols) + 0.5f) / static_cast<float>(cols);
    const float y = -3.2f + 6.4f * (static_cast<float>(i / cols) + 0.5f) / static_cast<float>(rows);
    const auto& tmpl = templates[static_cast<size_t>(i) % templates.size()];
    if (tmpl) Instantiate(tmpl->gameObject(), Vec3(x, y, 0), static_cast<float>((i * 37) % 360));
  }
}

// What the renderer was given done: the queue flushed, and with a window the GPU finished (reading a
// pixel waits for it), so that both sides pay for the drawing itself.
void Finish(SDL_Renderer* r, bool windowed) {
  SDL_RenderFlush(r);
  if (!windowed) return;
  Uint32 px = 0;
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

void Replay(SDL_Renderer* r, const std::vector<Painter::Copy>& calls) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const Painter::Copy& c : calls) {
    if (c.texture && c.kind != Painter::Copy::Kind::Geometry) {
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      SDL_SetTextureBlendMode(c.texture, c.blend);
    }
    const SDL_Rect* src = c.hasSource ? &c.source : nullptr;
    switch (c.kind) {
      case Painter::Copy::Kind::Copy:
        SDL_RenderCopyF(r, c.texture, src, &c.dst);
        break;
      case Painter::Copy::Kind::CopyEx:
        SDL_RenderCopyExF(r, c.texture, src, &c.dst, c.degrees, &c.pivot, c.flip);
        break;
      case Painter::Copy::Kind::Fill:
        SDL_SetRenderDrawBlendMode(r, c.blend);
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(r, &c.dst);
        break;
      case Painter::Copy::Kind::Geometry:
        if (c.texture) {
          SDL_SetTextureColorMod(c.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(c.texture, 255);
          SDL_SetTextureBlendMode(c.texture, c.blend);
        }
        SDL_RenderGeometry(r, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                           c.indices.data(), static_cast<int>(c.indices.size()));
        break;
    }
  }
}

// Flipped, unturned copies become plain copies of a mirrored texture made here, outside the timing.
std::vector<SDL_Texture*> MirrorOnce(SDL_Renderer* r, std::vector<Painter::Copy>& calls) {
  std::vector<SDL_Texture*> made;
  for (Painter::Copy& c : calls) {
    if (c.kind != Painter::Copy::Kind::CopyEx || c.degrees != 0 || c.flip == SDL_FLIP_NONE || !c.texture ||
        c.hasSource)
      continue;
    int w = 0, h = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h);
    SDL_Texture* m = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!m) continue;
    SDL_Texture* old = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, m);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    SDL_RenderCopyEx(r, c.texture, nullptr, nullptr, 0, nullptr, c.flip);
    SDL_SetRenderTarget(r, old);
    made.push_back(m);
    c.texture = m;
    c.kind = Painter::Copy::Kind::Copy;
    c.flip = SDL_FLIP_NONE;
  }
  return made;
}

bool UseTarget(benchmark::State& state, bool windowed) {
  if (windowed && !XServer::UseForThisProcess()) {
    state.SkipWithError("no X display and no Xvfb to start one");
    return false;
  }
  return true;
}

// Where a frame is drawn: the headless software target, or a window with the GL renderer or SDL's
// software renderer (the game's choice where the display has no GPU acceleration).
enum class Target { Headless, WindowGl, WindowSoftware };

GameRunOptions OptionsFor(Target target) {
  return GameRunOptions::Windowed(target != Target::Headless)
      .Renderer(target == Target::WindowSoftware ? WindowRenderer::Software : WindowRenderer::Gpu);
}

void RunWarm(benchmark::State& state, Target target, bool effects = false) {
  const int cars = static_cast<int>(state.range(0));
  const bool windowed = target != Target::Headless;
  if (!UseTarget(state, windowed)) return;
  GameRun run(OptionsFor(target));
  if (!windowed) run.PrepareTarget();
  if (!run.StartBattle(9)) {
    state.SkipWithError("the battle did not reach its fight with nine opponents");
    return;
  }
  AddStandingCars(cars - 10);
  if (effects && !ShowFightEffects(run)) {
    state.SkipWithError("the fight's feedback is not in the battle scene");
    return;
  }
  RenderSystem& render = *run.render;
  SDL_Renderer* renderer = render.painter()->renderer();
  auto draw = [&] {
    render.DrawFrame(false);
    Finish(renderer, windowed);
  };
  for (int i = 0; i < 4; ++i) draw();  // exact sizes settled, the new cars' rasters made
  render.painter()->textures().FinishPending(0);
  draw();
  std::vector<Painter::Copy> calls;
  render.painter()->SetCopyTrace(&calls);
  draw();
  render.painter()->SetCopyTrace(nullptr);
  // A bare program mirrors a tile once and copies the mirrored picture every frame (SDL's flipped copy
  // would make a new surface of the whole picture for each copy in software).
  std::vector<SDL_Texture*> mirrored = MirrorOnce(renderer, calls);
  auto bare = [&] {
    Replay(renderer, calls);
    Finish(renderer, windowed);
  };

  std::vector<double> ours, theirs;
  int turn = 0;
  for (auto _ : state) {
    double a = 0, b = 0;
    auto t0 = Clock::now();
    if (turn++ % 2) {
      draw();
      a = Ms(t0);
      t0 = Clock::now();
      bare();
      b = Ms(t0);
    } else {
      bare();
      b = Ms(t0);
      t0 = Clock::now();
      draw();
      a = Ms(t0);
    }
    ours.push_back(a);
    theirs.push_back(b);
    state.SetIterationTime(a / 1e3);
  }
  state.counters["sprites"] = render.lastSpriteCount();
  state.counters["calls"] = static_cast<double>(calls.size());
  for (SDL_Texture* m : mirrored) SDL_DestroyTexture(m);
  Figures(state).Row("", "ms").Value(Median(ours)).Baseline(Median(theirs)).BudgetRatio(1.3);
}

struct ColdStart {
  double loadMs = 0, firstMs = 0, warmMs = 0;
  long long madeInFirst = 0, pendingAfterFirst = 0;
};

// A new game loads the battle scene and draws its first frame, then plays into the fight for warm frames.
ColdStart StartAndDraw(Target target, const std::string& cache) {
  const bool windowed = target != Target::Headless;
  GameRun run(OptionsFor(target).Cache(cache));
  RenderSystem& render = *run.render;
  if (!windowed) run.PrepareTarget();
  SDL_Renderer* renderer = render.painter()->renderer();
  // A frame as the player gets it: the engine's frame, and headless the drawing a window would do.
  auto frame = [&] {
    run.Frame();
    if (!windowed) render.DrawFrame(false);
    Finish(renderer, windowed);
  };
  // A player reaches the battle from the menu, whose frames have set the renderer up (fonts, shaders).
  SceneManager::LoadSceneNow("MainMenu");
  for (int i = 0; i < 10; ++i) frame();
  ColdStart s;
  auto t0 = Clock::now();
  run.LoadBattle();
  s.loadMs = Ms(t0);
  const long long before = render.painter()->textures().stats().madeInFrames;
  t0 = Clock::now();
  frame();
  s.firstMs = Ms(t0);
  s.madeInFirst = render.painter()->textures().stats().madeInFrames - before;
  s.pendingAfterFirst = static_cast<long long>(render.painter()->textures().pendingCount());
  if (!run.StartFight(9)) return {};
  std::vector<double> warm;
  for (int i = 0; i < 60; ++i) {
    t0 = Clock::now();
    frame();
    warm.push_back(Ms(t0));
  }
  s.warmMs = Median(warm);
  return s;
}

void RunCold(benchmark::State& state, Target target) {
  if (!UseTarget(state, target != Target::Headless)) return;
  const int runs = std::getenv("RAMBASH_BENCH_SMOKE") ? 1 : 3;
  std::vector<ColdStart> cold, second;
  for (auto _ : state) {
    for (int i = 0; i < runs; ++i) {
      test::TempDir cache;
      cold.push_back(StartAndDraw(target, (cache / "rasters").string()));
      second.push_back(StartAndDraw(target, (cache / "rasters").string()));
      if (cold.back().warmMs <= 0 || second.back().warmMs <= 0) {
        state.SkipWithError("the battle did not reach its fight with nine opponents");
        return;
      }
    }
  }
  auto median = [](const std::vector<ColdStart>& v, double ColdStart::*field) {
    std::vector<double> x;
    for (const ColdStart& s : v) x.push_back(s.*field);
    return Median(x);
  };
  state.counters["rasters_made_in_first_frame"] = static_cast<double>(cold.back().madeInFirst);
  state.counters["rasters_pending_after_first_frame"] = static_cast<double>(cold.back().pendingAfterFirst);
  Figures f(state);
  f.Row("first_frame", "ms")
      .Value(median(cold, &ColdStart::firstMs))
      .Baseline(median(cold, &ColdStart::warmMs))
      .BudgetRatio(3);
  f.Row("load", "ms").Value(median(cold, &ColdStart::loadMs));
  f.Row("second_start_first_frame", "ms")
      .Value(median(second, &ColdStart::firstMs))
      .Baseline(median(second, &ColdStart::warmMs))
      .BudgetRatio(3);
  f.Row("second_start_load", "ms").Value(median(second, &ColdStart::loadMs));
}

void BM_DrawBattle(benchmark::State& state) { RunWarm(state, Target::Headless); }
void BM_DrawBattleWindowed(benchmark::State& state) { RunWarm(state, Target::WindowGl); }
void BM_DrawBattleWindowedSoftware(benchmark::State& state) { RunWarm(state, Target::WindowSoftware); }
// The same frame with every kind of the fight's feedback showing (FightEffects.h).
void BM_DrawBattleWithEffects(benchmark::State& state) { RunWarm(state, Target::Headless, true); }
void BM_DrawBattleColdCache(benchmark::State& state) { RunCold(state, Target::Headless); }
void BM_DrawBattleColdCacheWindowed(benchmark::State& state) { RunCold(state, Target::WindowGl); }
void BM_DrawBattleColdCacheWindowedSoftware(benchmark::State& state) {
  RunCold(state, Target::WindowSoftware);
}
BENCHMARK(BM_DrawBattle)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("cars")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBattleWindowed)
    ->Arg(10)
    ->Arg(100)
    ->ArgName("cars")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBattleWindowedSoftware)
    ->Arg(10)
    ->Arg(100)
    ->ArgName("cars")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBattleWithEffects)->Arg(10)->ArgName("cars")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBattleColdCache)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBattleColdCacheWindowed)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBattleColdCacheWindowedSoftware)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb::bench

BENCHMARK_MAIN();
