/*
 * Renders one sound into a channel's buffer, with the main thread steering through atomics while
 * the audio thread does the sample work. begin() fills setup_ and the targets, then publishes them
 * through state_; the next advancing render() copies them into private state and steps through the
 * clip with a fractional read position. Gain, balance and pitch move a little toward their targets
 * on each rendered frame, and the pause and stop fades multiply on top. When the clip or the fade
 * ends, finish() hands the voice back, and release() may then drop the clip.
 */
#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>

namespace rb {

namespace {

// Gain and balance settle within a few milliseconds: quick enough to follow a car, slow enough
// that a change of level is never a step. Pitch glides a little slower, like revs.
constexpr float kGainGlideSeconds = 0.005f;
constexpr float kPitchGlideSeconds = 0.03f;
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 4.0f;

// Per-frame share of the remaining distance for a one-pole glide that covers about 63% in the
// given time. For 0.005 s at 44100 Hz that is 1 - exp(-1/220.5), about 0.0045.
float coefFor(float seconds, int rate) {
  return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(std::max(rate, 1))));
}

float clean(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Four-point Hermite: smooth enough for speed changes of a few semitones, cheap per sample.
float hermite(float xm1, float x0, float x1, float x2, float t) {
  const float c1 = 0.5f * (x1 - xm1);
  const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
  const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
  return ((c3 * t + c2) * t + c1) * t + x0;
}

// Smooth at both ends: the fade neither starts nor lands with a kink.
float fadeCurve(float u) { return u * u * (3.0f - 2.0f * u); }

}  // namespace

void Voice::begin(const Start& start, int mixRate) {
  pcm_ = start.pcm;
  mixRate_ = std::max(mixRate, 1);
  const ClipPcm* clip = pcm_.get();
  rateRatio_ = clip && clip->rate > 0 ? static_cast<float>(clip->rate) / static_cast<float>(mixRate_) : 1;
  // A bare pointer for the audio thread; pcm_ keeps the clip alive until release().
  setup_.clip = clip;
  setup_.loop = start.loop;
  setup_.gain = std::max(0.0f, clean(start.gain, 0));
  // Clip frames per mixer frame: a 22050 Hz clip at pitch 2 on a 44100 Hz mixer steps 2 * 0.5 = 1.
  setup_.step = std::clamp(clean(start.pitch, 1), kMinPitch, kMaxPitch) * rateRatio_;
  setup_.pan = std::clamp(clean(start.pan, 0), -1.0f, 1.0f);
  setup_.gainCoef = coefFor(kGainGlideSeconds, mixRate_);
  setup_.stepCoef = coefFor(kPitchGlideSeconds, mixRate_);
  setup_.pauseStep = 1.0f / std::max(1.0f, kPauseFadeSeconds * static_cast<float>(mixRate_));
  targetGain_.store(setup_.gain, std::memory_order_relaxed);
  targetStep_.store(setup_.step, std::memory_order_relaxed);
  targetPan_.store(setup_.pan, std::memory_order_relaxed);
  stopFrames_.store(-1, std::memory_order_relaxed);
  endStep_.store(0, std::memory_order_relaxed);
  // Publishes everything above to the audio thread.
  state_.store(kStarting, std::memory_order_release);
}

void Voice::setTargets(float gain, float pitch, float pan) {
  targetGain_.store(std::max(0.0f, clean(gain, 0)), std::memory_order_relaxed);
  targetStep_.store(std::clamp(clean(pitch, 1), kMinPitch, kMaxPitch) * rateRatio_,
                    std::memory_order_relaxed);
  targetPan_.store(std::clamp(clean(pan, 0), -1.0f, 1.0f), std::memory_order_relaxed);
}

void Voice::stop(float fadeSeconds) {
  const float frames = std::max(0.0f, clean(fadeSeconds, 0)) * static_cast<float>(mixRate_);
  // At least one frame, because a fadeTotal_ of 0 means no fade is running and -1 means no stop
  // was asked for. 0.008 s at 44100 Hz gives 353 frames.
  stopFrames_.store(std::max(1, static_cast<int>(std::lround(frames))), std::memory_order_release);
}

void Voice::release() {
  pcm_.reset();
  setup_ = {};
  state_.store(kIdle, std::memory_order_release);
}

// Starts at the requested levels directly, with no glide up from the previous sound. An empty clip
// finishes here, so sample() never takes a remainder by zero.
void Voice::pickUp() {
  now_ = setup_;
  pos_ = 0;
  gain_ = now_.gain;
  step_ = now_.step;
  pan_ = now_.pan;
  fadeLeft_ = fadeTotal_ = 0;
  pauseEnv_ = 1;
  started_ = false;
  lastOut_ = 0;
  state_.store(kPlaying, std::memory_order_relaxed);
  if (!now_.clip || now_.clip->frames() == 0) finish(0);
}

void Voice::finish(float endStep) {
  endStep_.store(endStep, std::memory_order_relaxed);
  // The audio thread reads the clip no more: the main thread may let it go.
  state_.store(kFinished, std::memory_order_release);
}

// Interpolation reads one frame before and two after the position. A loop wraps these (with 100
// frames, -1 reads 99); a one-shot reads silence outside the clip.
float Voice::sample(std::int64_t frame, int channel) const {
  const auto n = static_cast<std::int64_t>(now_.clip->frames());
  if (now_.loop) {
    frame %= n;
    if (frame < 0) frame += n;
  } else if (frame < 0 || frame >= n) {
    return 0;
  }
  const int ch = std::min(channel, now_.clip->channels - 1);
  return static_cast<float>(now_.clip->samples[static_cast<std::size_t>(frame * now_.clip->channels + ch)]) *
         (1.0f / 32768.0f);
}

void Voice::render(float* out, int frames, bool advance, bool paused) {
  std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(std::max(frames, 0)), 0.0f);
  if (!advance) return;
  int state = state_.load(std::memory_order_acquire);
  if (state == kStarting) {
    pickUp();
    state = state_.load(std::memory_order_relaxed);
  }
  if (state != kPlaying) return;

  // Read only until a fade begins, so a later stop() does not restart or shorten it.
  if (fadeTotal_ == 0) {
    const int stopAfter = stopFrames_.load(std::memory_order_acquire);
    if (stopAfter >= 0) {
      if (!started_) {
        finish(0);  // never heard: nothing to fade
        return;
      }
      fadeTotal_ = fadeLeft_ = stopAfter;
    }
  }

  const float gainTarget = targetGain_.load(std::memory_order_relaxed);
  const float stepTarget = targetStep_.load(std::memory_order_relaxed);
  const float panTarget = targetPan_.load(std::memory_order_relaxed);
  const auto n = static_cast<double>(now_.clip->frames());
  const bool stereo = now_.clip->channels > 1;

  for (int f = 0; f < frames; ++f) {
    pauseEnv_ =
        paused ? std::max(0.0f, pauseEnv_ - now_.pauseStep) : std::min(1.0f, pauseEnv_ + now_.pauseStep);
    // The rest of the buffer is already zero. Position and fade stand still too, so a stop under
    // way completes only after resuming.
    if (paused && pauseEnv_ <= 0) return;  // held where it is, silent, until resumed

    gain_ += (gainTarget - gain_) * now_.gainCoef;
    pan_ += (panTarget - pan_) * now_.gainCoef;
    step_ += (stepTarget - step_) * now_.stepCoef;
    float env = pauseEnv_;
    if (fadeTotal_ > 0) {
      // Counting down first makes the last frame exactly silent: a fade of 4 frames scales by
      // 0.84, 0.5, 0.16 and 0.
      --fadeLeft_;
      env *= fadeCurve(static_cast<float>(std::max(fadeLeft_, 0)) / static_cast<float>(fadeTotal_));
    }

    const auto i = static_cast<std::int64_t>(std::floor(pos_));
    const auto t = static_cast<float>(pos_ - static_cast<double>(i));
    const float left = hermite(sample(i - 1, 0), sample(i, 0), sample(i + 1, 0), sample(i + 2, 0), t);
    const float right =
        stereo ? hermite(sample(i - 1, 1), sample(i, 1), sample(i + 1, 1), sample(i + 2, 1), t) : left;
    const float g = gain_ * env;
    // Balance: the centre is the clip as it is; a side only turns the other one down.
    const float l = left * g * std::min(1.0f, 1.0f - pan_);
    const float r = right * g * std::min(1.0f, 1.0f + pan_);
    out[2 * f] = l;
    out[2 * f + 1] = r;
    started_ = true;

    pos_ += step_;
    // The remainder also copes with a step longer than the clip: 10.5 in a clip of 3 frames
    // becomes 1.5.
    if (now_.loop && pos_ >= n) pos_ = std::fmod(pos_, n);
    const bool faded = fadeTotal_ > 0 && fadeLeft_ <= 0;
    const bool ended = !now_.loop && pos_ >= n;
    if (faded || ended) {
      // A fade's last frame is zero, so the level before it is reported; a clip that runs out
      // reports the frame just written.
      finish(faded ? lastOut_ : std::max(std::abs(l), std::abs(r)));
      return;
    }
    lastOut_ = std::max(std::abs(l), std::abs(r));
  }
}

}  // namespace rb
