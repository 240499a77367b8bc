/*
 * Shows the child objects as a ring of slides with one at the front and the others shrunk behind
 * it. Two orders are kept apart: ring_ holds the lasting cycle that stepping follows, while
 * sibling order is rewritten on each change to set drawing depth, its last child being the front.
 * Buttons, swipes and clicks all end in SetFront, which records a starting pose, reorders the
 * siblings and restarts anim_; Update then advances it and layout writes the poses. ring_ must be
 * synced before its indices are used.
 */
#include "engine/ui/Carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace rb {

GameObject* Carousel::front() const {
  int n = transform().childCount();
  return n > 0 ? &transform().GetChild(n - 1)->gameObject() : nullptr;
}

void Carousel::OnEnable() {
  if (Button* b = nextButton.get()) nextId_ = b->onClick.AddListener([this] { Next(); });
  if (Button* b = previousButton.get()) prevId_ = b->onClick.AddListener([this] { Previous(); });
}

void Carousel::OnDisable() {
  if (Button* b = nextButton.get()) b->onClick.RemoveListener(nextId_);
  if (Button* b = previousButton.get()) b->onClick.RemoveListener(prevId_);
  nextId_ = prevId_ = 0;
}

// With children A, B, C the ring is A, B, C and C starts at the front, so the first Next brings A.
void Carousel::Start() {
  syncRing();
  applyOrder();
  anim_ = 1;
  layout(1);
}

// The ring keeps the order the slides had when they were first seen; slides added later join its end.
void Carousel::syncRing() {
  // Drops destroyed slides and those moved to another parent, so callers can dereference the
  // entries right after a sync.
  std::erase_if(ring_, [this](const Ref<GameObject>& g) {
    Transform* p = g ? g->transform().parent() : nullptr;
    return !p || &p->gameObject() != &gameObject();
  });
  for (const auto& child : transform().children()) {
    GameObject* c = child.get();
    bool known =
        std::any_of(ring_.begin(), ring_.end(), [c](const Ref<GameObject>& g) { return g.get() == c; });
    if (!known) ring_.emplace_back(c);
  }
}

int Carousel::frontIndex() const {
  GameObject* f = front();
  for (size_t i = 0; i < ring_.size(); ++i)
    if (ring_[i].get() == f) return static_cast<int>(i);
  return -1;
}

namespace {
// Signed ring distance from the front, in (-n/2, n/2].
int ringOffset(int i, int front, int n) {
  // The added n is needed because % keeps the sign in C++. With n = 5 and front 0, slide 4 gives
  // 4, which exceeds 2 and becomes -1.
  int d = ((i - front) % n + n) % n;
  if (d > n / 2) d -= n;
  return d;
}
}  // namespace

void Carousel::applyOrder() {
  int n = static_cast<int>(ring_.size());
  int f = frontIndex();
  if (n == 0 || f < 0) return;
  std::vector<std::pair<int, GameObject*>> order;
  for (int i = 0; i < n; ++i)
    order.emplace_back(std::abs(ringOffset(i, f, n)), ring_[static_cast<size_t>(i)].get());
  // Farthest first, the front last: later siblings draw on top.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // Each call moves one slide to the end, so the siblings finish in sorted order. Five slides with
  // front 0 end up as 2, 3, 1, 4, 0.
  for (auto& [d, go] : order) go->transform().SetAsLastSibling();
}

bool Carousel::SetFront(GameObject& slide) {
  syncRing();
  Transform* p = slide.transform().parent();
  if (!p || &p->gameObject() != &gameObject()) return false;
  if (front() == &slide) return true;
  // Start the glide from where the slides are now.
  fromPos_.clear();
  fromScale_.clear();
  // Indexed like ring_. The positions still include any drag offset, so a swipe glides on from
  // where it was released.
  for (auto& g : ring_) {
    auto* rt = g->GetComponent<RectTransform>();
    fromPos_.push_back(rt ? rt->anchoredPosition : Vec2{});
    fromScale_.push_back(g->transform().localScale().x);
  }
  // Must precede applyOrder, which takes the last child as the front.
  slide.transform().SetAsLastSibling();
  applyOrder();
  anim_ = animationTime > 0 ? 0.0f : 1.0f;
  dragOffset_ = 0;
  layout(anim_);
  onFrontChanged.Invoke(slide);
  return true;
}

void Carousel::step(int delta) {
  syncRing();
  int n = static_cast<int>(ring_.size());
  int f = frontIndex();
  if (n < 2 || f < 0) return;
  SetFront(*ring_[static_cast<size_t>(((f + delta) % n + n) % n)]);
}

void Carousel::Next() { step(1); }
void Carousel::Previous() { step(-1); }

// The hit may be nested deep inside a slide, so this climbs to the direct child of the carousel.
void Carousel::OnSlideClicked(GameObject& hit) {
  for (Transform* t = &hit.transform(); t; t = t->parent()) {
    Transform* p = t->parent();
    if (p && &p->gameObject() == &gameObject()) {
      SetFront(t->gameObject());
      return;
    }
  }
}

void Carousel::OnDrag(const PointerEventData& e) {
  dragOffset_ = Mathf::Clamp(e.local.x - e.localPress.x, -spacing, spacing);
}

void Carousel::OnEndDrag(const PointerEventData& e) {
  // Uses the unclamped distance, unlike dragOffset_, so a threshold above spacing can still be
  // reached.
  float dx = e.local.x - e.localPress.x;
  dragOffset_ = 0;
  if (dx <= -swipeThreshold)
    Next();
  else if (dx >= swipeThreshold)
    Previous();
  else
    layout(anim_);
}

void Carousel::layout(float t) {
  int n = static_cast<int>(ring_.size());
  int f = frontIndex();
  if (n == 0 || f < 0) return;
  float e = t * t * (3 - 2 * t);  // ease in and out
  // If slides were added or removed since the glide began, the recorded poses no longer match by
  // index, and slides go straight to their targets.
  bool haveFrom = fromPos_.size() == ring_.size();
  for (int i = 0; i < n; ++i) {
    GameObject* g = ring_[static_cast<size_t>(i)].get();
    if (!g) continue;
    int d = ringOffset(i, f, n);
    // Slides beyond the neighbours wait behind them, smaller, so that none lies off screen.
    float targetX = static_cast<float>(std::clamp(d, -1, 1)) * spacing + dragOffset_;
    // With sideScale 0.8, a neighbour gets 0.8 and the slide behind it 0.64.
    float targetS = d == 0 ? 1.0f : std::pow(sideScale, static_cast<float>(std::abs(d)));
    float x =
        haveFrom && t < 1 ? Mathf::LerpUnclamped(fromPos_[static_cast<size_t>(i)].x, targetX, e) : targetX;
    float s =
        haveFrom && t < 1 ? Mathf::LerpUnclamped(fromScale_[static_cast<size_t>(i)], targetS, e) : targetS;
    if (auto* rt = g->GetComponent<RectTransform>()) rt->anchoredPosition.x = x;
    g->transform().setLocalScale({s, s, 1});
  }
}

void Carousel::Update() {
  if (static_cast<size_t>(transform().childCount()) != ring_.size()) {
    syncRing();
    applyOrder();
  }
  if (anim_ < 1) anim_ = std::min(1.0f, anim_ + Time::unscaledDeltaTime() / std::max(1e-3f, animationTime));
  layout(anim_);
}

}  // namespace rb
