/*
 * Decodes sound files into shared 16-bit samples and hands them to the mixer as voices, keeping
 * each source's playing state on the engine's clock. A path goes through the clip cache to a clip,
 * whose samples are decoded on load or on first use; Play passes them to Mixer with the source's
 * gain, pitch and pan. One process-wide State holds the mute flag, the bus gains and the source
 * that owns each mixer channel. Channels are reused, so a source acts on its channel only while
 * that table still names it. Each late update pushes the current gain, pitch and pan of the owning
 * sources to the mixer.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/audio/Mixer.h"
#include "engine/audio/Voice.h"
#include "engine/platform/AssetPath.h"

namespace rb {

namespace {

struct State {
  bool muted = false;
  std::array<float, kAudioBusCount> busGains{1, 1, 1, 1};
  // Grows on demand in Play. An entry may be empty, or name a source whose sound has already
  // ended, so readers test the reference before using it.
  std::vector<Ref<AudioSource>> owners;  // per channel: the source whose sound plays there now
};

State& S() {
  static State s;
  return s;
}

// Keyed by the path as the caller wrote it, not the resolved one: two spellings of one file give
// two clips.
std::map<std::string, std::shared_ptr<AudioClip>>& clips() {
  static std::map<std::string, std::shared_ptr<AudioClip>> c;
  return c;
}

// The samples of clips let go of that a voice may still play (a fade, a loop a muted run never ends):
// loading the clip again takes them up instead of decoding a second copy.
std::map<std::string, std::weak_ptr<const ClipPcm>>& released() {
  static std::map<std::string, std::weak_ptr<const ClipPcm>> r;
  return r;
}

// Playback speeds the voices accept; anything else plays at its own pitch.
float cleanPitch(float p) { return std::isfinite(p) && p > 0 ? std::clamp(p, 0.05f, 4.0f) : 1.0f; }

// A WAV file as 16-bit samples at its own rate (mono or stereo); nullptr when it is not one.
std::shared_ptr<ClipPcm> decodeWav(const std::string& data) {
  // The stream reads straight from `data` without copying it, so the string must outlive the
  // decoding.
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  if (!rw) return nullptr;
  SDL_AudioSpec wav{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) return nullptr;
  std::shared_ptr<ClipPcm> pcm;
  const int outChannels = wav.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt{};
  // The source rate is given on both sides, so only the format and channel count change; pitch and
  // the mixer's rate are left to the voices. Files with more than two channels are brought to
  // stereo.
  const int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS,
                                      static_cast<Uint8>(outChannels), wav.freq);
  auto keep = [&](const Uint8* bytes, std::size_t size) {
    pcm = std::make_shared<ClipPcm>();
    pcm->rate = wav.freq;
    pcm->channels = outChannels;
    pcm->samples.resize(size / 2);
    std::memcpy(pcm->samples.data(), bytes, pcm->samples.size() * 2);
  };
  if (wav.freq <= 0 || wav.channels == 0 || built < 0) {
    // Nothing SDL can turn into 16-bit samples.
  } else if (built == 0) {
    keep(buf, len);  // already 16-bit mono or stereo: the shipped clips
  } else {
    // SDL converts in place and may need more room than the input on the way, hence len times
    // len_mult. The finished size is len_cvt, which can be smaller than the buffer, so only that
    // much is kept.
    std::vector<Uint8> work(static_cast<std::size_t>(len) *
                            static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buf, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (SDL_ConvertAudio(&cvt) == 0) keep(work.data(), static_cast<std::size_t>(cvt.len_cvt));
  }
  SDL_FreeWAV(buf);
  return pcm;
}

// Anything else SDL_mixer reads (it needs an open device): its float stereo at the mixer's rate.
std::shared_ptr<ClipPcm> decodeWithMixer(const std::string& data, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    error = Mix_GetError();
    return nullptr;
  }
  auto pcm = std::make_shared<ClipPcm>();
  pcm->rate = Mixer::Get().rate();
  pcm->channels = 2;
  const auto* f = reinterpret_cast<const float*>(chunk->abuf);
  pcm->samples.resize(chunk->alen / sizeof(float));
  // Clamping comes before scaling because louder floats would overflow 16 bits: 1.5 becomes 32767,
  // and -0.5 becomes -16384 after rounding.
  for (std::size_t i = 0; i < pcm->samples.size(); ++i)
    pcm->samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(f[i], -1.0f, 1.0f) * 32767.0f));
  Mix_FreeChunk(chunk);
  return pcm;
}

}  // namespace

const char* AudioBusName(AudioBus bus) {
  switch (bus) {
    case AudioBus::Music:
      return "music";
    case AudioBus::Crowd:
      return "crowd";
    case AudioBus::Effects:
      return "effects";
    case AudioBus::Interface:
      return "interface";
  }
  return "effects";
}

// --- clips -----------------------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::shared_ptr<AudioClip> clip = LoadOnFirstPlay(path);
  clip->pcm();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadOnFirstPlay(const std::string& path) {
  auto& c = clips();
  if (auto it = c.find(path); it != c.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  std::error_code ec;
  // The error_code overload keeps a file system error from throwing; such a path counts as
  // missing. The missing clip is cached too, so asking for it again logs nothing new.
  if (std::filesystem::is_regular_file(AssetPath::Resolve(path), ec)) {
    clip->pending_ = true;
  } else {
    clip->missing = true;
    Log::Error("Missing or broken sound: ", path);
  }
  c[path] = clip;
  return clip;
}

void AudioClip::decode() {
  // Cleared before any work, so a clip that fails to decode is not tried again at every play.
  pending_ = false;
  if (auto it = released().find(path); it != released().end()) {
    // The lock yields null when the last voice has let go in the meantime, and decoding then goes
    // on from the file. The entry is dropped either way, since the clip itself now holds the
    // samples.
    pcm_ = it->second.lock();
    released().erase(it);
    if (pcm_) {
      length = pcm_->rate > 0 ? static_cast<float>(pcm_->frames()) / static_cast<float>(pcm_->rate) : 0;
      return;
    }
  }
  const std::string data = AssetPath::ReadFile(AssetPath::Resolve(path)).value_or(std::string());
  if (!data.empty()) pcm_ = decodeWav(data);
  if (!pcm_ && !data.empty() && Mixer::Get().isOpen()) {
    // Not a WAV file: the mixer may still decode it.
    std::string error;
    pcm_ = decodeWithMixer(data, error);
    if (!pcm_) Log::Error("Missing or broken sound: ", path, " (", error, ")");
  } else if (!pcm_) {
    Log::Error("Missing or broken sound: ", path);
  }
  missing = !pcm_;
  // For example, 22050 frames at 44100 per second give 0.5 seconds.
  if (pcm_ && pcm_->rate > 0) length = static_cast<float>(pcm_->frames()) / static_cast<float>(pcm_->rate);
}

void AudioClip::ClearCache() {
  clips().clear();
  released().clear();
}

void AudioClip::ReleaseUnused() {
  auto& c = clips();
  std::erase_if(released(), [](const auto& entry) { return entry.second.expired(); });
  // A use count of 1 means only the cache holds the clip. Its samples are remembered weakly, so
  // they live on only while something else, such as a voice, holds them.
  std::erase_if(c, [](const auto& entry) {
    if (entry.second.use_count() > 1 || entry.second->missing) return false;
    if (entry.second->pcm_) released()[entry.first] = entry.second->pcm_;
    return true;
  });
}

// Samples that only a voice still holds after ReleaseUnused are not counted.
std::size_t AudioClip::CachedBytes() {
  std::size_t bytes = 0;
  for (const auto& [path, clip] : clips())
    if (clip->pcm_) bytes += clip->pcm_->samples.size() * sizeof(std::int16_t);
  return bytes;
}

std::shared_ptr<const ClipPcm> AudioClip::pcm() {
  if (pending_) decode();
  return pcm_;
}

AudioClip::~AudioClip() = default;

// --- sources ---------------------------------------------------------------------------------------

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

float AudioSource::effectiveGain() const {
  if (mute || S().muted) return 0;
  // NaN is turned into silence first, as clamping would not reliably remove it. A volume of 0.8 on
  // a bus at 0.3 gives 0.24.
  const float v = Mathf::Clamp01(std::isnan(volume) ? 0.0f : volume);
  return v * S().busGains[static_cast<std::size_t>(bus)];
}

void AudioSource::Play() {
  // Runs before the clip test, so Play on a source whose clip was taken away still silences the
  // old sound.
  stopWithFade(fadeOut);
  if (!clip) return;
  std::shared_ptr<const ClipPcm> pcm = clip->pcm();  // first: decodes a clip loaded for its first play
  playing_ = true;
  startedAt_ = Time::unscaledTime();
  // Read after pcm(), because the clip's length is 0 until decoded. A 2 second clip at pitch 2
  // lasts 1 second; a pitch of 0 or NaN counts as 1.
  length_ = clip->length / cleanPitch(pitch);
  // For a missing clip length_ is 0, so isPlaying() is false at once although playing_ is set.
  if (!pcm) return;
  const int c = Mixer::Get().start({pcm, loop, effectiveGain(), cleanPitch(pitch), pan});
  if (c < 0) return;  // no device, or every channel busy: the state is kept, the sound is skipped
  auto& owners = S().owners;
  if (static_cast<size_t>(c) >= owners.size()) owners.resize(static_cast<size_t>(c) + 1);
  owners[static_cast<size_t>(c)] = this;
  channel_ = c;
}

void AudioSource::Stop() { stopWithFade(fadeOut); }

void AudioSource::stopWithFade(float seconds) {
  auto& owners = S().owners;
  // The channel may have gone to another source since this one's sound ended. Without the owner
  // test, a late Stop would cut off that other sound.
  if (channel_ >= 0 && static_cast<size_t>(channel_) < owners.size() &&
      owners[static_cast<size_t>(channel_)].get() == this) {
    // The sound fades on its channel; the channel is freed once it is silent.
    Mixer::Get().stop(channel_, seconds);
    owners[static_cast<size_t>(channel_)].reset();
  }
  channel_ = -1;
  playing_ = false;
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  // A one-shot ends by the clock alone, not by asking the mixer, and playing_ stays set until Stop
  // or the next Play. A loop runs until stopped, unless its clip has no length.
  return loop ? length_ > 0 : Time::unscaledTime() - startedAt_ < static_cast<double>(length_);
}

void AudioSource::applyTargets() {
  auto& owners = S().owners;
  if (channel_ < 0 || static_cast<size_t>(channel_) >= owners.size() ||
      owners[static_cast<size_t>(channel_)].get() != this)
    return;
  Mixer::Get().setTargets(channel_, effectiveGain(), cleanPitch(pitch), pan);
}

// --- facade and system -----------------------------------------------------------------------------

void Audio::SetMuted(bool muted) {
  // Before the system exists this only sets the flag its constructor reads; later, the sources
  // that own a channel get their new gain right away instead of at the next late update.
  S().muted = muted;
  for (auto& o : S().owners)
    if (AudioSource* s = o.get()) s->applyTargets();
}
bool Audio::muted() { return S().muted; }
bool Audio::deviceOpen() { return Mixer::Get().isOpen(); }
const std::string& Audio::driver() { return Mixer::Get().driver(); }
int Audio::mixRate() { return Mixer::Get().rate(); }

void Audio::SetBusGain(AudioBus bus, float gain) {
  // NaN and infinity become 0, and there is no upper limit. Voices already playing follow at the
  // next late update.
  S().busGains[static_cast<std::size_t>(bus)] = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
}
float Audio::busGain(AudioBus bus) { return S().busGains[static_cast<std::size_t>(bus)]; }
void Audio::SetPaused(bool paused) { Mixer::Get().setPaused(paused); }

std::vector<Audio::SourceInfo> Audio::Sources() {
  std::vector<SourceInfo> out;
  Engine* e = Engine::currentOrNull();
  if (!e) return out;
  for (Component* c : e->liveComponents()) {
    auto* s = dynamic_cast<AudioSource*>(c);
    if (!s || s->gameObject().isDestroyPending()) continue;
    const bool playing = s->isPlaying();
    // The pitch reported is the cleaned one the voice gets, while the volume is the raw field;
    // level shows what is left after clamping, bus gain and mute.
    out.push_back({s->gameObject().path(), s->clip ? s->clip->path : std::string(), playing, s->volume,
                   cleanPitch(s->pitch), s->loop, AudioBusName(s->bus), playing ? s->effectiveGain() : 0.0f});
  }
  return out;
}

Audio::MixStats Audio::Stats() { return Mixer::Get().stats(); }
void Audio::ResetStats() { Mixer::Get().resetStats(); }
void Audio::StartCapture(double maxSeconds) { Mixer::Get().startCapture(maxSeconds); }
std::vector<float> Audio::StopCapture() { return Mixer::Get().stopCapture(); }
void Audio::SetLockstep(bool on) { Mixer::Get().setLockstep(on); }
int Audio::voicesInUse() { return Mixer::Get().voicesInUse(); }
int Audio::channelCount() { return Mixer::Get().channelCount(); }

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(Options options) {
  Mixer& m = Mixer::Get();
  if (m.isOpen()) return;  // one mixer per process
  std::string error;
  if (S().muted) {
    if (!m.open(true, options, error)) Log::Error("Sound is off: ", error, "; running silent");
    return;
  }
  // The real device is tried first and the dummy driver second. Both log lines name the first
  // error, since that tells why there is no sound.
  if (m.open(false, options, error)) return;
  std::string second;
  if (m.open(true, options, second))
    Log::Error("No audio device (", error, "); sound is off");
  else
    Log::Error("No audio device (", error, "); running silent");
}

AudioSystem::~AudioSystem() {
  Mixer& m = Mixer::Get();
  if (!m.isOpen()) return;
  for (auto& o : S().owners)
    if (AudioSource* s = o.get()) s->channel_ = -1;
  S().owners.clear();
  // The longest release the game asks for is the music's; a little more covers the device's buffer.
  m.close(1.2f);
}

void AudioSystem::OnLateUpdate() {
  for (auto& o : S().owners)
    if (AudioSource* s = o.get()) s->applyTargets();
  Mixer& m = Mixer::Get();
  m.reap();
  // Unscaled time, the clock isPlaying() measures by, so slowed or stopped game time does not hold
  // the sound back.
  m.frameDone(Time::unscaledDeltaTime());
}

}  // namespace rb
