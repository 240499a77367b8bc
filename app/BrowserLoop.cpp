#include "app/BrowserLoop.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace rb::app {

namespace {

struct BrowserRun {
  std::unique_ptr<Engine> engine;
  std::function<int(Engine&)> beforeTeardown;
  std::function<int(int)> afterTeardown;
  double lastSeconds = 0;
  bool firstFrameShown = false;
};

BrowserRun* g_run = nullptr;

// The page says the run is over (it shows a line to reload), with the exit code.
EM_JS(void, announceEnd, (int code), {
  if (Module['onGameEnded']) Module['onGameEnded'](code);
});

// The first frame is the splash's: the page takes its time since the page started loading.
EM_JS(void, announceFirstFrame, (), {
  if (Module['onFirstFrame']) Module['onFirstFrame'](performance.now());
});

void endRun(BrowserRun& run) {
  emscripten_cancel_main_loop();
  const int code = run.beforeTeardown(*run.engine);
  run.engine.reset();
  const int result = run.afterTeardown(code);
  delete g_run;
  g_run = nullptr;
  announceEnd(result);
}

void frame(void* arg) {
  auto& run = *static_cast<BrowserRun*>(arg);
  const double now = emscripten_get_now() / 1000.0;
  const double dt = now - run.lastSeconds;
  run.lastSeconds = now;
  run.engine->Frame(std::min(dt, kLongestFrameStep));
  if (!run.firstFrameShown) {
    run.firstFrameShown = true;
    announceFirstFrame();
  }
  if (run.engine->quitRequested()) endRun(run);
}

// A hidden page (another tab, the phone's home screen) is a window that lost focus: the battle
// pauses there the same way. Frames stop meanwhile, and the first one back is clamped.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  RenderSystem* render = RenderSystem::current();
  if (!render || !render->window()) return EM_FALSE;
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.windowID = SDL_GetWindowID(render->window());
  ev.window.event = e->hidden ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&ev);
  Log::Info(e->hidden ? "The page is hidden" : "The page is visible again");
  return EM_FALSE;
}

}  // namespace

void RunInBrowser(std::unique_ptr<Engine> engine, std::function<int(Engine&)> beforeTeardown,
                  std::function<int(int)> afterTeardown) {
  g_run = new BrowserRun{std::move(engine), std::move(beforeTeardown), std::move(afterTeardown),
                         emscripten_get_now() / 1000.0};
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
  // No simulated endless loop: main returns, and the run lives on the heap until the engine quits.
  emscripten_set_main_loop_arg(frame, g_run, 0, 0);
}

}  // namespace rb::app

#endif  // __EMSCRIPTEN__
