// The F3 debug view: the physics engine's colliders and contacts, then the navigation mesh and the
// agents' paths, drawn over the scene. The engine modules do not know one another; the app connects
// their debug primitives to the renderer.
#pragma once

namespace rb {
class RenderSystem;
}

namespace rb::app {

void ConnectDebugView(RenderSystem& render);

}  // namespace rb::app
