// Stingers: short musical phrases for the game's big moments, on the same brass and bells as
// the music, plus the arena horn.
#include <cmath>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"

namespace rb::synth {

namespace {

// Mixes a take into a mono clip from a time in seconds, which must not be negative. Whatever runs
// past the clip's end is dropped, not wrapped as in the music loops.
void AddAt(Clip& clip, double at, const Mono& take, double gain) {
  const auto begin = static_cast<std::size_t>(std::llround(at * clip.sampleRate));
  for (std::size_t i = 0; i < take.size() && begin + i < clip.samples.size(); ++i)
    clip.samples[begin + i] += take[i] * gain;
}

// The upper partials sit at 2.76 and 5.4 times the pitch, not at whole multiples, which gives the
// metallic ring. They also die faster than the fundamental, so the tone grows purer as it fades.
Mono Bell(double fs, double hz, double seconds) {
  Mono out(static_cast<std::size_t>(seconds * fs), 0.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    out[i] = (std::sin(kTwoPi * hz * t) * std::exp(-t / 0.5) +
              0.4 * std::sin(kTwoPi * hz * 2.76 * t) * std::exp(-t / 0.18) +
              0.2 * std::sin(kTwoPi * hz * 5.4 * t) * std::exp(-t / 0.07)) *
             SmoothStep(t / 0.002);
  }
  return out;
}

}  // namespace

Clip MakeGameOver() {
  // The sad trombone: three falling steps, then a long note that wobbles and sags.
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(2.9);
  struct Step {
    double at, length, midi;
  };
  static constexpr Step kSteps[] = {
      {0.0, 0.38, 70}, {0.45, 0.38, 69}, {0.9, 0.38, 68}, {1.35, 1.15, 67}};  // Bb A Ab G
  for (const auto& s : kSteps) {
    // Compares addresses, so s must stay a reference into kSteps; with a copy no step would count
    // as the last.
    const bool last = &s == &kSteps[std::size(kSteps) - 1];
    const Adsr env{0.04, 0.1, 0.85, last ? 0.35 : 0.08};
    // Sized from the envelope's end rather than the step's length, so that the release has room to
    // sound.
    Mono note(static_cast<std::size_t>(env.end(s.length) * fs), 0.0);
    Osc saw(fs, Wave::Saw), sq(fs, Wave::Square, 0.5), vib(fs, Wave::Sine);
    Svf mute(fs), bell(fs);
    for (std::size_t i = 0; i < note.size(); ++i) {
      const double t = static_cast<double>(i) / fs;
      double midi = s.midi;
      // The filters open towards the middle of the note and close again by its end; fmin keeps
      // them closed through the release.
      double wah = std::sin(kPi * std::fmin(1.0, t / s.length));
      if (last) {
        // Vibrato of up to 0.45 semitone fades in between 0.25 and 0.65 s, then the pitch sags by
        // 0.6 semitone between 0.7 and 1.3 s.
        midi += 0.45 * SmoothStep((t - 0.25) / 0.4) * vib.next(5.5) - 0.6 * SmoothStep((t - 0.7) / 0.6);
        // Starting at -pi/2 makes the wobble begin closed, at 0. Its swing then shrinks, so wah
        // settles towards 0.5.
        wah = 0.5 + 0.5 * std::sin(kTwoPi * 2.8 * t - kPi / 2.0) * std::exp(-t / 1.2);
      }
      // Sounds an octave below the table: the last step, 67, plays as 55, an octave above the
      // pad's 43.
      const double hz = MidiToHz(midi - 12.0);
      if (i % 8 == 0) {
        mute.set(300.0 + 1200.0 * wah, 1.4);
        bell.set(500.0 + 1500.0 * wah, 0.7);
      }
      note[i] = bell.lowpass(mute.lowpass(saw.next(hz) + 0.5 * sq.next(hz))) * env.level(t, s.length);
    }
    AddAt(clip, s.at, note, 1.0);
  }
  AddAt(clip, 1.35, Pad(fs, {0, 1.1, 43, 1.0}, 601), 0.35);  // a low G under the last note
  AddRoom(clip, 0.35, 0.7, 0.45);
  Master(clip, 0.85, 1.1);
  FadeEdges(clip, 0.001, 0.3);
  return clip;
}

Clip MakeLevelComplete() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(2.7);
  static constexpr int kRun[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
  // Plucks start every 70 ms, the last at 0.28 s, so the chord at 0.38 s arrives a little later
  // than a sixth pluck would.
  for (std::size_t k = 0; k < std::size(kRun); ++k)
    AddAt(clip, 0.07 * static_cast<double>(k), Pluck(fs, {0, 0.08, kRun[k], 1.0}), 0.6);
  constexpr double kChord = 0.38;
  std::uint64_t seed = 610;
  for (int m : {60, 67, 72, 76, 79, 84}) AddAt(clip, kChord, Brass(fs, {0, 1.25, m, 1.0}, 1.0, ++seed), 0.32);
  static constexpr int kBells[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  // Bells enter at 0.38, 0.5, 0.62 and 0.74 s, climbing over the held brass. The last is over at
  // 1.94 s, well inside the clip.
  for (std::size_t k = 0; k < std::size(kBells); ++k)
    AddAt(clip, kChord + 0.12 * static_cast<double>(k), Bell(fs, MidiToHz(kBells[k]), 1.2), 0.35);
  AddAt(clip, kChord, Crash(fs, 620, 1.0), 0.08);
  AddRoom(clip, 0.3, 0.7, 0.45);
  Master(clip, 0.88, 1.15);
  FadeEdges(clip, 0.0005, 0.4);
  return clip;
}

Clip MakeFightBegin() {
  // "Da-da-da DAAAH": three brass pick-ups on G, then a full C major chord with drums.
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(2.4);
  std::uint64_t seed = 700;
  // Pick-ups fall at 0, 0.11 and 0.22 s. Each is held for 75 ms, which leaves a short gap that
  // keeps the repeated G's apart.
  for (int k = 0; k < 3; ++k) {
    const double at = 0.11 * k;
    for (int m : {55, 67}) AddAt(clip, at, Brass(fs, {0, 0.075, m, 0.9}, 0.8, ++seed), 0.4);
    AddAt(clip, at, Timpani(fs, 98.0, 0.5), 0.5);
  }
  constexpr double kChord = 0.34;
  for (int m : {48, 60, 64, 67, 72, 76, 79})
    AddAt(clip, kChord, Brass(fs, {0, 1.3, m, 1.0}, 1.0, ++seed), 0.3);
  // The drum moves from 98 Hz, a G, in the pick-ups to 130.8 Hz, a C, so it resolves along with
  // the brass.
  AddAt(clip, kChord, Timpani(fs, 130.8, 1.0), 0.9);
  AddAt(clip, kChord, Crash(fs, 720, 1.0), 0.12);
  AddAt(clip, kChord, Clap(fs, 721, 1.0, true), 0.5);
  AddRoom(clip, 0.3, 0.75, 0.45);
  Master(clip, 0.9, 1.25);
  FadeEdges(clip, 0.0005, 0.35);
  return clip;
}

Clip MakeBuzzer() {
  // Arena horn: a loud, reedy major third with a scoop into pitch and some growl.
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(1.8);
  static constexpr double kTones[] = {185.0, 233.1, 277.2};
  std::vector<Osc> oscs;
  // Each tone gets a saw and a square: k / 2 picks the tone and k % 2 the wave. The pair is
  // detuned by about 0.5 percent below, so at 233.1 Hz it beats a little over once a second, which
  // adds to the growl.
  for (std::size_t k = 0; k < std::size(kTones) * 2; ++k)
    oscs.emplace_back(fs, k % 2 ? Wave::Square : Wave::Saw, 0.42, 0.13 * static_cast<double>(k));
  Svf body(fs), nasal(fs), top(fs);
  body.set(560, 1.2);
  nasal.set(1500, 2.0);
  top.set(2400, 0.6);
  // A filter keeps memory between samples, so this second low-pass needs its own object. It
  // follows the soft clipper and dulls the harmonics that clipping adds.
  Svf top2(fs);
  top2.set(3000, 0.6);
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    // Pitch starts 3.5 percent flat, 178.5 Hz for the 185 Hz tone, and most of the gap closes
    // within the first 60 ms.
    const double scoop = 1.0 - 0.035 * std::exp(-t / 0.03);
    double x = 0.0;
    for (std::size_t k = 0; k < oscs.size(); ++k)
      x += oscs[k].next(kTones[k / 2] * scoop * (k % 2 ? 1.003 : 0.998)) * (k / 2 == 2 ? 0.6 : 1.0);
    // Full from 0.03 to 1.3 s and silent by 1.6 s, leaving 0.2 s for the room. It is applied after
    // the clipper, so the fade changes loudness without thinning the distortion.
    const double env = SmoothStep(t / 0.03) * (1.0 - SmoothStep((t - 1.3) / 0.3));
    const double horn = top.lowpass(body.bandpass(x) * 1.2 + nasal.bandpass(x) * 0.6 + x * 0.1);
    clip.samples[i] = top2.lowpass(SoftClip(horn * 0.5, 0.5, 1.0)) * env;
  }
  AddRoom(clip, 0.28, 0.8, 0.45);
  Master(clip, 0.8, 1.2);
  FadeEdges(clip, 0.0005, 0.15);
  return clip;
}

}  // namespace rb::synth
