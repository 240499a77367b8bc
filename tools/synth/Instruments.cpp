/*
 * Renders drum hits, pitched notes and a noise sweep, each into its own zeroed buffer whose length
 * is settled before the loop starts. The loops share one shape: time comes from the sample index,
 * sources are stepped, usually filtered, then scaled by an envelope. Oscillators, filters and
 * generators are local, and random draws are seeded by a constant or the caller, so equal
 * arguments give equal samples. Most pitched notes size the buffer with Adsr::end, where the
 * release reaches zero.
 */
#include "tools/synth/Instruments.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/Dsp.h"

namespace rb::synth {

namespace {
Mono Buffer(double fs, double seconds) {
  return Mono(static_cast<std::size_t>(std::ceil(seconds * fs)), 0.0);
}
double Cents(double c) { return std::pow(2.0, c / 1200.0); }
}  // namespace

Mono Kick(double fs, double velocity) {
  Mono out = Buffer(fs, 0.42);
  double phase = 0.0;
  Rng rng(11);
  OnePole clickTone(fs, 3500);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    const double hz = 52.0 + 130.0 * std::exp(-t / 0.03);
    // The pitch falls from 182 towards 52 Hz, so phase is summed step by step; sin(2 pi hz t) with
    // a changing hz would bend the pitch wrongly.
    phase += hz / fs;
    const double body = std::sin(kTwoPi * phase) * Perc(t, 0.001, 0.17);
    const double click = clickTone.lowpass(rng.bipolar()) * Perc(t, 0.0004, 0.004) * 0.6;
    out[i] = SoftClip((body * 1.25 + click) * velocity, 0.7, 1.0);
  }
  return out;
}

Mono Clap(double fs, std::uint64_t seed, double velocity, bool snare) {
  Mono out = Buffer(fs, 0.4);
  Rng rng(seed);
  Svf band(fs);
  band.set(snare ? 1800 : 1250, snare ? 0.8 : 1.3);
  OnePole air(fs, 5000);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    double env;
    if (snare) {
      env = Perc(t, 0.0008, 0.07);
    } else {
      // Several hands slightly apart, then the room.
      env = 0.0;
      // Perc is 0 for negative time, so each burst stays silent until its own start. Taking the
      // maximum instead of the sum keeps overlapping bursts from growing louder.
      for (double at : {0.0, 0.010, 0.021}) env = std::max(env, Perc(t - at, 0.0005, 0.005));
      env = std::max(env, 0.75 * Perc(t - 0.028, 0.001, 0.085));
    }
    // One draw per statement: the order of two draws in one expression is up to the compiler.
    const double dark = air.lowpass(rng.bipolar());
    const double noise = band.bandpass(dark + 0.3 * rng.bipolar());
    phase += (snare ? 185.0 : 160.0) * (1.0 + 0.4 * std::exp(-t / 0.02)) / fs;
    const double tone =
        std::sin(kTwoPi * phase) * Perc(t, 0.0008, snare ? 0.05 : 0.025) * (snare ? 0.55 : 0.25);
    out[i] = (noise * env * 1.6 + tone) * velocity;
  }
  return out;
}

Mono HiHat(double fs, std::uint64_t seed, double velocity, bool open) {
  Mono out = Buffer(fs, open ? 0.6 : 0.1);
  Rng rng(seed);
  Svf high(fs), band(fs);
  high.set(6800, 0.7);
  band.set(8800, 1.5);
  // Inharmonic square partials give the noise a metallic edge.
  static constexpr double kRatios[] = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
  std::vector<Osc> metal;
  // Start phases are drawn before any noise. The seed fixes both, so moving these draws would
  // change the hat rendered from a given seed.
  for (std::size_t k = 0; k < std::size(kRatios); ++k)
    metal.emplace_back(fs, Wave::Square, 0.5, rng.uniform());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    double m = 0.0;
    for (std::size_t k = 0; k < metal.size(); ++k) m += metal[k].next(540.0 * kRatios[k]);
    const double x = rng.bipolar() + 0.12 * m;
    const double env = Perc(t, 0.0005, open ? 0.16 : 0.022);
    out[i] = (high.highpass(x) * 0.7 + band.bandpass(x) * 0.5) * env * velocity;
  }
  return out;
}

Mono Crash(double fs, std::uint64_t seed, double velocity) {
  Mono out = Buffer(fs, 2.2);
  Rng rng(seed);
  Svf high(fs);
  high.set(4200, 0.6);
  OnePole soften(fs, 9000);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    // At 1.8 s the decay is still near 0.06, so SmoothStep fades it out over the last 0.4 s and
    // the buffer doesn't end on a step.
    const double env = Perc(t, 0.002, 0.65) * (1.0 - SmoothStep((t - 1.8) / 0.4));
    out[i] = soften.lowpass(high.highpass(rng.bipolar())) * env * velocity;
  }
  return out;
}

Mono Timpani(double fs, double hz, double velocity) {
  Mono out = Buffer(fs, 1.4);
  double phase = 0.0, phase2 = 0.0;
  Rng rng(23);
  Svf thud(fs);
  thud.set(400, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    // Starts 25% sharp and falls back with a 40 ms time constant: 100 Hz begins at 125. Both
    // partials use f, so their ratio holds throughout the drop.
    const double f = hz * (1.0 + 0.25 * std::exp(-t / 0.04));
    phase += f / fs;
    phase2 += f * 1.504 / fs;
    const double body = std::sin(kTwoPi * phase) * Perc(t, 0.002, 0.45) +
                        0.35 * std::sin(kTwoPi * phase2) * Perc(t, 0.002, 0.2);
    const double hit = thud.lowpass(rng.bipolar()) * Perc(t, 0.001, 0.03);
    out[i] = (body + hit) * velocity;
  }
  return out;
}

Mono Bass(double fs, const Note& n) {
  const Adsr env{0.003, 0.12, 0.65, 0.05};
  Mono out = Buffer(fs, env.end(n.length));
  const double hz = MidiToHz(n.midi);
  Osc saw(fs, Wave::Saw), sq(fs, Wave::Square, 0.5), sine(fs, Wave::Sine);
  Svf lp(fs);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    // Velocity scales the sweep as well as the output, so soft notes are duller: the cutoff starts
    // at 1720 Hz for velocity 1 and 970 Hz for 0.5.
    lp.set(220.0 + 1500.0 * std::exp(-t / 0.06) * n.velocity, 1.3);
    const double x = 0.55 * saw.next(hz) + 0.35 * sq.next(hz) + 0.6 * sine.next(hz);
    out[i] = SoftClip(lp.lowpass(x) * env.level(t, n.length), 0.6, 1.0) * n.velocity;
  }
  return out;
}

Mono Stab(double fs, const Note& n, double detuneCents, std::uint64_t seed) {
  const Adsr env{0.004, 0.16, 0.3, 0.12};
  Mono out = Buffer(fs, env.end(n.length));
  Rng rng(seed);
  const double hz = MidiToHz(n.midi);
  Osc a(fs, Wave::Saw, 0.5, rng.uniform()), b(fs, Wave::Saw, 0.5, rng.uniform());
  Svf lp(fs);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    // Retuning costs a tan and an exp, so it runs on one sample in eight. i = 0 qualifies, which
    // tunes the filter before its first input; Svf's initial coefficients would let no low-pass
    // signal through.
    if (i % 8 == 0) lp.set(900.0 + 2600.0 * std::exp(-t / 0.08), 0.9);
    const double x = a.next(hz * Cents(detuneCents)) + b.next(hz * Cents(-detuneCents));
    out[i] = lp.lowpass(x) * 0.5 * env.level(t, n.length) * n.velocity;
  }
  return out;
}

Mono Pad(double fs, const Note& n, std::uint64_t seed) {
  const Adsr env{0.22, 0.4, 0.8, 0.45};
  Mono out = Buffer(fs, env.end(n.length));
  Rng rng(seed);
  const double hz = MidiToHz(n.midi);
  std::vector<Osc> oscs;
  static constexpr double kDetune[] = {-11.0, 0.0, 9.0};
  // The count must match the length of kDetune, which the sample loop indexes up to oscs.size().
  for (int k = 0; k < 3; ++k) oscs.emplace_back(fs, Wave::Saw, 0.5, rng.uniform());
  Svf lp(fs);
  lp.set(1500, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    double x = 0.0;
    for (std::size_t k = 0; k < oscs.size(); ++k) x += oscs[k].next(hz * Cents(kDetune[k]));
    out[i] = lp.lowpass(x) * 0.33 * env.level(t, n.length) * n.velocity;
  }
  return out;
}

Mono Pluck(double fs, const Note& n) {
  const Adsr env{0.002, 0.14, 0.0, 0.05};
  // A fixed length is enough for any n.length: with sustain 0 a held note is silent after 0.002 +
  // 0.14 s, and a shorter one ends at most 0.05 s after its gate.
  Mono out = Buffer(fs, 0.25);
  const double hz = MidiToHz(n.midi);
  Osc sq(fs, Wave::Square, 0.3);
  Svf lp(fs);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    if (i % 8 == 0) lp.set(1000.0 + 3800.0 * std::exp(-t / 0.045), 1.1);
    out[i] = lp.lowpass(sq.next(hz)) * env.level(t, n.length) * n.velocity;
  }
  return out;
}

Mono SquareLead(double fs, const Note& n) {
  const Adsr env{0.006, 0.15, 0.72, 0.09};
  Mono out = Buffer(fs, env.end(n.length));
  const double hz = MidiToHz(n.midi);
  Osc sq(fs, Wave::Square, 0.5), saw(fs, Wave::Saw, 0.5, 0.3), vib(fs, Wave::Sine);
  Svf lp(fs);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    // Vibrato only on held notes, fading in, so quick runs stay clean.
    const double depth = 0.22 * SmoothStep((t - 0.16) / 0.3);
    // depth is in semitones, so dividing by 12 gives octaves: 0.22 swings the pitch 22 cents each
    // way. vib advances even while depth is 0.
    const double f = hz * std::pow(2.0, depth * vib.next(5.6) / 12.0);
    if (i % 8 == 0) lp.set(2000.0 + 2400.0 * std::exp(-t / 0.1), 1.0);
    const double x = 0.5 * sq.next(f) + 0.45 * saw.next(f * Cents(7));
    out[i] = lp.lowpass(x) * env.level(t, n.length) * n.velocity;
  }
  return out;
}

Mono BellLead(double fs, const Note& n) {
  const Adsr env{0.01, 0.3, 0.55, 0.3};
  Mono out = Buffer(fs, env.end(n.length));
  const double hz = MidiToHz(n.midi);
  Osc s1(fs, Wave::Sine), s2(fs, Wave::Sine), s3(fs, Wave::Sine), tri(fs, Wave::Triangle),
      vib(fs, Wave::Sine);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    const double depth = 0.12 * SmoothStep((t - 0.25) / 0.4);
    const double f = hz * std::pow(2.0, depth * vib.next(5.0) / 12.0);
    // The two upper sines fade faster than the note, leaving mostly the fundamental. At 3.01 the
    // highest sits slightly off the harmonic series, so it drifts against the others.
    const double x = s1.next(f) + 0.35 * s2.next(2.0 * f) * std::exp(-t / 0.35) +
                     0.18 * s3.next(3.01 * f) * std::exp(-t / 0.12) + 0.2 * tri.next(f);
    out[i] = x * 0.7 * env.level(t, n.length) * n.velocity;
  }
  return out;
}

Mono Brass(double fs, const Note& n, double brightness, std::uint64_t seed) {
  const Adsr env{0.03, 0.12, 0.85, 0.22};
  Mono out = Buffer(fs, env.end(n.length));
  Rng rng(seed);
  const double hz = MidiToHz(n.midi);
  Osc a(fs, Wave::Saw, 0.5, rng.uniform()), b(fs, Wave::Saw, 0.5, rng.uniform()),
      c(fs, Wave::Square, 0.45, rng.uniform());
  Osc vib(fs, Wave::Sine, 0.5, rng.uniform());
  Svf lp(fs);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    // The "blat": the filter opens fast on the attack and settles a little lower.
    const double open = 0.55 + 0.45 * std::exp(-t / 0.09);
    // With brightness 1 the cutoff starts at 3800 * 0.25 = 950 Hz, peaks near 3470 Hz when the
    // ramp completes at 22.5 ms, then settles towards 2315 Hz.
    const double cutoff = (500.0 + 3300.0 * brightness * open) * std::min(1.0, 0.25 + t / 0.03);
    if (i % 8 == 0) lp.set(cutoff, 0.8);
    const double depth = 0.12 * SmoothStep((t - 0.3) / 0.4);
    const double f = hz * std::pow(2.0, depth * vib.next(5.2) / 12.0);
    const double x = a.next(f * Cents(5)) + b.next(f * Cents(-5)) + 0.4 * c.next(f);
    out[i] = lp.lowpass(x) * 0.4 * env.level(t, n.length) * n.velocity;
  }
  return out;
}

Mono Riser(double fs, std::uint64_t seed, double seconds) {
  Mono out = Buffer(fs, seconds);
  Rng rng(seed);
  Svf band(fs);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(out.size());
    // An exponential sweep covers equal musical intervals in equal time: 300 Hz at the start,
    // about 1342 Hz halfway, nearing 6000 Hz at the end.
    if (i % 8 == 0) band.set(300.0 * std::pow(20.0, x), 2.0);
    // Closes the sound over the last 1.5% of the length, 30 ms of a 2 s riser, because x * x is
    // loudest just there.
    const double cut = 1.0 - SmoothStep((x - 0.985) / 0.015);
    out[i] = band.bandpass(rng.bipolar()) * x * x * cut;
  }
  return out;
}

}  // namespace rb::synth
