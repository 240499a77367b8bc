/*
 * Builds the car catalog from its JSON file and refuses the whole file at the first value that
 * breaks a rule. Parse walks the sections in a fixed order and hands them to the file-local
 * readers, which take each value through a Node whose checks throw with the field's path. Rules
 * that span several entries, such as rising prices, unique names and matching stat counts, are
 * checked here while the lists grow. Get keeps one parsed copy for the process, and the lookups at
 * the end only read the catalog they are called on.
 */
#include "game/content/CarsCatalog.h"

#include <optional>
#include <set>

#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {

using content::Node;

// Index k here must mean the same kind as index k of kPartKindOrder, because readPartKind pairs
// the two by position. Reordering one alone would file wheels under another kind.
constexpr std::array<const char*, 4> kPartKeys{"backBumpers", "frontBumpers", "engines", "wheels"};

// Read in both directions: text to type while parsing, type to text in PowerTypeName. The
// spellings, "Sheild_ATK" included, are what the data file has to contain, so changing one here
// makes existing data fail.
constexpr std::pair<const char*, PowerType> kPowerNames[] = {{"Coins", PowerType::Coins},
                                                             {"Nitro", PowerType::Nitro},
                                                             {"Sheild_ATK", PowerType::Sheild_ATK},
                                                             {"Shield_DFNS", PowerType::Shield_DFNS},
                                                             {"Health", PowerType::Health}};

// Matches exactly, case included; an unknown name gives an empty optional, so the caller can
// report it against its own field.
std::optional<PowerType> powerTypeNamed(const std::string& s) {
  for (const auto& [n, t] : kPowerNames)
    if (s == n) return t;
  return std::nullopt;
}

// Fills the base part that player and computer-driven cars have in common, so both obey the same
// limits. The bounds are inclusive: a speed of 0.5 or 12 passes, 12.5 throws.
void readDrive(const Node& n, CarDriveSpec& c) {
  c.name = n["name"].asNonEmptyString();
  c.body = n["body"].asAssetPath();
  c.portrait = n["portrait"].asAssetPath();
  c.speed = n["speed"].asFloat(0.5f, 12.0f);
  c.damageAmount = n["damageAmount"].asFloat(0.0f, 100.0f);
  c.force = n["force"].asFloat(0.0f, 1000.0f);
  c.health = n["health"].asFloat(1.0f, 10000.0f);
  c.mass = n["mass"].asFloat(0.1f, 1000.0f);
}

// The ownership of a player's car is stored under its name, so a name must not be one of the
// store's own keys.
void checkCarName(const Node& n, const std::string& name, std::set<std::string>& seen) {
  // The insert doubles as the duplicate test: it reports false when an earlier car already put the
  // same name into the set.
  if (!seen.insert(name).second) n.fail("a car name used by no other car");
  for (const auto& k : GameConfiguration::Keys())
    if (*k.value == name) n.fail("a car name that is not a preference key");
}

// Reads the variants of kind k. Position 0 is the base variant and must be free; each later one
// must cost more than the one before it.
PartKindSpec readPartKind(const Node& parts, size_t k) {
  PartKindSpec desc;
  desc.type = kPartKindOrder[k];
  desc.key = kPartKeys[k];
  Node list = parts[desc.key];
  if (list.size() < static_cast<size_t>(CarsCatalog::kMinVariants))
    list.fail("at least " + std::to_string(CarsCatalog::kMinVariants) + " variants (the base one included)");
  for (size_t i = 0; i < list.size(); ++i) {
    PartVariantSpec v;
    v.sprite = list[i]["sprite"].asAssetPath();
    v.price = list[i]["price"].asInt(0, 1000000);
    if (i == 0 && v.price != 0) list[i]["price"].fail("0 (the base variant comes with the car)");
    // Prices must rise strictly: 0, 100, 250 passes, while 0, 100, 100 fails at the third variant.
    // The i > 0 test also keeps back() off an empty list.
    if (i > 0 && v.price <= desc.variants.back().price)
      list[i]["price"].fail("a price above the previous variant's");
    desc.variants.push_back(std::move(v));
  }
  return desc;
}

EffectSpec readEffect(const Node& n) {
  EffectSpec e;
  e.sprite = n["sprite"].asAssetPath();
  e.size = n["size"].asFloat(0.05f, 20.0f);
  e.lifetime = n["lifetime"].asFloat(0.05f, 30.0f);
  return e;
}

ChassisSpec readChassis(const Node& n) {
  ChassisSpec c;
  // Both sides must be above 0 and at most 5, and an error carries the path of the field passed
  // in, so one check serves the body, the bumper and the health bar.
  auto positive = [](const Node& v) {
    Vec2 p = v.asVec2();
    if (p.x <= 0 || p.y <= 0 || p.x > 5 || p.y > 5) v.fail("a size [w, h] with both above 0 and at most 5");
    return p;
  };
  c.bodySize = positive(n["bodySize"]);
  c.bodyOffset = n["bodyOffset"].asVec2();
  c.bumperSize = positive(n["bumperSize"]);
  c.bumperPosition = n["bumperPosition"].asVec2();
  if (c.bumperPosition.x <= 0)
    n["bumperPosition"].fail("a position in front of the car's centre (x above 0)");
  c.linearDrag = n["linearDrag"].asFloat(0.0f, 100.0f);
  c.angularDrag = n["angularDrag"].asFloat(0.0f, 100.0f);
  c.freezeRotation = n["freezeRotation"].asBool();
  c.waitDuration = n["waitDuration"].asFloat(0.0f, 30.0f);
  // The lower bound of 1 means a jump can leave the car's scale as it is or enlarge it, but not
  // shrink it.
  c.jumpScale = n["jumpScale"].asFloat(1.0f, 3.0f);
  Node bar = n["healthBar"];
  c.healthBar.offset = bar["offset"].asVec2();
  c.healthBar.size = positive(bar["size"]);
  c.healthBar.color = bar["color"].asColor();
  c.healthBar.backColor = bar["backColor"].asColor();
  c.healthBar.back = bar["back"].asAssetPath();
  c.healthBar.fill = bar["fill"].asAssetPath();
  c.damageOverlay = n["damageOverlay"].asAssetPath();
  c.nitroFlame = n["nitroFlame"].asAssetPath();
  c.shieldAttack = n["shieldAttack"].asAssetPath();
  c.shieldDefence = n["shieldDefence"].asAssetPath();
  return c;
}

}  // namespace

// Throws on the first problem, so a caller gets either a complete catalog or none. With several
// mistakes in the file, the one reported is the first in the reading order below.
CarsCatalog CarsCatalog::Parse(const content::DataFile& file) {
  CarsCatalog cat;
  Node root = file.root();

  Node parts = root["parts"];
  for (size_t k = 0; k < cat.parts.size(); ++k) cat.parts[k] = readPartKind(parts, k);

  // Covers the player's cars only. The computer-driven cars have their own set further down, so
  // one of them may share a name with a player's car.
  std::set<std::string> names;
  Node players = root["playerCars"];
  if (players.size() < static_cast<size_t>(kMinPlayerCars))
    players.fail("at least " + std::to_string(kMinPlayerCars) + " player cars");
  for (size_t i = 0; i < players.size(); ++i) {
    Node n = players[i];
    PlayerCarSpec c;
    readDrive(n, c);
    checkCarName(n["name"], c.name, names);
    Node price = n["price"];
    c.price.cash = price["cash"].asInt(0, 10000000);
    // Nothing in the game pays gold or gems, so a car priced in them could never be bought.
    c.price.gold = price["gold"].asInt(0, 0);
    c.price.gems = price["gems"].asInt(0, 0);
    if (i == 0 && c.price.cash != 0) price["cash"].fail("0 (the first car is owned from the start)");
    // Garage order is also price order: cash of 0, 500, 900 passes, 0, 500, 500 fails at the third
    // car. The current car is not in the list yet, so back() is the previous one.
    if (i > 0 && c.price.cash <= cat.playerCars.back().price.cash)
      price["cash"].fail("a price above the previous car's");
    Node stats = n["stats"];
    if (stats.size() == 0) stats.fail("at least one stat");
    for (size_t s = 0; s < stats.size(); ++s)
      c.stats.push_back({stats[s]["name"].asNonEmptyString(), stats[s]["value"].asFloat(0.0f, 100.0f)});
    // The first car sets the number of stats for all the others. Only the count is compared, not
    // the stat names.
    if (i > 0 && c.stats.size() != cat.playerCars.front().stats.size())
      stats.fail("as many stats as the first car (" + std::to_string(cat.playerCars.front().stats.size()) +
                 ")");
    cat.playerCars.push_back(std::move(c));
  }

  Node ais = root["aiCars"];
  if (ais.size() < static_cast<size_t>(kMinAiCars))
    ais.fail("at least " + std::to_string(kMinAiCars) + " cars");
  std::set<std::string> aiNames;
  for (size_t i = 0; i < ais.size(); ++i) {
    AiCarSpec c;
    readDrive(ais[i], c);
    if (!aiNames.insert(c.name).second) ais[i]["name"].fail("a name used by no other computer-driven car");
    cat.aiCars.push_back(std::move(c));
  }

  cat.chassis = readChassis(root["chassis"]);

  Node powers = root["powerUps"];
  std::set<PowerType> seenPowers;
  for (size_t i = 0; i < powers.size(); ++i) {
    PowerUpSpec p;
    std::optional<PowerType> type = powerTypeNamed(powers[i]["type"].asString());
    if (!type) powers[i]["type"].fail("one of Coins, Nitro, Sheild_ATK, Shield_DFNS, Health");
    // Refusing repeats here is what lets the size test after the loop prove that all five types
    // are present.
    if (!seenPowers.insert(*type).second) powers[i]["type"].fail("a power type listed once");
    p.type = *type;
    p.sprite = powers[i]["sprite"].asAssetPath();
    p.radius = powers[i]["radius"].asFloat(0.05f, 3.0f);
    cat.powerUps.push_back(std::move(p));
  }
  if (seenPowers.size() != 5)
    powers.fail("the five power-ups Coins, Nitro, Sheild_ATK, Shield_DFNS and Health");

  Node fx = root["effects"];
  cat.effects.hit = readEffect(fx["hit"]);
  cat.effects.coinPick = readEffect(fx["coinPick"]);
  cat.effects.healthBuff = readEffect(fx["healthBuff"]);
  cat.effects.death = readEffect(fx["death"]);
  return cat;
}

// The static is built on the first call and shared afterwards. If Parse throws, it stays unbuilt
// and the next call reads the file again.
const CarsCatalog& CarsCatalog::Get() {
  static const CarsCatalog catalog = Parse(content::DataFile::Load(kFile));
  return catalog;
}

std::array<int, 4> CarsCatalog::variantCounts() const {
  std::array<int, 4> out{};
  for (size_t k = 0; k < parts.size(); ++k) out[k] = static_cast<int>(parts[k].variants.size());
  return out;
}

// A type that is not among the four kinds, such as ItemType::none, gets the first entry, the back
// bumpers, because a reference has to refer to something.
const PartKindSpec& CarsCatalog::part(ItemType type) const {
  for (const auto& p : parts)
    if (p.type == type) return p;
  return parts[0];
}

// Searches by type because the list keeps the file's order. The pointer refers into this catalog's
// vector, so it must not outlive the catalog; a type without an entry gives null.
const PowerUpSpec* CarsCatalog::powerUp(PowerType type) const {
  for (const auto& p : powerUps)
    if (p.type == type) return &p;
  return nullptr;
}

const char* PowerTypeName(PowerType type) {
  for (const auto& [n, t] : kPowerNames)
    if (t == type) return n;
  return "none";
}

namespace content {
void RegisterCarsContent() {
  // Parses a copy just for its checks and drops it. The catalog behind Get is not filled by this,
  // so its first use reads the file again.
  RegisterValidator("cars", [] { CarsCatalog::Parse(DataFile::Load(CarsCatalog::kFile)); });
}
}  // namespace content

}  // namespace rb::game
