// The instruments of the music and the stingers. Each renders one note or hit into a fresh
// mono buffer (attack, body and release tail), which the caller places in a mix.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/Sequencer.h"

namespace rb::synth {

using Mono = std::vector<double>;

Mono Kick(double fs, double velocity);
// A clap (three quick bursts) or, with `snare`, a single snare crack with more tone.
Mono Clap(double fs, std::uint64_t seed, double velocity, bool snare);
Mono HiHat(double fs, std::uint64_t seed, double velocity, bool open);
Mono Crash(double fs, std::uint64_t seed, double velocity);
// Low drum with pitch drop, for fanfares.
Mono Timpani(double fs, double hz, double velocity);

Mono Bass(double fs, const Note& n);
Mono Stab(double fs, const Note& n, double detuneCents, std::uint64_t seed);
Mono Pad(double fs, const Note& n, std::uint64_t seed);
Mono Pluck(double fs, const Note& n);
Mono SquareLead(double fs, const Note& n);
Mono BellLead(double fs, const Note& n);
// Saw brass with a filter that opens on the attack: fanfares and horns.
Mono Brass(double fs, const Note& n, double brightness, std::uint64_t seed);
// Filtered noise rising over `seconds`, used to lead into a new section.
Mono Riser(double fs, std::uint64_t seed, double seconds);

}  // namespace rb::synth
