// Car sounds: a running engine and a tyre squeal, both loops the game shapes as the car moves, and
// a nitro boost.
#include <algorithm>
#include <cmath>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"

namespace rb::synth {

namespace {
// Slow random wander in [-1, 1]: white noise through a low one-pole, renormalised.
class Wander {
 public:
  Wander(double fs, double hz, std::uint64_t seed)
      : rng_(seed), lp1_(fs, hz), lp2_(fs, hz), scale_(std::sqrt(fs / hz) * 0.9) {}
  double next() { return std::clamp(lp2_.lowpass(lp1_.lowpass(rng_.bipolar())) * scale_, -1.0, 1.0); }

 private:
  Rng rng_;
  OnePole lp1_, lp2_;
  double scale_;
};
}  // namespace

// The engine at a steady 2,700 rpm, looped: the game turns it up and down with the car's speed
// (0.8 to 1.6 times this pitch), so the clip itself holds no rev change, only the running note.
Clip MakeCarEngine() {
  const double fs = kSampleRate;
  const auto loopFrames = static_cast<std::size_t>(std::llround(1.6 * fs));
  const auto fadeFrames = static_cast<std::size_t>(std::llround(0.2 * fs));
  std::vector<double> out(loopFrames + fadeFrames, 0.0);
  Rng rng(401);
  // Four cylinders that do not quite match give the burble under the note.
  static constexpr double kCylinders[] = {1.0, 0.8, 0.93, 0.76};
  double phase = 0.0, cycleGain = 1.0;
  int cylinder = 0;
  Wander drift(fs, 2.0, 408), rough(fs, 25.0, 409);
  Svf exhaust(fs), body(fs);
  exhaust.set(520, 1.4);
  body.set(330, 1.8);
  OnePole hiss(fs, 1800);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double rpm = 2700.0 * (1.0 + 0.012 * drift.next() + 0.006 * rough.next());
    const double fire = rpm / 60.0 * 2.0;
    phase += fire / fs;
    if (phase >= 1.0) {
      phase -= 1.0;
      cylinder = (cylinder + 1) % 4;
      cycleGain = kCylinders[cylinder] * rng.range(0.9, 1.1);
    }
    // A smooth bump per firing: no step at the cycle boundary, so no click train.
    const double bump = std::pow(std::sin(kPi * phase), 12.0);
    const double pulse = bump * cycleGain;
    const double note = exhaust.lowpass(pulse) + 0.5 * body.bandpass(pulse);
    const double air = hiss.lowpass(rng.bipolar()) * bump * 0.08;
    out[i] = std::tanh(2.2 * note) + air;
  }
  DcBlocker dc;
  for (double& v : out) v = dc.process(v);
  CrossfadeLoop(out, loopFrames, fadeFrames);
  Clip clip;
  clip.samples = std::move(out);
  Master(clip, 0.75, 1.2);
  return clip;
}

// Tyres sliding, looped: a squeal that wanders in pitch over road noise. The game fades it in and out
// with the turn, so the clip is the middle of a skid with no start or end of its own.
Clip MakeCarDrift() {
  const double fs = kSampleRate;
  const auto loopFrames = static_cast<std::size_t>(std::llround(1.4 * fs));
  const auto fadeFrames = static_cast<std::size_t>(std::llround(0.2 * fs));
  std::vector<double> out(loopFrames + fadeFrames, 0.0);
  Rng rng(402);
  Wander pitch(fs, 3.0, 403), chatter(fs, 14.0, 404), jitter(fs, 45.0, 405);
  Osc f1(fs, Wave::Sine), f2(fs, Wave::Sine), f3(fs, Wave::Sine);
  Svf hiss(fs), road(fs);
  hiss.set(2300, 3.0);
  road.set(280, 0.8);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double hz = 1080.0 + 110.0 * pitch.next() + 30.0 * jitter.next();
    const double grip = 0.7 + 0.3 * chatter.next();
    const double squeal = (f1.next(hz) + 0.45 * f2.next(2.0 * hz) + 0.18 * f3.next(3.0 * hz)) * grip;
    const double w = rng.bipolar();
    out[i] = squeal * 0.55 + hiss.bandpass(w) * 0.45 + road.lowpass(w) * 0.5;
  }
  CrossfadeLoop(out, loopFrames, fadeFrames);
  Clip clip;
  clip.samples = std::move(out);
  Master(clip, 0.85, 1.2);
  return clip;
}

Clip MakeNitro() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(1.6);
  auto& out = clip.samples;
  Rng rng(406);
  PinkNoise pink(407);
  Svf whoosh(fs), roar(fs), snap(fs), hum(fs);
  roar.set(520, 0.7);
  snap.set(2200, 0.7);
  hum.set(900, 0.8);
  Osc saw(fs, Wave::Saw), whine(fs, Wave::Sine);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    const double rise = SmoothStep(t / 1.1);
    const double env = SmoothStep(t / 0.12) * (1.0 - SmoothStep((t - 1.05) / 0.5));
    if (i % 4 == 0) whoosh.set(350.0 * std::pow(11.0, rise), 1.6);
    const double w = rng.bipolar();
    // Ignition: a hiss and a kick in the back.
    phase += (80.0 + 70.0 * std::exp(-t / 0.03)) / fs;
    const double ignite =
        snap.highpass(w) * Perc(t, 0.001, 0.05) * 0.9 + std::sin(kTwoPi * phase) * Perc(t, 0.001, 0.09);
    const double jet = whoosh.bandpass(w) * 1.1 + roar.lowpass(pink.next()) * 1.4;
    const double tone =
        hum.lowpass(saw.next(90.0 + 170.0 * rise)) * 0.35 + whine.next(1800.0 + 1400.0 * rise) * 0.05;
    out[i] = ignite + (jet + tone) * env;
  }
  HighPass(clip, 45);
  Master(clip, 0.9, 1.3);
  FadeEdges(clip, 0.0005, 0.05);
  return clip;
}

}  // namespace rb::synth
