/*
 * Supplies the per-sample sources, envelopes, filters and limiter that sound rendering is built
 * from. Noise generators, oscillators, filters and the reverb keep state between calls, so an
 * instance serves one signal and moves on by one sample per call. Envelopes, gain laws and
 * SoftClip depend on their arguments alone. Svf and OnePole split tuning from running: set
 * computes coefficients and leaves the filter memory alone, so the cutoff can move in the middle
 * of a sound.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace rb::synth {

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

double SmoothStep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

Rng::Rng(std::uint64_t seed) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  // A zero state would stay zero through every shift and xor in next, so the lowest bit is forced
  // on.
  state_ = (z ^ (z >> 31)) | 1u;
}

std::uint64_t Rng::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545F4914F6CDD1Dull;
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
// result is just under 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::bipolar() { return uniform() * 2.0 - 1.0; }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
bool Rng::chance(double p) { return uniform() < p; }

double PinkNoise::next() {
  const double w = rng_.bipolar();
  b0_ = 0.99765 * b0_ + w * 0.0990460;
  b1_ = 0.96300 * b1_ + w * 0.2965164;
  b2_ = 0.57000 * b2_ + w * 1.0526913;
  return (b0_ + b1_ + b2_ + w * 0.1848) * 0.25;
}

double BrownNoise::next() {
  y_ = 0.996 * y_ + rng_.bipolar() * 0.06;
  return y_ * 2.5;
}

namespace {
// polyBLEP residual that rounds off the step of a naive saw or square at phase t.
double PolyBlep(double t, double dt) {
  // Only samples within one step of the wrap are altered. At t = 0 the saw becomes -1 - (-1) = 0,
  // the middle of its jump. With dt = 0 neither branch is taken, so nothing divides by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

Osc::Osc(double sampleRate, Wave wave, double pulseWidth, double phase)
    : sampleRate_(sampleRate), wave_(wave), pulseWidth_(pulseWidth), phase_(phase - std::floor(phase)) {}

double Osc::next(double hz) {
  // The cap at 0.49 keeps the two PolyBlep windows apart and lets a single subtraction wrap the
  // phase below.
  const double dt = std::clamp(hz / sampleRate_, 0.0, 0.49);
  const double t = phase_;
  double out = 0.0;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(kTwoPi * t);
      break;
    case Wave::Triangle:
      out = 1.0 - 4.0 * std::abs(t - 0.5);
      break;
    case Wave::Saw:
      out = 2.0 * t - 1.0 - PolyBlep(t, dt);
      break;
    case Wave::Square: {
      out = t < pulseWidth_ ? 1.0 : -1.0;
      out += PolyBlep(t, dt);
      double t2 = t - pulseWidth_;
      if (t2 < 0.0) t2 += 1.0;
      out -= PolyBlep(t2, dt);
      // Keep narrow pulses centred on zero.
      out -= 2.0 * pulseWidth_ - 1.0;
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return out;
}

// Release starts from held(gate), the level reached when the note is let go, so a short note
// doesn't jump: with attack 0.01 and gate 0.005 it fades from 0.5. Zero-length stages are skipped
// before their divisions.
double Adsr::level(double t, double gate) const {
  if (t < 0.0) return 0.0;
  auto held = [this](double u) {
    if (u < attack) return attack > 0.0 ? u / attack : 1.0;
    const double d = u - attack;
    if (d < decay) {
      // Exponential-looking approach to the sustain level that lands on it exactly.
      const double x = 1.0 - d / decay;
      return sustain + (1.0 - sustain) * x * x;
    }
    return sustain;
  };
  if (t < gate) return held(t);
  const double r = t - gate;
  if (r >= release) return 0.0;
  const double x = 1.0 - r / release;
  return held(gate) * x * x;
}

double Perc(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

void Svf::set(double cutoffHz, double q) {
  // Stopping at 0.45 of the sample rate keeps tan away from its pole at half the rate.
  const double fc = std::clamp(cutoffHz, 10.0, sampleRate_ * 0.45);
  const double g = std::tan(kPi * fc / sampleRate_);
  k_ = 1.0 / std::max(q, 0.05);
  a1_ = 1.0 / (1.0 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Svf::Out Svf::process(double x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

void OnePole::set(double cutoffHz) {
  a_ = 1.0 - std::exp(-kTwoPi * std::clamp(cutoffHz, 1.0, sampleRate_ * 0.45) / sampleRate_);
}

double OnePole::lowpass(double x) {
  y_ += a_ * (x - y_);
  return y_;
}

double DcBlocker::process(double x) {
  const double y = x - x1_ + 0.995 * y1_;
  x1_ = x;
  y1_ = y;
  return y;
}

Reverb::Reverb(double sampleRate, double roomSize, double damping)
    : feedback_(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0)), damp_(std::clamp(damping, 0.0, 1.0) * 0.4) {
  // Freeverb's tunings, given for 44.1 kHz.
  static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr int kAllPasses[] = {556, 441, 341, 225};
  constexpr int kSpread = 23;
  const double scale = sampleRate / 44100.0;
  // run reads line[pos] before any check, so a line needs at least one sample. At 48 kHz, 1116
  // becomes 1215.
  auto length = [scale](int n) { return static_cast<std::size_t>(std::max(1.0, std::round(n * scale))); };
  for (int n : kCombs) {
    combsL_.push_back({std::vector<double>(length(n), 0.0)});
    combsR_.push_back({std::vector<double>(length(n + kSpread), 0.0)});
  }
  for (int n : kAllPasses) {
    allPassL_.push_back({std::vector<double>(length(n), 0.0)});
    allPassR_.push_back({std::vector<double>(length(n + kSpread), 0.0)});
  }
}

double Reverb::run(Comb& c, double in, double feedback, double damp) {
  const double out = c.line[c.pos];
  c.store = out * (1.0 - damp) + c.store * damp;
  c.line[c.pos] = in + c.store * feedback;
  if (++c.pos == c.line.size()) c.pos = 0;
  return out;
}

double Reverb::run(AllPass& a, double in) {
  const double buffered = a.line[a.pos];
  const double out = buffered - in;
  a.line[a.pos] = in + buffered * 0.5;
  if (++a.pos == a.line.size()) a.pos = 0;
  return out;
}

void Reverb::process(double in, double& left, double& right) {
  const double x = in * 0.015;
  double l = 0.0, r = 0.0;
  for (auto& c : combsL_) l += run(c, x, feedback_, damp_);
  for (auto& c : combsR_) r += run(c, x, feedback_, damp_);
  for (auto& a : allPassL_) l = run(a, l);
  for (auto& a : allPassR_) r = run(a, r);
  left = l;
  right = r;
}

double SoftClip(double x, double knee, double ceiling) {
  const double a = std::abs(x);
  if (a <= knee) return x;
  const double room = ceiling - knee;
  // tanh has slope 1 at zero, so the curve leaves the knee without a corner. With knee 0.5 and
  // ceiling 1, an input of 1 gives 0.5 + 0.5 * 0.762 = 0.88. The ceiling must lie above the knee.
  const double y = knee + room * std::tanh((a - knee) / room);
  return x < 0.0 ? -y : y;
}

void PanGains(double pan, double& left, double& right) {
  // Maps pan to 0..pi/2, so the squared gains sum to 1; centre gives 0.707 on each side.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  left = std::cos(angle);
  right = std::sin(angle);
}

}  // namespace rb::synth
