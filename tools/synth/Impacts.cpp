// Hits and blasts: a falling sine for weight, filtered noise for the crunch, inharmonic partials
// for bent metal, scattered grains for debris. Driven into the limiter for punch.
#include <cmath>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"

namespace rb::synth {

namespace {

struct Partial {
  double hz, gain, tau;
};

// A body thump: a sine whose pitch drops from `fromHz` to `toHz`.
double Thump(double t, double& phase, double fs, double fromHz, double toHz, double sweepTau, double tau) {
  phase += (toHz + (fromHz - toHz) * std::exp(-t / sweepTau)) / fs;
  return std::sin(kTwoPi * phase) * Perc(t, 0.001, tau);
}

double Ring(const Partial* partials, std::size_t count, const double* phases, double t) {
  double out = 0.0;
  for (std::size_t k = 0; k < count; ++k)
    out += std::sin(kTwoPi * (partials[k].hz * t + phases[k])) * partials[k].gain *
           std::exp(-t / partials[k].tau);
  return out;
}

// Short bursts of band-passed noise scattered in time: rattles, debris, crackle.
void Grains(std::vector<double>& out, double fs, Rng& rng, double from, double to, int count, double lowHz,
            double highHz, double gain, double thinning) {
  Svf band(fs);
  for (int k = 0; k < count; ++k) {
    const double at = from + (to - from) * std::pow(rng.uniform(), thinning);
    const double g = gain * rng.range(0.3, 1.0) * std::exp(-(at - from) / (to - from) * 1.5);
    band.set(rng.range(lowHz, highHz), 2.5);
    band.reset();
    const double len = rng.range(0.004, 0.018);
    const auto begin = static_cast<std::size_t>(at * fs);
    for (std::size_t i = 0; i < static_cast<std::size_t>(len * 3 * fs) && begin + i < out.size(); ++i)
      out[begin + i] += band.bandpass(rng.bipolar()) * Perc(static_cast<double>(i) / fs, 0.0005, len) * g;
  }
}

}  // namespace

Clip MakeCarHit() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(0.6);
  auto& out = clip.samples;
  Rng rng(301);
  static constexpr Partial kMetal[] = {
      {417, 1.0, 0.26}, {1123, 0.7, 0.17}, {1871, 0.5, 0.11}, {2963, 0.35, 0.07}, {3711, 0.22, 0.05}};
  double phases[std::size(kMetal)];
  for (double& p : phases) p = rng.uniform();
  Svf crunch(fs);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    if (i % 4 == 0) crunch.set(400.0 + 5200.0 * std::exp(-t / 0.05), 0.9);
    const double body = Thump(t, phase, fs, 140, 52, 0.025, 0.075);
    const double noise = crunch.lowpass(rng.bipolar()) * Perc(t, 0.0005, 0.05);
    const double metal = Ring(kMetal, std::size(kMetal), phases, t) * 0.22;
    out[i] = body * 1.1 + noise * 0.9 + metal;
  }
  Grains(out, fs, rng, 0.004, 0.12, 14, 1500, 4200, 0.3, 1.8);
  Master(clip, 0.9, 1.45);
  FadeEdges(clip, 0.0005, 0.05);
  return clip;
}

Clip MakeWallHit() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(0.55);
  auto& out = clip.samples;
  Rng rng(302);
  static constexpr Partial kPanel[] = {{262, 1.0, 0.14}, {689, 0.5, 0.09}, {1410, 0.25, 0.05}};
  double phases[std::size(kPanel)];
  for (double& p : phases) p = rng.uniform();
  Svf thud(fs);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    if (i % 4 == 0) thud.set(250.0 + 900.0 * std::exp(-t / 0.04), 0.8);
    const double body = Thump(t, phase, fs, 100, 38, 0.03, 0.11);
    const double noise = thud.lowpass(rng.bipolar()) * Perc(t, 0.0008, 0.06);
    out[i] = body * 1.3 + noise * 1.2 + Ring(kPanel, std::size(kPanel), phases, t) * 0.12;
  }
  // Grit and loose bits settling after the blow.
  Grains(out, fs, rng, 0.008, 0.2, 10, 700, 2200, 0.22, 1.6);
  Master(clip, 0.9, 1.5);
  FadeEdges(clip, 0.0005, 0.05);
  return clip;
}

Clip MakeExplosion() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(2.6);
  auto& out = clip.samples;
  Rng rng(303);
  BrownNoise brown(304);
  Svf body(fs), rumble(fs), crack(fs);
  rumble.set(170, 0.7);
  crack.set(1200, 0.7);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    if (i % 4 == 0) body.set(150.0 + 3600.0 * std::exp(-t / 0.22), 0.9);
    const double w = rng.bipolar();
    const double snap = crack.highpass(w) * Perc(t, 0.0004, 0.012);
    const double boom = SoftClip(Thump(t, phase, fs, 75, 28, 0.12, 0.38) * 1.8, 0.5, 1.0);
    const double blast = body.lowpass(w) * Perc(t, 0.004, 0.5);
    const double roll = rumble.lowpass(brown.next()) * Perc(t, 0.03, 0.85);
    out[i] = snap * 0.9 + boom * 1.0 + blast * 1.1 + roll * 1.6;
  }
  Grains(out, fs, rng, 0.04, 2.0, 90, 700, 3800, 0.22, 2.2);
  Reverb reverb(fs, 0.6, 0.6);
  for (double& s : out) {
    double l = 0, r = 0;
    reverb.process(s, l, r);
    s += 0.12 * (l + r);
  }
  Master(clip, 0.92, 1.6);
  FadeEdges(clip, 0.0005, 0.4);
  return clip;
}

}  // namespace rb::synth
