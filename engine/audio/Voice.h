// Voice: one sound being played on one mixer channel. SDL_mixer plays a silent looping chunk on the
// channel and calls the voice as the channel's effect; the voice writes the clip into that buffer
// itself: resampled to its pitch (and from the clip's rate to the mixer's), at a gain and balance
// that glide to their targets instead of stepping, and with a fade when it is stopped. All the work
// happens on the audio thread; the main thread only sets targets and asks for the stop.
//
//   main thread                                 audio thread
//   voice.begin({pcm, loop, gain, pitch, 0}, rate)  --->  picks it up at its next buffer
//   voice.setTargets(gain, pitch, pan)              ... glides there over a few milliseconds
//   voice.stop(0.008)                               ... fades out, then reads as finished()
//   voice.release()                                 ... idle again, writing silence
//
// Once its channel runs, a voice is handed over by one atomic state (idle, starting, playing,
// finished): starting a sound takes no lock of the audio device and allocates nothing. A voice
// stopped before it made a sound finishes at once and never sounds, so four requests in one frame
// do not stack four attacks.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace rb {

// A clip as the voices read it: 16-bit samples, mono or stereo interleaved, at the clip's own rate.
struct ClipPcm {
  int rate = 0;
  int channels = 1;
  std::vector<std::int16_t> samples;
  std::size_t frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
};

class Voice {
 public:
  struct Start {
    std::shared_ptr<const ClipPcm> pcm;
    bool loop = false;
    float gain = 1;
    float pitch = 1;  // playback speed: 2 is an octave up
    float pan = 0;    // -1 left .. +1 right
  };

  // Main thread, while the voice is idle.
  void begin(const Start& start, int mixRate);
  // Main thread, while it plays.
  void setTargets(float gain, float pitch, float pan);
  void stop(float fadeSeconds);
  bool finished() const { return state_.load(std::memory_order_acquire) == kFinished; }
  // The level of the last frame it sounded before it went silent: what a cut leaves behind.
  float endStep() const { return endStep_.load(std::memory_order_acquire); }
  // Main thread, once finished (or with the channel halted): the clip is let go, the voice is idle.
  void release();
  bool idle() const { return !pcm_; }

  // Audio thread: replaces `frames` stereo frames of `out` (silence while idle or finished).
  // `advance` false renders silence without moving on (the device is ahead of the engine's clock);
  // `paused` fades the voice out and holds it.
  void render(float* out, int frames, bool advance, bool paused);

  static constexpr float kPauseFadeSeconds = 0.008f;

 private:
  enum State : int { kIdle = 0, kStarting = 1, kPlaying = 2, kFinished = 3 };
  struct Setup {
    const ClipPcm* clip = nullptr;
    bool loop = false;
    float gain = 0, step = 1, pan = 0;
    float gainCoef = 1, stepCoef = 1, pauseStep = 1;
  };

  float sample(std::int64_t frame, int channel) const;
  void pickUp();
  void finish(float endStep);

  // Main thread.
  std::shared_ptr<const ClipPcm> pcm_;
  int mixRate_ = 0;
  float rateRatio_ = 1;  // clip rate over mixer rate
  // Written by the main thread while idle, read by the audio thread once it sees kStarting.
  Setup setup_;

  std::atomic<int> state_{kIdle};
  std::atomic<float> targetGain_{0};
  std::atomic<float> targetStep_{1};
  std::atomic<float> targetPan_{0};
  std::atomic<int> stopFrames_{-1};
  std::atomic<float> endStep_{0};

  // Audio thread only.
  Setup now_;
  double pos_ = 0;
  float gain_ = 0, step_ = 1, pan_ = 0;
  int fadeLeft_ = 0, fadeTotal_ = 0;
  float pauseEnv_ = 1;
  bool started_ = false;
  float lastOut_ = 0;
};

}  // namespace rb
