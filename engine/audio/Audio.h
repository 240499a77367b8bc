// Audio: clips loaded from assets/sounds and the sources that play them, mixed by SDL2_mixer.
//
//   Audio::SetMuted(muteFlag || headless);                        // before the system: no real device
//   engine.AddSystem(std::make_unique<AudioSystem>());
//   auto& src = obj.AddComponent<AudioSource>();
//   src.clip = AudioClip::Load("assets/sounds/button_click.wav");
//   src.Play();                                                    // from the start; Stop(); isPlaying()
//   for (auto& s : Audio::Sources()) ...                           // automation `sounds`
//
// The device: AudioSystem opens the default audio device; when that fails it falls back to SDL's dummy
// driver (mixing without output), else runs silent, with one log line. Muted runs open the dummy
// driver and never touch a real device. Either way every source keeps its state: isPlaying() is true
// from Play() for the clip's length (forever when looping) on the engine's unscaled clock, so game
// logic and tests see the same channels with or without sound. A missing or unreadable clip logs one
// line and plays as silence of length zero.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

struct Mix_Chunk;

namespace rb {

class AudioClip : public Asset {
 public:
  // Cached by path; never null.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  static void ClearCache();

  float length = 0;      // seconds
  bool missing = false;  // the file was missing or unreadable

  // The mixer's copy, decoded on first use while a device is open; nullptr otherwise.
  Mix_Chunk* chunk();
  void releaseChunk();
  ~AudioClip() override;

 private:
  std::string data_;  // the file, kept to decode once the device is open
  Mix_Chunk* chunk_ = nullptr;
  bool decodeFailed_ = false;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioSource : public Component {
  RB_COMPONENT(AudioSource)
 public:
  AudioClipPtr clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void Play();  // from the start (restarts a playing clip; picks up a changed clip)
  void Stop();
  bool isPlaying() const;
  int channel() const { return channel_; }  // the mixer channel, -1 when none

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }
  void reflect(Reflector& r) override {
    r("clip", clip);
    r("volume", volume);
    r("loop", loop);
    r("mute", mute);
    bool playing = isPlaying();
    r("isPlaying", playing);
  }

 private:
  friend class AudioSystem;
  friend class Audio;
  void applyVolume();
  bool playing_ = false;
  double startedAt_ = 0;
  float length_ = 0;
  int channel_ = -1;
  Mix_Chunk* playingChunk_ = nullptr;
};

class Audio {
 public:
  // Muted: no real device is opened (or, once open, everything plays at volume 0).
  static void SetMuted(bool muted);
  static bool muted();
  // Whether a mixer is running (a real device or the dummy driver).
  static bool deviceOpen();
  static const std::string& driver();  // "" when silent

  struct SourceInfo {
    std::string object;  // the object's path
    std::string clip;    // the clip's path, "" without a clip
    bool playing = false;
    float volume = 1;
    bool loop = false;
  };
  // Every source of the loaded scenes, in wake order.
  static std::vector<SourceInfo> Sources();
};

class AudioSystem : public EngineSystem {
 public:
  struct Options {
    int channels = 16;
  };
  AudioSystem();
  explicit AudioSystem(Options options);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void OnLateUpdate() override;
};

}  // namespace rb
