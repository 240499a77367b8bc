/*
 * Assembles cars, pickups and short effects as templates from the data in CarsCatalog.
 * BuildCarChassis makes what both kinds of car share and returns references to it;
 * BuildPlayerCarTemplate and BuildAiCarTemplate call it first, then add their own driving
 * component and wire the returned attacker into it. The effect templates come from one service per
 * scene, so cars and pickups refer to the same ones. The plural car builders loop over the
 * catalogue and keep its order, so a position in the result equals the catalogue index.
 */
#include "game/cars/CarTemplates.h"

#include <algorithm>

#include "engine/nav/Nav.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuild.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/EffectLifetime.h"
#include "game/cars/PlayerController.h"
#include "game/cars/PowerUpsController.h"
#include "game/effects/FeedbackBuilders.h"

namespace rb::game {

namespace {

SpriteRenderer& addSprite(GameObject& obj, const std::string& path, int order) {
  auto& sr = obj.AddComponent<SpriteRenderer>();
  sr.sprite = Sprite::Load(path);
  sr.sortingOrder = order;
  return sr;
}

GameObject& spriteChild(Scene& s, Transform& parent, std::string name, const std::string& path, int order,
                        bool active = true) {
  GameObject& obj = s.CreateObject(std::move(name), &parent);
  addSprite(obj, path, order);
  obj.SetActive(active);
  return obj;
}

// Effects use layer 30, above a car's topmost layer (kShield, 17), so a spark or smoke is not
// hidden by the car it belongs to.
GameObject& effectTemplate(Scene& s, const char* name, const EffectSpec& e) {
  GameObject& fx = s.CreateTemplate(name);
  SpriteRenderer& sr = addSprite(fx, e.sprite, car_layers::kEffect);
  sr.drawSize = {e.size, e.size};
  GiveEffectLifetime(fx, e.lifetime);
  return fx;
}

// The variants of one part kind under a holder: the base one shown, levels 1..n hidden. Returns the
// level objects, element i showing level i + 1. `shift` places the car-sized art on the car's centre.
std::vector<Ref<GameObject>> partVariants(Scene& s, Transform& parent, const char* holderName,
                                          const char* kindName, const PartKindSpec& kind, int order,
                                          Vec2 shift = {}) {
  GameObject& holder = s.CreateObject(holderName, &parent);
  holder.transform().setLocalPosition(Vec3(shift.x, shift.y, 0));
  std::vector<Ref<GameObject>> levels;
  for (size_t i = 0; i < kind.variants.size(); ++i) {
    GameObject& v = spriteChild(s, holder.transform(), Concat(kindName, "_", static_cast<int>(i)),
                                kind.variants[i].sprite, order, i == 0);
    // The base variant is left out of the result: three variants give two elements, with element 0
    // holding variant 1.
    if (i > 0) levels.emplace_back(&v);
  }
  return levels;
}

// The constructor builds all four effect templates, so the first request in a scene creates them
// and later ones only read the references.
class CarEffectsService final : public SceneService {
 public:
  explicit CarEffectsService(Scene& s) {
    const EffectsSpec& fx = CarsCatalog::Get().effects;
    effects.hit = &effectTemplate(s, "HitEffect", fx.hit);
    effects.coinPick = &effectTemplate(s, "CoinsPickEffect", fx.coinPick);
    effects.healthBuff = &effectTemplate(s, "HealthBUffEffect", fx.healthBuff);
    effects.death = &effectTemplate(s, "DeathParticles", fx.death);
  }
  CarEffects effects;
};

template <class Desc>
const Desc& pick(const std::vector<Desc>& list, int index) {
  // The sign is tested before the cast, as a negative index would turn into a huge size_t. With
  // three entries, index 3 or -1 gives entry 0; the list itself must not be empty, since front()
  // needs an element.
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                : list.front();
}

}  // namespace

const CarEffects& CarEffectTemplates(Scene& scene) { return scene.Service<CarEffectsService>().effects; }

// The root must come without children and the caller may add its own only afterwards, or the body
// sprite would not end up as child 0. The spec's mass, force, damage and health go into the
// components here; its speed is left to the caller, because the two kinds of car keep it in
// different components.
CarChassis BuildCarChassis(Scene& s, GameObject& root, const CarDriveSpec& car, AttackerType who) {
  const ChassisSpec& ch = CarsCatalog::Get().chassis;
  const CarEffects& fx = CarEffectTemplates(s);
  CarChassis out;
  out.root = &root;
  // Computer-driven cars carry this tag too: Attacker recognises any car's body by it, and would
  // ignore a touch on a body without it.
  root.tag = tags::Player;

  auto& body = root.AddComponent<Rigidbody2D>();
  body.mass = car.mass;
  body.linearDrag = ch.linearDrag;
  body.angularDrag = ch.angularDrag;
  body.freezeRotation = ch.freezeRotation;
  out.body = &body;
  auto& bodyCollider = root.AddComponent<BoxCollider2D>(ch.bodySize);
  bodyCollider.offset = ch.bodyOffset;
  out.bodyCollider = &bodyCollider;

  // Child 0 is the body sprite: the cars read and tint it there.
  GameObject& bodySprite = spriteChild(s, root.transform(), "Body", car.body, car_layers::kBody);
  out.bodySprite = bodySprite.GetComponent<SpriteRenderer>();

  // The bumper gets a collider but no rigid body of its own, so Attacker's search upwards from it
  // ends at the root's body. It is tagged apart from the root because Attacker treats bumper
  // against bumper differently from bumper against body.
  GameObject& bumper = s.CreateObject("attacker", &root.transform());
  bumper.tag = tags::FrontBumper;
  bumper.transform().setLocalPosition(Vec3(ch.bumperPosition.x, ch.bumperPosition.y, 0));
  bumper.AddComponent<BoxCollider2D>(ch.bumperSize);
  auto& attacker = bumper.AddComponent<Attacker>();
  attacker.attackerType = who;
  // Attacker finds its own car's health, rigid body and AI_Controller through this reference;
  // without it, its handling of a clash would neither damage nor throw back its own car.
  attacker.ParentObj = &root.transform();
  attacker.damageAmount = car.damageAmount;
  attacker.force = car.force;
  attacker.hitEffect = fx.hit;
  out.bumper = &bumper;
  out.attacker = &attacker;

  auto& health = root.AddComponent<HealthManager>();
  // Both values start equal, so the first hit is measured against a full bar: with 100 health, 5
  // damage leaves a fill of 95 / 100 = 0.95.
  health.health = car.health;
  health.maxHealth = car.health;
  // Starts inactive; HealthManager turns on both the object and its renderer for a flash, then
  // turns both off again.
  GameObject& overlay =
      spriteChild(s, root.transform(), "damageSprite", ch.damageOverlay, car_layers::kDamage, false);
  health.damageSprite = overlay.GetComponent<SpriteRenderer>();

  const HealthBarSpec& hb = ch.healthBar;
  const Vec2 barSize = hb.size * 100;
  GameObject& canvas = ui::MakeWorldCanvas(s, root, "HealthBar", barSize, hb.offset);
  ui::MakeImage(s, canvas, "HealthBarBack", ui::Rect::Stretch(), Sprite::Load(hb.back), hb.backColor);
  Image& fill =
      ui::MakeImage(s, canvas, "healthBar", ui::Rect::Stretch(1.5f), Sprite::Load(hb.fill), hb.color);
  // HealthManager shows health by setting the fill amount, which an Image obeys only in Filled
  // mode; horizontal filling makes the bar shorten along its length.
  fill.type = Image::Type::Filled;
  fill.fillMethod = Image::FillMethod::Horizontal;
  health.healthBar = &fill;
  out.health = &health;
  // What shows the car's hits, speed and name; drawing only.
  AddCarFeedback(s, root, car.body, who == AttackerType::Player);
  return out;
}

GameObject& BuildPlayerCarTemplate(Scene& s, int garageIndex) {
  const CarsCatalog& cat = CarsCatalog::Get();
  const PlayerCarSpec& car = pick(cat.playerCars, garageIndex);
  const ChassisSpec& ch = cat.chassis;
  const CarEffects& fx = CarEffectTemplates(s);

  GameObject& root = s.CreateTemplate(car.name);
  // The chassis has to exist before the controller is wired, because the attacker and the bumper
  // that holds the front variants come from it.
  CarChassis chassis = BuildCarChassis(s, root, car, AttackerType::Player);
  Transform& t = root.transform();

  auto& pc = root.AddComponent<PlayerController>();
  pc.attacker = chassis.attacker;
  pc.DeathParticles = fx.death;
  pc.waitDuration = ch.waitDuration;
  pc.controllerType = ControllerType::fullControl;
  pc.speed = car.speed;
  pc.InitialScale = t.localScale();
  pc.FinalScale = Vec3(ch.jumpScale, ch.jumpScale, 1);
  pc.HealthBUffEffect = fx.healthBuff;

  pc.Wheels = partVariants(s, t, "Wheels", "Wheels", cat.part(ItemType::Wheels), car_layers::kWheels);
  pc.backBumpers = partVariants(s, t, "backBumpers", "BackBumper", cat.part(ItemType::Back_Bumper),
                                car_layers::kBackBumper);
  // These hang under the bumper, which is itself off the car's centre, so the holder is shifted
  // back by the same amount. With the bumper at (0.5, 0), the holder sits at (-0.5, 0) inside it,
  // which is the car's centre, where the car-sized pictures line up with the other parts.
  pc.frontBumpers =
      partVariants(s, chassis.bumper->transform(), "frontBumpers", "FrontBumper",
                   cat.part(ItemType::Front_Bumper), car_layers::kFrontBumper, -ch.bumperPosition);
  pc.engines = partVariants(s, t, "engines", "Engine", cat.part(ItemType::Engine), car_layers::kEngine);

  // The flame and both shields start hidden. Their layers, 16 and 17, put them above the damage
  // overlay at 15.
  pc.NitroEffect = &spriteChild(s, t, "NitroEffect", ch.nitroFlame, car_layers::kNitro, false);
  pc.Shield_ATK = &spriteChild(s, t, "Shield_ATK", ch.shieldAttack, car_layers::kShield, false);
  pc.Shield_DFNS = &spriteChild(s, t, "Shield_DFNS", ch.shieldDefence, car_layers::kShield, false);
  return root;
}

// An empty catalogue list gives an empty result, as the loop then never reaches pick, which needs
// at least one entry.
std::vector<Ref<GameObject>> BuildPlayerCarTemplates(Scene& s) {
  std::vector<Ref<GameObject>> out;
  for (size_t i = 0; i < CarsCatalog::Get().playerCars.size(); ++i)
    out.emplace_back(&BuildPlayerCarTemplate(s, static_cast<int>(i)));
  return out;
}

// Shares the chassis with the player's car but gets no part variants, flame or shields.
// AttackerType::AI makes damage from its bumper count as dealt by a computer-driven car.
GameObject& BuildAiCarTemplate(Scene& s, int aiIndex) {
  const CarsCatalog& cat = CarsCatalog::Get();
  const AiCarSpec& car = pick(cat.aiCars, aiIndex);
  GameObject& root = s.CreateTemplate(car.name);
  CarChassis chassis = BuildCarChassis(s, root, car, AttackerType::AI);

  // The path-finding agent drives the car; AI_Controller only chooses where to.
  root.AddComponent<PathAgent>().maxSpeed = car.speed;
  root.AddComponent<DestinationSetter>();
  auto& ai = root.AddComponent<AI_Controller>();
  ai.attacker = chassis.attacker;
  ai.DeathParticles = CarEffectTemplates(s).death;
  ai.waitDuration = cat.chassis.waitDuration;
  return root;
}

std::vector<Ref<GameObject>> BuildAiCarTemplates(Scene& s) {
  std::vector<Ref<GameObject>> out;
  for (size_t i = 0; i < CarsCatalog::Get().aiCars.size(); ++i)
    out.emplace_back(&BuildAiCarTemplate(s, static_cast<int>(i)));
  return out;
}

GameObject& BuildPowerUpTemplate(Scene& s, PowerType type) {
  const CarsCatalog& cat = CarsCatalog::Get();
  const PowerUpSpec* desc = cat.powerUp(type);
  // A type without a catalogue entry falls back to the first one. Name, sprite and powerType below
  // are all read from desc, not from the argument, so the pickup stays consistent: if Nitro is
  // missing and Coins comes first, the result is a complete Coins pickup.
  if (!desc) desc = &cat.powerUps.front();
  GameObject& pickup = s.CreateTemplate(Concat("PowerUp_", PowerTypeName(desc->type)));
  pickup.tag = tags::Power;
  addSprite(pickup, desc->sprite, car_layers::kPickup);
  auto& trigger = pickup.AddComponent<CircleCollider2D>(desc->radius);
  // A trigger reports the overlap without a physical response, so a car drives through the pickup
  // instead of bumping into it.
  trigger.isTrigger = true;
  auto& pu = pickup.AddComponent<PowerUpsController>();
  pu.powerType = desc->type;
  // Each type gets the coin effect, not just Coins.
  pu.CoinsPickEffect = CarEffectTemplates(s).coinPick;
  return pickup;
}

// The types are listed here rather than read from the catalogue, so the result has five elements
// even when an entry is missing and its place is taken by the fallback.
std::vector<Ref<GameObject>> BuildPowerUpTemplates(Scene& s) {
  std::vector<Ref<GameObject>> out;
  for (const PowerType t :
       {PowerType::Coins, PowerType::Nitro, PowerType::Sheild_ATK, PowerType::Shield_DFNS, PowerType::Health})
    out.emplace_back(&BuildPowerUpTemplate(s, t));
  return out;
}

}  // namespace rb::game
