// Building the interface from code: every screen of the game is made by a scene builder, so these
// helpers make a widget with its RectTransform and the usual parts in one call. Positions and sizes are
// canvas units at the reference resolution (1280x720), y up.
//
//   auto& canvas = ui::MakeCanvas(s, "HudCanvas");
//   auto& panel = ui::MakePanel(s, canvas, "PausePanel", ui::Rect::Stretch(), nullptr, {0, 0, 0, 0.6f});
//   Button& ok = ui::MakeButton(s, panel, "OkBtn", ui::Rect::Centered({0, -120}, {260, 90}), btnSprite,
//   "OK"); Text& title = ui::MakeText(s, panel, "TitleTxt", ui::Rect::Anchored({0.5f, 1}, {0, -80}, {900,
//   80}),
//                              "PAUSED", 56);
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Core.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rb {

class Button;
class Image;
class InputField;
class Scrollbar;
class Carousel;
class TouchStick;

namespace ui {

// Where a new widget goes: a GameObject, a Transform, or nothing (the scene's top level).
struct Parent {
  Transform* t = nullptr;
  Parent(std::nullptr_t) {}                                    // NOLINT(google-explicit-constructor)
  Parent(Transform* tr) : t(tr) {}                             // NOLINT(google-explicit-constructor)
  Parent(Transform& tr) : t(&tr) {}                            // NOLINT(google-explicit-constructor)
  Parent(GameObject& g) : t(&g.transform()) {}                 // NOLINT(google-explicit-constructor)
  Parent(GameObject* g) : t(g ? &g->transform() : nullptr) {}  // NOLINT(google-explicit-constructor)
  template <class C>
  requires std::is_base_of_v<Component, C> Parent(C& c)
      : t(&c.transform()) {}  // NOLINT(google-explicit-constructor)
};

// A RectTransform's settings.
struct Rect {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  bool safeArea = false;
  // Fills the parent, inset on every side.
  static Rect Stretch(float inset = 0);
  // A fixed size centred in the parent, moved by `offset`.
  static Rect Centered(Vec2 offset, Vec2 size);
  // A fixed size whose pivot and anchor are the same point of the parent (e.g. {0, 1} the upper left).
  static Rect Anchored(Vec2 anchor, Vec2 offset, Vec2 size);
  // The same, laid out in the parent's part of the safe area (clear of the ad banner; SafeArea.h).
  Rect InSafeArea() const {
    Rect r = *this;
    r.safeArea = true;
    return r;
  }
  void ApplyTo(RectTransform& rt) const;
};

GameObject& MakeCanvas(Scene& s, std::string name, int sortingOrder = 0, Parent parent = nullptr);
// A world-space canvas of `size` canvas units (100 units = 1 world unit), following `parent`
// without rotating, `offset` world units away (above a car: {0, 0.8}).
GameObject& MakeWorldCanvas(Scene& s, Parent parent, std::string name, Vec2 size, Vec2 offset);
// An object with only a RectTransform (a group to show and hide).
GameObject& MakeGroup(Scene& s, Parent parent, std::string name, const Rect& rect);
// An Image that blocks the pointer (a null sprite draws a plain colour).
GameObject& MakePanel(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr sprite = nullptr,
                      Color color = Color::White());
Image& MakeImage(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr sprite,
                 Color color = Color::White(), bool raycastTarget = false);
Text& MakeText(Scene& s, Parent parent, std::string name, const Rect& rect, std::string text,
               int fontSize = 32, TextAnchor alignment = TextAnchor::MiddleCenter,
               Color color = Color::White());
// A Button with its Image (tinted by state) and, when `label` is not empty, a child Text "Text".
Button& MakeButton(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr sprite,
                   std::string label = {}, int fontSize = 32);
// An InputField with a background image, a child text "Text" and a placeholder "Placeholder".
InputField& MakeInputField(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr background,
                           std::string placeholder, int characterLimit = 16, int fontSize = 30);
// A Scrollbar with a track image and a handle image "Handle" placed from its value.
Scrollbar& MakeScrollbar(Scene& s, Parent parent, std::string name, const Rect& rect, SpritePtr track,
                         SpritePtr handle, float size = 0.2f);
// The slides' parent with its Carousel; add slides as its children (the last one starts in front).
Carousel& MakeCarousel(Scene& s, Parent parent, std::string name, const Rect& rect);
// Puts the content under `root` into the safe area (SafeArea.h): every rectangle reached from root through
// objects that fill their parent (screens, dims, groups) gets safeArea set, except pictures kept in shape
// by an RatioFitter (backdrops) and the full-parent objects themselves, which still cover the
// screen. Call it once the tree is built.
void PlaceInSafeArea(GameObject& root);
// The stick's touch zone (lower left by default) with a base "StickBase" and a knob "StickKnob".
TouchStick& MakeTouchStick(Scene& s, Parent parent, std::string name, SpritePtr base, SpritePtr knob,
                           const Rect& zone = Rect::Anchored({0, 0}, {0, 0}, {560, 420}));

}  // namespace ui
}  // namespace rb
