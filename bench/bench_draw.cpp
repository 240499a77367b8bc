// Drawing a battle: one frame of the battle scene in its fight (floor, walls, obstacles, cars with their
// parts and health bars, the HUD) drawn offscreen by the software renderer at 1280x720, with 10, 100
// and 1,000 cars (the ten of the battle, then copies of the opponents' templates standing about the
// arena), against the same number of bare SDL_RenderCopy calls of the same textures to the same
// places: the frame's copies are recorded once and replayed with SDL alone (fills as SDL fills).
// Both end with a flush, so the software renderer has really drawn what was queued, and go in turns.
// Budget: the frame at most 1.3 times the bare copies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchSupport.h"
#include "GameRun.h"

namespace rb::bench {
namespace {

using Clock = std::chrono::steady_clock;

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

void Replay(SDL_Renderer* r, const std::vector<Painter::Copy>& copies) {
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  for (const Painter::Copy& c : copies) {
    if (c.texture) {
      if (c.degrees == 0)
        SDL_RenderCopyF(r, c.texture, nullptr, &c.dst);
      else
        SDL_RenderCopyExF(r, c.texture, nullptr, &c.dst, c.degrees, nullptr, SDL_FLIP_NONE);
    } else {
      SDL_SetRenderDrawBlendMode(r, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(r, &c.dst);
    }
  }
  SDL_RenderFlush(r);
}

void BM_DrawBattle(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  GameRun run;
  if (!run.StartBattle(9)) {
    state.SkipWithError("the battle did not reach its fight with nine opponents");
    return;
  }
  AddStandingCars(cars - 10);
  RenderSystem& render = *run.render;
  auto draw = [&] {
    render.DrawFrame();
    SDL_RenderFlush(render.painter()->renderer());
  };
  for (int i = 0; i < 4; ++i) draw();  // textures made, exact sizes settled
  std::vector<Painter::Copy> copies;
  render.painter()->SetCopyTrace(&copies);
  draw();
  render.painter()->SetCopyTrace(nullptr);
  SDL_Renderer* renderer = render.painter()->renderer();

  std::vector<double> ours, bare;
  auto timed = [](auto&& fn) {
    const auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  };
  int turn = 0;
  for (auto _ : state) {
    double a = 0, b = 0;
    if (turn++ % 2) {
      a = timed(draw);
      b = timed([&] { Replay(renderer, copies); });
    } else {
      b = timed([&] { Replay(renderer, copies); });
      a = timed(draw);
    }
    ours.push_back(a);
    bare.push_back(b);
    state.SetIterationTime(a / 1e3);
  }
  state.counters["sprites"] = render.lastSpriteCount();
  state.counters["copies"] = static_cast<double>(copies.size());
  Figures(state).Row("", "ms").Value(Median(ours)).Baseline(Median(bare)).BudgetRatio(1.3);
}
BENCHMARK(BM_DrawBattle)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("cars")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb::bench

BENCHMARK_MAIN();
