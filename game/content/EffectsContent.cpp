/*
 * Turns the effects data file into one typed EffectsContent, section by section, giving the
 * readers the bounds each number must keep to. Get() does this once, on its first call, and hands
 * the same constant object to every caller, while powerUp() and flashFor() look things up in it.
 * The registered "effects" check runs the same Parse on its own load of the file and drops the
 * result, so it covers the path the game itself takes.
 */
#include "game/content/EffectsContent.h"

#include "game/content/CarsCatalog.h"

namespace rb::game {

namespace {

using content::Node;

// The powers whose entries Parse reads. A power left out of this list keeps PowerUpFx's defaults:
// an empty label, white, not timed.
constexpr PowerType kPowers[] = {PowerType::Coins, PowerType::Nitro, PowerType::Sheild_ATK,
                                 PowerType::Shield_DFNS, PowerType::Health};

// Serves both lengths and intervals, so neither can be zero. Where zero is a fair value, as for
// the health trail's hold, Parse calls asFloat with its own bounds.
float seconds(const Node& n) { return n.asFloat(0.01f, 60.0f); }
float size(const Node& n) { return n.asFloat(0.01f, 20.0f); }
// At least 1, so the loops that fill these pools make something for Take() to hand out.
int pool(const Node& n) { return n.asInt(1, 512); }
int fontSize(const Node& n) { return n.asInt(6, 120); }

}  // namespace

EffectsContent EffectsContent::Parse(const content::DataFile& file) {
  const Node root = file.root();
  EffectsContent fx;

  const Node ex = root["explosion"];
  fx.explosion.fireball = ex["fireball"].asAssetPath();
  fx.explosion.ring = ex["ring"].asAssetPath();
  fx.explosion.size = size(ex["size"]);
  fx.explosion.seconds = seconds(ex["seconds"]);
  fx.explosion.ringColor = ex["ringColor"].asColor();
  fx.explosion.pool = pool(ex["pool"]);

  const Node w = root["wreck"];
  fx.wreck.scorch = w["scorch"].asAssetPath();
  fx.wreck.scorchSize = size(w["scorchSize"]);
  fx.wreck.soot = w["soot"].asAssetPath();
  fx.wreck.smoke = w["smoke"].asAssetPath();
  fx.wreck.bodyColor = w["bodyColor"].asColor();
  fx.wreck.smokeColor = w["smokeColor"].asColor();
  fx.wreck.smokeSeconds = seconds(w["smokeSeconds"]);
  fx.wreck.smokeEvery = seconds(w["smokeEvery"]);
  // Not read through pool(), because 0 is allowed here: the wreck is then built with no smoke
  // puffs.
  fx.wreck.smokePuffs = w["smokePuffs"].asInt(0, 64);
  fx.wreck.pool = pool(w["pool"]);

  const Node h = root["hit"];
  fx.hit.burst = h["burst"].asAssetPath();
  fx.hit.burstSize = size(h["burstSize"]);
  fx.hit.burstSeconds = seconds(h["burstSeconds"]);
  fx.hit.flashSeconds = seconds(h["flashSeconds"]);
  fx.hit.flashAlpha = h["flashAlpha"].asFloat(0, 1);
  fx.hit.numberSize = fontSize(h["numberSize"]);
  fx.hit.numberColor = h["numberColor"].asColor();
  fx.hit.numberSeconds = seconds(h["numberSeconds"]);
  fx.hit.pool = pool(h["pool"]);

  const Node wall = root["wall"];
  fx.wall.spark = wall["spark"].asAssetPath();
  fx.wall.sparkSize = size(wall["sparkSize"]);
  fx.wall.sparkColor = wall["sparkColor"].asColor();
  fx.wall.sparkSeconds = seconds(wall["sparkSeconds"]);

  const Node flashes = root["flashes"];
  // File order is kept, and it matters when a body is listed twice: flashFor() returns the first
  // match.
  for (size_t i = 0; i < flashes.size(); ++i)
    fx.flashes.emplace_back(flashes[i]["body"].asAssetPath(), flashes[i]["flash"].asAssetPath());

  const Node trail = root["healthTrail"];
  fx.healthTrail.color = trail["color"].asColor();
  fx.healthTrail.holdSeconds = trail["holdSeconds"].asFloat(0, 10);
  fx.healthTrail.drainSeconds = seconds(trail["drainSeconds"]);

  const Node names = root["names"];
  fx.names.fontSize = fontSize(names["fontSize"]);
  fx.names.color = names["color"].asColor();

  const Node m = root["marker"];
  fx.marker.ring = m["ring"].asAssetPath();
  fx.marker.ringSize = size(m["ringSize"]);
  fx.marker.color = m["color"].asColor();
  fx.marker.label = m["label"].asNonEmptyString();
  fx.marker.fontSize = fontSize(m["fontSize"]);

  const Node sh = root["shake"];
  // The amounts may go down to 0, unlike the lengths beside them, which start at 0.01.
  fx.shake.killAmount = sh["killAmount"].asFloat(0, 2);
  fx.shake.killSeconds = seconds(sh["killSeconds"]);
  fx.shake.hitAmount = sh["hitAmount"].asFloat(0, 2);
  fx.shake.hitSeconds = seconds(sh["hitSeconds"]);

  const Node t = root["trails"];
  fx.trails.skid = t["skid"].asAssetPath();
  fx.trails.skidSpacing = size(t["skidSpacing"]);
  fx.trails.skidSeconds = seconds(t["skidSeconds"]);
  fx.trails.skidGrip = t["skidGrip"].asFloat(1, 1000);
  fx.trails.skidMinSpeed = t["skidMinSpeed"].asFloat(0, 50);
  fx.trails.skidPool = pool(t["skidPool"]);
  fx.trails.dust = t["dust"].asAssetPath();
  fx.trails.dustMinSpeed = t["dustMinSpeed"].asFloat(0, 50);
  fx.trails.dustEvery = seconds(t["dustEvery"]);
  fx.trails.dustSeconds = seconds(t["dustSeconds"]);
  fx.trails.dustPool = pool(t["dustPool"]);
  const Node colours = t["dustColors"];
  for (size_t i = 0; i < colours.size(); ++i) fx.trails.dustColors.push_back(colours[i].asColor());
  // The dust picks its colour by floor index modulo this count, so a short list repeats: with 3
  // colours, floor 4 gets colour 1.
  if (fx.trails.dustColors.empty()) colours.fail("at least one colour");

  const Node p = root["powerUps"];
  fx.powerUps.labelSize = fontSize(p["labelSize"]);
  fx.powerUps.labelSeconds = seconds(p["labelSeconds"]);
  fx.powerUps.timerSize = p["timerSize"].asFloat(16, 256);
  for (PowerType type : kPowers) {
    // The file names a power by its text and the array places it by its enum value, so the order
    // of entries in the file does not matter.
    const Node k = p[PowerTypeName(type)];
    PowerUpFx& kind = fx.powerUps.kinds[static_cast<size_t>(type)];
    kind.label = k["label"].asNonEmptyString();
    kind.color = k["color"].asColor();
    kind.timed = k["timed"].asBool();
  }
  return fx;
}

const EffectsContent& EffectsContent::Get() {
  // A function-local static: built on the first call and kept until the program ends, so
  // references into it stay good, and later edits to the data are not picked up.
  static const EffectsContent content = Parse(content::DataFile::Load(kFile));
  return content;
}

const PowerUpFx& EffectsContent::powerUp(PowerType type) const {
  const auto i = static_cast<size_t>(type);
  // A value past the last slot gets slot 0 instead of reading outside the array: with 6 slots, 5
  // is the last that counts and 6 falls back.
  return i < powerUps.kinds.size() ? powerUps.kinds[i] : powerUps.kinds[0];
}

const std::string& EffectsContent::flashFor(const std::string& bodySprite) const {
  // Static because the function returns a reference, which must outlive the call even when nothing
  // matches.
  static const std::string none;
  for (const auto& [body, flash] : flashes)
    if (body == bodySprite) return flash;
  return none;
}

namespace content {
void RegisterEffectsContent() {
  // Loads the file afresh instead of calling Get(), so the check neither fills nor depends on the
  // shared copy.
  RegisterValidator("effects", [] { EffectsContent::Parse(DataFile::Load(EffectsContent::kFile)); });
}
}  // namespace content

}  // namespace rb::game
