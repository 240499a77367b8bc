#include "engine/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace rb {

SoftLimiter::SoftLimiter(int sampleRate, Settings settings) : s_(settings) {
  const int rate = std::max(sampleRate, 1);
  delay_ =
      std::clamp(static_cast<int>(std::lround(s_.lookAheadSeconds * static_cast<float>(rate))), 1, kMaxDelay);
  // Most of the way down within the look-ahead; the shoulder takes the rest.
  attackStep_ = 1.0f - std::exp(-4.0f / static_cast<float>(delay_));
  releaseCoef_ = 1.0f - std::exp(-1.0f / (std::max(s_.releaseSeconds, 1e-3f) * static_cast<float>(rate)));
  reset();
}

void SoftLimiter::reset() {
  line_.fill(0);
  wanted_.fill(1);
  gain_ = 1;
  deepest_ = 1;
  pos_ = 0;
}

float SoftLimiter::Shoulder(float x, float knee, float ceiling) {
  const float a = std::abs(x);
  if (!(a > knee)) return std::isnan(x) ? 0.0f : x;
  const float room = ceiling - knee;
  // tanh rounds to 1 in floats far above the knee: stay a hair under the ceiling even then.
  const float y = std::min(knee + room * std::tanh((a - knee) / room), ceiling - 1e-5f);
  return x < 0 ? -y : y;
}

void SoftLimiter::process(float* stereo, std::size_t frames) {
  for (std::size_t f = 0; f < frames; ++f) {
    float& l = stereo[2 * f];
    float& r = stereo[2 * f + 1];
    const float peak = std::max(std::abs(l), std::abs(r));
    const float wanted = peak > s_.threshold ? s_.threshold / peak : 1.0f;

    // The frame that leaves now entered `delay_` frames ago; the new one takes its place.
    const float outL = line_[static_cast<std::size_t>(2 * pos_)];
    const float outR = line_[static_cast<std::size_t>(2 * pos_ + 1)];
    line_[static_cast<std::size_t>(2 * pos_)] = l;
    line_[static_cast<std::size_t>(2 * pos_ + 1)] = r;
    wanted_[static_cast<std::size_t>(pos_)] = wanted;
    pos_ = (pos_ + 1) % delay_;

    float target = 1;
    for (int i = 0; i < delay_; ++i) target = std::min(target, wanted_[static_cast<std::size_t>(i)]);
    gain_ += (target - gain_) * (target < gain_ ? attackStep_ : releaseCoef_);
    deepest_ = std::min(deepest_, gain_);

    l = Shoulder(outL * gain_, s_.knee, s_.ceiling);
    r = Shoulder(outR * gain_, s_.knee, s_.ceiling);
  }
}

}  // namespace rb
