// Hits and blasts: a falling sine for weight, filtered noise for the crunch, inharmonic partials
// for bent metal, scattered grains for debris. Driven into the limiter for punch.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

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

double Ring(std::span<const Partial> partials, const std::vector<double>& phases, double t) {
  double out = 0.0;
  for (std::size_t k = 0; k < partials.size(); ++k)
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

// The shape every hit shares, with the numbers that make a car or a wall.
struct ImpactSpec {
  double seconds;
  std::uint64_t seed;
  // Body: a sine falling from `fromHz` to `toHz`.
  double fromHz, toHz, sweepTau, bodyTau, bodyGain;
  // Crunch: noise through a low-pass that closes from `openHz` above `floorHz`.
  double floorHz, openHz, closeTau, noiseTau, noiseGain;
  // Ringing panels.
  std::span<const Partial> partials;
  double ringGain;
  // Loose bits after the blow.
  double grainsUntil;
  int grains;
  double grainLowHz, grainHighHz, grainGain;
  double drive;
};

Clip Impact(const ImpactSpec& s) {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(s.seconds);
  auto& out = clip.samples;
  Rng rng(s.seed);
  std::vector<double> phases(s.partials.size());
  for (double& p : phases) p = rng.uniform();
  Svf crunch(fs);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    if (i % 4 == 0) crunch.set(s.floorHz + s.openHz * std::exp(-t / s.closeTau), 0.9);
    const double body = Thump(t, phase, fs, s.fromHz, s.toHz, s.sweepTau, s.bodyTau);
    const double noise = crunch.lowpass(rng.bipolar()) * Perc(t, 0.0005, s.noiseTau);
    out[i] = body * s.bodyGain + noise * s.noiseGain + Ring(s.partials, phases, t) * s.ringGain;
  }
  Grains(out, fs, rng, 0.005, s.grainsUntil, s.grains, s.grainLowHz, s.grainHighHz, s.grainGain, 1.7);
  Master(clip, 0.9, s.drive);
  FadeEdges(clip, 0.0005, 0.05);
  return clip;
}

}  // namespace

Clip MakeCarHit() {
  // Sheet metal: bright, ringing, crunchy.
  static constexpr Partial kMetal[] = {
      {417, 1.0, 0.26}, {1123, 0.7, 0.17}, {1871, 0.5, 0.11}, {2963, 0.35, 0.07}, {3711, 0.22, 0.05}};
  // clang-format off
  return Impact({.seconds = 0.6, .seed = 301,
                 .fromHz = 140, .toHz = 52, .sweepTau = 0.025, .bodyTau = 0.075, .bodyGain = 1.1,
                 .floorHz = 400, .openHz = 5200, .closeTau = 0.05, .noiseTau = 0.05, .noiseGain = 0.9,
                 .partials = kMetal, .ringGain = 0.22,
                 .grainsUntil = 0.12, .grains = 14, .grainLowHz = 1500, .grainHighHz = 4200, .grainGain = 0.3,
                 .drive = 1.45});
  // clang-format on
}

Clip MakeWallHit() {
  // Concrete: a deeper, duller thud, a faint panel ring, grit settling.
  static constexpr Partial kPanel[] = {{262, 1.0, 0.14}, {689, 0.5, 0.09}, {1410, 0.25, 0.05}};
  // clang-format off
  return Impact({.seconds = 0.55, .seed = 302,
                 .fromHz = 170, .toHz = 68, .sweepTau = 0.03, .bodyTau = 0.09, .bodyGain = 1.2,
                 .floorHz = 450, .openHz = 1800, .closeTau = 0.04, .noiseTau = 0.06, .noiseGain = 1.6,
                 .partials = kPanel, .ringGain = 0.12,
                 .grainsUntil = 0.2, .grains = 10, .grainLowHz = 700, .grainHighHz = 2200, .grainGain = 0.22,
                 .drive = 1.5});
  // clang-format on
}

Clip MakeExplosion() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(2.6);
  auto& out = clip.samples;
  Rng rng(303);
  BrownNoise brown(304);
  Svf body(fs), rumble(fs), crack(fs);
  rumble.set(220, 0.7);
  crack.set(1200, 0.7);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    if (i % 4 == 0) body.set(300.0 + 4200.0 * std::exp(-t / 0.25), 0.9);
    const double w = rng.bipolar();
    const double snap = crack.highpass(w) * Perc(t, 0.0004, 0.012);
    // The boom's weight sits where small speakers still play it, not only in the sub-bass.
    const double boom = SoftClip(Thump(t, phase, fs, 130, 45, 0.1, 0.35) * 1.8, 0.5, 1.0);
    const double blast = body.lowpass(w) * Perc(t, 0.004, 0.55);
    const double roll = rumble.lowpass(brown.next()) * Perc(t, 0.03, 0.85);
    out[i] = snap * 0.9 + boom * 0.8 + blast * 1.6 + roll * 0.9;
  }
  Grains(out, fs, rng, 0.04, 2.0, 90, 700, 3800, 0.22, 2.2);
  AddRoom(clip, 0.24, 0.6, 0.6);
  HighPass(clip, 45);
  Master(clip, 0.92, 1.6);
  FadeEdges(clip, 0.0005, 0.4);
  return clip;
}

}  // namespace rb::synth
