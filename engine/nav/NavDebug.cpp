/*
 * Draws the scene's mesh, if it has one, then the path and end point of its agents that have a
 * destination.
 */
#include "engine/core/Engine.h"
#include "engine/nav/Nav.h"

namespace rb {

void DrawNavDebug(const Scene& scene, DebugDraw& draw) {
  if (const auto* mesh = scene.FindService<NavMesh>()) mesh->DrawDebug(draw);
  for (const PathAgent* agent : FindObjectsOfType<PathAgent>()) {
    // The search above is not limited to a scene, so other scenes' agents are dropped here.
    if (agent->gameObject().scene() != &scene || !agent->hasDestination()) continue;
    auto pts = agent->PathCorners();
    for (size_t i = 1; i < pts.size(); ++i) draw.Line(pts[i - 1], pts[i], DebugColours::kNavPath);
    draw.Circle(agent->destination(), 0.1f, DebugColours::kNavPath);
  }
}

}  // namespace rb
