// The battle music: 16 bars at 128 BPM (exactly 30 s), four sections of four bars:
//   A groove  - drums, driving bass, off-beat chord stabs, a plucked arpeggio; no tune
//   B theme   - the main tune over C G Am F
//   C bridge  - half-time drums, pads, a softer bell tune over F G Em Am, a riser into D
//   D reprise - the tune an octave up with a lower double, busier hats, a fill into A
// Everything is written into wrapping buses and the effects run twice round the loop, so the
// result is exactly periodic and the file loops without a seam.
#include <array>
#include <cmath>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"
#include "tools/synth/LoopMix.h"
#include "tools/synth/Sequencer.h"

namespace rb::synth {

namespace {

constexpr double kBpm = 128.0;
constexpr double kBeat = 60.0 / kBpm;
constexpr double kSixteenth = kBeat / 4.0;
constexpr double kEighth = kBeat / 2.0;
constexpr double kBar = kBeat * 4.0;
constexpr int kBarsPerSection = 4;

enum class BassStyle { Drive, Bridge };
enum class LeadVoice { None, Square, Bell, SquareWithDouble };

struct Section {
  std::array<const char*, 8> chords;  // one per half bar
  const char* lead;                   // eighths, four bars
  LeadVoice leadVoice;
  const char* kick;  // sixteenths; shorter patterns repeat
  const char* clap;
  const char* snare;
  const char* hats;
  const char* openHats;
  const char* crash;
  BassStyle bass;
  bool stabs;
  bool pad;
  double arpLevel;
  bool riser;  // over the last bar
};

// clang-format off
const Section kSections[] = {
  {  // A: groove
    {"C", "C", "G", "G", "Am", "Am", "F", "F"},
    nullptr, LeadVoice::None,
    "X . . . X . . . X . . . X . . .",
    ". . . . X . . . . . . . X . . .",
    ".",
    "o . x . o . x . o . x . o . x o | o . x . o . x . o . x . o . x o | "
    "o . x . o . x . o . x . o . x o | o . x . o . x . o . x . o . . .",
    ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . . | "
    ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . x .",
    "X . . . . . . . . . . . . . . . | . | . | .",
    BassStyle::Drive, true, false, 0.9, false},
  {  // B: theme
    {"C", "C", "G", "G", "Am", "Am", "F", "F"},
    "E5 . E5 G5 A5 - G5 . | D5 . D5 G5 B5 - A5 . | C5 . C5 E5 A5 - G5 E5 | F5 - A5 - G5 - E5 D5",
    LeadVoice::Square,
    "X . . . X . . . X . . . X . . .",
    ". . . . X . . . . . . . X . . .",
    ".",
    "o . X o o . X o o . X o o . X o",
    ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . x . | "
    ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . x .",
    "X . . . . . . . . . . . . . . . | . | . | .",
    BassStyle::Drive, true, false, 0.35, false},
  {  // C: bridge
    {"F", "F", "G", "G", "Em", "Am", "Dm", "G"},
    "A5 - - - C6 - A5 - | B5 - - - D6 - B5 - | G5 - - E5 A5 - - C6 | D6 - C6 - B5 - G5 -",
    LeadVoice::Bell,
    "X . . . . . . . . . X . . . . . | X . . . . . . . . . X . . . . . | "
    "X . . . . . . . . . X . . . . . | X . . . X . . . X . . . X . . .",
    ".",
    ". . . . . . . . X . . . . . . . | . . . . . . . . X . . . . . . . | "
    ". . . . . . . . X . . . . . . . | . . . . x . . . x o x o X X X X",
    ". . x . . . x . . . x . . . x .",
    ".",
    "X . . . . . . . . . . . . . . . | . | . | .",
    BassStyle::Bridge, false, true, 0.6, true},
  {  // D: reprise
    {"C", "C", "G", "G", "Am", "Am", "F", "G"},
    "G5 . G5 C6 E6 - D6 . | B5 . B5 D6 G6 - D6 . | A5 . A5 C6 E6 - D6 C6 | A5 - C6 - D6 - - .",
    LeadVoice::SquareWithDouble,
    "X . . . X . . . X . . . X . . .",
    ". . . . X . . . . . . . X . . .",
    ". . . . . . . . . . . . . . . . | . | . | . . . . . . . . . . . . x x X X",
    "o x X x o x X x o x X x o x X x",
    ". . . . . . . . . . . . . . x . | . . . . . . . . . . . . . . . . | "
    ". . . . . . . . . . . . . . x . | . . . . . . . . . . . . . . . .",
    "X . . . . . . . . . . . . . . . | . | . | .",
    BassStyle::Drive, true, false, 0.35, false},
};
// clang-format on

constexpr int kSections_ = static_cast<int>(std::size(kSections));
constexpr int kBars = kSections_ * kBarsPerSection;

struct Mix {
  explicit Mix(std::size_t frames) : dry(frames), pumped(frames), reverb(frames, 0.0), delay(frames, 0.0) {}
  LoopBus dry;                        // drums, bass, lead
  LoopBus pumped;                     // chords: ducked on each kick for the driving "pump"
  std::vector<double> reverb, delay;  // mono sends
};

struct Place {
  double pan = 0, gain = 1, reverb = 0, delay = 0;
  bool pumped = false;
};

void Put(Mix& mix, double fs, double start, const Mono& take, const Place& p) {
  const auto frame = static_cast<std::int64_t>(std::llround(start * fs));
  (p.pumped ? mix.pumped : mix.dry).addMono(frame, take, p.pan, p.gain);
  if (p.reverb > 0) AddWrapped(mix.reverb, frame, take, p.gain * p.reverb);
  if (p.delay > 0) AddWrapped(mix.delay, frame, take, p.gain * p.delay);
}

// Drum hits of a pattern spread over a section; patterns shorter than the section repeat.
std::vector<Note> Hits(const char* pattern, double sectionStart) {
  return ParseSteps(Tile(pattern, kBarsPerSection * 16), kSixteenth, sectionStart);
}

void Drums(Mix& mix, double fs, const Section& s, double t0, std::uint64_t& seed) {
  const Mono kick = Kick(fs, 1.0);
  for (const auto& n : Hits(s.kick, t0)) Put(mix, fs, n.start, kick, {0.0, 0.62 * n.velocity});
  for (const auto& n : Hits(s.clap, t0))
    Put(mix, fs, n.start, Clap(fs, ++seed, n.velocity, false), {-0.05, 0.42, 0.25});
  for (const auto& n : Hits(s.snare, t0))
    Put(mix, fs, n.start, Clap(fs, ++seed, n.velocity, true), {0.05, 0.4, 0.2});
  for (const auto& n : Hits(s.hats, t0))
    Put(mix, fs, n.start, HiHat(fs, ++seed, n.velocity, false), {0.4, 0.22});
  for (const auto& n : Hits(s.openHats, t0))
    Put(mix, fs, n.start, HiHat(fs, ++seed, n.velocity, true), {-0.4, 0.16});
  for (const auto& n : Hits(s.crash, t0))
    Put(mix, fs, n.start, Crash(fs, ++seed, n.velocity), {-0.3, 0.13, 0.2});
}

void Harmony(Mix& mix, double fs, const Section& s, double t0, std::uint64_t& seed) {
  static constexpr int kArpOrder[] = {0, 1, 2, 3, 1, 2, 3, 2};
  for (int half = 0; half < 8; ++half) {
    const char* chord = s.chords[static_cast<std::size_t>(half)];
    const double start = t0 + half * kBar / 2.0;
    const int root = ChordRoot(chord);
    // Bass in C2..B2, octave jumps above it.
    const int low = 36 + root;
    if (s.bass == BassStyle::Drive) {
      static constexpr int kOctaves[] = {0, 0, 12, 0};
      for (int k = 0; k < 4; ++k)
        Put(mix, fs, start + k * kEighth,
            Bass(fs, {0, kEighth * 0.8, low + kOctaves[k], k == 0 ? 1.0 : 0.85}), {0.0, 0.32});
    } else {
      Put(mix, fs, start, Bass(fs, {0, kEighth * 2.8, low, 1.0}), {0.0, 0.32});
      Put(mix, fs, start + 3 * kEighth, Bass(fs, {0, kEighth * 0.8, low + 7, 0.8}), {0.0, 0.32});
    }
    const auto triad = Voicing(chord, 64, 3);
    if (s.stabs) {
      for (int beat = 0; beat < 2; ++beat) {
        const double at = start + beat * kBeat + kEighth;  // on the "and"
        for (std::size_t v = 0; v < triad.size(); ++v)
          Put(mix, fs, at, Stab(fs, {0, kSixteenth * 1.2, triad[v], 0.9}, 8.0, ++seed),
              {-0.6 + 0.6 * static_cast<double>(v), 0.2, 0.3, 0.0, true});
      }
    }
    if (s.pad) {
      for (int m : Voicing(chord, 60, 4))
        Put(mix, fs, start, Pad(fs, {0, kBar / 2.0 - 0.02, m, 0.9}, ++seed),
            {(m % 2 ? 0.6 : -0.6), 0.12, 0.45, 0.0, true});
    }
    if (s.arpLevel > 0) {
      const auto arp = Voicing(chord, 76, 4);
      for (int k = 0; k < 8; ++k) {
        const int m = arp[static_cast<std::size_t>(kArpOrder[k])];
        Put(mix, fs, start + k * kSixteenth, Pluck(fs, {0, kSixteenth, m, k % 2 ? 0.7 : 1.0}),
            {k % 2 ? 0.5 : -0.2, 0.18 * s.arpLevel, 0.15, 0.3, true});
      }
    }
  }
}

void Lead(Mix& mix, double fs, const Section& s, double t0) {
  if (!s.lead) return;
  for (const auto& n : ParseSteps(s.lead, kEighth, t0)) {
    Note held = n;
    held.length = n.length - 0.03;
    switch (s.leadVoice) {
      case LeadVoice::Square:
        Put(mix, fs, n.start, SquareLead(fs, held), {0.0, 0.34, 0.2, 0.28});
        break;
      case LeadVoice::SquareWithDouble: {
        Put(mix, fs, n.start, SquareLead(fs, held), {0.15, 0.3, 0.2, 0.28});
        Note low = held;
        low.midi -= 12;
        Put(mix, fs, n.start, SquareLead(fs, low), {-0.35, 0.15, 0.15});
        break;
      }
      case LeadVoice::Bell:
        Put(mix, fs, n.start, BellLead(fs, held), {0.0, 0.38, 0.45, 0.3});
        break;
      case LeadVoice::None:
        break;
    }
  }
}

}  // namespace

Clip MakeMusicLoop() {
  const double fs = kSampleRate;
  const auto frames = static_cast<std::size_t>(std::llround(kBars * kBar * fs));
  Mix mix(frames);
  std::uint64_t seed = 1000;
  for (int i = 0; i < kSections_; ++i) {
    const Section& s = kSections[i];
    const double t0 = i * kBarsPerSection * kBar;
    Drums(mix, fs, s, t0, seed);
    Harmony(mix, fs, s, t0, seed);
    Lead(mix, fs, s, t0);
    if (s.riser) Put(mix, fs, t0 + (kBarsPerSection - 1) * kBar, Riser(fs, ++seed, kBar), {0.0, 0.14, 0.3});
  }

  // Side-chain pump: the chord bus dips on every beat and swells back.
  for (std::size_t i = 0; i < frames; ++i) {
    const double phase = std::fmod(static_cast<double>(i) / fs, kBeat);
    const double duck = phase < 0.006 ? phase / 0.006 : std::exp(-(phase - 0.006) / 0.11);
    const double g = 1.0 - 0.55 * duck;
    mix.pumped.left[i] *= g;
    mix.pumped.right[i] *= g;
  }

  // Ping-pong echo at a dotted eighth, darker on every repeat.
  LoopBus echo(frames);
  {
    const auto d = static_cast<std::size_t>(std::llround(kEighth * 1.5 * fs));
    std::vector<double> lineL(d, 0.0), lineR(d, 0.0);
    OnePole toneL(fs, 3500), toneR(fs, 3500);
    std::size_t pos = 0;
    TwoPasses(frames, [&](std::size_t i, bool keep) {
      const double outL = lineL[pos], outR = lineR[pos];
      lineL[pos] = mix.delay[i] + toneR.lowpass(outR) * 0.38;
      lineR[pos] = toneL.lowpass(outL) * 0.38;
      pos = (pos + 1) % d;
      if (keep) {
        echo.left[i] = outL;
        echo.right[i] = outR;
      }
    });
  }

  const LoopBus room = LoopRoom(fs, frames, 0.72, 0.45, [&](std::size_t i) {
    return mix.reverb[i] + 0.3 * (echo.left[i] + echo.right[i]);
  });
  Clip clip = StereoLoop(frames, [&](std::size_t i, double& l, double& r) {
    l = mix.dry.left[i] + mix.pumped.left[i] + 0.8 * echo.left[i] + 0.9 * room.left[i];
    r = mix.dry.right[i] + mix.pumped.right[i] + 0.8 * echo.right[i] + 0.9 * room.right[i];
  });
  // The limiter is memoryless, so it keeps the loop periodic.
  Master(clip, 0.8, 1.25);
  return clip;
}

}  // namespace rb::synth
