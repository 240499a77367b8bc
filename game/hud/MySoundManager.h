// MySoundManager: plays every sound of a scene. Other components never touch audio: they ask for a
// sound by its SoundType and the manager puts that type's clip on its channel (music, effects, crowd
// or buzzer) and plays it from the start, obeying the two "off" flags of the store on every request.
//
//   if (auto* sm = MySoundManager::instance.get()) sm->PlaySounds(SoundType::Car_Hit);
//
// Each scene that makes sounds holds its own manager (see SoundManagerBuilder.h); a second one in the
// same scene removes itself when it wakes.
#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "game/Types.h"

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

  void PlaySounds(SoundType soundType);
  void StopSounds(SoundType soundType);

  // The clip field and the channel that serve a sound type (null when the scene left them empty).
  AudioClipPtr* ClipFor(SoundType soundType);
  AudioSource* ChannelFor(SoundType soundType) const;

  void Awake() override;
  void Start() override;
  void reflect(Reflector& r) override;
};

}  // namespace rb::game
