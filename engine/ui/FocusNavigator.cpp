#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/FocusHint.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiLayout.h"

namespace rb {

namespace ui {

void MarkMainAction(GameObject& widget) {
  auto* h = widget.GetComponent<FocusHint>();
  if (!h) h = &widget.AddComponent<FocusHint>();
  h->mainAction = true;
}

void SkipFocus(GameObject& widget) {
  auto* h = widget.GetComponent<FocusHint>();
  if (!h) h = &widget.AddComponent<FocusHint>();
  h->skip = true;
}

FocusNavigator* Focus() {
  UiSystem* u = UiSystem::current();
  return u ? &u->focus() : nullptr;
}

GameObject* Focused() {
  FocusNavigator* f = Focus();
  if (!f) return nullptr;
  f->Refresh();
  return f->focused();
}

bool KeysTakenByText() {
  FocusNavigator* f = Focus();
  return f && f->keysTakenByText();
}

}  // namespace ui

namespace {

constexpr size_t kHistory = 16;

// The points of a rectangle where a click may land, the same ones ui::Click tries.
constexpr Vec2 kProbe[] = {{0.5f, 0.5f},   {0.25f, 0.5f},  {0.75f, 0.5f},  {0.5f, 0.25f}, {0.5f, 0.75f},
                           {0.15f, 0.15f}, {0.85f, 0.15f}, {0.15f, 0.85f}, {0.85f, 0.85f}};

bool contains(const SDL_FRect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

Vec2 centre(const SDL_FRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

bool isInside(const GameObject& object, const GameObject& ancestor) {
  return object.transform().IsChildOf(ancestor.transform());
}

// The first enabled selectable of the object, when it can take a press now.
Selectable* stopSelectable(GameObject& go) {
  for (const auto& c : go.components()) {
    auto* sel = dynamic_cast<Selectable*>(c.get());
    if (!sel || !sel->enabled()) continue;
    if (dynamic_cast<Scrollbar*>(sel)) return nullptr;  // dragged, not pressed
    return sel->IsInteractable() ? sel : nullptr;
  }
  return nullptr;
}

bool skipped(const GameObject& go) {
  const auto* h = go.GetComponent<FocusHint>();
  return h && h->skip;
}

bool mainAction(const GameObject& go) {
  const auto* h = go.GetComponent<FocusHint>();
  return h && h->mainAction;
}

// Reading order: rows from the top (a stop joins a row when its centre is within half the row's first
// stop's height), each row from the left.
template <class T>
void readingOrder(std::vector<T>& stops) {
  std::stable_sort(stops.begin(), stops.end(),
                   [](const T& a, const T& b) { return centre(a.rect).y < centre(b.rect).y; });
  size_t row = 0;
  while (row < stops.size()) {
    const float top = centre(stops[row].rect).y, tolerance = std::max(8.0f, stops[row].rect.h / 2);
    size_t end = row + 1;
    while (end < stops.size() && centre(stops[end].rect).y - top <= tolerance) ++end;
    std::stable_sort(stops.begin() + static_cast<std::ptrdiff_t>(row),
                     stops.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const T& a, const T& b) { return centre(a.rect).x < centre(b.rect).x; });
    row = end;
  }
}

}  // namespace

void FocusNavigator::scan(Scan& out, bool withStops) const {
  out.nodes.clear();
  out.stops.clear();
  out.carousel = nullptr;
  std::vector<Canvas*> canvases;
  UiLayout::CollectCanvases(canvases);
  // World-space canvases (health bars over cars) hold nothing to press.
  std::erase_if(canvases,
                [](const Canvas* c) { return c->renderMode != Canvas::RenderMode::ScreenSpaceOverlay; });
  std::vector<Carousel*> carousels;
  UiLayout::Walk(canvases, [&](const UiNode& n) {
    out.nodes.push_back({n.object, {n.screenX, n.screenY, n.screenW, n.screenH}, IsRaycastTarget(*n.object)});
    if (auto* c = n.object->GetComponent<Carousel>(); c && c->isActiveAndEnabled() && c->arrowKeys)
      carousels.push_back(c);
    return true;
  });
  // The carousel in front: the last drawn one whose front slide can be reached.
  for (auto it = carousels.rbegin(); it != carousels.rend() && !out.carousel; ++it) {
    GameObject* front = (*it)->front();
    if (!front) continue;
    for (const Node& n : out.nodes)
      if (n.object == front && reachable(out, *front, n.rect)) {
        out.carousel = *it;
        break;
      }
  }
  if (!withStops) return;
  for (const Node& n : out.nodes) {
    GameObject& go = *n.object;
    if (n.rect.w <= 0 || n.rect.h <= 0 || skipped(go) || !stopSelectable(go)) continue;
    bool part = false;
    for (Carousel* c : carousels) {
      const GameObject& cg = c->gameObject();
      const Button* next = c->nextButton.get();
      const Button* prev = c->previousButton.get();
      if ((&go != &cg && isInside(go, cg)) || (next && &go == &next->gameObject()) ||
          (prev && &go == &prev->gameObject())) {
        part = true;
        break;
      }
    }
    if (part || !reachable(out, go, n.rect)) continue;
    out.stops.push_back({&go, n.rect, mainAction(go)});
  }
  readingOrder(out.stops);
}

bool FocusNavigator::reachable(const Scan& s, GameObject& object, const SDL_FRect& rect) const {
  for (Vec2 f : kProbe) {
    const Vec2 p{rect.x + rect.w * f.x, rect.y + rect.h * f.y};
    GameObject* top = nullptr;
    for (auto it = s.nodes.rbegin(); it != s.nodes.rend(); ++it)
      if (it->target && contains(it->rect, p)) {
        top = it->object;
        break;
      }
    if (!top) continue;
    if (top == &object || isInside(*top, object)) {
      // A selectable on the way up takes the press first (a button inside a button).
      Component* h = PressHandlerAbove(top);
      if (!h || &h->gameObject() == &object || isInside(object, h->gameObject())) return true;
    }
  }
  return false;
}

const FocusNavigator::Stop* FocusNavigator::find(const Scan& s, const GameObject* object) const {
  for (const Stop& st : s.stops)
    if (st.object == object) return &st;
  return nullptr;
}

void FocusNavigator::setCurrent(GameObject* next) {
  GameObject* cur = current_.get();
  if (cur == next) return;
  if (cur && cur->activeInHierarchy()) {
    std::erase_if(history_, [cur](const Ref<GameObject>& r) { return r.get() == cur || !r; });
    history_.insert(history_.begin(), Ref<GameObject>(cur));
    if (history_.size() > kHistory) history_.resize(kHistory);
  }
  current_ = next;
}

void FocusNavigator::settle(const Scan& s) {
  if (find(s, current_.get())) return;
  for (const auto& h : history_)
    if (const Stop* st = find(s, h.get())) {
      GameObject* back = st->object;
      std::erase_if(history_, [back](const Ref<GameObject>& r) { return r.get() == back; });
      setCurrent(back);
      return;
    }
  for (const Stop& st : s.stops)
    if (st.mainAction) {
      setCurrent(st.object);
      return;
    }
  setCurrent(s.stops.empty() ? nullptr : s.stops.front().object);
}

void FocusNavigator::forgetHidden() {
  std::erase_if(history_, [](const Ref<GameObject>& r) { return !r || !r->activeInHierarchy(); });
  if (GameObject* cur = current_.get(); cur && !cur->activeInHierarchy()) current_.reset();
}

int FocusNavigator::readDirection(int& dx, int& dy) {
  dx = dy = 0;
  if (Input::GetKeyRepeat(Key::Up) || Input::GetKeyRepeat(Key::W))
    dy = -1;
  else if (Input::GetKeyRepeat(Key::Down) || Input::GetKeyRepeat(Key::S))
    dy = 1;
  else if (Input::GetKeyRepeat(Key::Left) || Input::GetKeyRepeat(Key::A))
    dx = -1;
  else if (Input::GetKeyRepeat(Key::Right) || Input::GetKeyRepeat(Key::D))
    dx = 1;
  if (dx != 0 || dy != 0) return 1;

  // The pad: the d-pad, else the stick's stronger axis; held, it repeats.
  int px = Input::GetPadButton(PadButton::DpadRight) - Input::GetPadButton(PadButton::DpadLeft);
  int py = Input::GetPadButton(PadButton::DpadDown) - Input::GetPadButton(PadButton::DpadUp);
  if (px != 0 && py != 0) px = 0;
  if (px == 0 && py == 0) {
    const Vec2 stick = Input::padStick();
    if (std::max(std::fabs(stick.x), std::fabs(stick.y)) >= kStickThreshold) {
      if (std::fabs(stick.x) > std::fabs(stick.y))
        px = stick.x > 0 ? 1 : -1;
      else
        py = stick.y > 0 ? -1 : 1;  // the stick's y grows up, the screen's down
    }
  }
  if (px == 0 && py == 0) {
    padDx_ = padDy_ = 0;
    return 0;
  }
  bool fire = false;
  if (px != padDx_ || py != padDy_) {
    fire = true;
    padTimer_ = repeatDelay;
  } else {
    padTimer_ -= Time::unscaledDeltaTime();
    if (padTimer_ <= 0) {
      fire = true;
      padTimer_ += repeatInterval;
    }
  }
  padDx_ = px;
  padDy_ = py;
  if (!fire) return -1;  // held: the ring shows, nothing moves
  dx = px;
  dy = py;
  return 1;
}

void FocusNavigator::move(const Scan& s, int dx, int dy) {
  if (dx != 0 && s.carousel) {
    if (dx > 0)
      s.carousel->Next();
    else
      s.carousel->Previous();
    return;
  }
  const Stop* cur = find(s, current_.get());
  if (!cur) return;
  const Vec2 c = centre(cur->rect);
  // Stops in the beam (overlapping the focused one across the direction) come first, the nearest of
  // them; else the one nearest by distance along and across.
  const Stop* best = nullptr;
  float bestScore = 0;
  bool bestInBeam = false;
  for (const Stop& st : s.stops) {
    if (&st == cur) continue;
    const Vec2 o = centre(st.rect);
    const float primary =
        dx != 0 ? (o.x - c.x) * static_cast<float>(dx) : (o.y - c.y) * static_cast<float>(dy);
    if (primary < 1) continue;
    // How far off the line of travel: the gap between the two rectangles across it.
    float gap = 0, offset = 0;
    if (dx != 0) {
      gap = std::max({0.0f, st.rect.y - (cur->rect.y + cur->rect.h), cur->rect.y - (st.rect.y + st.rect.h)});
      offset = std::fabs(o.y - c.y);
    } else {
      gap = std::max({0.0f, st.rect.x - (cur->rect.x + cur->rect.w), cur->rect.x - (st.rect.x + st.rect.w)});
      offset = std::fabs(o.x - c.x);
    }
    const bool inBeam = gap <= 0;
    const float score = primary + 2.5f * gap + 0.25f * offset;
    if (!best || (inBeam && !bestInBeam) || (inBeam == bestInBeam && score < bestScore)) {
      best = &st;
      bestScore = score;
      bestInBeam = inBeam;
    }
  }
  if (!best && dx != 0 && s.stops.size() > 1) {
    // The end of a row: on in reading order, round to the other end.
    const auto i = static_cast<std::ptrdiff_t>(cur - s.stops.data());
    const auto n = static_cast<std::ptrdiff_t>(s.stops.size());
    best = &s.stops[static_cast<size_t>(((i + dx) % n + n) % n)];
  }
  if (best) setCurrent(best->object);
}

void FocusNavigator::press(const Scan& s, PointerRouter& router) {
  GameObject* go = current_.get();
  if (!go || !find(s, go)) return;
  if (auto* field = go->GetComponent<InputField>()) {
    router.Focus(field);
    return;
  }
  ui::Click(*go);
}

void FocusNavigator::Update(PointerRouter& router, bool textHadKeys) {
  textHadKeys_ = textHadKeys;
  if (!Input::pointerEvents().empty()) ringVisible_ = false;
  forgetHidden();

  // Typing: the keys are the field's; the ring stays on it.
  if (InputField* field = router.focused()) {
    current_ = &field->gameObject();
    editing_ = true;
    return;
  }
  editing_ = false;
  if (textHadKeys) return;

  int dx = 0, dy = 0;
  const int dir = readDirection(dx, dy);
  const bool tab = Input::GetKeyRepeat(Key::Tab);
  const bool submit = Input::SubmitPressed();
  // Escape, B or Start open or close a screen: a player of the keys sees at once where the focus is
  // on the screen now in front. (The Android back key is a touch player's, who needs no ring.)
  const bool back = Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::B) ||
                    Input::GetPadButtonDown(PadButton::Start);
  const bool keys = dir != 0 || tab || submit || back;
  if (!keys && !ringVisible_) return;
  // Nothing to focus (a fight, where the keys drive): look again now and then, not every frame.
  if (!keys && !current_ && ++idleFrames_ < kIdleRescanFrames) return;
  idleFrames_ = 0;
  const bool wasHidden = !ringVisible_;
  if (keys) ringVisible_ = true;

  Scan s;
  scan(s, true);
  settle(s);
  if (dir > 0) {
    // The carousel in front turns at once; a move of the focus first shows where it is.
    if (dx != 0 && s.carousel)
      move(s, dx, dy);
    else if (!wasHidden)
      move(s, dx, dy);
  } else if (tab && !wasHidden && !s.stops.empty()) {
    const Stop* cur = find(s, current_.get());
    const size_t i = cur ? static_cast<size_t>(cur - s.stops.data()) + 1 : 0;
    setCurrent(s.stops[i % s.stops.size()].object);
  }
  if (submit) press(s, router);
}

void FocusNavigator::Refresh() {
  forgetHidden();
  Scan s;
  scan(s, true);
  settle(s);
}

std::vector<GameObject*> FocusNavigator::Stops() {
  Scan s;
  scan(s, true);
  std::vector<GameObject*> out;
  for (const Stop& st : s.stops) out.push_back(st.object);
  return out;
}

void FocusNavigator::Reset() {
  current_.reset();
  history_.clear();
  ringVisible_ = false;
  editing_ = false;
  padDx_ = padDy_ = 0;
  idleFrames_ = 0;
}

std::optional<SDL_FRect> FocusNavigator::RingRect() const {
  GameObject* go = current_.get();
  if (!ringVisible_ || !go || !go->activeInHierarchy()) return std::nullopt;
  UiNode n;
  if (!UiLayout::Find(*go, n) || n.screenW <= 0 || n.screenH <= 0) return std::nullopt;
  return SDL_FRect{n.screenX, n.screenY, n.screenW, n.screenH};
}

void FocusNavigator::Draw(Painter& p) {
  const std::optional<SDL_FRect> at = RingRect();
  if (!at) return;
  const float W = static_cast<float>(p.width()), H = static_cast<float>(p.height());
  const float s = std::max(0.5f, std::min(W / 1280.0f, H / 720.0f));
  const float gap = std::round(5 * s), line = std::max(2.0f, std::round(4 * s)),
              edge = std::max(1.0f, std::round(2 * s));
  // A white ring between two dark edges reads on every colour of the menus; it breathes a little. While
  // a text field types, the ring is gold.
  const float breathe = 0.9f + 0.1f * static_cast<float>(std::cos(Time::unscaledTime() * 5.0));
  const Color core = editing_ ? Color{1.0f, 0.8f, 0.2f, 1} : Color{1, 1, 1, breathe};
  const Color dark{0.02f, 0.03f, 0.08f, 0.85f};
  auto frame = [&p](SDL_FRect r, float t, Color c) {
    p.FillRect({r.x, r.y, r.w, t}, c);
    p.FillRect({r.x, r.y + r.h - t, r.w, t}, c);
    p.FillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
    p.FillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
  };
  SDL_FRect r{at->x - gap - line - edge, at->y - gap - line - edge, at->w + 2 * (gap + line + edge),
              at->h + 2 * (gap + line + edge)};
  frame(r, edge, dark);
  r = {r.x + edge, r.y + edge, r.w - 2 * edge, r.h - 2 * edge};
  frame(r, line, core);
  r = {r.x + line, r.y + line, r.w - 2 * line, r.h - 2 * line};
  frame(r, edge, dark);
}

}  // namespace rb
