/*
 * Creates silent clips, measures their level and finishes them in place. Synthesis code fills the
 * samples, may add room sound or filter them, and then sets the level. Edge fades suit one-shots,
 * while a loop's extra tail is folded into its head.
 */
#include "tools/synth/Clip.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Dsp.h"

namespace rb::synth {

Clip Clip::Mono(double seconds, int sampleRate) {
  Clip c;
  c.sampleRate = sampleRate;
  c.channels = 1;
  // Rounding keeps a product just under a whole number from losing a sample.
  c.samples.assign(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0);
  return c;
}

double Clip::peak() const {
  double p = 0.0;
  for (double s : samples) p = std::max(p, std::abs(s));
  return p;
}

double Clip::rms() const {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (double s : samples) sum += s * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

void Master(Clip& clip, double ceiling, double drive) {
  const double p = clip.peak();
  // A silent clip has no peak to scale by.
  if (p <= 0.0) return;
  const double gain = ceiling * drive / p;
  if (drive <= 1.0) {
    // Tonal clips keep their shape: plain scaling, no added harmonics.
    for (double& s : clip.samples) s *= gain;
    return;
  }
  // With ceiling 0.88 and drive 1.3 the scaled peak is 1.144 and the knee 0.528.
  const double knee = ceiling * 0.6;
  for (double& s : clip.samples) s = SoftClip(s * gain, knee, ceiling);
}

void AddRoom(std::vector<double>& mono, int sampleRate, double wet, double size, double damping) {
  Reverb reverb(sampleRate, size, damping);
  for (double& s : mono) {
    double l = 0, r = 0;
    reverb.process(s, l, r);
    s += wet * 0.5 * (l + r);
  }
}

void HighPass(Clip& clip, double hz) {
  const auto ch = static_cast<std::size_t>(clip.channels);
  for (std::size_t c = 0; c < ch; ++c) {
    // A fresh filter per channel keeps one channel's history out of the next.
    Svf filter(clip.sampleRate);
    filter.set(hz, 0.7);
    for (std::size_t i = c; i < clip.samples.size(); i += ch)
      clip.samples[i] = filter.highpass(clip.samples[i]);
  }
}

void FadeEdges(Clip& clip, double fadeInSeconds, double fadeOutSeconds) {
  const std::size_t frames = clip.frames();
  const auto ch = static_cast<std::size_t>(clip.channels);
  const auto in = std::min(frames, static_cast<std::size_t>(fadeInSeconds * clip.sampleRate));
  const auto out = std::min(frames, static_cast<std::size_t>(fadeOutSeconds * clip.sampleRate));
  for (std::size_t i = 0; i < in; ++i) {
    const double g = static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t c = 0; c < ch; ++c) clip.samples[i * ch + c] *= g;
  }
  for (std::size_t i = 0; i < out; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(out);  // 0 at the last frame
    // Squared, so halfway through the fade the gain is already down to 0.25.
    const double g = x * x;
    for (std::size_t c = 0; c < ch; ++c) clip.samples[(frames - 1 - i) * ch + c] *= g;
  }
}

void CrossfadeLoop(std::vector<double>& mono, std::size_t loopFrames, std::size_t fadeFrames) {
  // The fade can exceed neither the loop nor the tail present; the inner min stops the unsigned
  // subtraction wrapping when the take is shorter than the loop.
  fadeFrames = std::min({fadeFrames, loopFrames, mono.size() - std::min(mono.size(), loopFrames)});
  for (std::size_t i = 0; i < fadeFrames; ++i) {
    const double x = (static_cast<double>(i) + 0.5) / static_cast<double>(fadeFrames);
    const double head = std::sin(x * kPi / 2.0);
    // The squares of the two gains sum to 1, which holds the power steady.
    const double tail = std::cos(x * kPi / 2.0);
    mono[i] = mono[i] * head + mono[loopFrames + i] * tail;
  }
  mono.resize(loopFrames);
}

}  // namespace rb::synth
