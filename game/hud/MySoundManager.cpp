/*
 * Turns a request for a SoundType into a clip on an audio source, at a level built from the
 * scene's volume, the type's mix and, for collisions, the closing speed. PlaySounds and PlayImpact
 * check the stored off flags, then share play(), which finds clip and channel and starts them;
 * Cheer drives its own source instead. When play() starts a stinger it sets duckUntil_, and Update
 * follows that time frame by frame, easing duckDb_ and handing it to the music bus through
 * applyBuses.
 */
#include "game/hud/MySoundManager.h"

#include <algorithm>
#include <cmath>

#include "game/SceneNames.h"
#include "game/hud/SoundMix.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {
using GC = GameConfiguration;

bool effectsOff() { return GC::GetIntegerKeyValue(GC::SoundKey) != 0; }

// The two end-of-game sounds: play() ducks the music for as long as one of them lasts.
bool isStinger(SoundType t) { return t == SoundType::gameComplete || t == SoundType::gameOver; }

// The level of a hit from the closing speed: soft knocks quiet, hard rams at full level.
float impactDb(const SoundMix::Impacts& m, float speed) {
  // A NaN or infinite speed counts as no speed, so it gives the quietest hit; the sign is dropped.
  const float s = std::isfinite(speed) ? std::abs(speed) : 0.0f;
  // 0 at or below softSpeed, 1 at or above hardSpeed. A quarter of the way up, t = 0.25 and its
  // root is 0.5, so half of softDb is already gone; at t = 1 the result is 0 dB.
  const float t = std::clamp((s - m.softSpeed) / (m.hardSpeed - m.softSpeed), 0.0f, 1.0f);
  // Loudness grows fast at first: a firm ram is already most of a full one.
  return m.softDb * (1.0f - std::sqrt(t));
}
}  // namespace

// The newcomer returns before touching instance, so callers keep reaching the manager that woke
// first.
void MySoundManager::Awake() {
  if (MySoundManager* other = instance.get(); other && other != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

void MySoundManager::Start() {
  // Before the first sound, so that it already plays through buses at the mix's levels.
  applyBuses();
  const std::string& scene = SceneManager::GetActiveScene().name();
  if (scene == kGamePlayScene) {
    PlaySounds(SoundType::BG_sound);
    PlaySounds(SoundType::Croud_Idle);
  } else if (scene == kMainMenuScene) {
    // The menus' own quiet loop (the scene gives it as BGSound).
    PlaySounds(SoundType::BG_sound);
  }
}

// The duck goes on the music bus alone, leaving the stinger itself at its level. Decibels add
// where gains multiply: a bus at -6 dB under a -12 dB duck plays at -18 dB.
void MySoundManager::applyBuses() {
  const SoundMix& mix = SoundMix::Get();
  for (int b = 0; b < kAudioBusCount; ++b) {
    float db = mix.busDb[static_cast<size_t>(b)];
    if (static_cast<AudioBus>(b) == AudioBus::Music) db += duckDb_;
    Audio::SetBusGain(static_cast<AudioBus>(b), DbToGain(db));
  }
}

void MySoundManager::Update() {
  // Unscaled: a stinger plays over panels that freeze the game.
  const double now = Time::unscaledTime();
  // lastUpdate_ starts at 0 and a frame may stall, so the step is capped at a quarter of a second;
  // otherwise the duck could jump instead of glide.
  const auto dt = static_cast<float>(std::clamp(now - lastUpdate_, 0.0, 0.25));
  lastUpdate_ = now;
  const SoundMix::Duck& duck = SoundMix::Get().duck;
  const float target = now < duckUntil_ ? duck.depthDb : 0.0f;
  // Exact equality is enough here: the min and max below land on target itself, and the buses are
  // then left alone.
  if (duckDb_ == target) return;
  // The duck moves in dB at the speed that takes its whole depth in its attack or release time.
  const float seconds = target < duckDb_ ? duck.attack : duck.release;
  // With a depth of -12 dB, an attack of 0.1 s and a frame of 0.02 s the step is 2.4 dB, so the
  // duck is full after five frames. A time of zero covers the whole distance at once.
  const float step = seconds > 0 ? std::abs(duck.depthDb) * dt / seconds : std::abs(target - duckDb_);
  duckDb_ = duckDb_ < target ? std::min(target, duckDb_ + step) : std::max(target, duckDb_ - step);
  applyBuses();
}

// Gives the field's address, so the scene builder can fill the clip through it. An empty field
// still has an address, which is why play() tests both the pointer and the clip behind it.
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

// Types without a case of their own share the effects source, so each of them replaces the one
// before.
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

// Does not look at the off flags: callers check them first. A missing clip or channel makes it a
// no-op.
void MySoundManager::play(SoundType soundType, float extraDb, float pitch) {
  if (!volumesRead_) {
    // The channels' volumes as the scene set them: each play sets its own level on top.
    const Ref<AudioSource>* channels[] = {&BGAudioSource, &SoundAudioSource, &CroudAudioSource,
                                          &BuzzerAudioSource};
    // Must happen once, before any volume is written below. Read again later, a channel set to 0.8
    // and played at -6 dB would give about 0.4 as its base, and every play would sink further.
    for (size_t i = 0; i < 4; ++i)
      if (AudioSource* a = channels[i]->get()) channelVolumes_[i] = a->volume;
    volumesRead_ = true;
  }
  AudioClipPtr* clip = ClipFor(soundType);
  AudioSource* channel = ChannelFor(soundType);
  if (!clip || !*clip || !channel) return;
  // The slots follow the order of the channels array above; effects is the fallback, as in
  // ChannelFor.
  const size_t slot = channel == BGAudioSource.get()       ? 0
                      : channel == CroudAudioSource.get()  ? 2
                      : channel == BuzzerAudioSource.get() ? 3
                                                           : 1;
  const TypeMix& m = typeMix[static_cast<size_t>(soundType)];
  channel->clip = *clip;
  channel->bus = m.bus;
  channel->volume = Mathf::Clamp01(channelVolumes_[slot] * DbToGain(m.levelDb + extraDb));
  channel->pitch = pitch;
  channel->Play();
  // Same unscaled clock as Update. A 3-second stinger started at 20 holds the duck until 23, and
  // the release follows.
  if (isStinger(soundType)) duckUntil_ = Time::unscaledTime() + (*clip)->length;
}

void MySoundManager::PlaySounds(SoundType soundType) {
  if (soundType == SoundType::BG_sound) {
    if (GC::GetIntegerKeyValue(GC::MusicKey) == 0) {
      AudioSource* music = BGAudioSource.get();
      // The music already running goes on: asking for it again (the settings panel opening) must not
      // start it over.
      if (music && BGSound && !(music->clip == BGSound && music->isPlaying())) play(soundType, 0, 1);
    }
    // The music has no effect clip: whatever the effects flag says, nothing more plays.
    return;
  }
  // One flag covers every type but the music, crowd and buzzer included.
  if (effectsOff()) return;
  play(soundType, 0, 1);
}

void MySoundManager::PlayImpact(SoundType soundType, float impactSpeed) {
  if (effectsOff()) return;
  const SoundMix::Impacts& m = SoundMix::Get().impacts;
  // Pitch and level are drawn separately, so repeated hits at one speed still differ.
  const float pitch = variation_.pitch(m.semitones);
  const float jitter = variation_.bipolar() * m.jitterDb;
  play(soundType, impactDb(m, impactSpeed) + jitter, pitch);
}

// Bypasses play(), so the clip, pitch and volume of the effects channel stay as they are.
void MySoundManager::Cheer() {
  if (effectsOff()) return;
  AudioSource* cheer = CheerAudioSource.get();
  if (!cheer || !Croud_Happy_Sound) return;
  cheer->clip = Croud_Happy_Sound;
  cheer->bus = typeMix[static_cast<size_t>(SoundType::Croud_Happy)].bus;
  cheer->Play();
}

// Stops a channel rather than a sound: whatever effect is running there ends, even if another type
// was named.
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
  r("CheerAudioSource", CheerAudioSource);
}

}  // namespace rb::game
