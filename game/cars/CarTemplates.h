// The cars of a battle as dormant templates, built in code from assets/data/cars.json: one per garage
// car (PlayerController), one per computer-driven car look (AI_Controller), the five power-up pickups
// and the short effects (hit, coin pick, health buff, death) that remove themselves.
//
//   GameObject& car = BuildPlayerCarTemplate(scene, garageIndex);   // copy with Instantiate
//   GameObject& pickup = BuildPowerUpTemplate(scene, PowerType::Nitro);
//
// A car's tree, drawn bottom to top (wheels, body, back bumper, front bumper, engine, effects):
//   <car name>              tag "Player": Rigidbody2D, body BoxCollider2D, HealthManager, the car component
//     Body                  child 0: the body sprite
//     Wheels, backBumpers   holders of the part variants: <Kind>_0 (the base, always shown) and
//     engines                 <Kind>_1.._n (levels 1..n, hidden until fitted; a higher one covers the base)
//     attacker              tag "FrontBumper": its BoxCollider2D and the Attacker; holds frontBumpers
//     damageSprite          the damage overlay, flashed by HealthManager
//     NitroEffect, Shield_ATK, Shield_DFNS   (player cars)
//     HealthBar             world-space canvas above the car (follows it, never turns) with healthBar
#pragma once

#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Types.h"
#include "game/cars/Attacker.h"
#include "game/cars/HealthManager.h"
#include "game/content/CarsCatalog.h"

namespace rb::game {

// Draw order of the pieces of a car and of what lies around it.
namespace car_layers {
inline constexpr int kPickup = 5;
inline constexpr int kWheels = 10;
inline constexpr int kBody = 11;
inline constexpr int kBackBumper = 12;
inline constexpr int kFrontBumper = 13;
inline constexpr int kEngine = 14;
inline constexpr int kDamage = 15;
inline constexpr int kNitro = 16;
inline constexpr int kShield = 17;
inline constexpr int kEffect = 30;
}  // namespace car_layers

// The effect templates of a scene, built once per scene on first use.
struct CarEffects {
  Ref<GameObject> hit, coinPick, healthBuff, death;
};
const CarEffects& CarEffectTemplates(Scene& scene);

// What every car has, the player's and the computer-driven ones: the body with its rigid body and
// "Player" collider, child 0 with the body sprite, the bumper with its "FrontBumper" collider and
// Attacker, the health with its bar and damage overlay. `root` is a template root of the scene (or
// any object of it); the car component is the caller's to add and wire (attacker, waitDuration).
struct CarChassis {
  Ref<GameObject> root;
  Ref<Rigidbody2D> body;
  Ref<BoxCollider2D> bodyCollider;
  Ref<SpriteRenderer> bodySprite;
  Ref<GameObject> bumper;
  Ref<Attacker> attacker;
  Ref<HealthManager> health;
};
CarChassis BuildCarChassis(Scene& scene, GameObject& root, const CarDriveSpec& car, AttackerType who);

// The player's car of garage position `garageIndex` (cars.json order), with its part variants,
// nitro flame and shields. An index outside the list gives the first car.
GameObject& BuildPlayerCarTemplate(Scene& scene, int garageIndex);
// One template per garage car, in garage order.
std::vector<Ref<GameObject>> BuildPlayerCarTemplates(Scene& scene);

// A computer-driven car of look `aiIndex` (cars.json order; outside the list gives the first), with
// its path-finding agent (PathAgent, DestinationSetter) and AI_Controller.
GameObject& BuildAiCarTemplate(Scene& scene, int aiIndex);
std::vector<Ref<GameObject>> BuildAiCarTemplates(Scene& scene);

// A pickup: sprite, trigger collider tagged "Power", PowerUpsController of that type.
GameObject& BuildPowerUpTemplate(Scene& scene, PowerType type);
// The five pickups in PowerType order.
std::vector<Ref<GameObject>> BuildPowerUpTemplates(Scene& scene);

}  // namespace rb::game
