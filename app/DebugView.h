// The F3 debug view: the physics engine's colliders and contacts drawn over the scene. The engine
// modules do not know one another; the app connects the physics module's primitives to the renderer.
#pragma once

namespace rb {
class RenderSystem;
}

namespace rb::app {

void ConnectDebugView(RenderSystem& render);

}  // namespace rb::app
