/*
 * Turns an SVG file into an ARGB8888 surface by opening, rasterising and converting it; a failed
 * step leaves its SDL or SDL_image message in error. The size query runs the same load and keeps
 * just the dimensions.
 */
#include "tools/contact_sheet/SvgRaster.h"

#include <SDL_image.h>

namespace rb::tools {

SurfacePtr LoadSvg(const std::string& path, int width, int height, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // Neither call closes the stream, so the one close below serves both.
  SDL_Surface* raw = width > 0 && height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (raw == nullptr) {
    error = IMG_GetError();
    return nullptr;
  }
  SurfacePtr converted(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(raw);
  if (!converted) error = SDL_GetError();
  return converted;
}

bool SvgNativeSize(const std::string& path, int& width, int& height, std::string& error) {
  SurfacePtr s = LoadSvg(path, 0, 0, error);
  if (!s) return false;
  width = s->w;
  height = s->h;
  return true;
}

}  // namespace rb::tools
