// The one place that sets how much memory sprite rasters may hold at once: textures (and, for the
// software renderer, their kept pixels), least recently used first out. Sized for a low-end phone with
// a 1280 x 720 screen, where the whole game must stay under the 150 MB such a phone grants an app
// before it is killed in the background: a full-screen raster is 3.5 MB; a battle draws about 20 MB
// (its floor alone 12 MB) and the menu less, so 24 MB hold what a scene shows, and the pictures it
// hides come back from the disk cache in a frame or two when they are shown.
#pragma once

#include <cstddef>

namespace rb {

inline constexpr size_t kTextureBudgetBytes = size_t{24} << 20;

}  // namespace rb
