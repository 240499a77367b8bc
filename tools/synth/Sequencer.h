// A tiny step sequencer: patterns written as text, one token per step, turned into timed notes;
// chord names turned into voicings; and a stereo bus that wraps around so loops come out
// exactly periodic (a note that rings past the end continues at the start).
//
// Pattern tokens: a note name ("C4", "F#5", "Bb3") starts a note; "-" holds the previous note
// one step longer; "." is a rest; drum hits are "X" (accent), "x" (normal), "o" (ghost).
// "|" marks bars for the reader and is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rb::synth {

struct Note {
  double start = 0;   // seconds
  double length = 0;  // seconds the note is held
  int midi = 0;       // 0 for drum hits
  double velocity = 1;
};

// MIDI number of a note name ("C4" = 60), or -1 when the text is not a note.
int NoteNumber(std::string_view name);

std::vector<Note> ParseSteps(std::string_view pattern, double stepSeconds, double offsetSeconds);

// Repeats a pattern's tokens until it has `steps` of them.
std::string Tile(std::string_view pattern, int steps);

// Chord names: a root ("C", "F#", "Bb"), "m" for minor, an optional "7". Empty when unknown.
std::vector<int> ChordPitchClasses(std::string_view chord);
int ChordRoot(std::string_view chord);  // pitch class 0..11, -1 when unknown
// The chord's notes placed closest to `centre` (a MIDI number), lowest first, with roots
// doubled an octave up when more voices than chord tones are asked for.
std::vector<int> Voicing(std::string_view chord, int centre, int voices);

// Stereo sum over a fixed number of frames that wraps at the end.
class LoopBus {
 public:
  explicit LoopBus(std::size_t frames) : left(frames, 0.0), right(frames, 0.0) {}
  std::size_t frames() const { return left.size(); }
  void add(std::int64_t frame, double l, double r);
  void addMono(std::int64_t frame, const std::vector<double>& mono, double pan, double gain);

  std::vector<double> left, right;
};

// Adds a mono take into a wrapping mono send.
void AddWrapped(std::vector<double>& send, std::int64_t frame, const std::vector<double>& mono, double gain);

}  // namespace rb::synth
