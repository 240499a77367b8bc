/*
 * Builds interface objects in code. The Rect functions fill in a set of layout values, makeRect
 * copies them onto a new object's RectTransform, and the Make functions then add the components
 * and child objects a widget needs and link them to each other. Widgets come back as their main
 * component, containers as the object. PlaceInSafeArea is a separate last pass over a finished
 * tree.
 */
#include "engine/ui/UiBuild.h"

#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TouchStick.h"

namespace rb::ui {

Rect Rect::Stretch(float inset) {
  Rect r;
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  // With the anchors on the parent's corners, sizeDelta is added to the parent's size, so an inset
  // counts twice: 14 in a parent of 300 by 60 leaves 272 by 32.
  r.sizeDelta = {-2 * inset, -2 * inset};
  return r;
}

Rect Rect::Centered(Vec2 offset, Vec2 size) {
  Rect r;
  r.anchoredPosition = offset;
  r.sizeDelta = size;
  return r;
}

Rect Rect::Anchored(Vec2 anchor, Vec2 offset, Vec2 size) {
  Rect r;
  // Sharing one point makes the offset a distance between matching corners: anchor {1, 1} with
  // offset {-20, -20} puts the upper right corner 20 units in from the parent's on both axes.
  r.anchorMin = r.anchorMax = r.pivot = anchor;
  r.anchoredPosition = offset;
  r.sizeDelta = size;
  return r;
}

void Rect::ApplyTo(RectTransform& rt) const {
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchoredPosition = anchoredPosition;
  rt.sizeDelta = sizeDelta;
  rt.safeArea = safeArea;
}

namespace {
GameObject& makeRect(Scene& s, Parent parent, std::string name, const Rect& rect) {
  GameObject& go = s.CreateObject(std::move(name), parent.t);
  rect.ApplyTo(go.AddComponent<RectTransform>());
  return go;
}
}  // namespace

GameObject& MakeCanvas(Scene& s, std::string name, int sortingOrder, Parent parent) {
  GameObject& go = s.CreateObject(std::move(name), parent.t);
  go.AddComponent<RectTransform>().Stretch();
  go.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return go;
}

GameObject& MakeWorldCanvas(Scene& s, Parent parent, std::string name, Vec2 size, Vec2 offset) {
  GameObject& go = s.CreateObject(std::move(name), parent.t);
  auto& rt = go.AddComponent<RectTransform>();
  // For a world canvas the layout reads only sizeDelta and pivot from this RectTransform; its
  // anchors have no effect. A size of {200, 40} is 2 by 0.4 world units.
  rt.sizeDelta = size;
  auto& c = go.AddComponent<Canvas>();
  c.renderMode = Canvas::RenderMode::WorldSpace;
  c.worldOffset = offset;
  return go;
}

GameObject& MakeGroup(Scene& s, Parent parent, std::string name, const Rect& rect) {
  return makeRect(s, parent, std::move(name), rect);
}

GameObject& MakePanel(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr sprite,
                      Color color) {
  GameObject& go = makeRect(s, parent, std::move(name), rect);
  auto& img = go.AddComponent<Image>();
  img.sprite = std::move(sprite);
  img.color = color;
  img.raycastTarget = true;
  return go;
}

Image& MakeImage(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr sprite, Color color,
                 bool raycastTarget) {
  GameObject& go = makeRect(s, parent, std::move(name), rect);
  auto& img = go.AddComponent<Image>();
  img.sprite = std::move(sprite);
  img.color = color;
  img.raycastTarget = raycastTarget;
  return img;
}

Text& MakeText(Scene& s, Parent parent, std::string name, const Rect& rect, std::string text, int fontSize,
               TextAnchor alignment, Color color) {
  GameObject& go = makeRect(s, parent, std::move(name), rect);
  auto& t = go.AddComponent<Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.alignment = alignment;
  t.color = color;
  return t;
}

Button& MakeButton(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr sprite,
                   std::string label, int fontSize) {
  GameObject& go = makeRect(s, parent, std::move(name), rect);
  auto& img = go.AddComponent<Image>();
  img.sprite = std::move(sprite);
  img.raycastTarget = true;
  auto& b = go.AddComponent<Button>();
  // The label keeps 8 units from each edge, so a button of 260 by 90 leaves 244 by 74 for it.
  if (!label.empty()) MakeText(s, go, "Text", Rect::Stretch(8), std::move(label), fontSize);
  return b;
}

InputField& MakeInputField(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr background,
                           std::string placeholder, int characterLimit, int fontSize) {
  GameObject& go = makeRect(s, parent, std::move(name), rect);
  auto& img = go.AddComponent<Image>();
  img.sprite = std::move(background);
  img.raycastTarget = true;
  auto& f = go.AddComponent<InputField>();
  f.characterLimit = characterLimit;
  // The placeholder and the typed text share one inset and alignment, so typing starts where the
  // placeholder stood. The text is the later sibling and draws over it.
  Text& ph = MakeText(s, go, "Placeholder", Rect::Stretch(14), std::move(placeholder), fontSize,
                      TextAnchor::MiddleLeft, {0.6f, 0.6f, 0.6f, 0.9f});
  ph.outline = false;
  ph.bold = false;
  Text& t = MakeText(s, go, "Text", Rect::Stretch(14), "", fontSize, TextAnchor::MiddleLeft, Color::White());
  t.wrap = false;
  f.placeholder = &ph;
  f.textComponent = &t;
  return f;
}

Scrollbar& MakeScrollbar(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr track,
                         SpritePtr handle, float size) {
  GameObject& go = makeRect(s, parent, std::move(name), rect);
  auto& img = go.AddComponent<Image>();
  img.sprite = std::move(track);
  img.raycastTarget = true;
  img.color = {1, 1, 1, 0.5f};
  auto& bar = go.AddComponent<Scrollbar>();
  bar.size = size;
  // The full stretch is only a starting value: each layout pass sets the handle's anchors, offset
  // and size again from the bar's value and size.
  GameObject& h = makeRect(s, go, "Handle", Rect::Stretch());
  h.AddComponent<Image>().sprite = std::move(handle);
  bar.handleRect = h.GetComponent<RectTransform>();
  return bar;
}

Carousel& MakeCarousel(Scene& s, Parent parent, std::string name, const Rect& rect) {
  GameObject& go = makeRect(s, parent, std::move(name), rect);
  return go.AddComponent<Carousel>();
}

namespace {
// Compares exactly. A rectangle larger than its parent still counts as filling it, but one with an
// inset does not: Rect::Stretch(8) has a sizeDelta of -16, so PlaceInSafeArea marks that rectangle
// itself.
bool fillsParent(const RectTransform& rt) {
  return rt.anchorMin == Vec2{0, 0} && rt.anchorMax == Vec2{1, 1} && rt.sizeDelta.x >= 0 &&
         rt.sizeDelta.y >= 0 && rt.anchoredPosition == Vec2{};
}
}  // namespace

void PlaceInSafeArea(GameObject& root) {
  for (const auto& child : root.transform().children()) {
    GameObject& go = *child;
    auto* rt = go.GetComponent<RectTransform>();
    // Leaves out the fitter's whole subtree, not just the picture, because the loop moves on
    // without descending.
    if (go.GetComponent<RatioFitter>()) continue;
    if (!rt || fillsParent(*rt)) {
      // An object without a RectTransform takes its parent's rectangle in the layout, so it is
      // passed through like one that fills the parent.
      PlaceInSafeArea(go);
      continue;
    }
    // The descent stops here: children are laid out inside this rectangle, which is already cut to
    // the safe area.
    rt->safeArea = true;
  }
}

TouchStick& MakeTouchStick(Scene& s, Parent parent, std::string name, SpritePtr base, SpritePtr knob,
                           const Rect& zone) {
  GameObject& go = makeRect(s, parent, std::move(name), zone);
  auto& stick = go.AddComponent<TouchStick>();
  // Both images keep raycastTarget at its default of false; the zone takes the press through the
  // stick's catchesPointer().
  Image& b = MakeImage(s, go, "StickBase", Rect::Anchored({0, 0}, {190, 170}, {200, 200}), std::move(base),
                       {1, 1, 1, 0.55f});
  // Anchored() put the pivot in the lower left corner too. Moving it to the middle makes
  // anchoredPosition the base's centre, as OnBeginDrag needs to centre it on the press. At rest
  // the base then spans 90 to 290 across and 70 to 270 up.
  b.GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  Image& k = MakeImage(s, b.gameObject(), "StickKnob", Rect::Centered({0, 0}, {100, 100}), std::move(knob),
                       {1, 1, 1, 0.85f});
  // TouchStick::Start() reads the resting place through baseRect, so this link has to be made
  // before it runs.
  stick.baseRect = b.GetComponent<RectTransform>();
  stick.knobRect = k.GetComponent<RectTransform>();
  return stick;
}

}  // namespace rb::ui
