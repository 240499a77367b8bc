// What a scene will draw, for preparing its rasters while it loads: every sprite renderer of the scene,
// active or not, and of its templates (what it instantiates later), at the size the camera shows it
// now. Overlays (the UI) add theirs through RenderOverlay::CollectRasterUses.
#pragma once

#include <vector>

#include "engine/core/Core.h"
#include "engine/render/TextureCache.h"

namespace rb {

class Camera;

void CollectWorldRasterUses(Scene& scene, const Camera& camera, std::vector<RasterUse>& out);

}  // namespace rb
