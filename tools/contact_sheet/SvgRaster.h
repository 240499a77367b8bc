// Rasterising SVG files through SDL2_image, the loader the game itself uses, so a review image shows
// exactly what nanosvg makes of a drawing.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace rb::tools {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads the file at its own declared size (width <= 0) or rasterised at width x height.
// Returns null and fills error on failure. The surface is ARGB8888.
SurfacePtr LoadSvg(const std::string& path, int width, int height, std::string& error);

// The size the file declares (its width/height attributes), or false when it cannot be read.
bool SvgNativeSize(const std::string& path, int& width, int& height, std::string& error);

}  // namespace rb::tools
