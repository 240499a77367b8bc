// The windowed start-up baseline: the least an SDL program on the game's libraries does before a
// player sees something. It opens a 1280x720 window with an accelerated renderer (the game's choice,
// software when there is none), presents one cleared frame, says "ready" on stdout and waits for a
// line (or the end) on stdin, so that the benchmark times it exactly like the game answering its first
// automation step.
#include <SDL.h>

#include <cstdio>

#include "Libraries.h"

int main(int, char**) {
  TouchLibraries();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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
