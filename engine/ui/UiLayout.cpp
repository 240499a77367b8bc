/*
 * Works out where UI objects lie on screen. Canvases are collected from the scene trees and
 * sorted, then Walker goes down each one, turning anchors, safe area, fitters and scale into a
 * rectangle and a matrix per object and handing the result to a callback. Find is such a walk that
 * looks for one object. The safe area is itself measured with Find, so a shared flag keeps the two
 * from calling each other without end.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Scrollbar.h"

namespace rb {

namespace {

// Gathers the outermost canvases, depth first. The search stops at a canvas it takes, so one
// nested inside is laid out as a plain node of the outer canvas. Below a disabled canvas it goes
// on, unless `all` is set, which takes disabled canvases and inactive objects too. Objects waiting
// to be destroyed are left out either way.
void collect(const Transform& t, std::vector<Canvas*>& out, bool all = false) {
  for (const auto& child : t.children()) {
    GameObject& go = *child;
    if ((!all && !go.activeInHierarchy()) || go.isDestroyPending()) continue;
    auto* c = go.GetComponent<Canvas>();
    if (c && (all || c->enabled())) {
      out.push_back(c);
      continue;
    }
    collect(go.transform(), out, all);
  }
}

// A scrollbar places its handle from its value before the handle is laid out.
void placeHandle(const GameObject& go) {
  auto* bar = go.GetComponent<Scrollbar>();
  if (!bar || !bar->handleRect) return;
  RectTransform& h = *bar->handleRect;
  float size = Mathf::Clamp01(bar->size);
  // The handle covers `size` of the track and its start moves over the rest: size 0.2 and value
  // 0.5 give a start of 0.4, so it spans 0.4 to 0.6. At value 1 it ends exactly at 1.
  float start = bar->value() * (1 - size);
  switch (bar->direction) {
    case Scrollbar::Direction::LeftToRight:
      h.SetAnchors({start, 0}, {start + size, 1});
      break;
    // Mirrored: size 0.2 and value 0.25 give a start of 0.2, so the handle spans 0.6 to 0.8.
    case Scrollbar::Direction::RightToLeft:
      h.SetAnchors({1 - start - size, 0}, {1 - start, 1});
      break;
    case Scrollbar::Direction::BottomToTop:
      h.SetAnchors({0, start}, {1, start + size});
      break;
    case Scrollbar::Direction::TopToBottom:
      h.SetAnchors({0, 1 - start - size}, {1, 1 - start});
      break;
  }
  // With no offset or extra size the handle lies exactly on its anchors.
  h.anchoredPosition = {};
  h.sizeDelta = {};
}

std::vector<Ref<ScreenReservation>>& reservations() {
  static std::vector<Ref<ScreenReservation>> all;
  return all;
}

// While the reservations themselves are measured, layouts see no safe area (they never depend on it).
bool g_measuringReservations = false;

// The parent's rectangle cut to the frame's rows between the reserved strips, in the parent's units.
UiRect clipToSafeArea(const UiRect& r, const UiMatrix& m, const SafeArea::Insets& in, float screenH) {
  // Insets are screen pixels, y down, while the rectangle is in units, y up, so the two edges are
  // ordered with min and max below. At scale 1 on a height of 720, insets of 90 at the top and 60
  // at the bottom become 630 and 60, and a full-height rectangle keeps 570.
  const float a = m.inverse({0, in.top}).y, b = m.inverse({0, screenH - in.bottom}).y;
  const float lo = std::max(r.y, std::min(a, b)), hi = std::min(r.y + r.h, std::max(a, b));
  // A parent wholly inside a reserved strip gets height 0 instead of a negative one.
  return {r.x, lo, r.w, std::max(0.0f, hi - lo)};
}

struct Walker {
  const std::function<bool(const UiNode&)>& visit;
  bool all = false;  // inactive objects too
  SafeArea::Insets insets;
  float screenH = 0;
  bool screenSpace = true;

  // Lays out one object, reports it, then does the same for its children with its rectangle,
  // matrix and rotation. n.rect stays unscaled; scale lives only in the matrix.
  void node(GameObject& go, Canvas* canvas, const UiRect& parentRect, const UiMatrix& parentM,
            float parentRot, bool isRoot, const UiRect& rootRect) {
    UiNode n;
    n.object = &go;
    n.canvas = canvas;
    UiMatrix m = parentM;
    if (isRoot) {
      n.rect = rootRect;
    } else {
      auto* rt = go.GetComponent<RectTransform>();
      UiRect r;
      Vec2 pivotPt;
      if (rt) {
        const bool safe = rt->safeArea && screenSpace && (insets.top > 0 || insets.bottom > 0);
        r = rt->RectIn(safe ? clipToSafeArea(parentRect, parentM, insets, screenH) : parentRect);
        if (auto* fit = go.GetComponent<RatioFitter>(); fit && fit->enabled()) r = fit->Apply(r);
        // Taken after the fitter, so that scaling turns about the pivot of the final shape.
        pivotPt = {r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
      } else {
        r = parentRect;  // no rectangle of its own: it fills its parent
        pivotPt = r.center();
      }
      Vec3 s = go.transform().localScale();
      if (s.x != 1 || s.y != 1) {
        // Scaling about the pivot: local q maps to pivot + (q - pivot) * s in the parent's units.
        m.tx += m.sx * pivotPt.x * (1 - s.x);
        m.ty += m.sy * pivotPt.y * (1 - s.y);
        // The offsets above need the scale from before this step, so it is multiplied in last. For
        // a scale of 2 about x = 100, with sx 1 and tx 0, tx becomes -100 and sx 2: 100 stays at
        // 100 and 110 moves to 120.
        m.sx *= s.x;
        m.sy *= s.y;
      }
      n.rect = r;
    }
    // Rotation is summed for the visitor only; the screen box below is computed without it.
    n.rotation = parentRot + (isRoot ? 0.0f : go.transform().localRotation());
    n.matrix = m;
    // The y axis flips between units and screen, and a negative scale flips an axis again, so
    // either corner may be the upper left one.
    Vec2 a = m.apply({n.rect.x, n.rect.y}), b = m.apply({n.rect.x + n.rect.w, n.rect.y + n.rect.h});
    n.screenX = std::min(a.x, b.x);
    n.screenY = std::min(a.y, b.y);
    n.screenW = std::fabs(b.x - a.x);
    n.screenH = std::fabs(b.y - a.y);
    placeHandle(go);
    // A false answer skips this object's subtree; its siblings are still visited.
    if (!visit(n)) return;
    const UiRect mine = n.rect;
    for (const auto& child : go.transform().children()) {
      GameObject& c = *child;
      if ((!all && !c.activeInHierarchy()) || c.isDestroyPending()) continue;
      node(c, canvas, mine, m, n.rotation, false, rootRect);
    }
  }
};

}  // namespace

void UiLayout::CollectCanvases(std::vector<Canvas*>& out) {
  out.clear();
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  for (const auto& scene : e->loadedScenes()) collect(scene->root(), out);
  // The stable sort keeps canvases with equal sortingOrder in scene and tree order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void UiLayout::Walk(const std::vector<Canvas*>& canvases, const std::function<bool(const UiNode&)>& visit) {
  walkCanvases(canvases, visit, false);
}

void UiLayout::WalkAll(Scene& scene, const std::function<bool(const UiNode&)>& visit) {
  std::vector<Canvas*> canvases;
  collect(scene.root(), canvases, true);
  collect(scene.templateRoot(), canvases, true);  // what the scene instantiates later
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  walkCanvases(canvases, visit, true);
}

void UiLayout::walkCanvases(const std::vector<Canvas*>& canvases,
                            const std::function<bool(const UiNode&)>& visit, bool all) {
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // Insets are read once for the whole walk. Current() may start a walk of its own through Find,
  // which then sees no insets.
  Walker w{visit, all, SafeArea::Current(), H, true};
  Camera* cam = nullptr;
  bool camLooked = false;
  for (Canvas* c : canvases) {
    GameObject& go = c->gameObject();
    w.screenSpace = c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    if (w.screenSpace) {
      float s = c->ScaleFactor(W, H);
      UiRect root{0, 0, W / s, H / s};
      // Maps units, y up, to pixels, y down. On a 1920 by 1080 screen with scale 1.5 the root is
      // 1280 by 720; its y of 0 lands on row 1080 and its y of 720 on row 0.
      w.node(go, c, root, UiMatrix{s, -s, 0, H}, 0, true, root);
    } else {
      // The camera is looked up at most once per walk, at the first world canvas. Without one,
      // world canvases are skipped.
      if (!camLooked) {
        cam = Camera::main();
        camLooked = true;
      }
      if (!cam) continue;
      auto* rt = go.GetComponent<RectTransform>();
      Vec2 size = rt ? rt->sizeDelta : Vec2{100, 100};
      Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
      // The origin is the pivot: a size of 200 by 40 with a centred pivot starts at (-100, -20),
      // so the pivot lands on the object's position plus worldOffset.
      UiRect root{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
      Affine2 view = cam->worldToScreen();
      Vec3 p = go.transform().position();
      Vec2 at{p.x + c->worldOffset.x, p.y + c->worldOffset.y};
      float u = c->worldUnitsPerPixel > 0 ? c->worldUnitsPerPixel : 0.01f;
      Vec2 o = view.apply(at);
      w.node(go, c, root, UiMatrix{view.a * u, view.d * u, o.x, o.y}, 0, true, root);
    }
  }
}

// --- safe area ---------------------------------------------------------------------------------------

void ScreenReservation::Awake() { reservations().emplace_back(this); }

// Drops the references that have become null before handing out the shared list, so Current() can
// use each entry without a check.
const std::vector<Ref<ScreenReservation>>& ScreenReservation::All() {
  auto& all = reservations();
  std::erase_if(all, [](const Ref<ScreenReservation>& r) { return !r; });
  return all;
}

SafeArea::Insets SafeArea::Current() {
  Insets in;
  if (g_measuringReservations) return in;
  const auto& all = ScreenReservation::All();
  if (all.empty()) return in;
  const float H = static_cast<float>(Screen::height());
  g_measuringReservations = true;
  for (const Ref<ScreenReservation>& ref : all) {
    const ScreenReservation* r = ref.get();
    const GameObject& go = r->gameObject();
    if (!r->enabled() || !go.activeInHierarchy() || go.isDestroyPending()) continue;
    UiNode n;
    // A strip that is not laid out, or that sits on a world canvas, reserves nothing.
    if (!UiLayout::Find(go, n) || n.canvas->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) continue;
    // Several strips on one edge give the deepest, not the sum. On a height of 720, a bottom strip
    // whose top is at row 640 reserves 80.
    if (r->edge == ScreenReservation::Edge::Bottom)
      in.bottom = std::max(in.bottom, H - n.screenY);
    else
      in.top = std::max(in.top, n.screenY + n.screenH);
  }
  g_measuringReservations = false;
  // The bottom is settled first and the top gets what is left, so together they do not exceed the
  // height: 700 and 50 on a height of 720 become 700 and 20.
  in.bottom = std::clamp(in.bottom, 0.0f, H);
  in.top = std::clamp(in.top, 0.0f, H - in.bottom);
  return in;
}

// Looks through active canvases and objects only. When the object is not found, `out` is left as
// it was.
bool UiLayout::Find(const GameObject& object, UiNode& out) {
  std::vector<Canvas*> canvases;
  CollectCanvases(canvases);
  bool found = false;
  Walk(canvases, [&](const UiNode& n) {
    // The callback cannot end the walk, so after a match it turns down each further node.
    if (found) return false;
    if (n.object == &object) {
      out = n;
      found = true;
      return false;
    }
    // Only descend into subtrees that can hold the object.
    return object.transform().IsChildOf(n.object->transform());
  });
  return found;
}

}  // namespace rb
