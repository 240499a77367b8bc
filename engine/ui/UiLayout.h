// The UI's layout walk: every active object under the active canvases, in drawing order (canvases by
// sortingOrder, then each tree depth first, parents before children), with its rectangle on screen.
// Drawing and pointer routing share it, so what is hit is exactly what is drawn.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rb {

// Canvas units to screen pixels: screen = (sx * x + tx, sy * y + ty); sy < 0 as screen y runs down.
struct UiMatrix {
  float sx = 1, sy = -1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {sx * p.x + tx, sy * p.y + ty}; }
  Vec2 inverse(Vec2 s) const { return {(s.x - tx) / sx, (s.y - ty) / sy}; }
};

struct UiNode {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
  UiRect rect;                                               // in the node's own canvas units
  UiMatrix matrix;                                           // the node's canvas units to screen
  float screenX = 0, screenY = 0, screenW = 0, screenH = 0;  // the rectangle on screen (top-left, size)
  float rotation = 0;  // accumulated local rotations, degrees counter-clockwise
  float pixelScale() const { return std::fabs(matrix.sx); }
  bool ContainsScreen(Vec2 p) const {
    return p.x >= screenX && p.x <= screenX + screenW && p.y >= screenY && p.y <= screenY + screenH;
  }
};

class UiLayout {
 public:
  // The top-level canvases of the loaded scenes in drawing order.
  static void CollectCanvases(std::vector<Canvas*>& out);
  // Visits the nodes of the canvases in drawing order. The visitor returns false to skip the node's
  // children. Screen size from Screen; world canvases need a main camera.
  static void Walk(const std::vector<Canvas*>& canvases, const std::function<bool(const UiNode&)>& visit);
  // The node of one object, when it is drawn.
  static bool Find(const GameObject& object, UiNode& out);
  // Every node of one scene's canvases, active or not (what the scene may show later), with the
  // rectangle it would have on screen now.
  static void WalkAll(Scene& scene, const std::function<bool(const UiNode&)>& visit);

 private:
  static void walkCanvases(const std::vector<Canvas*>& canvases,
                           const std::function<bool(const UiNode&)>& visit, bool all);
};

}  // namespace rb
