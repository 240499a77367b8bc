#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>

#include "engine/platform/AssetPath.h"

namespace rb {

namespace {

struct Mixer {
  bool open = false;
  bool muted = false;
  bool subsystem = false;
  std::string driver;
  std::vector<Ref<AudioSource>> owners;  // per channel: the source that started what plays there
};

Mixer& M() {
  static Mixer m;
  return m;
}

std::map<std::string, std::shared_ptr<AudioClip>>& clips() {
  static std::map<std::string, std::shared_ptr<AudioClip>> c;
  return c;
}

float wavLength(const std::string& data) {
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  if (!rw) return -1;
  SDL_AudioSpec wav{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) return -1;
  SDL_FreeWAV(buf);
  int bytes = SDL_AUDIO_BITSIZE(wav.format) / 8;
  if (wav.freq <= 0 || wav.channels == 0 || bytes <= 0) return -1;
  return static_cast<float>(len) / static_cast<float>(wav.freq * wav.channels * bytes);
}

float chunkLength(const Mix_Chunk* c) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!c || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
  int bytes = SDL_AUDIO_BITSIZE(format) / 8;
  return static_cast<float>(c->alen) / static_cast<float>(freq * channels * (bytes > 0 ? bytes : 2));
}

constexpr int kMixRate = 22050;

bool tryOpen(bool dummy, int channels, std::string& error) {
  if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // The mixer runs at the clips' own rate (the synthesis tool writes 22,050 Hz), and the device is
  // asked to keep it: SDL then converts in its audio thread. A mixer at another rate resamples each
  // clip when it is first played, 50 ms on the main thread for the music and a hitch for every first
  // explosion. 512 frames keep the latency at 23 ms.
  if (Mix_OpenAudioDevice(kMixRate, MIX_DEFAULT_FORMAT, 2, 512, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mixer& m = M();
  m.open = true;
  m.subsystem = true;
  const char* d = SDL_GetCurrentAudioDriver();
  m.driver = d ? d : "";
  m.owners.assign(static_cast<size_t>(Mix_AllocateChannels(channels)), Ref<AudioSource>());
  return true;
}

}  // namespace

// --- clips -----------------------------------------------------------------------------------------

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto& c = clips();
  if (auto it = c.find(path); it != c.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->data_ = AssetPath::ReadFile(AssetPath::Resolve(path)).value_or(std::string());
  float len = clip->data_.empty() ? -1 : wavLength(clip->data_);
  if (len < 0 && !clip->data_.empty() && M().open) {
    // Not a WAV file: the mixer may still decode it (and logs when it cannot).
    if (Mix_Chunk* ch = clip->chunk()) len = chunkLength(ch);
    if (clip->decodeFailed_) clip->missing = true;
  } else if (len < 0) {
    Log::Error("Missing or broken sound: ", path);
    clip->missing = true;
  }
  if (clip->missing) clip->data_.clear();
  if (len < 0) len = 0;
  clip->length = len;
  c[path] = clip;
  return clip;
}

void AudioClip::ClearCache() {
  for (auto& [p, c] : clips()) c->releaseChunk();
  clips().clear();
}

Mix_Chunk* AudioClip::chunk() {
  if (!M().open || missing || decodeFailed_ || data_.empty()) return nullptr;
  if (chunk_) return chunk_;
  SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
  chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk_) {
    decodeFailed_ = true;
    Log::Error("Missing or broken sound: ", path, " (", Mix_GetError(), ")");
  }
  return chunk_;
}

void AudioClip::releaseChunk() {
  if (chunk_ && M().open) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}

AudioClip::~AudioClip() { releaseChunk(); }

// --- sources ---------------------------------------------------------------------------------------

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  playing_ = true;
  startedAt_ = Time::unscaledTime();
  length_ = clip->length;
  Mix_Chunk* ch = clip->chunk();
  if (!ch) return;
  int c = Mix_PlayChannel(-1, ch, loop ? -1 : 0);
  if (c < 0) return;  // every channel busy: the state is kept, the sound is skipped
  auto& owners = M().owners;
  if (static_cast<size_t>(c) >= owners.size()) owners.resize(static_cast<size_t>(c) + 1);
  owners[static_cast<size_t>(c)] = this;
  channel_ = c;
  playingChunk_ = ch;
  applyVolume();
}

void AudioSource::Stop() {
  auto& owners = M().owners;
  if (channel_ >= 0 && static_cast<size_t>(channel_) < owners.size() &&
      owners[static_cast<size_t>(channel_)].get() == this) {
    if (M().open) Mix_HaltChannel(channel_);
    owners[static_cast<size_t>(channel_)].reset();
  }
  channel_ = -1;
  playingChunk_ = nullptr;
  playing_ = false;
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  return loop ? length_ > 0 : Time::unscaledTime() - startedAt_ < static_cast<double>(length_);
}

void AudioSource::applyVolume() {
  auto& owners = M().owners;
  if (!M().open || channel_ < 0 || static_cast<size_t>(channel_) >= owners.size() ||
      owners[static_cast<size_t>(channel_)].get() != this)
    return;
  float v = (mute || M().muted) ? 0.0f : Mathf::Clamp01(std::isnan(volume) ? 0.0f : volume);
  Mix_Volume(channel_, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

// --- facade and system -----------------------------------------------------------------------------

void Audio::SetMuted(bool muted) {
  M().muted = muted;
  for (auto& o : M().owners)
    if (AudioSource* s = o.get()) s->applyVolume();
}
bool Audio::muted() { return M().muted; }
bool Audio::deviceOpen() { return M().open; }
const std::string& Audio::driver() { return M().driver; }

std::vector<Audio::SourceInfo> Audio::Sources() {
  std::vector<SourceInfo> out;
  Engine* e = Engine::currentOrNull();
  if (!e) return out;
  for (Component* c : e->liveComponents()) {
    auto* s = dynamic_cast<AudioSource*>(c);
    if (!s || s->gameObject().isDestroyPending()) continue;
    out.push_back({s->gameObject().path(), s->clip ? s->clip->path : std::string(), s->isPlaying(), s->volume,
                   s->loop});
  }
  return out;
}

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(Options options) {
  Mixer& m = M();
  if (m.open) return;  // one mixer per process
  std::string error;
  if (m.muted) {
    if (!tryOpen(true, options.channels, error)) Log::Error("Sound is off: ", error, "; running silent");
    return;
  }
  if (tryOpen(false, options.channels, error)) return;
  std::string second;
  if (tryOpen(true, options.channels, second))
    Log::Error("No audio device (", error, "); sound is off");
  else
    Log::Error("No audio device (", error, "); running silent");
}

AudioSystem::~AudioSystem() {
  Mixer& m = M();
  if (!m.open) return;
  Mix_HaltChannel(-1);
  for (auto& o : m.owners)
    if (AudioSource* s = o.get()) s->channel_ = -1;
  m.owners.clear();
  for (auto& [p, c] : clips()) c->releaseChunk();
  Mix_CloseAudio();
  m.open = false;
  m.driver.clear();
  if (m.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m.subsystem = false;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

void AudioSystem::OnLateUpdate() {
  for (auto& o : M().owners)
    if (AudioSource* s = o.get()) s->applyVolume();
}

}  // namespace rb
