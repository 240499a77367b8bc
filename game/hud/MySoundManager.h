// MySoundManager: plays every sound of a scene. Other components never touch audio: they ask for a
// sound by its SoundType and the manager puts that type's clip on its channel (music, effects, crowd
// or buzzer) and plays it from the start, obeying the two "off" flags of the store on every request.
//
//   if (auto* sm = MySoundManager::instance.get()) sm->PlaySounds(SoundType::Car_Hit);
//   if (auto* sm = MySoundManager::instance.get()) sm->PlayImpact(SoundType::Wall_Hit, impactSpeed);
//
// The mix around those rules (SoundMix.h): each type plays on its bus at its own level; a new effect
// still replaces the one before, with a short fade; hits vary in pitch and level and are louder the
// harder the impact; a stinger ducks the music while it plays; a music request leaves the same music
// running rather than start it over. The kill's cheer has a source of its own beside the four
// channels, so it never cuts the explosion it goes with.
//
// Each scene that makes sounds holds its own manager (see SoundManagerBuilder.h); a second one in the
// same scene removes itself when it wakes.
#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/Types.h"
#include "game/hud/SoundVariation.h"

namespace rb::game {

class MySoundManager : public Component {
  RB_COMPONENT(MySoundManager)
 public:
  inline static Ref<MySoundManager> instance;

  Ref<AudioSource> BGAudioSource;
  Ref<AudioSource> SoundAudioSource;
  Ref<AudioSource> CroudAudioSource;
  Ref<AudioSource> BuzzerAudioSource;

  AudioClipPtr BGSound;
  AudioClipPtr Croud_Happy_Sound;
  AudioClipPtr Croud_Idle_Sound;
  AudioClipPtr Car_Hit_Sound;
  AudioClipPtr Car_Engine_Sound;
  AudioClipPtr Car_Drift_Sound;
  AudioClipPtr Wall_Hit_Sound;
  AudioClipPtr Item_Pick_Sound;
  AudioClipPtr Nitro_Sound;
  AudioClipPtr btnClickSound;
  AudioClipPtr gameOverSound;
  AudioClipPtr gameCompleteSound;
  AudioClipPtr Explosion_Sound;
  AudioClipPtr Popup_Panel_Sound;
  AudioClipPtr Countdown_Sound;
  AudioClipPtr Fight_Begin_Sound;
  AudioClipPtr Buzzer_Sound;

  Ref<AudioSource> CheerAudioSource;

  // How each type sits in the mix: its bus and its level against the others.
  struct TypeMix {
    AudioBus bus = AudioBus::Effects;
    float levelDb = 0;
  };
  std::array<TypeMix, kSoundTypeCount> typeMix{};

  void PlaySounds(SoundType soundType);
  void StopSounds(SoundType soundType);
  // A collision's sound (Car_Hit, Wall_Hit): on the same channel as PlaySounds puts it, at a pitch
  // and level drawn for this hit; `impactSpeed` (m/s, the cars' closing speed) sets how loud.
  void PlayImpact(SoundType soundType, float impactSpeed);
  // The crowd cheers: a car was destroyed.
  void Cheer();

  // The clip field and the channel that serve a sound type (null when the scene left them empty).
  AudioClipPtr* ClipFor(SoundType soundType);
  AudioSource* ChannelFor(SoundType soundType) const;

  // The music's duck under a stinger, in dB now (0 when none).
  float musicDuckDb() const { return duckDb_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void reflect(Reflector& r) override;

 private:
  void play(SoundType soundType, float extraDb, float pitch);
  void applyBuses();

  SoundVariation variation_;
  std::array<float, 4> channelVolumes_{1, 1, 1, 1};  // as the scene set them: music, effects, crowd, buzzer
  bool volumesRead_ = false;
  double duckUntil_ = -1;
  float duckDb_ = 0;
  double lastUpdate_ = 0;
};

}  // namespace rb::game
