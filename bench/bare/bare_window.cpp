// The windowed start-up baseline: the least an SDL program on the game's libraries does before a
// player sees something. It opens a 1280x720 window with the renderer the game would choose there (an
// accelerated one, but SDL's software renderer where the X server offers no direct rendering, so that
// GL could only be Mesa's software rasteriser; software too when there is no accelerated one),
// presents one cleared frame, says "ready" on stdout and waits for a line (or the end) on stdin, so
// that the benchmark times it exactly like the game answering its first automation step.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Libraries.h"

// Asked of the X server straight through libX11, which SDL has loaded.
static bool onlySoftwareGl(SDL_Window* window) {
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced && *forced && std::strcmp(forced, "0") != 0 && std::strcmp(forced, "false") != 0) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* x11 = SDL_LoadObject("libX11.so.6");
  auto query = x11 ? reinterpret_cast<int (*)(Display*, const char*, int*, int*, int*)>(
                         SDL_LoadFunction(x11, "XQueryExtension"))
                   : nullptr;
  bool gpu = !query;
  for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
    int op = 0, ev = 0, err = 0;
    if (query && query(info.info.x11.display, name, &op, &ev, &err)) gpu = true;
  }
  if (x11) SDL_UnloadObject(x11);
  return !gpu;
#else
  (void)window;
  return false;
#endif
}

int main(int, char**) {
  TouchLibraries();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
  const bool software = window && onlySoftwareGl(window);
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
             : nullptr;
  if (window && !renderer) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 20, 20, 30, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::puts("ready");
  std::fflush(stdout);
  char line[64];
  (void)std::fgets(line, sizeof line, stdin);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
