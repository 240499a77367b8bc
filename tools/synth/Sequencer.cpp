/*
 * Turns text patterns and chord names into timed notes and MIDI numbers, and sums rendered takes
 * into buffers that wrap round. Tile and ParseSteps split text with the same tokenizer, so a tiled
 * pattern can be parsed again with its steps intact. Chord names pass from root to pitch classes
 * to a voicing, and an unknown root comes out as an empty list. Both ways of adding a take wrap
 * each sample's index, so a tail past the end lands at the start.
 */
#include "tools/synth/Sequencer.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "tools/synth/Dsp.h"

namespace rb::synth {

namespace {
int PitchClass(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      return -1;
  }
}

// The % operator keeps the sign of a negative frame, so n is added back: frame -1 of 100 gives 99.
// frames must not be zero.
std::size_t Wrap(std::int64_t frame, std::size_t frames) {
  const auto n = static_cast<std::int64_t>(frames);
  std::int64_t i = frame % n;
  if (i < 0) i += n;
  return static_cast<std::size_t>(i);
}

// A bar mark is dropped only when spaces surround it. "C4|" stays one token, which ParseSteps then
// treats as a rest.
std::vector<std::string> Tokens(std::string_view pattern) {
  std::vector<std::string> out;
  std::istringstream in{std::string(pattern)};
  std::string t;
  while (in >> t)
    if (t != "|") out.push_back(t);
  return out;
}
}  // namespace

int NoteNumber(std::string_view name) {
  if (name.size() < 2) return -1;
  int pc = PitchClass(name[0]);
  if (pc < 0) return -1;
  std::size_t i = 1;
  if (name[i] == '#') {
    ++pc;
    ++i;
  } else if (name[i] == 'b') {
    --pc;
    ++i;
  }
  // The length test comes first, so a name such as "C#" with no octave is rejected before name[i]
  // is read past its end.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
  return (name[i] - '0' + 1) * 12 + pc;
}

std::vector<Note> ParseSteps(std::string_view pattern, double stepSeconds, double offsetSeconds) {
  std::vector<Note> notes;
  // True only while the latest token was a note or its extension, so "-" after a rest or a drum
  // hit is silent, and notes.back() is never reached on an empty list.
  bool holding = false;
  double t = offsetSeconds;
  for (const auto& tok : Tokens(pattern)) {
    if (tok == "-") {
      if (holding) notes.back().length += stepSeconds;
    } else if (tok == ".") {
      holding = false;
    } else if (tok == "X" || tok == "x" || tok == "o") {
      const double v = tok == "X" ? 1.0 : tok == "x" ? 0.7 : 0.35;
      notes.push_back({t, stepSeconds, 0, v});
      holding = false;
    } else if (int m = NoteNumber(tok); m >= 0) {
      notes.push_back({t, stepSeconds, m, 0.8});
      holding = true;
    } else {
      holding = false;  // unknown tokens rest, so a typo cannot shift the bars after it
    }
    t += stepSeconds;
  }
  return notes;
}

std::string Tile(std::string_view pattern, int steps) {
  const auto tokens = Tokens(pattern);
  std::string out;
  for (int i = 0; i < steps && !tokens.empty(); ++i) {
    out += tokens[static_cast<std::size_t>(i) % tokens.size()];
    out += ' ';
  }
  return out;
}

int ChordRoot(std::string_view chord) {
  if (chord.empty()) return -1;
  int pc = PitchClass(chord[0]);
  if (pc < 0) return -1;
  if (chord.size() > 1 && chord[1] == '#') ++pc;
  if (chord.size() > 1 && chord[1] == 'b') --pc;
  // Adding 12 first keeps flats in range: "Cb" gives -1, then 11.
  return (pc + 12) % 12;
}

std::vector<int> ChordPitchClasses(std::string_view chord) {
  const int root = ChordRoot(chord);
  if (root < 0) return {};
  std::string_view rest = chord.substr(1);
  if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b')) rest.remove_prefix(1);
  const bool minor = !rest.empty() && rest[0] == 'm';
  if (minor) rest.remove_prefix(1);
  const bool seventh = !rest.empty() && rest[0] == '7';
  // The root must stay first, since Voicing finds it with pcs.front(). "F#m7" gives 6, 9, 1, 4.
  std::vector<int> pcs = {root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12};
  if (seventh) pcs.push_back((root + 10) % 12);
  return pcs;
}

// For "Am" around 57 with four voices, the nearest tones are 52, 57 and 60; the root 57 is then
// doubled at 69.
std::vector<int> Voicing(std::string_view chord, int centre, int voices) {
  const auto pcs = ChordPitchClasses(chord);
  std::vector<int> notes;
  for (int pc : pcs) {
    int best = pc;
    for (int m = pc; m < 128; m += 12)
      if (std::abs(m - centre) < std::abs(best - centre)) best = m;
    notes.push_back(best);
  }
  std::sort(notes.begin(), notes.end());
  // With fewer voices than chord tones the highest notes go, which may include the root; the
  // lowest note left then stands in for it.
  notes.resize(std::min<std::size_t>(notes.size(), static_cast<std::size_t>(std::max(voices, 0))));
  int root = notes.empty() ? centre : notes.front();
  for (int m : notes)
    if (m % 12 == pcs.front()) root = m;
  while (static_cast<int>(notes.size()) < voices && !notes.empty()) {
    root += 12;
    notes.push_back(root);
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

void LoopBus::add(std::int64_t frame, double l, double r) {
  const std::size_t i = Wrap(frame, frames());
  left[i] += l;
  right[i] += r;
}

void LoopBus::addMono(std::int64_t frame, const std::vector<double>& mono, double pan, double gain) {
  double gl = 0, gr = 0;
  PanGains(pan, gl, gr);
  for (std::size_t k = 0; k < mono.size(); ++k)
    add(frame + static_cast<std::int64_t>(k), mono[k] * gain * gl, mono[k] * gain * gr);
}

void AddWrapped(std::vector<double>& send, std::int64_t frame, const std::vector<double>& mono, double gain) {
  for (std::size_t k = 0; k < mono.size(); ++k)
    send[Wrap(frame + static_cast<std::int64_t>(k), send.size())] += mono[k] * gain;
}

}  // namespace rb::synth
