// The libraries the game is built on, loaded and started as the game's process loads them: a start-up
// baseline links them all and calls into each, so that it pays what loading them costs (about 90
// shared libraries, half of a headless start of the game) and the game is measured by its own work.
#pragma once

#include <DetourNavMesh.h>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

inline void TouchLibraries() {
  const std::string versions =
      std::to_string(IMG_Linked_Version()->major) + std::to_string(TTF_Linked_Version()->major) +
      std::to_string(Mix_Linked_Version()->major) + sqlite3_libversion() + std::to_string(b2_version.major);
  dtFreeNavMesh(dtAllocNavMesh());
  if (versions.empty()) std::puts("");
}
