/*
 * Resolves anchors, pivot and offsets against a parent rectangle given by the caller.
 */
#include "engine/ui/RectTransform.h"

namespace rb {

UiRect RectTransform::RectIn(const UiRect& p) const {
  float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
  float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
  float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Vec2 RectTransform::PivotIn(const UiRect& p) const {
  UiRect r = RectIn(p);
  return {r.x + r.w * pivot.x, r.y + r.h * pivot.y};
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  // The size is added to the anchors' span, so it loses the inset twice: inset 10 in a 200-wide
  // parent gives 180.
  sizeDelta = {-2 * inset, -2 * inset};
}

}  // namespace rb
