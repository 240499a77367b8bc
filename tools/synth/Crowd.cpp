// Crowds: many small synthetic voices, each a buzzing glottal source with some breath through
// three moving formant filters, babbling random vowels. At a distance and in a room they blur
// into the murmur of a stand; with raised pitch, open vowels, claps and whistles, into a cheer.
#include <algorithm>
#include <cmath>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"

namespace rb::synth {

namespace {

struct Vowel {
  double f1, f2, f3;
};
// a, e, i, o, u, ae
constexpr Vowel kVowels[] = {{780, 1200, 2500}, {500, 1750, 2500}, {330, 2200, 2900},
                             {520, 900, 2400},  {360, 820, 2300},  {660, 1700, 2450}};
constexpr int kVowelCount = static_cast<int>(std::size(kVowels));

struct Syllable {
  double start, length;
  double pitchFrom, pitchTo;  // multiples of the voice's pitch
  int vowelFrom, vowelTo;
  double gain;
};

struct Voice {
  double pitch;       // Hz
  double gain;        // distance
  double brightness;  // low-pass cutoff, Hz
  double breath;      // 0 voiced .. 1 whispered
  double roughness;   // pitch jitter
  std::vector<Syllable> syllables;
};

// Renders one voice over `frames` and adds it to `out`.
void Speak(const Voice& v, double fs, std::uint64_t seed, std::vector<double>& out) {
  Rng rng(seed);
  Osc glottis(fs, Wave::Saw, 0.5, rng.uniform());
  Osc wobble(fs, Wave::Sine, 0.5, rng.uniform());
  OnePole tilt(fs, 1100), air(fs, v.brightness), hiss(fs, 2500), roughness(fs, 40);
  Svf f1(fs), f2(fs), f3(fs);
  double cf1 = kVowels[0].f1, cf2 = kVowels[0].f2, cf3 = kVowels[0].f3, pitch = v.pitch;
  const double glide = 1.0 - std::exp(-1.0 / (0.035 * fs));
  for (const auto& s : v.syllables) {
    const auto begin = static_cast<std::size_t>(std::max(0.0, s.start * fs));
    const auto end = std::min(out.size(), static_cast<std::size_t>(std::max(0.0, (s.start + s.length) * fs)));
    for (std::size_t i = begin; i < end; ++i) {
      const double u = (static_cast<double>(i) / fs - s.start) / s.length;  // 0..1 through the syllable
      const double env = SmoothStep(u / 0.2) * (1.0 - SmoothStep((u - 0.6) / 0.4));
      const Vowel& a = kVowels[s.vowelFrom];
      const Vowel& b = kVowels[s.vowelTo];
      const double m = SmoothStep(u * 1.3 - 0.1);
      cf1 += glide * (a.f1 + (b.f1 - a.f1) * m - cf1);
      cf2 += glide * (a.f2 + (b.f2 - a.f2) * m - cf2);
      cf3 += glide * (a.f3 + (b.f3 - a.f3) * m - cf3);
      pitch += glide * (v.pitch * (s.pitchFrom + (s.pitchTo - s.pitchFrom) * u) - pitch);
      if (i % 8 == 0) {
        f1.set(cf1, 6.0);
        f2.set(cf2, 8.0);
        f3.set(cf3, 9.0);
      }
      // Slow wobble plus a rougher jitter: a steady pitch sounds like a choir, not a crowd.
      const double jitter = roughness.lowpass(rng.bipolar());
      const double f0 = pitch * (1.0 + 0.012 * wobble.next(5.5) + v.roughness * jitter);
      const double source =
          tilt.lowpass(glottis.next(f0)) * (1.0 - v.breath) * 2.2 + hiss.lowpass(rng.bipolar()) * v.breath;
      // A breathy consonant at the head of each syllable.
      const double t = static_cast<double>(i) / fs - s.start;
      const double consonant = rng.bipolar() * Perc(t, 0.002, 0.012) * 0.35;
      const double voiced = f1.bandpass(source) + 0.75 * f2.bandpass(source) + 0.3 * f3.bandpass(source);
      out[i] += air.lowpass(voiced * env + consonant) * v.gain * s.gain;
    }
  }
}

// Babble: phrases of a few syllables with pauses between them.
Voice Chatter(Rng& rng, double seconds) {
  Voice v;
  const bool high = rng.chance(0.45);
  v.pitch = high ? rng.range(175, 250) : rng.range(92, 140);
  const double distance = rng.range(0.0, 1.0);
  v.gain = 1.0 - 0.7 * distance;
  v.brightness = 3400 - 2100 * distance;
  v.breath = rng.range(0.15, 0.4);
  v.roughness = 0.3;
  double t = rng.range(-0.5, 1.0);
  while (t < seconds) {
    const int count = 2 + rng.below(6);
    double contour = rng.range(1.0, 1.15);
    for (int k = 0; k < count && t < seconds; ++k) {
      const double len = rng.range(0.11, 0.26);
      const double next = contour * rng.range(0.93, 1.03);
      v.syllables.push_back(
          {t, len, contour, next, rng.below(kVowelCount), rng.below(kVowelCount), rng.range(0.6, 1.0)});
      contour = next;
      t += len + rng.range(0.0, 0.05);
    }
    t += rng.range(0.25, 1.6);
  }
  return v;
}

// One shout of a cheer: "yeah", "woo", "hey", rising then falling.
Voice Shout(Rng& rng) {
  Voice v;
  const bool high = rng.chance(0.5);
  v.pitch = high ? rng.range(290, 420) : rng.range(160, 250);
  const double distance = rng.range(0.0, 1.0);
  v.gain = 1.0 - 0.6 * distance;
  v.brightness = 4200 - 2000 * distance;
  v.breath = rng.range(0.25, 0.5);
  v.roughness = rng.range(0.5, 0.9);
  static constexpr int kShapes[][2] = {{2, 0}, {4, 3}, {1, 1}, {5, 0}, {3, 0}};
  const auto& shape = kShapes[rng.below(static_cast<int>(std::size(kShapes)))];
  const double start = rng.range(0.0, 0.35);
  const double len = rng.range(0.8, 2.1);
  v.syllables.push_back({start, len, rng.range(0.9, 1.0), rng.range(0.7, 0.85), shape[0], shape[1], 1.0});
  if (rng.chance(0.35)) {
    const double again = start + len + rng.range(0.05, 0.2);
    v.syllables.push_back({again, rng.range(0.4, 0.8), 1.05, 0.8, 4, 3, 0.7});
  }
  return v;
}

void Claps(std::vector<double>& out, double fs, Rng& rng, double from, double to, int count) {
  Svf band(fs);
  for (int k = 0; k < count; ++k) {
    // Denser early, thinning out.
    const double at = from + (to - from) * std::pow(rng.uniform(), 1.6);
    band.set(rng.range(900, 2300), 1.4);
    band.reset();
    const double gain = rng.range(0.06, 0.22);
    const auto begin = static_cast<std::size_t>(at * fs);
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.03 * fs) && begin + i < out.size(); ++i) {
      const double t = static_cast<double>(i) / fs;
      out[begin + i] += band.bandpass(rng.bipolar()) * Perc(t, 0.0005, 0.006) * gain;
    }
  }
}

// A two-note wolf whistle: a slide up, then a longer slide down.
void Whistle(std::vector<double>& out, double fs, double at, double gain) {
  Osc tone(fs, Wave::Sine), vib(fs, Wave::Sine);
  const double len = 1.0;
  const auto begin = static_cast<std::size_t>(at * fs);
  for (std::size_t i = 0; i < static_cast<std::size_t>(len * fs) && begin + i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    double hz, env;
    if (t < 0.28) {
      hz = 1500 + 1300 * SmoothStep(t / 0.22);
      env = SmoothStep(t / 0.04) * (1.0 - SmoothStep((t - 0.22) / 0.06));
    } else {
      const double u = (t - 0.38) / 0.55;
      hz = 2700 - 1000 * SmoothStep(u);
      env = SmoothStep((t - 0.38) / 0.05) * (1.0 - SmoothStep((u - 0.75) / 0.25));
    }
    out[begin + i] += tone.next(hz * (1.0 + 0.006 * vib.next(6.0))) * env * gain;
  }
}

}  // namespace

Clip MakeCrowdIdle() {
  const double fs = kSampleRate;
  constexpr double kLoop = 16.0, kTail = 1.5;
  const auto loopFrames = static_cast<std::size_t>(kLoop * fs);
  // Rendered past the loop point; the tail is folded back into the head at the end.
  Clip clip = Clip::Mono(kLoop + kTail);
  auto& take = clip.samples;
  Rng rng(2024);
  for (int k = 0; k < 36; ++k) {
    // Drawn in two statements: argument order is up to the compiler, and the bytes must not be.
    const Voice v = Chatter(rng, kLoop + kTail);
    Speak(v, fs, rng.next(), take);
  }
  // The hum of a full stand under the voices.
  PinkNoise pink(77);
  Svf bed(fs);
  bed.set(450, 0.6);
  for (double& s : take) s += bed.bandpass(pink.next()) * 0.3;

  AddRoom(clip, 0.55, 0.8);
  Svf highpass(fs), lowpass(fs);
  highpass.set(140, 0.7);
  lowpass.set(3600, 0.7);
  for (double& s : take) s = lowpass.lowpass(highpass.highpass(s));
  CrossfadeLoop(take, loopFrames, static_cast<std::size_t>(kTail * fs));

  // Gentle swells whose periods divide the loop, so they line up at the seam.
  for (std::size_t i = 0; i < take.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(loopFrames);
    take[i] *= 0.78 + 0.16 * std::sin(kTwoPi * 2.0 * x) + 0.07 * std::sin(kTwoPi * 3.0 * x + 1.3);
  }
  Master(clip, 0.6, 1.15);
  return clip;
}

Clip MakeCrowdCheer() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(3.2);
  auto& out = clip.samples;
  Rng rng(4242);
  for (int k = 0; k < 44; ++k) {
    const Voice v = Shout(rng);
    Speak(v, fs, rng.next(), out);
  }
  Claps(out, fs, rng, 0.15, 3.0, 170);
  Whistle(out, fs, 0.35, 0.05);
  Whistle(out, fs, 1.15, 0.035);
  PinkNoise pink(99);
  Svf roar(fs);
  roar.set(900, 0.6);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    out[i] += roar.bandpass(pink.next()) * Perc(t, 0.15, 0.9) * 0.5;
  }
  AddRoom(clip, 0.45, 0.75);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    out[i] *= SmoothStep(t / 0.12) * (1.0 - 0.6 * SmoothStep((t - 1.2) / 1.6));
  }
  Master(clip, 0.88, 1.3);
  FadeEdges(clip, 0.002, 0.5);
  return clip;
}

}  // namespace rb::synth
