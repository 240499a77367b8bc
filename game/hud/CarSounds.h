// CarSounds: the arena's running sounds. The player's car has an engine whose pitch and level follow
// its speed, the opponents nearest to it are heard the same way but quieter (and to their side), and
// a hard turn at speed makes the tyres skid. The sound manager's clips (Car_Engine_Sound, a loop, and
// Car_Drift_Sound) play on sources of this component's own, so they never take the effects channel
// from the hits. Effects off silences them, as it silences every effect.
//
//   CarSounds& cs = BuildCarSounds(scene);   // in the battle scene, next to the sound manager
//
// The rules are plain functions (EngineNote, SkidAmount) so they can be checked without a scene.
#pragma once

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/hud/SoundMix.h"

namespace rb::game {

struct EngineNote {
  float pitch = 1;
  float level = 0;
};
// The note of an engine at `speed` m/s.
EngineNote EngineNoteAt(const SoundMix::Engine& m, float speed);
// How an opponent's engine is heard `distance` m from the player's car (0 beyond the range).
float OpponentAttenuation(const SoundMix::Engine& m, float distance);
// How hard a turn skids, 0 to 1: `turnRate` in degrees per second at `speed` m/s.
float SkidAmount(const SoundMix::Skid& m, float turnRate, float speed);

class CarSounds : public Component {
  RB_COMPONENT(CarSounds)
 public:
  Ref<AudioSource> PlayerEngineSource;
  std::vector<Ref<AudioSource>> OpponentEngineSources;
  Ref<AudioSource> SkidSource;

  // What the player's car does now, as the sounds read it.
  float playerSpeed() const { return player_.speed; }
  float skidLevel() const { return skid_; }

  void Awake() override;
  void Update() override;
  void reflect(Reflector& r) override;

 private:
  Ref<GameObject> playerCar_;  // told by the battle (PlayerCarSpawned)
  // A car followed from frame to frame: its speed from how far it moved, its turn from its heading.
  struct Tracked {
    Vec2 position;
    float heading = 0;
    float speed = 0;
    float turnRate = 0;
    bool known = false;
    void follow(const Transform& t, float dt);
  };
  struct Opponent {
    Ref<GameObject> car;
    Tracked motion;
  };

  void updatePlayer(GameObject* car, float dt, bool heard);
  void updateOpponents(const GameObject* player, float dt, bool heard);
  void updateSkid(float dt, bool heard);

  Tracked player_;
  std::vector<Opponent> opponents_;
  float skid_ = 0;
};

// The "CarSounds" object with its sources: "PlayerEngineSource", "OpponentEngineSource0".., and
// "SkidSource", each a loop on the effects bus.
CarSounds& BuildCarSounds(Scene& scene);

}  // namespace rb::game
