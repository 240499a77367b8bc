// The fight's feedback as assets/data/effects.json describes it: what a destroyed car becomes (the
// explosion, the wreck), how a hit reads (the struck car's flash, the burst at the contact, the health
// bar's trail, the damage number), the wall spark, who is who (the player's marker, the opponents'
// names), the tyre marks and dust, the stronger shakes, and what each power-up says and shows in the
// HUD. Only the presentation reads it: none of these numbers changes a battle.
//
//   const EffectsContent& fx = EffectsContent::Get();   // loaded and checked once
//   fx.powerUp(PowerType::Nitro).label;                  // "NITRO"
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/Types.h"
#include "game/content/DataFile.h"

namespace rb::game {

struct ExplosionFx {
  std::string fireball, ring;
  float size = 2;        // world units across at its largest
  float seconds = 0.9f;  // from the blast to nothing
  Color ringColor = Color::White();
  int pool = 4;
};

struct WreckFx {
  std::string scorch, soot, smoke;
  float scorchSize = 1.8f;
  Color bodyColor{0.3f, 0.26f, 0.24f, 0.85f};  // the tint that chars the dead car's own pictures
  Color smokeColor{0.25f, 0.25f, 0.25f, 1};
  float smokeSeconds = 4;  // the wreck smokes this long after the blast
  float smokeEvery = 0.2f;
  int smokePuffs = 8;  // puffs a wreck keeps in the air at once
  int pool = 10;       // wrecks lying at once; the oldest goes first
};

struct HitFx {
  std::string burst;
  float burstSize = 0.7f, burstSeconds = 0.28f;
  float flashSeconds = 0.18f, flashAlpha = 0.85f;
  int numberSize = 30;  // canvas units of the floating damage number
  Color numberColor = Color::White();
  float numberSeconds = 0.8f;
  int pool = 8;
};

struct WallFx {
  std::string spark;
  float sparkSize = 0.5f, sparkSeconds = 0.22f;
  Color sparkColor = Color::White();
};

struct HealthTrailFx {
  Color color = Color::White();
  float holdSeconds = 0.3f, drainSeconds = 0.45f;
};

struct NamesFx {
  int fontSize = 17;
  Color color = Color::White();
};

struct MarkerFx {
  std::string ring;
  float ringSize = 1.4f;
  Color color{0.2f, 0.95f, 1, 1};
  std::string label = "YOU";
  int fontSize = 18;
};

struct ShakeFx {
  float killAmount = 0.2f, killSeconds = 0.5f;
  float hitAmount = 0.06f, hitSeconds = 0.16f;
};

struct TrailsFx {
  std::string skid, dust;
  float skidSpacing = 0.07f, skidSeconds = 3, skidGrip = 26, skidMinSpeed = 1.2f;
  int skidPool = 200;
  float dustMinSpeed = 2, dustEvery = 0.07f, dustSeconds = 0.6f;
  int dustPool = 48;
  std::vector<Color> dustColors;  // per floor picture, in the arena's floor order
};

struct PowerUpFx {
  std::string label;
  Color color = Color::White();
  bool timed = false;  // a timed power shows the HUD timer until it ends
};

struct PowerUpsFx {
  int labelSize = 30;
  float labelSeconds = 1.3f;
  float timerSize = 64;
  std::array<PowerUpFx, 6> kinds;  // by PowerType value; none stays empty
};

struct EffectsContent {
  static constexpr const char* kFile = "assets/data/effects.json";

  ExplosionFx explosion;
  WreckFx wreck;
  HitFx hit;
  WallFx wall;
  std::vector<std::pair<std::string, std::string>> flashes;  // body sprite -> its white silhouette
  HealthTrailFx healthTrail;
  NamesFx names;
  MarkerFx marker;
  ShakeFx shake;
  TrailsFx trails;
  PowerUpsFx powerUps;

  static const EffectsContent& Get();
  static EffectsContent Parse(const content::DataFile& file);

  const PowerUpFx& powerUp(PowerType type) const;
  // The silhouette a car of this body sprite flashes with, or "" when it has none.
  const std::string& flashFor(const std::string& bodySprite) const;
};

namespace content {
void RegisterEffectsContent();
}  // namespace content

}  // namespace rb::game
