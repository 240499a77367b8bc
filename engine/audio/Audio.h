// Audio: clips loaded from assets/sounds and the sources that play them, mixed by SDL2_mixer.
//
//   Audio::SetMuted(muteFlag || headless);                        // before the system: no real device
//   engine.AddSystem(std::make_unique<AudioSystem>());
//   auto& src = obj.AddComponent<AudioSource>();
//   src.clip = AudioClip::Load("assets/sounds/button_click.wav");
//   src.bus = AudioBus::Interface;
//   src.pitch = 1.06f;                                             // before Play, or any time for loops
//   src.Play();                                                    // from the start; Stop(); isPlaying()
//   Audio::SetBusGain(AudioBus::Music, 0.3f);                      // the stingers' duck
//   for (auto& s : Audio::Sources()) ...                           // automation `sounds`
//
// The device: AudioSystem opens the default audio device; when that fails it falls back to SDL's dummy
// driver (mixing without output), else runs silent, with one log line. Muted runs open the dummy
// driver and never touch a real device. Either way every source keeps its state: isPlaying() is true
// from Play() for the clip's length at its pitch (forever when looping) on the engine's unscaled
// clock, so game logic and tests see the same channels with or without sound. A missing or unreadable
// clip logs one line and plays as silence of length zero. Clips are shared by path; a scene change lets
// go of those no scene holds any more, and a scene may leave its rare sounds undecoded until played.
//
// The mix: each playing source is a voice on a mixer channel of its own (see Voice.h), rendered on
// the audio thread at the source's volume times its bus's gain, resampled to its pitch; starting one
// takes no lock of the device and allocates nothing once its channel runs. A source that
// is stopped, or restarted with another clip, fades its old sound out over `fadeOut` seconds on that
// channel while the new one starts on another; a source whose object goes away (a scene change, the
// end of the run) fades over `releaseFade`. The mixer works in floating point and a soft limiter on
// its output (SDL_mixer's post-mix hook) keeps every sample below full scale. Clips are decoded once
// when loaded and never resampled on the main thread, whatever the mixer's rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace rb {

struct ClipPcm;

class AudioClip : public Asset {
 public:
  // Cached by path; never null. Decoded at once.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Cached by path; never null. A sound a scene rarely plays: decoded when it first plays (a few
  // hundred microseconds for an effect), so it holds no samples until then. A missing file is reported
  // now; a damaged one when it first plays. Load of the same path decodes it at once.
  static std::shared_ptr<AudioClip> LoadOnFirstPlay(const std::string& path);
  static void ClearCache();
  // Lets go of the clips nothing holds but the cache (at a scene change: the old scene's music).
  // Missing clips stay, so each is reported once a run.
  static void ReleaseUnused();
  // The decoded samples the cache holds, in bytes.
  static std::size_t CachedBytes();

  float length = 0;      // seconds at pitch 1; 0 until decoded
  bool missing = false;  // the file was missing or unreadable

  // The decoded samples the voices read (decoding a clip loaded for its first play); nullptr for a
  // missing clip.
  std::shared_ptr<const ClipPcm> pcm();
  bool decoded() const { return !pending_; }
  ~AudioClip() override;

 private:
  void decode();
  std::shared_ptr<const ClipPcm> pcm_;
  bool pending_ = false;  // loaded for its first play, not decoded yet
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// The groups the mix is balanced in: each has one gain, so the battle's bed can sit under its hits
// and the interface above both.
enum class AudioBus { Music = 0, Crowd = 1, Effects = 2, Interface = 3 };
inline constexpr int kAudioBusCount = 4;
const char* AudioBusName(AudioBus bus);

class AudioSource : public Component {
  RB_COMPONENT(AudioSource)
 public:
  AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;  // playback speed; read by Play and, while playing, every frame
  float pan = 0;    // -1 left .. +1 right
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  AudioBus bus = AudioBus::Effects;
  float fadeOut = 0.008f;      // seconds, when stopped or restarted
  float releaseFade = 0.008f;  // seconds, when its object is disabled or destroyed

  void Play();  // from the start (restarts a playing clip; picks up a changed clip)
  void Stop();
  bool isPlaying() const;
  int channel() const { return channel_; }  // the mixer channel of what plays now, -1 when none

  void OnEnable() override;
  void OnDisable() override { stopWithFade(releaseFade); }
  void OnDestroy() override { stopWithFade(releaseFade); }
  void reflect(Reflector& r) override {
    r("clip", clip);
    r("volume", volume);
    r("pitch", pitch);
    r("pan", pan);
    r("loop", loop);
    r("mute", mute);
    r("bus", bus);
    r("fadeOut", fadeOut);
    r("releaseFade", releaseFade);
    bool playing = isPlaying();
    r("isPlaying", playing);
  }

 private:
  friend class AudioSystem;
  friend class Audio;
  void stopWithFade(float seconds);
  void applyTargets();
  float effectiveGain() const;
  bool playing_ = false;
  double startedAt_ = 0;
  float length_ = 0;
  int channel_ = -1;
};

class Audio {
 public:
  // Muted: no real device is opened (or, once open, everything plays at volume 0).
  static void SetMuted(bool muted);
  static bool muted();
  // Whether a mixer is running (a real device or the dummy driver).
  static bool deviceOpen();
  static const std::string& driver();  // "" when silent
  static int mixRate();                // frames per second of the mixer, 0 when silent

  // Bus gains multiply the volume of every source on the bus; they start at 1.
  static void SetBusGain(AudioBus bus, float gain);
  static float busGain(AudioBus bus);
  // Everything fades out and holds where it is (an ad over the game), then fades back in.
  static void SetPaused(bool paused);

  struct SourceInfo {
    std::string object;  // the object's path
    std::string clip;    // the clip's path, "" without a clip
    bool playing = false;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    std::string bus;
    float level = 0;  // what reaches the mix: volume x bus gain, 0 when muted or not playing
  };
  // Every source of the loaded scenes, in wake order.
  static std::vector<SourceInfo> Sources();

  // Measurements of the mixed output, for tests and the game's own checks.
  struct MixStats {
    std::uint64_t frames = 0;         // frames mixed
    float peakIn = 0;                 // loudest sample before the limiter
    float peakOut = 0;                // loudest sample the device got
    std::uint64_t limitedFrames = 0;  // frames the limiter turned down
    int voicesEnded = 0;              // sounds that ended, by themselves, a stop or a fade
    float largestEndStep = 0;         // the largest jump to silence any of them left
    int skipped = 0;                  // sounds that found every channel busy and were not heard
  };
  static MixStats Stats();
  static void ResetStats();
  // Sounds on the mixer's channels now (the ones fading out included), and how many channels there are.
  static int voicesInUse();
  static int channelCount();

  // Records what the device is given (stereo, interleaved, at mixRate()), up to `maxSeconds`.
  static void StartCapture(double maxSeconds);
  static std::vector<float> StopCapture();

  // The device follows the engine's clock instead of its own: it mixes only as far as the frames
  // have run, and each frame waits until it has. For the disk and dummy drivers, so that a test that
  // steps the engine hears what a player would, at any speed. A device that stops answering ends it.
  static void SetLockstep(bool on);
};

class AudioSystem : public EngineSystem {
 public:
  struct Options {
    int channels = 32;
    int rate = 44100;  // the clips' own rate; SDL converts for the hardware on its thread
  };
  AudioSystem();
  explicit AudioSystem(Options options);
  // Lets every sound fade out (see releaseFade) before the device closes.
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void OnLateUpdate() override;
  // The old scene's clips go before the next one is built and drawn (the clips both play are read again).
  void OnSceneUnloaded(Scene&) override { AudioClip::ReleaseUnused(); }
};

}  // namespace rb
