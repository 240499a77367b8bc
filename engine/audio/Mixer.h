// Mixer: the open SDL_mixer device and its voices, inside engine/audio (Audio.h is the public face).
// One per process. The main thread starts and stops voices and reaps the finished ones; the audio
// thread renders them (Voice.h), then limits, measures and optionally records the mix.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SoftLimiter.h"
#include "engine/audio/Voice.h"

struct Mix_Chunk;

namespace rb {

class Mixer {
 public:
  static Mixer& Get();

  bool open(bool dummy, const AudioSystem::Options& options, std::string& error);
  // Fades every voice over its release time (real time, at most `maxSeconds`), then closes.
  void close(float maxSeconds);
  bool isOpen() const { return open_; }
  const std::string& driver() const { return driver_; }
  int rate() const { return rate_; }

  // A free channel with the voice begun on it, or -1 when every channel is busy.
  int start(const Voice::Start& start);
  void setTargets(int channel, float gain, float pitch, float pan);
  void stop(int channel, float fadeSeconds);
  // Frees the voices that are done (their channels run on, silent, for the next sound).
  void reap();
  int voicesInUse() const;
  int channelCount() const { return static_cast<int>(voices_.size()); }
  // Called once per engine frame with the unscaled time that passed.
  void frameDone(double seconds);

  void setLockstep(bool on);
  void setPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }

  Audio::MixStats stats() const;
  void resetStats();
  void startCapture(double maxSeconds);
  std::vector<float> stopCapture();

 private:
  static void onMusicHook(void* self, unsigned char* stream, int len);
  static void onChannelEffect(int channel, void* stream, int len, void* voice);
  static void onPostMix(void* self, unsigned char* stream, int len);
  void syncWithAudioThread();
  void waitForAudioThread();
  void notifyEngine();
  void logStats() const;

  bool open_ = false;
  bool subsystem_ = false;
  std::string driver_;
  int rate_ = 0;
  std::vector<std::unique_ptr<Voice>> voices_;
  std::vector<bool> busy_;      // a voice in use on the channel
  std::vector<bool> running_;   // the channel plays its silent chunk with its voice as effect
  std::vector<float> silence_;  // the looping chunk every channel plays under its voice
  Mix_Chunk* silentChunk_ = nullptr;
  std::optional<SoftLimiter> limiter_;
  std::atomic<bool> paused_{false};

  // Decided at the start of each audio buffer (the music hook runs before the channels): whether the
  // engine's clock has reached it. Touched only by the audio thread.
  bool advanceThisBuffer_ = true;

  // Lockstep with the engine's clock, in mixer frames.
  std::atomic<bool> lockstep_{false};
  std::atomic<std::int64_t> clockFrames_{0};     // how far the engine has run
  std::atomic<std::int64_t> renderedFrames_{0};  // how far the audio thread has mixed
  std::atomic<int> bufferFrames_{0};
  std::mutex lockMutex_;
  std::condition_variable rendered_;
  double clockRemainder_ = 0;

  // Measurements, written by the audio thread.
  std::atomic<std::uint64_t> statFrames_{0};
  std::atomic<float> statPeakIn_{0};
  std::atomic<float> statPeakOut_{0};
  std::atomic<std::uint64_t> statLimited_{0};
  int voicesEnded_ = 0;       // main thread, when it reaps
  float largestEndStep_ = 0;  // main thread, when it reaps
  int skipped_ = 0;           // main thread: sounds that found no free channel

  // Capture: the audio thread appends until the buffer is full or capturing_ is cleared.
  std::vector<float> capture_;
  std::atomic<std::size_t> captured_{0};
  std::atomic<bool> capturing_{false};
};

}  // namespace rb
