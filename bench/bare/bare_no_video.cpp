// The headless start-up baseline: an SDL program on the game's libraries that starts what a headless
// run of SDL needs (events and timers, no video, no audio), says "ready" on stdout and waits for a line (or
// the end) on stdin, so that the benchmark times it exactly like the game answering its first automation
// step.
#include <SDL.h>

#include <cstdio>

#include "Libraries.h"

int main(int, char**) {
  TouchLibraries();
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "bare_no_video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_PumpEvents();
  std::puts("ready");
  std::fflush(stdout);
  char line[64];
  (void)std::fgets(line, sizeof line, stdin);
  SDL_Quit();
  return 0;
}
