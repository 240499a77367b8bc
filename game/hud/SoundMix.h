// SoundMix: how the game's sounds sit together, from assets/data/mix.json. The gain of each bus, the
// fades of a cut and of a scene change, how far a stinger ducks the music, how hits vary with the
// impact, and how the engines and the skid follow the cars. The sound manager and the car sounds
// read it; every number a listener would tune lives here, not in their code.
//
//   const SoundMix& mix = SoundMix::Get();
//   float g = DbToGain(mix.busDb[static_cast<int>(AudioBus::Music)]);
#pragma once

#include <array>

#include "engine/audio/Audio.h"

namespace rb::game {

namespace content {
class DataFile;
}

float DbToGain(float db);

struct SoundMix {
  static constexpr const char* kFile = "assets/data/mix.json";

  std::array<float, kAudioBusCount> busDb{0, 0, 0, 0};

  struct Fades {
    float cut = 0.008f;            // a sound stopped or replaced on its channel
    float musicRelease = 0.8f;     // the music and the crowd when their scene goes
    float effectsRelease = 0.25f;  // whatever else still sounds then
  } fades;

  // A stinger (level complete, game over) turns the music down while it plays.
  struct Duck {
    float depthDb = -12;
    float attack = 0.15f;
    float release = 1.2f;
  } duck;

  // Hits: a pitch anywhere within +-semitones, a level from the impact speed and a little jitter.
  struct Impacts {
    float semitones = 2;
    float jitterDb = 1.5f;
    float softSpeed = 0.5f;  // m/s: this or slower plays at softDb
    float hardSpeed = 6;     // m/s: this or faster plays at 0 dB
    float softDb = -14;
  } impacts;

  // Engines: pitch and level rise with speed; opponents near the player's car are heard quieter.
  struct Engine {
    float topSpeed = 6;  // m/s at which the engine is at its top
    float idlePitch = 0.8f, topPitch = 1.6f;
    float idleLevel = 0.15f, topLevel = 0.45f;
    float opponentLevel = 0.45f;
    float opponentRange = 7;  // m: beyond this an opponent is not heard
    int opponents = 2;        // how many of the nearest are heard at once
  } engine;

  // The skid: turning fast at speed; its level follows how hard the turn is.
  struct Skid {
    float turnRate = 200;   // degrees per second for a full skid
    float minSpeed = 1.5f;  // m/s: slower turns are silent
    float level = 0.7f;
    float attack = 0.04f, release = 0.3f;  // seconds
  } skid;

  // The settings of this run: loaded from kFile on first use; defaults when it cannot be read (the
  // start-up check stops the game before that can happen).
  static const SoundMix& Get();
  static SoundMix Parse(const content::DataFile& file);
  // The start-up check; throws content::ContentError naming the field at fault.
  static void Validate();
};

}  // namespace rb::game
