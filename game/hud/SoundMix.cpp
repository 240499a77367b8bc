/*
 * Reads the sound mix out of its JSON file and keeps one copy for the run. Parse gives each number
 * its allowed range as it reads it, and both Validate and Get fill the shared copy through it.
 * Validate lets an error out to its caller, while Get logs it and settles for the defaults.
 */
#include "game/hud/SoundMix.h"

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "game/content/DataFile.h"

namespace rb::game {

namespace {

// Empty until Validate or Get fills it. A static inside a function is built on the first call, so
// start-up order does not matter.
std::optional<SoundMix>& cached() {
  static std::optional<SoundMix> m;
  return m;
}

}  // namespace

// An amplitude factor, hence the 20: 0 dB gives 1 and -20 dB gives 0.1.
float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

SoundMix SoundMix::Parse(const content::DataFile& file) {
  auto root = file.root();
  SoundMix m;
  auto buses = root["buses"];
  for (int b = 0; b < kAudioBusCount; ++b)
    m.busDb[static_cast<size_t>(b)] = buses[AudioBusName(static_cast<AudioBus>(b))].asFloat(-60, 6);

  auto fades = root["fades"];
  m.fades.cut = fades["cut"].asFloat(0.001f, 0.05f);
  m.fades.musicRelease = fades["musicRelease"].asFloat(0.001f, 3);
  m.fades.effectsRelease = fades["effectsRelease"].asFloat(0.001f, 3);

  auto duck = root["duck"];
  m.duck.depthDb = duck["depthDb"].asFloat(-60, 0);
  m.duck.attack = duck["attack"].asFloat(0, 5);
  m.duck.release = duck["release"].asFloat(0, 10);

  auto impacts = root["impacts"];
  m.impacts.semitones = impacts["semitones"].asFloat(0, 12);
  m.impacts.jitterDb = impacts["jitterDb"].asFloat(0, 12);
  m.impacts.softSpeed = impacts["softSpeed"].asFloat(0, 100);
  m.impacts.hardSpeed = impacts["hardSpeed"].asFloat(0, 100);
  m.impacts.softDb = impacts["softDb"].asFloat(-60, 0);
  // Equal speeds fail too, so the span from softSpeed to hardSpeed is never zero.
  if (m.impacts.hardSpeed <= m.impacts.softSpeed) impacts["hardSpeed"].fail("a speed above softSpeed");

  auto engine = root["engine"];
  m.engine.topSpeed = engine["topSpeed"].asFloat(0.1f, 100);
  m.engine.idlePitch = engine["idlePitch"].asFloat(0.1f, 4);
  m.engine.topPitch = engine["topPitch"].asFloat(0.1f, 4);
  m.engine.idleLevel = engine["idleLevel"].asFloat(0, 1);
  m.engine.topLevel = engine["topLevel"].asFloat(0, 1);
  m.engine.opponentLevel = engine["opponentLevel"].asFloat(0, 1);
  m.engine.opponentRange = engine["opponentRange"].asFloat(0.1f, 100);
  m.engine.opponents = engine["opponents"].asInt(0, 8);

  auto skid = root["skid"];
  m.skid.turnRate = skid["turnRate"].asFloat(1, 10000);
  m.skid.minSpeed = skid["minSpeed"].asFloat(0, 100);
  m.skid.level = skid["level"].asFloat(0, 1);
  m.skid.attack = skid["attack"].asFloat(0.001f, 5);
  m.skid.release = skid["release"].asFloat(0.001f, 5);
  return m;
}

// Parse finishes before the assignment, so a throw leaves any earlier copy as it was.
void SoundMix::Validate() { cached() = Parse(content::DataFile::Load(kFile)); }

const SoundMix& SoundMix::Get() {
  auto& c = cached();
  if (!c) {
    try {
      c = Parse(content::DataFile::Load(kFile));
    } catch (const content::ContentError& e) {
      Log::Error(e.what());
      // Storing the defaults means a failed load is logged once and not tried again at each call.
      c = SoundMix{};
    }
  }
  return *c;
}

}  // namespace rb::game
