/*
 * Creates, while the scene is being built, the objects the fight's feedback is drawn with.
 * BuildBattleFeedback makes the root, copies the shake settings, puts the shaker on the camera and
 * fills each pool through the build helpers, leaving every pooled object inactive because that is
 * how FxPool recognises a free one. AddCarFeedback then equips a single car, and needs the car's
 * health bar to be in place already. BattleFeedback later finds the hit flash and the wrecked look
 * by searching the struck or destroyed car for those components.
 */
#include "game/effects/FeedbackBuilders.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuild.h"
#include "game/content/CarsCatalog.h"
#include "game/content/EffectsContent.h"
#include "game/effects/HealthBarTrail.h"
#include "game/effects/HitFlash.h"
#include "game/effects/ImpactShake.h"
#include "game/effects/NameTag.h"
#include "game/effects/TyreTrails.h"
#include "game/effects/WreckedLook.h"
#include "game/effects/YouMarker.h"

namespace rb::game {

namespace {

using ui::Rect;

// Draw orders, among the arena's (floor -20, walls -5, obstacles 2) and the cars' (10 to 17).
namespace order {
// Over the floor and walls but under the obstacles, so a mark never runs across the top of one.
constexpr int kSkid = -4;
// Scorch and wreck lie over the obstacles yet below the cars' 10, so cars still driving pass over
// them.
constexpr int kScorch = 3;
constexpr int kWreck = 4;
constexpr int kDust = 8;
constexpr int kMarker = 9;
constexpr int kFlash = 15;  // with the damage overlay, drawn after it
// From here up, everything is drawn over the cars, whose highest order is 17.
constexpr int kSmoke = 26;
constexpr int kRing = 27;
constexpr int kFireball = 28;
constexpr int kBurst = 29;
}  // namespace order

// Soot, skid marks and the hit flash pass {} as the size, so they get no size of their own from
// this file.
SpriteRenderer& sprite(GameObject& go, const std::string& file, int sortingOrder, Vec2 size,
                       Color colour = Color::White()) {
  auto& sr = go.AddComponent<SpriteRenderer>();
  sr.sprite = Sprite::Load(file);
  sr.sortingOrder = sortingOrder;
  sr.drawSize = size;
  sr.color = colour;
  return sr;
}

// A curve in the order of FxCurve's fields.
FxCurve Curve(float seconds, float scaleFrom = 1, float alphaFrom = 1, float fadeAfter = 0, Vec2 drift = {},
              float spin = 0) {
  // Callers pass bare numbers, so their order counts: Curve(0.18f, 0.6f) sets seconds and
  // scaleFrom, and leaves alphaFrom at 1 and fadeAfter at 0.
  FxCurve c;
  c.seconds = seconds;
  c.scaleFrom = scaleFrom;
  c.alphaFrom = alphaFrom;
  c.fadeAfter = fadeAfter;
  c.drift = drift;
  c.spin = spin;
  return c;
}

// A pooled picture that plays `curve`, resting (inactive) until taken.
FxTween& pictureFx(Scene& s, Transform& parent, const char* name, const std::string& file, int sortingOrder,
                   Vec2 size, const FxCurve& curve, Color colour = Color::White()) {
  GameObject& go = s.CreateObject(name, &parent);
  auto& tween = go.AddComponent<FxTween>();
  tween.sprite = &sprite(go, file, sortingOrder, size, colour);
  tween.curve = curve;
  // The tween holds the colour as well as the renderer, since DustPuff recolours a puff through
  // the tween just before playing it.
  tween.color = colour;
  // Take() counts an active object as busy, so one left active here would be passed over while
  // inactive ones remain.
  go.SetActive(false);
  return tween;
}

// A pooled line of text floating in the world (a damage number, a power-up's label).
FxTween& textFx(Scene& s, Transform& parent, const char* name, int fontSize, const FxCurve& curve,
                Color colour) {
  // The text starts empty; ShowHit or ShowPowerUp writes it just before the tween plays.
  GameObject& canvas = ui::MakeWorldCanvas(s, parent, name, {360, 60}, {});
  Text& text =
      ui::MakeText(s, canvas, "Text", Rect::Stretch(), "", fontSize, TextAnchor::MiddleCenter, colour);
  text.wrap = false;
  auto& tween = canvas.AddComponent<FxTween>();
  tween.text = &text;
  // The text's own transform is the one handed over for scaling, not the canvas's.
  tween.scaled = &text.transform();
  tween.curve = curve;
  tween.color = colour;
  canvas.SetActive(false);
  return tween;
}

// An empty object under the root that keeps one kind of effect together in the scene tree.
Transform& holder(Scene& s, GameObject& parent, const char* name) {
  return s.CreateObject(name, &parent.transform()).transform();
}

void buildExplosions(Scene& s, GameObject& root, BattleFeedback& fb, const ExplosionFx& ex) {
  Transform& h = holder(s, root, "Explosions");
  const Vec2 size{ex.size, ex.size};
  for (int i = 0; i < ex.pool; ++i) {
    GameObject& blast = s.CreateObject("Explosion", &h);
    auto& life = blast.AddComponent<FxTween>();
    // The parent gets the full length, the same as the fireball's, so the pool entry is not timed
    // by its shorter ring.
    life.curve.seconds = ex.seconds;
    Transform& b = blast.transform();
    life.parts.emplace_back(&pictureFx(s, b, "Fireball", ex.fireball, order::kFireball, size,
                                       Curve(ex.seconds, 0.55f, 1, 0.35f, {}, 35)));
    life.parts.emplace_back(&pictureFx(s, b, "ShockRing", ex.ring, order::kRing, size * 1.5f,
                                       Curve(ex.seconds * 0.5f, 0.5f, 0.9f), ex.ringColor));
    // The flash reuses the wreck's smoke picture in plain white, which is why the explosion's data
    // names only two pictures.
    life.parts.emplace_back(&pictureFx(s, b, "Flash", EffectsContent::Get().wreck.smoke, order::kBurst,
                                       size * 0.9f, Curve(0.18f, 0.6f)));
    blast.SetActive(false);
    // Only the parent goes into the pool. The parts are reached through it and must not be handed
    // out alone.
    fb.explosions.Add(life);
  }
}

// Each wreck carries its whole set of parts from the start, so the object count multiplies: 10
// wrecks with 8 puffs each make 80 smoke tweens.
void buildWrecks(Scene& s, GameObject& root, BattleFeedback& fb, const WreckFx& w) {
  Transform& h = holder(s, root, "Wrecks");
  // The number of picture layers a wreck has, fixed when the scene is built.
  constexpr int kLayers = 6;
  for (int i = 0; i < w.pool; ++i) {
    GameObject& go = s.CreateObject("Wreck", &h);
    auto& wreck = go.AddComponent<Wreck>();
    wreck.charred = w.bodyColor;
    wreck.smokeSeconds = w.smokeSeconds;
    wreck.smokeEvery = w.smokeEvery;
    // The wreck keeps no reference to the scorch; as a child it appears and disappears with the
    // wreck object.
    sprite(s.CreateObject("Scorch", &go.transform()), w.scorch, order::kScorch, {w.scorchSize, w.scorchSize});
    for (int k = 0; k < kLayers; ++k) {
      GameObject& layer = s.CreateObject(Concat("Layer_", k), &go.transform());
      auto& sr = layer.AddComponent<SpriteRenderer>();
      sr.sortingOrder = order::kWreck;
      // A layer has no picture yet, as which car will die is unknown at this point, so its
      // renderer starts switched off.
      sr.setEnabled(false);
      wreck.layers.emplace_back(&sr);
    }
    wreck.soot = &sprite(s.CreateObject("Soot", &go.transform()), w.soot, order::kWreck, {});
    // A puff plays for 1.6 s. At the default of one every 0.2 s, 1.6 / 0.2 = 8 overlap, which is
    // the default smokePuffs, so changing the interval may call for another count.
    for (int k = 0; k < w.smokePuffs; ++k)
      wreck.smoke.emplace_back(&pictureFx(s, go.transform(), "Smoke", w.smoke, order::kSmoke, {0.9f, 0.9f},
                                          Curve(1.6f, 0.5f, 0.7f, 0.2f), w.smokeColor));
    go.SetActive(false);
    fb.wrecks.Add(wreck);
  }
}

void buildHits(Scene& s, GameObject& root, BattleFeedback& fb, const EffectsContent& fx) {
  Transform& h = holder(s, root, "Hits");
  const Vec2 burst{fx.hit.burstSize, fx.hit.burstSize};
  for (int i = 0; i < fx.hit.pool; ++i) {
    // Bursts and numbers get equally large pools, though a ram on a shielded car takes a burst and
    // no number.
    fb.bursts.Add(pictureFx(s, h, "HitBurst", fx.hit.burst, order::kBurst, burst,
                            Curve(fx.hit.burstSeconds, 0.5f, 1, 0.35f)));
    fb.numbers.Add(textFx(s, h, "DamageNumber", fx.hit.numberSize,
                          Curve(fx.hit.numberSeconds, 1.4f, 1, 0.45f, {0, 0.9f}), fx.hit.numberColor));
  }
  const Vec2 spark{fx.wall.sparkSize, fx.wall.sparkSize};
  // The spark and label pools have fixed sizes, not set by the data. A fifth spark while four are
  // playing restarts the one handed out longest ago.
  for (int i = 0; i < 4; ++i)
    fb.sparks.Add(pictureFx(s, h, "WallSpark", fx.wall.spark, order::kBurst, spark,
                            Curve(fx.wall.sparkSeconds, 0.5f, 1, 0.3f), fx.wall.sparkColor));
  // Two are enough to overlap one pickup with the next, as labels are shown for the player's car
  // alone. White is a placeholder: ShowPowerUp sets the power's colour each time.
  for (int i = 0; i < 2; ++i)
    fb.labels.Add(textFx(s, h, "PowerUpLabel", fx.powerUps.labelSize,
                         Curve(fx.powerUps.labelSeconds, 0.55f, 1, 0.6f, {0, 0.35f}), Color::White()));
}

void buildTrails(Scene& s, GameObject& root, BattleFeedback& fb, const TrailsFx& t) {
  Transform& skids = holder(s, root, "SkidMarks");
  // With the default 200 marks of 3 s each, about 66 marks a second can be laid before Take()
  // starts reusing ones still visible.
  for (int i = 0; i < t.skidPool; ++i)
    fb.skids.Add(
        pictureFx(s, skids, "SkidMark", t.skid, order::kSkid, {}, Curve(t.skidSeconds, 1, 0.8f, 0.5f)));
  Transform& dust = holder(s, root, "Dust");
  // Built white and without drift, because DustPuff sets both on every puff.
  for (int i = 0; i < t.dustPool; ++i)
    fb.dust.Add(pictureFx(s, dust, "Dust", t.dust, order::kDust, {0.55f, 0.55f},
                          Curve(t.dustSeconds, 0.45f, 1, 0.1f)));
}

}  // namespace

// Meant to run once per scene. The timer, the floor and the floor pictures are not set here, so
// they can be filled in through the returned reference; without them no HUD timer shows and dust
// takes the first colour.
BattleFeedback& BuildBattleFeedback(Scene& s, GameObject& camera) {
  const EffectsContent& fx = EffectsContent::Get();
  GameObject& root = s.CreateObject("BattleFeedback");
  auto& fb = root.AddComponent<BattleFeedback>();
  // These replace the defaults in BattleFeedback with the values from the data.
  fb.killShake = fx.shake.killAmount;
  fb.killShakeSeconds = fx.shake.killSeconds;
  fb.hitShake = fx.shake.hitAmount;
  fb.hitShakeSeconds = fx.shake.hitSeconds;
  fb.shake = &camera.AddComponent<ImpactShake>();
  buildTrails(s, root, fb, fx.trails);
  buildWrecks(s, root, fb, fx.wreck);
  buildHits(s, root, fb, fx);
  buildExplosions(s, root, fb, fx.explosion);
  return fb;
}

void AddCarFeedback(Scene& s, GameObject& car, const std::string& bodySprite, bool player) {
  const EffectsContent& fx = EffectsContent::Get();
  Transform& t = car.transform();

  // A body with no silhouette gets no HitFlash at all. ShowHit and ShowDestroyed test for the
  // component, so such a car just does not flash.
  if (const std::string& silhouette = fx.flashFor(bodySprite); !silhouette.empty()) {
    GameObject& go = s.CreateObject("HitFlash", &t);
    auto& flash = go.AddComponent<HitFlash>();
    flash.flash = &sprite(go, silhouette, order::kFlash, {});
    flash.flash->setEnabled(false);
    flash.seconds = fx.hit.flashSeconds;
    flash.alpha = fx.hit.flashAlpha;
    flash.setEnabled(false);  // wakes for a hit
  }

  auto& trails = car.AddComponent<TyreTrails>();
  trails.grip = fx.trails.skidGrip;
  trails.minSkidSpeed = fx.trails.skidMinSpeed;
  trails.spacing = fx.trails.skidSpacing;
  trails.minDustSpeed = fx.trails.dustMinSpeed;
  trails.dustEvery = fx.trails.dustEvery;

  // The health bar: a trail of the lost part under its fill, and above it the opponent's name.
  Transform* barCanvas = t.Find("HealthBar");
  // The two names differ only in the case of the first letter: the canvas, then the fill inside
  // it. Renaming either one drops the trail and the opponent's name without an error.
  Transform* fill = barCanvas ? barCanvas->Find("healthBar") : nullptr;
  if (barCanvas && fill) {
    const HealthBarSpec& hb = CarsCatalog::Get().chassis.healthBar;
    // Uses the same picture as the fill, so the lost part has the bar's shape and differs only in
    // colour.
    Image& trail = ui::MakeImage(s, *barCanvas, "HealthTrail", Rect::Stretch(1.5f), Sprite::Load(hb.fill),
                                 fx.healthTrail.color);
    trail.type = Image::Type::Filled;
    trail.fillMethod = Image::FillMethod::Horizontal;
    // Siblings are drawn in order, and a new child comes last, which would cover the fill. Taking
    // the fill's index moves the trail in front of it in the list: with the fill at 1, the trail
    // becomes 1 and the fill 2.
    trail.transform().SetSiblingIndex(fill->GetSiblingIndex());
    auto& bar = barCanvas->gameObject().AddComponent<HealthBarTrail>();
    bar.bar = fill->gameObject().GetComponent<Image>();
    bar.trail = &trail;
    bar.holdSeconds = fx.healthTrail.holdSeconds;
    bar.drainSeconds = fx.healthTrail.drainSeconds;
    // Inside the health bar's block because the name hangs on its canvas: an opponent without a
    // bar gets no name.
    if (!player) {
      Text& name = ui::MakeText(s, *barCanvas, "NameTag", Rect::Anchored({0.5f, 1}, {0, 24}, {260, 24}), "",
                                fx.names.fontSize, TextAnchor::LowerCenter, fx.names.color);
      name.wrap = false;
      auto& tag = name.gameObject().AddComponent<NameTag>();
      tag.label = &name;
      tag.car = &car;
    }
  }
  // Opponents stop here and so have no WreckedLook. ShowDestroyed relies on that: it plays its own
  // explosion sound only for a car that has one.
  if (!player) return;

  const HealthBarSpec& hb = CarsCatalog::Get().chassis.healthBar;
  GameObject& marker = s.CreateObject("YouMarker", &t);
  auto& you = marker.AddComponent<YouMarker>();
  GameObject& ring = s.CreateObject("Ring", &marker.transform());
  you.ring = &sprite(ring, fx.marker.ring, order::kMarker, {fx.marker.ringSize, fx.marker.ringSize},
                     fx.marker.color);
  // Sits 0.15 above the bar's top edge, which is half its height over its centre: an offset of 1
  // and a height of 0.2 give 1 + 0.1 + 0.15 = 1.25.
  GameObject& label = ui::MakeWorldCanvas(s, marker, "YouLabel", {110, 26},
                                          {hb.offset.x, hb.offset.y + hb.size.y / 2 + 0.15f});
  // No picture is given here. Flag and text share the 110 wide canvas: the flag runs from 4 to 37
  // and the text from 42 to 106.
  you.flag = &ui::MakeImage(s, label, "Flag", Rect::Anchored({0, 0.5f}, {4, 0}, {33, 22}), nullptr);
  Text& text = ui::MakeText(s, label, "YouTxt", Rect::Anchored({0, 0.5f}, {42, 0}, {64, 26}), fx.marker.label,
                            fx.marker.fontSize, TextAnchor::MiddleLeft, fx.marker.color);
  text.wrap = false;
  you.label = &text;

  // Comes last because it lists objects made above. Anything new that floats around the player's
  // car and belongs with these overlays has to be added to the list too.
  auto& look = car.AddComponent<WreckedLook>();
  // The bar canvas may be absent, while the label and ring were just created and need no test.
  if (barCanvas) look.overlays.emplace_back(&barCanvas->gameObject());
  look.overlays.emplace_back(&label);
  look.overlays.emplace_back(&ring);
}

}  // namespace rb::game
