// The one place that sets how much memory sprite rasters may hold at once: textures (and, for the
// software renderer, their kept pixels), least recently used first out. Sized for a low-end phone with
// a 1280 x 720 screen: a full-screen raster is 3.5 MB, so the budget holds about thirteen of them, more
// than any scene of the game draws, while the whole game stays well under the 150 MB a phone of 1 GB
// grants an app before it is killed in the background.
#pragma once

#include <cstddef>

namespace rb {

inline constexpr size_t kTextureBudgetBytes = size_t{48} << 20;

}  // namespace rb
