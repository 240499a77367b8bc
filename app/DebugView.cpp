/*
 * Gives the renderer an overlay callback that draws the active scene's physics and navigation
 * shapes through one small adapter.
 */
#include "app/DebugView.h"

#include "engine/core/Scene.h"
#include "engine/nav/Nav.h"
#include "engine/physics/DebugDraw.h"
#include "engine/render/RenderSystem.h"

namespace rb::app {

namespace {

// Passes each shape on to the painter it refers to, so it must not outlive that painter; the
// overlay makes a new one for each call.
class PainterDebugDraw final : public DebugDraw {
 public:
  explicit PainterDebugDraw(DebugPainter& p) : p_(p) {}
  void Line(Vec2 from, Vec2 to, Color colour) override { p_.Line(from, to, colour); }
  void Circle(Vec2 centre, float radius, Color colour) override { p_.Circle(centre, radius, colour); }
  void Polygon(const Vec2* points, int count, Color colour) override { p_.Polygon(points, count, colour); }

 private:
  DebugPainter& p_;
};

}  // namespace

void ConnectDebugView(RenderSystem& render) {
  render.SetDebugOverlay([](DebugPainter& painter) {
    // Looked up at every call, so the overlay follows scene changes.
    Scene* scene = SceneManager::activeScene();
    if (!scene) return;
    PainterDebugDraw draw(painter);
    DrawPhysicsDebug(*scene, draw);
    DrawNavDebug(*scene, draw);
  });
}

}  // namespace rb::app
