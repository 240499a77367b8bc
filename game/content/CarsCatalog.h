// The cars of the game as assets/data/cars.json describes them: the player's cars in garage order with
// their prices, garage stats and driving numbers, the upgrade-part variants shared by every car, the
// computer-driven cars, the chassis geometry, the power-up pickups and the short effects. The car
// templates, the garage records and the garage screens all read this one description.
//
//   const CarsCatalog& cars = CarsCatalog::Get();       // loaded and checked once
//   cars.playerCars[2].speed;  cars.variantCounts();    // {4, 4, 4, 4}: back, front, engine, wheels
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Types.h"
#include "game/content/DataFile.h"

namespace rb::game {

struct PartVariantSpec {
  std::string sprite;
  int price = 0;  // coins; 0 for the base variant
};

// The kinds in the order the fitted-part positions travel: back bumper, front bumper, engine, wheels.
inline constexpr std::array<ItemType, 4> kPartKindOrder{ItemType::Back_Bumper, ItemType::Front_Bumper,
                                                        ItemType::Engine, ItemType::Wheels};

struct PartKindSpec {
  ItemType type = ItemType::none;
  std::string key;  // "backBumpers", "frontBumpers", "engines", "wheels"
  std::vector<PartVariantSpec> variants;
};

struct CarStatSpec {
  std::string name;
  float value = 0;  // 0..100, the fill of the garage bar
};

struct CarPriceSpec {
  int cash = 0, gold = 0, gems = 0;
};

// What a car is in a battle; shared by the player's and the computer-driven cars.
struct CarDriveSpec {
  std::string name;
  std::string body;      // body sprite
  std::string portrait;  // picture for the versus screen and the garage
  float speed = 3;       // world units per second
  float damageAmount = 5;
  float force = 100;
  float health = 100;  // both the starting and the maximum health of the template
  float mass = 24;
};

struct PlayerCarSpec : CarDriveSpec {
  CarPriceSpec price;
  std::vector<CarStatSpec> stats;
};

struct AiCarSpec : CarDriveSpec {};

struct HealthBarSpec {
  Vec2 offset{0, 0.72f};  // above the car's centre, world units
  Vec2 size{0.9f, 0.13f};
  Color color{0.3f, 0.85f, 0.4f, 1};
  Color backColor{0.1f, 0.1f, 0.18f, 0.67f};
  std::string back, fill;
};

struct ChassisSpec {
  Vec2 bodySize{1.0f, 0.62f};
  Vec2 bodyOffset;
  Vec2 bumperSize{0.2f, 0.56f};
  Vec2 bumperPosition{0.56f, 0};
  float linearDrag = 2;
  float angularDrag = 5;
  bool freezeRotation = true;
  float waitDuration = 2;
  float jumpScale = 1.35f;  // the car's scale at the top of a jump, times its start scale
  HealthBarSpec healthBar;
  std::string damageOverlay, nitroFlame, shieldAttack, shieldDefence;
};

struct PowerUpSpec {
  PowerType type = PowerType::none;
  std::string sprite;
  float radius = 0.3f;
};

struct EffectSpec {
  std::string sprite;
  float size = 1;      // world units across
  float lifetime = 1;  // seconds before it removes itself
};

struct EffectsSpec {
  EffectSpec hit, coinPick, healthBuff, death;
};

struct CarsCatalog {
  static constexpr const char* kFile = "assets/data/cars.json";
  static constexpr int kMinPlayerCars = 5;
  static constexpr int kMinAiCars = 4;
  static constexpr int kMinVariants = 4;

  std::array<PartKindSpec, 4> parts;  // in kPartKindOrder
  std::vector<PlayerCarSpec> playerCars;
  std::vector<AiCarSpec> aiCars;
  ChassisSpec chassis;
  std::vector<PowerUpSpec> powerUps;  // one per power type, in PowerType order
  EffectsSpec effects;

  // The catalog of assets/data/cars.json, read and checked on first use; a ContentError when bad.
  static const CarsCatalog& Get();
  // Reads and checks a whole file; throws ContentError naming the field and what was expected.
  static CarsCatalog Parse(const content::DataFile& file);

  // Variant counts per kind (base included), in kPartKindOrder; every car has the same.
  std::array<int, 4> variantCounts() const;
  const PartKindSpec& part(ItemType type) const;
  const PowerUpSpec* powerUp(PowerType type) const;
};

// "Coins", "Nitro", "Sheild_ATK", "Shield_DFNS", "Health"; "none" for anything else.
const char* PowerTypeName(PowerType type);

namespace content {
// Registers the check of cars.json with the start-up validation.
void RegisterCarsContent();
}  // namespace content

}  // namespace rb::game
