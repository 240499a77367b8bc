// One frame drawn offscreen by the software renderer at 1280x720: 500 world sprites (the game's car
// bodies, with transparent corners), then 150 widgets (50 translucent panels, 50 texts, 50 labelled
// buttons) on a canvas. A variant turns half of the cars.
// Textures and texts are warm, as in play. Budget: one frame under 4 ms.
// Measured on the 15-core development machine (release build, median of 7 repetitions, while other
// builds kept the load average near 40): the full frame 2.45 ms (best 2.37), half the cars turned
// 3.3 ms, sprites alone 1.44 ms, widgets alone 1.2 ms, an empty frame 0.17 ms. Steady copies go
// through SoftBlit into the XRGB target; SDL's own blitters took 4.1-7.6 ms for the same frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace rb {
namespace {

void BuildBenchScene(Scene& s, bool rotated, bool sprites = true, bool widgets = true) {
  auto& cam = s.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>().orthographicSize = 4.02f;
  std::vector<SpritePtr> cars;
  for (const char* c : {"cars/car0_body", "cars/car1_body", "cars/car2_body", "ai/ai0_body", "ai/ai1_body"})
    cars.push_back(Sprite::Load(Concat("assets/sprites/", c, ".svg")));
  for (int i = 0; i < (sprites ? 500 : 0); ++i) {
    auto& g = s.CreateObject("Sprite" + std::to_string(i));
    float x = -6.5f + static_cast<float>(i % 25) * 0.54f, y = -3.6f + static_cast<float>(i / 25) * 0.38f;
    g.transform().SetPositionAndRotation({x, y, 0},
                                         rotated && (i % 2) ? static_cast<float>(i * 7 % 360) : 0.0f);
    auto& sr = g.AddComponent<SpriteRenderer>();
    sr.sprite = cars[static_cast<size_t>(i) % cars.size()];
    sr.drawSize = {0.5f, 0.3f};
    sr.sortingOrder = i % 4;
  }
  auto& canvas = ui::MakeCanvas(s, "Canvas");
  for (int i = 0; i < (widgets ? 50 : 0); ++i) {
    float x = static_cast<float>(i % 10) * 120 - 540, y = static_cast<float>(i / 10) * 120 - 240;
    ui::MakePanel(s, canvas, "Panel" + std::to_string(i), ui::Rect::Centered({x, y}, {110, 110}), nullptr,
                  {0.1f, 0.1f, 0.2f, 0.5f});
    ui::MakeText(s, canvas, "Txt" + std::to_string(i), ui::Rect::Centered({x, y + 30}, {110, 40}),
                 "Coins " + std::to_string(i * 10), 20);
    ui::MakeButton(s, canvas, "Btn" + std::to_string(i), ui::Rect::Centered({x, y - 25}, {100, 40}),
                   Sprite::Load("assets/sprites/ui/button_blue.svg"), "GO", 22);
  }
}

void RunFrameBench(benchmark::State& state, bool rotated, bool sprites = true, bool widgets = true) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Log::SetConsoleEnabled(false);
  {
    Engine engine;
    engine.AddSystem(std::make_unique<UiSystem>());
    RenderSystem::Options o;
    o.headless = true;  // the software renderer on an offscreen surface
    auto& render = engine.AddSystem(std::make_unique<RenderSystem>(o));
    std::string name = Concat("BenchRender", rotated, sprites, widgets);
    SceneManager::Register(name, 90 + rotated + 2 * sprites + 4 * widgets,
                           [=](Scene& s) { BuildBenchScene(s, rotated, sprites, widgets); });
    SceneManager::LoadSceneNow(name);
    engine.Frame(1.0 / 60);
    render.DrawFrame();  // warm the texture and text caches
    // RAMBASH_BENCH_SHOT=dir writes each variant's frame there, to look at what is measured.
    if (const char* dir = std::getenv("RAMBASH_BENCH_SHOT"))
      render.Screenshot(Concat(dir, "/", name, ".png"));
    for (auto _ : state) render.DrawFrame();
    state.counters["sprites"] = render.lastSpriteCount();
  }
  Log::SetConsoleEnabled(true);
}

void BM_RenderFrame500Sprites150Widgets(benchmark::State& state) { RunFrameBench(state, false); }
void BM_RenderFrameHalfTurned(benchmark::State& state) { RunFrameBench(state, true); }
// The two halves apart, to see where a frame's time goes.
void BM_RenderSpritesOnly(benchmark::State& state) { RunFrameBench(state, false, true, false); }
void BM_RenderWidgetsOnly(benchmark::State& state) { RunFrameBench(state, false, false, true); }
void BM_RenderEmptyFrame(benchmark::State& state) { RunFrameBench(state, false, false, false); }
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame500Sprites150Widgets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSpritesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderWidgetsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameHalfTurned)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
