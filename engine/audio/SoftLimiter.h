// SoftLimiter: the last stage of the mix, on the audio thread. The buses leave headroom so that a
// fight start peaks near -1 dBFS; the limiter catches what still piles up (five hits over the fight
// music) with a short look-ahead, so the gain comes down before a peak arrives instead of clipping
// it, and a soft shoulder above that makes sure no sample ever reaches the ceiling.
//
//   SoftLimiter limiter(44100);
//   limiter.process(interleavedStereo, frames);   // in place; output lags the input by lookAhead()
//
// No allocation after construction; safe to run in the audio callback.
#pragma once

#include <array>
#include <cstddef>

namespace rb {

class SoftLimiter {
 public:
  struct Settings {
    float threshold = 0.891f;  // -1 dBFS: louder peaks are turned down
    float ceiling = 0.966f;    // -0.3 dBFS: the shoulder's asymptote, never reached
    float knee = 0.93f;        // the shoulder starts here
    float lookAheadSeconds = 0.0015f;
    float releaseSeconds = 0.12f;
  };

  explicit SoftLimiter(int sampleRate) : SoftLimiter(sampleRate, Settings{}) {}
  SoftLimiter(int sampleRate, Settings settings);

  void process(float* stereo, std::size_t frames);
  void reset();

  int lookAhead() const { return delay_; }
  // The lowest gain applied since the last reset (1 when nothing was limited).
  float deepestGain() const { return deepest_; }

  // The shoulder alone: the identity below `knee`, then a curve that never reaches `ceiling`.
  static float Shoulder(float x, float knee, float ceiling);

 private:
  static constexpr int kMaxDelay = 256;
  Settings s_;
  int delay_;
  float attackStep_;   // fraction of the way to the target gain per frame while coming down
  float releaseCoef_;  // one-pole coefficient while recovering
  float gain_ = 1;
  float deepest_ = 1;
  int pos_ = 0;
  // The look-ahead line: the frames waiting to go out and the gain each one asks for.
  std::array<float, 2 * kMaxDelay> line_{};
  std::array<float, kMaxDelay> wanted_{};
};

}  // namespace rb
