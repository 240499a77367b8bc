// Interface sounds: short, clean and tonal so they read over the music.
#include <cmath>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"

namespace rb::synth {

// Two sines an octave apart give the click its pitch, and high-passed noise gives it an edge. The
// noise has by far the shortest envelope, so it marks the onset and leaves the tone to ring.
Clip MakeButtonClick() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(0.09);
  Rng rng(501);
  Svf tick(fs);
  tick.set(3500, 0.7);
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    clip.samples[i] = std::sin(kTwoPi * 2100.0 * t) * Perc(t, 0.0004, 0.007) +
                      0.6 * std::sin(kTwoPi * 1050.0 * t) * Perc(t, 0.0006, 0.018) +
                      0.35 * tick.highpass(rng.bipolar()) * Perc(t, 0.0002, 0.0015);
  }
  Master(clip, 0.7);
  FadeEdges(clip, 0.0003, 0.02);
  return clip;
}

Clip MakePopupPanel() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(0.36);
  Rng rng(502);
  Svf air(fs);
  OnePole soft(fs, 3000);
  // Phase is summed sample by sample, in cycles, because the pitch glides from 520 to 1040 Hz;
  // sin(2 pi hz t) with the current hz would overshoot the glide. Doubling this phase keeps the
  // second partial exactly an octave above.
  double phase = 0.0;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    const double hz = 520.0 + 520.0 * SmoothStep(t / 0.11);
    phase += hz / fs;
    const double bloop =
        (std::sin(kTwoPi * phase) + 0.3 * std::sin(2.0 * kTwoPi * phase)) * Perc(t, 0.004, 0.085);
    // The sweep is slow enough to retune the filter only on each fourth sample. Sample 0 is one of
    // them, so the filter is tuned before its first use.
    if (i % 4 == 0) air.set(700.0 + 1600.0 * SmoothStep(t / 0.15), 2.5);
    const double swish = air.bandpass(soft.lowpass(rng.bipolar())) * SmoothStep(t / 0.03) *
                         (1.0 - SmoothStep((t - 0.05) / 0.12)) * 0.18;
    const double sparkle = std::sin(kTwoPi * 2093.0 * t) * Perc(t - 0.08, 0.002, 0.05) * 0.18;
    clip.samples[i] = bloop + swish + sparkle;
  }
  AddRoom(clip, 0.12, 0.4);
  Master(clip, 0.75);
  FadeEdges(clip, 0.001, 0.06);
  return clip;
}

Clip MakeItemPick() {
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(0.55);
  // E major arpeggio up to a shimmering top note.
  static constexpr double kNotes[] = {88, 92, 95, 100};  // E6 G#6 B6 E7
  std::vector<Osc> voices;
  for (std::size_t k = 0; k < std::size(kNotes); ++k) voices.emplace_back(fs, Wave::Square, 0.25);
  Osc shimmer(fs, Wave::Sine), shimmer2(fs, Wave::Sine);
  Svf soften(fs);
  soften.set(6000, 0.7);
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    double x = 0.0;
    for (std::size_t k = 0; k < voices.size(); ++k) {
      // Notes enter at 0, 45, 90 and 135 ms. The last matches the 0.135 below, so the shimmer
      // starts with the top note; change both together.
      const double at = 0.045 * static_cast<double>(k);
      const double g = t >= at ? Perc(t - at, 0.002, 0.06) : 0.0;
      x += voices[k].next(MidiToHz(kNotes[k])) * g * 0.5;
    }
    const double tail =
        t >= 0.135 ? Perc(t - 0.135, 0.004, 0.13) * (0.75 + 0.25 * std::sin(kTwoPi * 18.0 * t)) : 0.0;
    x += (shimmer.next(MidiToHz(100)) + 0.4 * shimmer2.next(MidiToHz(107))) * tail * 0.5;
    clip.samples[i] = soften.lowpass(x);
  }
  AddRoom(clip, 0.2, 0.5);
  Master(clip, 0.8);
  FadeEdges(clip, 0.0005, 0.08);
  return clip;
}

Clip MakeCountdown() {
  // One beep a second for the five numbers; the fight-begin fanfare follows the last.
  const double fs = kSampleRate;
  Clip clip = Clip::Mono(4.3);
  constexpr double kBeep = 0.16;
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    const double t = static_cast<double>(i) / fs;
    // Time restarts each second, so every beep begins at phase zero and sounds alike. The last one
    // runs from 4.0 to 4.16 s, leaving 0.14 s of the clip for the room.
    const double u = std::fmod(t, 1.0);
    if (t >= 5.0 || u >= kBeep) continue;
    // Closes from 125 to 160 ms, reaching zero just where the test above starts skipping samples,
    // so the beep ends without a click.
    const double env = SmoothStep(u / 0.008) * (1.0 - SmoothStep((u - (kBeep - 0.035)) / 0.035));
    const double x = std::sin(kTwoPi * 880.0 * u) + 0.25 * std::sin(kTwoPi * 1760.0 * u) +
                     0.1 * std::sin(kTwoPi * 2640.0 * u);
    clip.samples[i] = x * env;
  }
  AddRoom(clip, 0.1, 0.35);
  Master(clip, 0.8);
  FadeEdges(clip, 0.0005, 0.05);
  return clip;
}

}  // namespace rb::synth
