#include "game/hud/MySoundManager.h"

#include "game/scenes/Scenes.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;
}

void MySoundManager::Awake() {
  if (MySoundManager* other = instance.get(); other && other != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

void MySoundManager::Start() {
  if (SceneManager::GetActiveScene().name() != kGamePlayScene) return;
  PlaySounds(SoundType::BG_sound);
  PlaySounds(SoundType::Croud_Idle);
}

AudioClipPtr* MySoundManager::ClipFor(SoundType soundType) {
  switch (soundType) {
    case SoundType::BG_sound:
      return &BGSound;
    case SoundType::Croud_Happy:
      return &Croud_Happy_Sound;
    case SoundType::Croud_Idle:
      return &Croud_Idle_Sound;
    case SoundType::Car_Hit:
      return &Car_Hit_Sound;
    case SoundType::Car_Engine:
      return &Car_Engine_Sound;
    case SoundType::Car_Drift:
      return &Car_Drift_Sound;
    case SoundType::Wall_Hit:
      return &Wall_Hit_Sound;
    case SoundType::Item_Pick:
      return &Item_Pick_Sound;
    case SoundType::Nitro:
      return &Nitro_Sound;
    case SoundType::btn_click:
      return &btnClickSound;
    case SoundType::gameOver:
      return &gameOverSound;
    case SoundType::gameComplete:
      return &gameCompleteSound;
    case SoundType::Explosion:
      return &Explosion_Sound;
    case SoundType::Popup_Panel:
      return &Popup_Panel_Sound;
    case SoundType::countdown:
      return &Countdown_Sound;
    case SoundType::Fight_Begin:
      return &Fight_Begin_Sound;
    case SoundType::Buzzer:
      return &Buzzer_Sound;
  }
  return nullptr;
}

AudioSource* MySoundManager::ChannelFor(SoundType soundType) const {
  switch (soundType) {
    case SoundType::BG_sound:
      return BGAudioSource.get();
    case SoundType::Croud_Idle:
      return CroudAudioSource.get();
    case SoundType::Buzzer:
      return BuzzerAudioSource.get();
    default:
      return SoundAudioSource.get();
  }
}

void MySoundManager::PlaySounds(SoundType soundType) {
  if (soundType == SoundType::BG_sound) {
    if (GC::GetIntegerKeyValue(GC::MusicKey) == 0) {
      AudioSource* music = BGAudioSource.get();
      if (music && BGSound) {
        music->clip = BGSound;
        music->Play();
      }
    }
    // The music has no effect clip: whatever the effects flag says, nothing more plays.
    return;
  }
  if (GC::GetIntegerKeyValue(GC::SoundKey) != 0) return;
  AudioClipPtr* clip = ClipFor(soundType);
  AudioSource* channel = ChannelFor(soundType);
  if (!clip || !*clip || !channel) return;
  channel->clip = *clip;
  channel->Play();
}

void MySoundManager::StopSounds(SoundType soundType) {
  AudioSource* channel = soundType == SoundType::BG_sound ? BGAudioSource.get() : SoundAudioSource.get();
  if (channel) channel->Stop();
}

void MySoundManager::reflect(Reflector& r) {
  r("BGAudioSource", BGAudioSource);
  r("SoundAudioSource", SoundAudioSource);
  r("CroudAudioSource", CroudAudioSource);
  r("BuzzerAudioSource", BuzzerAudioSource);
  r("BGSound", BGSound);
  r("Croud_Happy_Sound", Croud_Happy_Sound);
  r("Croud_Idle_Sound", Croud_Idle_Sound);
  r("Car_Hit_Sound", Car_Hit_Sound);
  r("Car_Engine_Sound", Car_Engine_Sound);
  r("Car_Drift_Sound", Car_Drift_Sound);
  r("Wall_Hit_Sound", Wall_Hit_Sound);
  r("Item_Pick_Sound", Item_Pick_Sound);
  r("Nitro_Sound", Nitro_Sound);
  r("btnClickSound", btnClickSound);
  r("gameOverSound", gameOverSound);
  r("gameCompleteSound", gameCompleteSound);
  r("Explosion_Sound", Explosion_Sound);
  r("Popup_Panel_Sound", Popup_Panel_Sound);
  r("Countdown_Sound", Countdown_Sound);
  r("Fight_Begin_Sound", Fight_Begin_Sound);
  r("Buzzer_Sound", Buzzer_Sound);
}

}  // namespace rb::game
