// Small DSP building blocks for the sound synthesiser: a seeded noise source, band-limited
// oscillators, envelopes, filters, a reverb and a soft limiter. Everything is plain per-sample
// code in double precision with no hidden global state, so a clip rendered twice is identical.
#pragma once

#include <cstdint>
#include <vector>

namespace rb::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

double MidiToHz(double midi);
double DbToGain(double db);
// 0 at x <= 0, 1 at x >= 1, smooth in between.
double SmoothStep(double x);

// xorshift64* seeded through splitmix64: small, fast, and the same on every machine.
class Rng {
 public:
  explicit Rng(std::uint64_t seed);
  std::uint64_t next();
  double uniform();  // [0, 1)
  double bipolar();  // [-1, 1)
  double range(double lo, double hi);
  int below(int n);  // [0, n)
  bool chance(double p);

 private:
  std::uint64_t state_;
};

// Pink noise (Paul Kellet's economy filter): softer than white, the colour of crowds and wind.
class PinkNoise {
 public:
  explicit PinkNoise(std::uint64_t seed) : rng_(seed) {}
  double next();

 private:
  Rng rng_;
  double b0_ = 0, b1_ = 0, b2_ = 0;
};

// Brown noise: leaky integrated white noise, a deep rumble.
class BrownNoise {
 public:
  explicit BrownNoise(std::uint64_t seed) : rng_(seed) {}
  double next();

 private:
  Rng rng_;
  double y_ = 0;
};

enum class Wave { Sine, Triangle, Saw, Square };

// Phase-accumulator oscillator; saw and square are band-limited with polyBLEP so high notes
// do not alias into whistles near the top of the band.
class Osc {
 public:
  Osc(double sampleRate, Wave wave, double pulseWidth = 0.5, double phase = 0.0);
  double next(double hz);
  void setPulseWidth(double pw) { pulseWidth_ = pw; }

 private:
  double sampleRate_;
  Wave wave_;
  double pulseWidth_;
  double phase_;
};

// Attack/decay/sustain/release evaluated from time alone, so any sample of a note can be
// computed without running the envelope from the start.
struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.1;
  // t: seconds since the note started; gate: seconds the note is held.
  double level(double t, double gate) const;
  double end(double gate) const { return gate + release; }
};

// Exponential decay with time constant tau, after an optional linear attack.
double Perc(double t, double attack, double tau);

// Topology-preserving state-variable filter (Simper): stays stable while its cutoff is swept
// every sample, which most of these sounds do.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  explicit Svf(double sampleRate) : sampleRate_(sampleRate) {}
  void set(double cutoffHz, double q);
  Out process(double x);
  double lowpass(double x) { return process(x).low; }
  double highpass(double x) { return process(x).high; }
  // Band-pass with unit gain at its centre.
  double bandpass(double x) { return process(x).band * k_; }
  void reset() { ic1_ = ic2_ = 0; }

 private:
  double sampleRate_;
  double a1_ = 1, a2_ = 0, a3_ = 0, k_ = 1;
  double ic1_ = 0, ic2_ = 0;
};

class OnePole {
 public:
  OnePole(double sampleRate, double cutoffHz) : sampleRate_(sampleRate) { set(cutoffHz); }
  void set(double cutoffHz);
  double lowpass(double x);
  double highpass(double x) { return x - lowpass(x); }

 private:
  double sampleRate_;
  double a_ = 0;
  double y_ = 0;
};

class DcBlocker {
 public:
  double process(double x);

 private:
  double x1_ = 0, y1_ = 0;
};

// A compact Freeverb-style room: eight damped combs into four all-passes per channel, the
// right channel's lines slightly longer for width.
class Reverb {
 public:
  Reverb(double sampleRate, double roomSize, double damping);
  // Feeds one mono sample, returns the wet left and right samples.
  void process(double in, double& left, double& right);

 private:
  struct Comb {
    std::vector<double> line;
    std::size_t pos = 0;
    double store = 0;
  };
  struct AllPass {
    std::vector<double> line;
    std::size_t pos = 0;
  };
  static double run(Comb& c, double in, double feedback, double damp);
  static double run(AllPass& a, double in);
  std::vector<Comb> combsL_, combsR_;
  std::vector<AllPass> allPassL_, allPassR_;
  double feedback_, damp_;
};

// Identity below the knee, then a tanh shoulder that never reaches the ceiling.
double SoftClip(double x, double knee, double ceiling);

// Equal-power pan: -1 left, 0 centre, +1 right.
void PanGains(double pan, double& left, double& right);

}  // namespace rb::synth
