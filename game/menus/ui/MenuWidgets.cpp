/*
 * Makes the building blocks that the menu panels are put together from: screens, headers, buttons,
 * coin counters, dialogs, carousel arrows and the pulse. The functions create objects under a
 * given parent and return the part the caller goes on to wire, such as the number's text for a
 * coin counter. The larger pieces are built on the smaller ones: a dialog's choices go through
 * MakeDialogButton to MakeLabelButton. Many positions are worked out from the size of the
 * rectangle passed in, so they assume fixed sizes rather than stretched ones.
 */
#include "game/menus/ui/MenuWidgets.h"

#include <algorithm>

#include "engine/render/Animator.h"

namespace rb::game::menus {

namespace {
const char* buttonFile(ButtonColor c) {
  switch (c) {
    case ButtonColor::Green:
      return "button_green.svg";
    case ButtonColor::Blue:
      return "button_blue.svg";
    case ButtonColor::Red:
      return "button_red.svg";
    case ButtonColor::Yellow:
      return "button_yellow.svg";
    case ButtonColor::Grey:
      return "button_grey.svg";
  }
  // Reached only with a value outside the enumerators; the function still has to return a file
  // name.
  return "button_grey.svg";
}
}  // namespace

SpritePtr UiSprite(const std::string& file) { return Sprite::Load("assets/sprites/ui/" + file); }

GameObject& MakeMenuCanvas(Scene& s, std::string name, int sortingOrder) {
  GameObject& c = ui::MakeCanvas(s, std::move(name), sortingOrder);
  // Never smaller than the layout: wide phones get more room at the sides, tablets above and below.
  c.GetComponent<Canvas>()->scaleMode = Canvas::ScaleMode::Expand;
  return c;
}

Image& MakeBackdrop(Scene& s, ui::Parent parent, std::string name, SpritePtr picture, Color tint) {
  // A quarter larger than the parent at 16:9 (1600x900 on the 1280x720 layout), grown to the picture's
  // shape wherever the screen has another.
  ui::Rect r = ui::Rect::Stretch();
  r.sizeDelta = {320, 180};
  Image& img = ui::MakeImage(s, parent, std::move(name), r, std::move(picture), tint);
  img.gameObject().AddComponent<RatioFitter>().aspectRatio = 16.0f / 9.0f;
  return img;
}

GameObject& MakeScreen(Scene& s, ui::Parent parent, std::string name, const std::string& background,
                       Color tint) {
  // The panel's opaque dark colour hides what lies behind the screen even where the picture does
  // not cover it. The backdrop is made first, so content the caller adds is drawn over it.
  GameObject& screen =
      ui::MakePanel(s, parent, std::move(name), ui::Rect::Stretch(), nullptr, {0.05f, 0.07f, 0.16f, 1});
  MakeBackdrop(s, screen, "Background", UiSprite(background), tint);
  return screen;
}

Text& MakeHeader(Scene& s, ui::Parent screen, const std::string& title) {
  // The width is fixed at 3000 instead of stretched, so the bar runs past both edges of any
  // narrower canvas.
  auto& bar = ui::MakeImage(s, screen, "Header", ui::Rect::Anchored({0.5f, 1}, {0, 0}, {3000, 96}), nullptr,
                            {0.03f, 0.05f, 0.14f, 0.78f});
  Text& t = ui::MakeText(s, bar.gameObject(), "TitleTxt", ui::Rect::Centered({0, 0}, {700, 80}), title, 48);
  t.color = colors::Title;
  return t;
}

Button& MakeLabelButton(Scene& s, ui::Parent parent, std::string name, const ui::Rect& rect,
                        ButtonColor color, std::string label, int fontSize) {
  Button& b = ui::MakeButton(s, parent, std::move(name), rect, UiSprite(buttonFile(color)), std::move(label),
                             fontSize);
  // Labels stay on one line. The test covers a button that has no text child.
  if (Text* t = b.GetComponentInChildren<Text>(true)) t->wrap = false;
  return b;
}

Button& MakeIconButton(Scene& s, ui::Parent parent, std::string name, const ui::Rect& rect,
                       const std::string& icon, ButtonColor color) {
  Button& b = ui::MakeButton(s, parent, std::move(name), rect, UiSprite("button_round.svg"));
  // The round button is blue; a colour tints its white glyph, which keeps the button itself bright.
  const Color glyph = color == ButtonColor::Green    ? Color{0.6f, 1.0f, 0.6f, 1}
                      : color == ButtonColor::Red    ? Color{1.0f, 0.62f, 0.58f, 1}
                      : color == ButtonColor::Yellow ? Color{1.0f, 0.88f, 0.4f, 1}
                      : color == ButtonColor::Grey   ? Color{0.8f, 0.8f, 0.8f, 1}
                                                     : Color::White();
  // The inset is 22% of the width on every side, so `rect` should be square: a 92-unit button gets
  // about 20 units of rim and an icon of about 51.5.
  const float inset = rect.sizeDelta.x * 0.22f;
  ui::MakeImage(s, b, "Icon", ui::Rect::Stretch(inset), UiSprite(icon), glyph);
  return b;
}

Text& MakeCoinCounter(Scene& s, ui::Parent parent, std::string name, const ui::Rect& rect) {
  GameObject& box = ui::MakePanel(s, parent, std::move(name), rect, nullptr, {0.02f, 0.04f, 0.12f, 0.7f});
  box.GetComponent<Image>()->raycastTarget = false;
  // Icon, font and text offsets all follow from this height, so `rect` needs a real height in
  // sizeDelta. A height of 64 gives a 56-unit icon and font size 37.
  const float h = rect.sizeDelta.y;
  ui::MakeImage(s, box, "CoinIcon", ui::Rect::Anchored({0, 0.5f}, {4, 0}, {h - 8, h - 8}),
                UiSprite("coin.svg"));
  Text& t = ui::MakeText(s, box, "CoinsTxt", ui::Rect::Stretch(), "0", static_cast<int>(h * 0.58f),
                         TextAnchor::MiddleRight);
  auto* rt = t.GetComponent<RectTransform>();
  // The text box starts `h` units from the left, just past the icon, and ends 18 before the right
  // edge. For 230x64 it is 230 - 82 = 148 wide and its centre moves 23 to the right, so it spans
  // -51 to 97 around the middle.
  rt->sizeDelta = {-(h + 18), 0};
  rt->anchoredPosition = {(h - 2) / 2 - 8, 0};
  t.color = colors::Title;
  t.wrap = false;
  return t;
}

Button& MakeBackButton(Scene& s, ui::Parent screen, std::string name) {
  return MakeIconButton(s, screen, std::move(name), ui::Rect::Anchored({0, 1}, {14, -8}, {80, 80}),
                        "icon_back.svg", ButtonColor::Red);
}

Dialog MakeDialog(Scene& s, ui::Parent parent, std::string name, const std::string& title,
                  const std::string& message, Vec2 size) {
  Dialog d;
  // The panel fills its parent, so a dialog made inside a screen is hidden together with that
  // screen.
  d.panel = &ui::MakePanel(s, parent, std::move(name), ui::Rect::Stretch(), nullptr, colors::Dim);
  d.frame =
      &ui::MakePanel(s, *d.panel, "Frame", ui::Rect::Centered({0, 0}, size), UiSprite("panel_small.svg"));
  // The frame's header band is the top quarter of the picture.
  const float band = size.y * 0.25f;
  d.title = &ui::MakeText(s, *d.frame, "TitleTxt",
                          ui::Rect::Anchored({0.5f, 1}, {0, -4}, {size.x - 60, band - 8}), title, 38);
  d.title->color = Color::White();
  // In the default 640x400 frame the message box is 560x168, centred 16 above the middle. It ends
  // at y -68, above the buttons, whose top is at -94.
  d.message =
      &ui::MakeText(s, *d.frame, "MessageTxt",
                    ui::Rect::Centered({0, size.y * 0.04f}, {size.x - 80, size.y * 0.42f}), message, 28);
  d.message->color = colors::Body;
  d.panel->SetActive(false);
  return d;
}

Button& MakeDialogButton(Scene& s, Dialog& d, std::string name, ButtonColor color, std::string label,
                         float x) {
  // Reads the height from sizeDelta, which works because MakeDialog gives the frame a fixed size.
  // For 400 the button's centre is at -200 + 68 = -132, which puts its lower edge 30 above the
  // frame's.
  const float h = d.frame->GetComponent<RectTransform>()->sizeDelta.y;
  // Long labels get a smaller size so they stay inside the button.
  const int size = label.size() > 8 ? 25 : 30;
  // `size` is worked out before this call because the label is moved away in it. "WATCH VIDEO" has
  // 11 characters and gets 25, "UNLOCK" has 6 and gets 30.
  return MakeLabelButton(s, *d.frame, std::move(name), ui::Rect::Centered({x, -h / 2 + 68}, {236, 76}), color,
                         std::move(label), size);
}

DialogButtons AddDialogChoices(Scene& s, Dialog& d, const DialogChoice& yes, const DialogChoice& no) {
  DialogButtons out;
  // At 130 either side of the middle, the two 236-wide buttons leave a gap of 24 between them.
  out.yes = &MakeDialogButton(s, d, yes.name, yes.color, yes.label, 130);
  out.no = &MakeDialogButton(s, d, no.name, no.color, no.label, -130);
  return out;
}

void AddCarouselArrows(Scene& s, GameObject& screen, Carousel& c, float x, float y) {
  c.previousButton =
      &MakeIconButton(s, screen, "PrevBtn", ui::Rect::Centered({-x, y}, {90, 90}), "icon_arrow_left.svg");
  c.nextButton =
      &MakeIconButton(s, screen, "NextBtn", ui::Rect::Centered({x, y}, {90, 90}), "icon_arrow_right.svg");
}

Vec2 GridCell(int i, int n, int columns, Vec2 pitch, Vec2 centre) {
  const int rows = (n + columns - 1) / columns;
  const int row = i / columns, col = i % columns;
  // The last row may be short, so it is centred by its own count and not by `columns`.
  const int inRow = std::min(columns, n - row * columns);
  return {centre.x + (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2) * pitch.x,
          centre.y + (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * pitch.y};
}

void AddPulse(GameObject& go, float small, float large, float period) {
  auto& anim = go.AddComponent<Animator>();
  // Unscaled time keeps the pulse independent of the game's time scale.
  anim.unscaledTime = true;
  anim.clips.push_back(Animations::Pulse("Pulse", small, large, period));
}

}  // namespace rb::game::menus
