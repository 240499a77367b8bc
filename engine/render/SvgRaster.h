// Rasterising an SVG picture with SDL_image. A picture of many pixels (a menu's backdrop) takes the
// rasteriser a few hundred milliseconds in one piece, most of a start-up; it is cut into horizontal
// bands drawn side by side on threads. The bands depend on the size alone, never on the machine, so
// every machine draws the same pixels.
#pragma once

#include <SDL.h>

#include <string_view>

namespace rb {

// Why a raster could not be made: the file's content (for good), or a want of memory (it may pass).
enum class RasterFailure { None, Content, Transient };

// The kind of failure SDL's error text names: out of memory, or no rasteriser to be had, may pass;
// anything else is the file's content.
RasterFailure ClassifyRasterError(std::string_view sdlError);

// The picture at the largest size that fits width x height, in one surface (null with SDL's error
// set when the rasteriser gives nothing).
SDL_Surface* RasteriseSvg(std::string_view text, int width, int height);

// The same in one piece, as SDL_image draws it.
SDL_Surface* RasteriseSvgWhole(std::string_view text, int width, int height);

// How many bands RasteriseSvg cuts this text at this size into (1: drawn whole).
int SvgBandCount(std::string_view text, int width, int height);

}  // namespace rb
