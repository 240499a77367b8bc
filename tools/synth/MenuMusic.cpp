// The menus' music: a calm loop under the garage and the menus, 8 bars at 90 BPM (21.3 s). Soft
// pads over Am F C G, a bell arpeggio that answers itself, a round bass on the bar and a brushed
// shaker; no drums to compete with the buttons' clicks. Written into wrapping buses and through its
// room twice, like the battle music, so it loops without a seam.
#include <cmath>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/LoopMix.h"
#include "tools/synth/Sequencer.h"

namespace rb::synth {

namespace {

constexpr double kBpm = 90.0;
constexpr double kBeat = 60.0 / kBpm;
constexpr double kEighth = kBeat / 2.0;
constexpr double kBar = 4.0 * kBeat;
constexpr int kBars = 8;
constexpr const char* kChords[kBars] = {"Am", "F", "C", "G", "Am", "F", "Dm", "G"};
// Positions in the chord's four-note voicing, one per eighth; the second half of the loop climbs.
constexpr int kArpFirst[8] = {0, 1, 2, 3, 2, 1, 2, 3};
constexpr int kArpSecond[8] = {0, 2, 3, 2, 1, 3, 2, 1};

}  // namespace

Clip MakeMenuLoop() {
  const double fs = kSampleRate;
  const auto frames = static_cast<std::size_t>(std::llround(kBars * kBar * fs));
  LoopBus dry(frames);
  std::vector<double> reverbSend(frames, 0.0);
  auto put = [&](double start, const Mono& take, double pan, double gain, double wet) {
    const auto frame = static_cast<std::int64_t>(std::llround(start * fs));
    dry.addMono(frame, take, pan, gain);
    AddWrapped(reverbSend, frame, take, gain * wet);
  };

  std::uint64_t seed = 7000;
  Rng rng(7001);
  for (int bar = 0; bar < kBars; ++bar) {
    const double t0 = bar * kBar;
    const char* chord = kChords[bar];
    for (int m : Voicing(chord, 57, 4))
      put(t0, Pad(fs, {0, kBar - 0.05, m, 0.75}, ++seed), (m % 2 ? 0.5 : -0.5), 0.2, 0.6);
    const int root = ChordRoot(chord);
    put(t0, Bass(fs, {0, kBar * 0.7, 33 + root, 0.6}), 0.0, 0.22, 0.1);
    put(t0 + 2.5 * kBeat, Bass(fs, {0, kBeat * 0.8, 33 + root + 7, 0.45}), 0.0, 0.18, 0.1);

    const auto arp = Voicing(chord, 76, 4);
    const int* order = bar < kBars / 2 ? kArpFirst : kArpSecond;
    for (int k = 0; k < 8; ++k) {
      const Note n{0, kEighth * 1.6, arp[static_cast<std::size_t>(order[k])], k % 2 ? 0.55 : 0.8};
      put(t0 + k * kEighth, BellLead(fs, n), (k % 2 ? 0.35 : -0.25), 0.11, 0.5);
    }
    // A shaker on the off-beats, softly, so the loop keeps moving.
    for (int k = 0; k < 8; ++k)
      if (k % 2 == 1)
        put(t0 + k * kEighth, HiHat(fs, ++seed, 0.35 + 0.1 * rng.uniform(), false), 0.3, 0.12, 0.3);
  }

  const LoopBus room = LoopRoom(fs, frames, 0.8, 0.5, [&](std::size_t i) { return reverbSend[i]; });
  Clip clip = StereoLoop(frames, [&](std::size_t i, double& l, double& r) {
    l = dry.left[i] + room.left[i];
    r = dry.right[i] + room.right[i];
  });
  // Mastered to the battle music's ceiling without its drive: the manifest and the music bus set how
  // quiet it sits.
  Master(clip, 0.8);
  return clip;
}

}  // namespace rb::synth
