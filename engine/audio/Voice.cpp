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
  clip_ = pcm_.get();
  loop_ = start.loop;
  mixRate_ = std::max(mixRate, 1);
  rateRatio_ = clip_ && clip_->rate > 0 ? static_cast<float>(clip_->rate) / static_cast<float>(mixRate_) : 1;
  gainCoef_ = coefFor(kGainGlideSeconds, mixRate_);
  stepCoef_ = coefFor(kPitchGlideSeconds, mixRate_);
  pauseStep_ = 1.0f / std::max(1.0f, kPauseFadeSeconds * static_cast<float>(mixRate_));
  pos_ = 0;
  gain_ = std::max(0.0f, clean(start.gain, 0));
  step_ = std::clamp(clean(start.pitch, 1), kMinPitch, kMaxPitch) * rateRatio_;
  pan_ = std::clamp(clean(start.pan, 0), -1.0f, 1.0f);
  fadeLeft_ = fadeTotal_ = 0;
  pauseEnv_ = 1;
  started_ = done_ = false;
  lastOut_ = 0;
  targetGain_.store(gain_, std::memory_order_relaxed);
  targetStep_.store(step_, std::memory_order_relaxed);
  targetPan_.store(pan_, std::memory_order_relaxed);
  stopFrames_.store(-1, std::memory_order_relaxed);
  endStep_.store(0, std::memory_order_relaxed);
  finished_.store(clip_ == nullptr || clip_->frames() == 0, std::memory_order_release);
}

void Voice::setTargets(float gain, float pitch, float pan) {
  targetGain_.store(std::max(0.0f, clean(gain, 0)), std::memory_order_relaxed);
  targetStep_.store(std::clamp(clean(pitch, 1), kMinPitch, kMaxPitch) * rateRatio_,
                    std::memory_order_relaxed);
  targetPan_.store(std::clamp(clean(pan, 0), -1.0f, 1.0f), std::memory_order_relaxed);
}

void Voice::stop(float fadeSeconds) {
  const float frames = std::max(0.0f, clean(fadeSeconds, 0)) * static_cast<float>(mixRate_);
  stopFrames_.store(std::max(1, static_cast<int>(std::lround(frames))), std::memory_order_release);
}

void Voice::release() {
  pcm_.reset();
  clip_ = nullptr;
}

float Voice::sample(std::int64_t frame, int channel) const {
  const auto n = static_cast<std::int64_t>(clip_->frames());
  if (loop_) {
    frame %= n;
    if (frame < 0) frame += n;
  } else if (frame < 0 || frame >= n) {
    return 0;
  }
  const int ch = std::min(channel, clip_->channels - 1);
  return static_cast<float>(clip_->samples[static_cast<std::size_t>(frame * clip_->channels + ch)]) *
         (1.0f / 32768.0f);
}

void Voice::render(float* out, int frames, bool advance, bool paused) {
  std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(std::max(frames, 0)), 0.0f);
  if (done_ || !clip_ || !advance) return;

  if (fadeTotal_ == 0) {
    const int stopAfter = stopFrames_.load(std::memory_order_acquire);
    if (stopAfter >= 0) {
      if (!started_) {
        // Never heard: nothing to fade.
        done_ = true;
        finished_.store(true, std::memory_order_release);
        return;
      }
      fadeTotal_ = fadeLeft_ = stopAfter;
    }
  }

  const float gainTarget = targetGain_.load(std::memory_order_relaxed);
  const float stepTarget = targetStep_.load(std::memory_order_relaxed);
  const float panTarget = targetPan_.load(std::memory_order_relaxed);
  const auto n = static_cast<double>(clip_->frames());
  const bool stereo = clip_->channels > 1;

  for (int f = 0; f < frames; ++f) {
    pauseEnv_ = paused ? std::max(0.0f, pauseEnv_ - pauseStep_) : std::min(1.0f, pauseEnv_ + pauseStep_);
    if (paused && pauseEnv_ <= 0) return;  // held where it is, silent, until resumed

    gain_ += (gainTarget - gain_) * gainCoef_;
    pan_ += (panTarget - pan_) * gainCoef_;
    step_ += (stepTarget - step_) * stepCoef_;
    float env = pauseEnv_;
    if (fadeTotal_ > 0) {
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
    if (loop_ && pos_ >= n) pos_ = std::fmod(pos_, n);
    const bool faded = fadeTotal_ > 0 && fadeLeft_ <= 0;
    const bool ended = !loop_ && pos_ >= n;
    if (faded || ended) {
      endStep_.store(faded ? lastOut_ : std::max(std::abs(l), std::abs(r)), std::memory_order_relaxed);
      done_ = true;
      finished_.store(true, std::memory_order_release);
      return;
    }
    lastOut_ = std::max(std::abs(l), std::abs(r));
  }
}

}  // namespace rb
