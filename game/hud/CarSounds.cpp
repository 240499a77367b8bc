#include "game/hud/CarSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "game/battle/BattleEvents.h"
#include "game/cars/AIManager.h"
#include "game/cars/AI_Controller.h"
#include "game/cars/HealthManager.h"
#include "game/hud/MySoundManager.h"
#include "game/state/GameConfiguration.h"

namespace rb::game {

namespace {

using GC = GameConfiguration;

// Physics steps at 50 Hz under frames at 60: a car's movement per frame comes in uneven bites, so
// its speed and turn are smoothed over a few frames before the sound follows them.
constexpr float kMotionSmoothing = 0.12f;
// Farther than this in one frame is a car put somewhere (a respawn), not driven there.
constexpr float kTeleport = 2.0f;
// A pair of engines an exact octave or unison apart beat together; the opponents sit a little off.
constexpr float kOpponentDetune[] = {0.96f, 1.045f, 0.985f, 1.02f};
constexpr float kPanWidth = 0.6f;
constexpr float kEngineFade = 0.25f;
constexpr float kSkidAudible = 0.02f;

float approach(float current, float target, float dt, float seconds) {
  if (seconds <= 0 || dt <= 0) return dt > 0 ? target : current;
  return current + (target - current) * (1.0f - std::exp(-dt / seconds));
}

bool alive(const GameObject* car) {
  if (!car || !car->activeInHierarchy() || car->isDestroyPending()) return false;
  const auto* health = car->GetComponent<HealthManager>();
  return !health || health->health > 0;
}

// Starts the loop when it should sound and is silent, stops it (with its fade) when it should not.
void drive(AudioSource& src, const AudioClipPtr& clip, bool sound, float volume, float pitch, float pan) {
  src.volume = volume;
  src.pitch = pitch;
  src.pan = pan;
  if (sound && clip && (!src.isPlaying() || src.clip != clip)) {
    src.clip = clip;
    src.loop = true;
    src.Play();
  } else if (!sound && src.isPlaying()) {
    src.Stop();
  }
}

// The clip's own level in the mix (sounds.json), as the manager plays every clip.
float clipLevel(const MySoundManager* sm, SoundType t) {
  return sm ? DbToGain(sm->typeMix[static_cast<size_t>(t)].levelDb) : 1.0f;
}

}  // namespace

EngineNote EngineNoteAt(const SoundMix::Engine& m, float speed) {
  const float t = std::clamp(std::isfinite(speed) ? speed / m.topSpeed : 0.0f, 0.0f, 1.0f);
  // Revs climb quickly off the line and flatten towards the top, as a geared engine sounds.
  const float revs = 1.0f - (1.0f - t) * (1.0f - t);
  return {m.idlePitch + (m.topPitch - m.idlePitch) * revs, m.idleLevel + (m.topLevel - m.idleLevel) * revs};
}

float OpponentAttenuation(const SoundMix::Engine& m, float distance) {
  if (!std::isfinite(distance) || distance >= m.opponentRange) return 0;
  const float near = 1.0f - std::max(distance, 0.0f) / m.opponentRange;
  return m.opponentLevel * near * near;
}

float SkidAmount(const SoundMix::Skid& m, float turnRate, float speed) {
  if (!std::isfinite(turnRate) || !std::isfinite(speed) || speed < m.minSpeed) return 0;
  return std::clamp(std::abs(turnRate) / m.turnRate, 0.0f, 1.0f);
}

void CarSounds::Tracked::follow(const Transform& t, float dt) {
  const Vec2 p = t.position().xy();
  const float h = t.rotation();
  if (known && dt > 0) {
    const float moved = (p - position).magnitude();
    const float rawSpeed = moved > kTeleport ? speed : moved / dt;
    const float rawTurn = moved > kTeleport ? 0.0f : Mathf::DeltaAngle(heading, h) / dt;
    speed = approach(speed, rawSpeed, dt, kMotionSmoothing);
    turnRate = approach(turnRate, rawTurn, dt, kMotionSmoothing);
  } else if (dt <= 0) {
    // Frozen (a panel holds the time scale at 0): the engines idle.
    speed = 0;
    turnRate = 0;
  }
  position = p;
  heading = h;
  known = true;
}

void CarSounds::Awake() {
  BattleEvents::Of(*this).playerCarSpawned.Subscribe(
      *this, [this](const PlayerCarSpawned& e) { playerCar_ = e.car; }, BattleListener::Presentation);
}

void CarSounds::Update() {
  const float dt = Time::deltaTime();
  MySoundManager* sm = MySoundManager::instance.get();
  const bool heard = sm && GC::GetIntegerKeyValue(GC::SoundKey) == 0;
  GameObject* player = playerCar_.get();
  updatePlayer(player, dt, heard);
  updateOpponents(alive(player) ? player : nullptr, dt, heard);
  updateSkid(dt, heard);
}

void CarSounds::updatePlayer(GameObject* car, float dt, bool heard) {
  AudioSource* src = PlayerEngineSource.get();
  MySoundManager* sm = MySoundManager::instance.get();
  if (!alive(car)) {
    player_ = {};
    if (src) drive(*src, nullptr, false, 0, 1, 0);
    return;
  }
  player_.follow(car->transform(), dt);
  if (!src) return;
  src->fadeOut = kEngineFade;
  const EngineNote note = EngineNoteAt(SoundMix::Get().engine, player_.speed);
  drive(*src, sm ? sm->Car_Engine_Sound : nullptr, heard, note.level * clipLevel(sm, SoundType::Car_Engine),
        note.pitch, 0);
}

void CarSounds::updateOpponents(const GameObject* player, float dt, bool heard) {
  // Keep following the cars that are still there, pick up new ones.
  std::erase_if(opponents_, [](const Opponent& o) { return !alive(o.car.get()); });
  if (AIManager* ai = AIManager::instance.get()) {
    for (const Ref<AI_Controller>& car : ai->Ai_s) {
      if (!car || !alive(&car->gameObject())) continue;
      const bool known = std::any_of(opponents_.begin(), opponents_.end(),
                                     [&](const Opponent& o) { return o.car.get() == &car->gameObject(); });
      if (!known) opponents_.push_back({&car->gameObject(), {}});
    }
  }
  for (Opponent& o : opponents_) o.motion.follow(o.car->transform(), dt);

  const SoundMix::Engine& m = SoundMix::Get().engine;
  const Vec2 listener = player ? player->transform().position().xy() : Vec2{};
  std::sort(opponents_.begin(), opponents_.end(), [&](const Opponent& a, const Opponent& b) {
    return (a.motion.position - listener).magnitude() < (b.motion.position - listener).magnitude();
  });
  float halfWidth = 7;
  if (Camera* cam = Camera::main()) halfWidth = std::max(1.0f, cam->orthographicSize * 16.0f / 9.0f);

  MySoundManager* sm = MySoundManager::instance.get();
  const AudioClipPtr clip = sm ? sm->Car_Engine_Sound : nullptr;
  const auto heardCount = std::min<size_t>(static_cast<size_t>(std::max(m.opponents, 0)), opponents_.size());
  for (size_t i = 0; i < OpponentEngineSources.size(); ++i) {
    AudioSource* src = OpponentEngineSources[i].get();
    if (!src) continue;
    src->fadeOut = kEngineFade;
    if (!player || i >= heardCount) {
      drive(*src, clip, false, 0, 1, 0);
      continue;
    }
    const Opponent& o = opponents_[i];
    const EngineNote note = EngineNoteAt(m, o.motion.speed);
    const float level = note.level * clipLevel(sm, SoundType::Car_Engine) *
                        OpponentAttenuation(m, (o.motion.position - listener).magnitude());
    const float pan = std::clamp((o.motion.position.x - listener.x) / halfWidth, -1.0f, 1.0f) * kPanWidth;
    const float detune = kOpponentDetune[i % std::size(kOpponentDetune)];
    drive(*src, clip, heard && level > 0, level, note.pitch * detune, pan);
  }
}

void CarSounds::updateSkid(float dt, bool heard) {
  const SoundMix::Skid& m = SoundMix::Get().skid;
  const float target = SkidAmount(m, player_.turnRate, player_.speed);
  skid_ = approach(skid_, target, dt, target > skid_ ? m.attack : m.release);
  AudioSource* src = SkidSource.get();
  if (!src) return;
  MySoundManager* sm = MySoundManager::instance.get();
  const float topSpeed = SoundMix::Get().engine.topSpeed;
  const float pitch = 0.9f + 0.2f * std::clamp(player_.speed / topSpeed, 0.0f, 1.0f);
  // A skid that has died away lets its channel go; a new turn starts it again.
  const bool sounding = heard && (skid_ > kSkidAudible || (src->isPlaying() && skid_ > kSkidAudible / 4));
  drive(*src, sm ? sm->Car_Drift_Sound : nullptr, sounding,
        m.level * skid_ * clipLevel(sm, SoundType::Car_Drift), pitch, 0);
}

void CarSounds::reflect(Reflector& r) {
  r("PlayerEngineSource", PlayerEngineSource);
  r("OpponentEngineSources", OpponentEngineSources);
  r("SkidSource", SkidSource);
}

CarSounds& BuildCarSounds(Scene& s) {
  const SoundMix& mix = SoundMix::Get();
  GameObject& go = s.CreateObject("CarSounds");
  auto& cs = go.AddComponent<CarSounds>();
  auto source = [&](const std::string& name) {
    auto& src = s.CreateObject(name, &go.transform()).AddComponent<AudioSource>();
    src.loop = true;
    src.volume = 0;
    src.bus = AudioBus::Effects;
    src.fadeOut = mix.fades.cut;
    src.releaseFade = mix.fades.effectsRelease;
    return Ref<AudioSource>(&src);
  };
  cs.PlayerEngineSource = source("PlayerEngineSource");
  for (int i = 0; i < mix.engine.opponents; ++i)
    cs.OpponentEngineSources.push_back(source("OpponentEngineSource" + std::to_string(i)));
  cs.SkidSource = source("SkidSource");
  return cs;
}

}  // namespace rb::game
