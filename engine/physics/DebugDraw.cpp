/*
 * Turns fixtures, as Box2D holds them, into outlines on the DebugDraw passed in. DrawPhysicsDebug
 * finds the scene's world, whose DrawDebug sends fixtures through DrawFixture and then marks the
 * contacts itself. Shapes are stored relative to their body, so points first go through its
 * transform.
 */
#include "engine/physics/DebugDraw.h"

#include "engine/core/Scene.h"
#include "engine/physics/WorldImpl.h"

namespace rb {

using detail::FromB2;

namespace {

Color ColourOf(const b2Fixture& f) {
  // Tested before the body type, so a trigger on a static body is yellow, not blue.
  if (f.IsSensor()) return DebugColours::kTrigger;
  const b2Body& b = *f.GetBody();
  switch (b.GetType()) {
    case b2_staticBody:
      return DebugColours::kStatic;
    case b2_kinematicBody:
      return DebugColours::kKinematic;
    case b2_dynamicBody:
      break;
  }
  return b.IsAwake() ? DebugColours::kDynamic : DebugColours::kSleeping;
}

void DrawFixture(const b2Fixture& f, DebugDraw& draw) {
  const b2Transform& xf = f.GetBody()->GetTransform();
  Color colour = ColourOf(f);
  switch (f.GetType()) {
    case b2Shape::e_circle: {
      const auto& s = *static_cast<const b2CircleShape*>(f.GetShape());
      draw.Circle(FromB2(b2Mul(xf, s.m_p)), s.m_radius, colour);
      break;
    }
    case b2Shape::e_polygon: {
      const auto& s = *static_cast<const b2PolygonShape*>(f.GetShape());
      // Box2D allows no polygon more vertices than this, so m_count fits.
      Vec2 pts[b2_maxPolygonVertices];
      for (int i = 0; i < s.m_count; ++i) pts[i] = FromB2(b2Mul(xf, s.m_vertices[i]));
      draw.Polygon(pts, s.m_count, colour);
      break;
    }
    case b2Shape::e_edge: {
      const auto& s = *static_cast<const b2EdgeShape*>(f.GetShape());
      draw.Line(FromB2(b2Mul(xf, s.m_vertex1)), FromB2(b2Mul(xf, s.m_vertex2)), colour);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void PhysicsWorld::DrawDebug(DebugDraw& draw) const {
  for (const Collider2D* c : impl_->colliders)
    for (const b2Fixture* f : c->rt_.fixtures) DrawFixture(*f, draw);
  for (const b2Contact* k = impl_->world.GetContactList(); k; k = k->GetNext()) {
    // The contact list also holds pairs whose bounding boxes overlap while their shapes do not
    // touch.
    if (!k->IsTouching() || k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor()) continue;
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    Vec2 n = FromB2(wm.normal);
    for (int i = 0; i < k->GetManifold()->pointCount; ++i) {
      Vec2 p = FromB2(wm.points[i]);
      draw.Circle(p, 0.05f, DebugColours::kContact);
      // The normal has unit length and points from fixture A to B, so this line is 0.3 units long.
      draw.Line(p, p + n * 0.3f, DebugColours::kContact);
    }
  }
}

void DrawPhysicsDebug(const Scene& scene, DebugDraw& draw) {
  // A scene without a physics world draws nothing.
  if (const auto* w = scene.FindService<PhysicsWorld>()) w->DrawDebug(draw);
}

}  // namespace rb
