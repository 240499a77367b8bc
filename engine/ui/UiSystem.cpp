/*
 * Runs the interface for each frame in three stages. At frame start, input is read, pointer events
 * are routed and typed text goes to the focused field; after the late update, notices become timed
 * toasts; at render time, the canvases are walked and their images and texts drawn. The router's
 * pressed, hovered and focused state links the stages, choosing tints and the caret when drawing.
 * One text cache serves both canvas texts and toasts, which are drawn by separate overlays.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace rb {

namespace {
UiSystem* g_ui = nullptr;

Color stateTint(const Selectable& s, const PointerRouter& r) {
  // The order sets precedence: disabled beats pressed, and pressed beats hovered, so a control
  // held under the pointer shows its pressed colour.
  if (!s.IsInteractable()) return s.disabledColor;
  if (r.pressed() == &s) return s.pressedColor;
  if (r.hovered() == &s) return s.highlightedColor;
  return s.normalColor;
}

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SDL_FRect rectOf(const UiNode& n) { return {n.screenX, n.screenY, n.screenW, n.screenH}; }

// Where an image's picture goes: its rectangle, or the largest of the sprite's shape within it.
SDL_FRect imageRect(const UiNode& n, const Image& img) {
  SDL_FRect r = rectOf(n);
  const Sprite* sprite = img.sprite.get();
  if (img.preserveAspect && sprite && sprite->pixelSize.x > 0 && sprite->pixelSize.y > 0) {
    float aspect = sprite->pixelSize.x / sprite->pixelSize.y;
    // A box wider than the picture keeps its height and is centred sideways. A square sprite in a
    // 200 by 100 box becomes 100 wide, moved right by 50; otherwise the width stays and the height
    // shrinks.
    if (r.w / r.h > aspect) {
      float w = r.h * aspect;
      r.x += (r.w - w) / 2;
      r.w = w;
    } else {
      float h = r.w / aspect;
      r.y += (r.h - h) / 2;
      r.h = h;
    }
  }
  return r;
}
}  // namespace

UiSystem::UiSystem() {
  g_ui = this;
  RenderSystem::AddOverlay(this);
  // The layer is a member, already built when this body runs, so its address is valid until the
  // destructor unregisters it.
  RenderSystem::AddOverlay(&toastLayer_);
}

UiSystem::~UiSystem() {
  RenderSystem::RemoveOverlay(this);
  RenderSystem::RemoveOverlay(&toastLayer_);
  // Cleared only if it still points here, so destroying an older system leaves a newer one
  // current.
  if (g_ui == this) g_ui = nullptr;
}

UiSystem* UiSystem::current() { return g_ui; }

void UiSystem::OnFrameStart() {
  // Must come first: the routing, typing and hover steps below read the input it gathers.
  Input::Update();
  for (const PointerEvent& e : Input::pointerEvents()) router_.Route(e);
  router_.UpdateHover(Input::mousePosition(), Input::mouseInside());
  // Sampled before typing, because Return or Back may drop the focus there; the navigator still
  // learns that a field was focused during this frame.
  const bool typing = router_.focused() != nullptr;
  typeIntoFocused();
  focus_.Update(router_, typing);
}

void UiSystem::typeIntoFocused() {
  InputField* f = router_.focused();
  if (!f) return;
  // A field disabled while focused loses the focus, and this frame's text is not added to it.
  if (!f->IsInteractable()) {
    router_.Unfocus();
    return;
  }
  // Text goes in before the keys are checked, so characters arriving in the same frame as Return
  // are kept.
  if (!Input::inputString().empty()) f->Append(Input::inputString());
  if (Input::GetKeyRepeat(Key::Backspace)) f->Backspace();
  if (Input::GetKeyDown(Key::Return) || Input::BackPressed()) router_.Unfocus();
}

void UiSystem::OnLateUpdate() {
  double now = Time::unscaledTime();
  for (auto& n : Notices::Take()) toasts_.push_back({std::move(n), now + toastSeconds});
  std::erase_if(toasts_, [now](const Toast& t) { return t.until <= now; });
  // Newest toasts sit at the end, so the surplus is cut from the front: with five waiting, the
  // first two go.
  if (toasts_.size() > kMaxToasts) toasts_.erase(toasts_.begin(), toasts_.end() - kMaxToasts);
}

std::vector<std::string> UiSystem::visibleToasts() const {
  std::vector<std::string> out;
  for (const auto& t : toasts_) out.push_back(t.text);
  return out;
}

void UiSystem::DrawOverlay(Painter& p) {
  UiLayout::CollectCanvases(canvases_);
  UiLayout::Walk(canvases_, [&](const UiNode& n) {
    for (const auto& c : n.object->components()) {
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<Image*>(c.get()))
        drawImage(p, n, *img);
      else if (auto* t = dynamic_cast<Text*>(c.get()))
        drawText(p, n, *t);
    }
    return true;
  });
  focus_.Draw(p);
  texts_.EndFrame();
}

// Every image of the scene, shown or not: a plain copy of its rectangle and, for a fill, the full width
// its part is cut from.
void UiSystem::CollectRasterUses(Scene& scene, std::vector<RasterUse>& out) {
  UiLayout::WalkAll(scene, [&](const UiNode& n) {
    for (const auto& c : n.object->components()) {
      // Unlike DrawOverlay, this doesn't check whether the component is enabled, so disabled
      // images are counted too.
      const auto* img = dynamic_cast<const Image*>(c.get());
      if (!img || !img->sprite || n.screenW <= 0 || n.screenH <= 0) continue;
      const SDL_FRect r = imageRect(n, *img);
      const bool later = !n.object->activeInHierarchy();  // hidden (or a template's): not in the first frame
      out.push_back({img->sprite, r.w, r.h, later});
      if (img->type == Image::Type::Filled) out.push_back({img->sprite, r.w, 0, later});
    }
    return true;
  });
}

void UiSystem::drawImage(Painter& p, const UiNode& n, Image& img) {
  Color c = img.color;
  if (auto* sel = n.object->GetComponent<Selectable>()) c = mul(c, stateTint(*sel, router_));
  // Empty rectangles stop here, before imageRect and the fan's texture coordinates divide by their
  // sizes.
  if (c.a <= 0 || n.screenW <= 0 || n.screenH <= 0) return;
  SDL_FRect r = imageRect(n, img);
  Sprite* sprite = img.sprite.get();
  if (img.type == Image::Type::Simple || img.fillAmount() >= 1) {
    p.DrawSprite(sprite, r, -n.rotation, {r.w / 2, r.h / 2}, c);
    return;
  }
  float fill = img.fillAmount();
  if (fill <= 0) return;
  switch (img.fillMethod) {
    case Image::FillMethod::Horizontal:
      // The texture is cut by the same fraction as the rectangle, so the picture is revealed, not
      // squeezed.
      p.DrawSpritePart(sprite, {r.x, r.y, r.w * fill, r.h}, {0, 0}, {fill, 1}, c);
      break;
    case Image::FillMethod::Vertical:
      // Grows from the bottom: a fill of 0.25 on a height of 100 starts 75 down and uses the
      // texture from 0.75 to 1.
      p.DrawSpritePart(sprite, {r.x, r.y + r.h * (1 - fill), r.w, r.h * fill}, {0, 1 - fill}, {1, 1}, c);
      break;
    case Image::FillMethod::Radial360: {
      // Clockwise from the top: a fan from the centre to the rectangle's rim, its corners included.
      const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, hw = r.w / 2, hh = r.h / 2;
      const float end = fill * 2 * kPi;
      auto rim = [&](float a) {
        float dx = std::sin(a), dy = -std::cos(a);
        // Distance to whichever side the ray meets first; 1e9 stands in when it runs parallel to a
        // pair of sides, avoiding division by almost zero.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        return Vec2{cx + dx * t, cy + dy * t};
      };
      std::vector<float> angles;
      for (int i = 0; i <= 32; ++i) angles.push_back(static_cast<float>(i) * 2 * kPi / 32);
      float corner = std::atan2(hw, hh);
      // Without the exact corner angles, a straight edge between two neighbouring steps would cut
      // the corner off.
      for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner}) angles.push_back(a);
      std::sort(angles.begin(), angles.end());
      fanPts_.assign(1, {cx, cy});
      fanUvs_.assign(1, {0.5f, 0.5f});
      for (float a : angles) {
        if (a > end) break;
        fanPts_.push_back(rim(a));
      }
      // Closes the fan at the exact fill angle, which usually lies between two steps. If it equals
      // a step, the repeated point adds only an empty triangle.
      fanPts_.push_back(rim(end));
      for (size_t i = 1; i < fanPts_.size(); ++i)
        fanUvs_.push_back({(fanPts_[i].x - r.x) / r.w, (fanPts_[i].y - r.y) / r.h});
      p.DrawFan(sprite, r.w, fanPts_, fanUvs_, c);
      break;
    }
  }
}

void UiSystem::drawText(Painter& p, const UiNode& n, Text& t) {
  const int px = static_cast<int>(std::lround(static_cast<float>(t.fontSize) * n.pixelScale()));
  InputField* focused = router_.focused();
  // Blinks on for the first half of each unscaled second, so time scaling doesn't affect it.
  const bool caret =
      focused && focused->textComponent.get() == &t && std::fmod(Time::unscaledTime(), 1.0) < 0.5;
  if (px < 2 || (t.text.empty() && !caret)) return;
  int a = static_cast<int>(t.alignment);
  // Alignments count row by row, three to a row: 5 gives column 2 and row 1, right and middle.
  int col = a % 3, row = a / 3;
  auto align = col == 0   ? TextCache::Align::Left
               : col == 1 ? TextCache::Align::Center
                          : TextCache::Align::Right;
  int wrap = t.wrap ? static_cast<int>(n.screenW) : 0;
  const TextTexture& tt = texts_.Get(p.renderer(), t.text, px, t.bold, t.outline, wrap, align, p.software());
  if (!tt.texture && !t.text.empty()) {
    if (!texts_.fontsAvailable()) p.FillRect(rectOf(n), Painter::kPlaceholder);
    return;
  }
  // Edge-aligned text is shifted outward by the outline, so the letters rather than their outline
  // meet the rectangle's edge.
  const float o = static_cast<float>(tt.outline);
  const float w = static_cast<float>(tt.w), h = static_cast<float>(tt.h > 0 ? tt.h : px + 2 * tt.outline);
  float x = col == 0   ? n.screenX - o
            : col == 1 ? n.screenX + (n.screenW - w) / 2
                       : n.screenX + n.screenW - w + o;
  float y = row == 0   ? n.screenY - o
            : row == 1 ? n.screenY + (n.screenH - h) / 2
                       : n.screenY + n.screenH - h + o;
  x = std::round(x);
  y = std::round(y);
  if (tt.texture) p.DrawTexture(tt.texture, nullptr, {x, y, w, h}, t.color, tt.pixels);
  if (caret) {
    // With no texture, as in an empty field, the caret stands at the alignment's left, centre or
    // right.
    float cx = tt.texture ? x + static_cast<float>(tt.lastLineWidth) - o
                          : (col == 0   ? n.screenX
                             : col == 1 ? n.screenX + n.screenW / 2
                                        : n.screenX + n.screenW);
    float ch = static_cast<float>(px);
    float cy = tt.texture ? y + h - o - ch * 1.15f : n.screenY + (n.screenH - ch) / 2;
    p.FillRect({cx + 1, cy, std::max(2.0f, ch / 14), ch}, t.color);
  }
}

void UiSystem::drawToasts(Painter& p) {
  if (toasts_.empty()) return;
  const float W = static_cast<float>(p.width()), H = static_cast<float>(p.height());
  // The tighter dimension decides: 1920 by 1080 gives 1.5, but 1920 by 720 gives 1. Small windows
  // stop at 0.5.
  const float s = std::max(0.5f, std::min(W / 1280.0f, H / 720.0f));
  const double now = Time::unscaledTime();
  float y = std::round(14 * s);
  for (const auto& toast : toasts_) {
    // Opaque until the last 0.4 seconds, then fading evenly: with 0.1 left it is 0.25.
    float fade = static_cast<float>(Mathf::Clamp01(static_cast<float>((toast.until - now) / 0.4)));
    const TextTexture& tt =
        texts_.Get(p.renderer(), toast.text, static_cast<int>(std::lround(24 * s)), true, false,
                   static_cast<int>(W * 0.8f), TextCache::Align::Center, p.software());
    float tw = tt.texture ? static_cast<float>(tt.w) : 200 * s,
          th = tt.texture ? static_cast<float>(tt.h) : 28 * s;
    float pad = std::round(12 * s);
    SDL_FRect box{std::round((W - tw) / 2 - pad), y, tw + 2 * pad, th + pad};
    p.FillRect(box, {0.05f, 0.05f, 0.08f, 0.82f * fade});
    if (tt.texture)
      p.DrawTexture(tt.texture, nullptr, {box.x + pad, box.y + std::round(pad / 2), tw, th}, {1, 1, 1, fade},
                    tt.pixels);
    else
      p.FillRect({box.x + pad, box.y + pad / 2, tw, th}, Painter::kPlaceholder);
    y += box.h + std::round(8 * s);
  }
}

}  // namespace rb
