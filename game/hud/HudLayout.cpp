#include "game/hud/HudLayout.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace rb::game {

namespace {

// The margin inside a band: the full one in a roomy band, a tenth of the band in a thin one.
float marginIn(float band, float margin) { return std::min(margin, band * 0.1f); }

bool overlaps(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool clear(const UiRect& r, const std::vector<UiRect>& keep) {
  for (const UiRect& k : keep)
    if (overlaps(r, k)) return false;
  return true;
}

// The scale at which `size` fits across a band of `band` units.
float fitScale(float band, float size, float margin, float least = 0) {
  if (size <= 0) return 1;
  return std::clamp((band - 2 * marginIn(band, margin)) / size, least, 1.0f);
}

// Of the ways to place some items, the one at the largest scale that leaves every start point clear;
// when none does, the largest.
struct Option {
  std::vector<HudLayout::Box> boxes;
  float scale() const { return boxes.empty() ? 0 : boxes.front().scale; }
};

const Option& pick(const std::vector<Option>& options, const std::vector<Vec2>& sizes,
                   const std::vector<UiRect>& keep) {
  auto isClear = [&](const Option& o) {
    for (size_t i = 0; i < o.boxes.size(); ++i)
      if (!clear(HudLayout::boxRect(o.boxes[i], sizes[i]), keep)) return false;
    return true;
  };
  const Option* best = nullptr;
  for (int pass = 0; pass < 2 && !best; ++pass)
    for (const Option& o : options)
      if ((pass == 1 || isClear(o)) && (!best || o.scale() > best->scale() + 1e-4f)) best = &o;
  return *best;
}

}  // namespace

UiRect HudLayout::boxRect(const Box& b, Vec2 size) {
  return {b.position.x, b.position.y, size.x * b.scale, size.y * b.scale};
}

HudLayout::Result HudLayout::Compute(const Input& in) {
  const float W = in.canvas.x, H = in.canvas.y;
  const float top = std::max(0.0f, H - (in.floor.y + in.floor.h));
  const float bottom = std::max(0.0f, in.floor.y);
  const float left = std::max(0.0f, in.floor.x);
  const float right = std::max(0.0f, W - (in.floor.x + in.floor.w));
  Result out;

  // The plates at the upper left: in a row along the top band, one above the other in the top band, or
  // one above the other down the left band. The power-up timer follows them: at the end of the row,
  // to the right of the lower or the upper plate, or below the lower one.
  const float plateH = std::max({in.coinsPlate.y, in.killsPlate.y, in.timer.y});
  const float plateW = std::max({in.coinsPlate.x, in.killsPlate.x, in.timer.x});
  const float gap = in.plateGap;
  std::vector<Option> plates;
  {
    const float m = marginIn(top, in.margin), s = fitScale(top, plateH, in.margin, in.minScale);
    const Box coins{{m, H - m - in.coinsPlate.y * s}, s};
    const Box kills{{coins.position.x + (in.coinsPlate.x + gap) * s, H - m - in.killsPlate.y * s}, s};
    const Box timer{{kills.position.x + (in.killsPlate.x + gap) * s, H - m - in.timer.y * s}, s};
    plates.push_back({{coins, kills, timer}});
  }
  {
    const float twoRows = in.coinsPlate.y + gap + in.killsPlate.y;
    const float m = marginIn(top, in.margin), s = fitScale(top, twoRows, in.margin, in.minScale);
    const Box coins{{m, H - m - in.coinsPlate.y * s}, s};
    const Box kills{{m, coins.position.y - (gap + in.killsPlate.y) * s}, s};
    // Level with the plate beside it, so the timer stays within the two rows.
    for (const auto& [plate, size] : {std::pair{kills, in.killsPlate}, std::pair{coins, in.coinsPlate}}) {
      const Box timer{{m + (size.x + gap) * s, plate.position.y + (size.y - in.timer.y) * s}, s};
      plates.push_back({{coins, kills, timer}});
    }
  }
  {
    const float m = marginIn(left, in.margin), s = fitScale(left, plateW, in.margin, in.minScale);
    const Box coins{{m, H - m - in.coinsPlate.y * s}, s};
    const Box kills{{m, coins.position.y - (gap + in.killsPlate.y) * s}, s};
    const Box timer{{m, kills.position.y - (gap + in.timer.y) * s}, s};
    plates.push_back({{coins, kills, timer}});
  }
  const Option& p = pick(plates, {in.coinsPlate, in.killsPlate, in.timer}, in.keepClear);
  out.coins = p.boxes[0];
  out.kills = p.boxes[1];
  out.timer = p.boxes[2];

  // The pause button: the upper right corner of the top band or of the right band.
  std::vector<Option> pause;
  for (float band : {top, right}) {
    const float m = marginIn(band, in.margin);
    const float s = fitScale(band, std::max(in.pause.x, in.pause.y), in.margin, in.minScale);
    pause.push_back({{{{W - m - in.pause.x * s, H - m - in.pause.y * s}, s}}});
  }
  out.pause = pick(pause, {in.pause}, in.keepClear).boxes[0];

  // The stick: the lower left corner of the bottom band or of the left band, when it stays usable.
  std::vector<Option> stick;
  for (float band : {bottom, left}) {
    const float m = marginIn(band, in.margin), s = fitScale(band, in.stick, in.margin);
    stick.push_back({{{{m, m}, s}}});
  }
  const Box rest = pick(stick, {{in.stick, in.stick}}, in.keepClear).boxes[0];
  out.stickRests = rest.scale >= in.minStickScale && clear(boxRect(rest, {in.stick, in.stick}), in.keepClear);
  out.stick = out.stickRests ? rest : Box{rest.position, 1.0f};
  return out;
}

UiRect HudPlacement::FloorOnCanvas(const Canvas& canvas, const Camera* camera, Vec2 centre, Vec2 size) const {
  if (!camera) camera = Camera::main();
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const float scale = canvas.ScaleFactor(W, H);
  if (!camera || scale <= 0) return {0, 0, W, H};
  return onCanvas(camera->PixelsPerUnitAt(fightSize) / scale, W, H, scale, centre, size);
}

UiRect HudPlacement::onCanvas(float ppu, float W, float H, float scale, Vec2 centre, Vec2 size) const {
  if (size.x <= 0 && size.y <= 0) size = floorSize;
  // The camera's home is the arena's middle; its shake is a passing jolt.
  const Vec2 c = Vec2{W / scale, H / scale} / 2 + centre * ppu;
  return {c.x - size.x * ppu / 2, c.y - size.y * ppu / 2, size.x * ppu, size.y * ppu};
}

void HudPlacement::Apply() {
  Canvas* canvas = GetComponentInParent<Canvas>();
  if (!canvas) return;
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const float scale = canvas->ScaleFactor(W, H);
  if (scale <= 0) return;
  // Read into the same input every frame: its list of start points keeps its room.
  std::vector<UiRect> keepClear = std::move(next_.keepClear);
  keepClear.clear();
  next_ = {};
  next_.keepClear = std::move(keepClear);
  HudLayout::Input& in = next_;
  in.canvas = {W / scale, H / scale};
  const Camera* camera = Camera::main();
  // The camera's pixels per unit at the fight zoom, in canvas units; no camera: the whole screen.
  const float ppu = camera ? camera->PixelsPerUnitAt(fightSize) / scale : 0;
  auto floorRect = [&](Vec2 centre, Vec2 size) {
    return camera ? onCanvas(ppu, W, H, scale, centre, size) : UiRect{0, 0, W, H};
  };
  in.floor = floorRect({}, {});
  for (Vec2 p : startPoints) in.keepClear.push_back(floorRect(p, Vec2{carRadius, carRadius} * 2));
  if (RectTransform* c = coinsPlate.get()) in.coinsPlate = c->sizeDelta;
  if (RectTransform* k = killsPlate.get()) in.killsPlate = k->sizeDelta;
  if (RectTransform* t = powerUpTimer.get()) in.timer = t->sizeDelta;
  if (RectTransform* p = pauseButton.get()) in.pause = p->sizeDelta;
  TouchStick* st = stick.get();
  RectTransform* base = st ? st->baseRect.get() : nullptr;
  if (base) in.stick = std::max(base->sizeDelta.x, base->sizeDelta.y);
  // The same screen, camera and items as last frame: everything is already in its place.
  if (laidOut_ && *laidOut_ == in) return;
  laidOut_ = in;
  const HudLayout::Result out = HudLayout::Compute(in);

  // Each item hangs from the canvas's lower left corner and scales about it.
  auto place = [](RectTransform* rt, const HudLayout::Box& box) {
    if (!rt) return;
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = box.position;
    rt->transform().setLocalScale({box.scale, box.scale, 1});
  };
  place(coinsPlate.get(), out.coins);
  place(killsPlate.get(), out.kills);
  place(powerUpTimer.get(), out.timer);
  place(pauseButton.get(), out.pause);

  if (!st || !base) return;
  // The stick's zone keeps its place; the base rests in the surroundings, or nowhere.
  if (stickRadius_ < 0) {
    stickRadius_ = st->radius;
    stickDeadZone_ = st->deadZone;
  }
  const float s = out.stick.scale;
  st->radius = stickRadius_ * s;
  st->deadZone = stickDeadZone_ * s;
  st->showAtRest = out.stickRests;
  base->transform().setLocalScale({s, s, 1});
  if (auto* zone = st->GetComponent<RectTransform>()) {
    const UiRect z = zone->RectIn({0, 0, in.canvas.x, in.canvas.y});
    const Vec2 centre = out.stick.position + Vec2{in.stick, in.stick} * (s / 2);
    st->SetRestPosition(centre - Vec2{z.x, z.y});
  }
}

}  // namespace rb::game
