// The synthesiser's building blocks that the clips rely on: the step sequencer reads the
// music's patterns as written, chords voice in key, the limiter holds its ceiling, the loop
// cross-fade leaves no seam, and the WAV writer produces files SDL reads back exactly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tools/synth/Clip.h"
#include "tools/synth/Dsp.h"
#include "tools/synth/Sequencer.h"
#include "tools/synth/Wav.h"

namespace rb::synth {
namespace {

TEST(SynthNotes, NamesReadAsMidiNumbers) {
  struct Case {
    const char* name;
    int midi;
  };
  const Case cases[] = {{"C4", 60}, {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"C0", 12}, {"B9", 131},
                        {"H4", -1}, {"C", -1},  {"C#", -1},  {"C10", -1}, {"x", -1},  {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(NoteNumber(c.name), c.midi) << c.name;
  EXPECT_DOUBLE_EQ(MidiToHz(69), 440.0);
  EXPECT_NEAR(MidiToHz(60), 261.6256, 1e-3);
}

TEST(SynthSteps, HoldsExtendNotesRestsEndThemAndBarsAreSkipped) {
  const auto notes = ParseSteps("C4 - - . | E4 . G4 -", 0.25, 1.0);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].midi, 60);
  EXPECT_DOUBLE_EQ(notes[0].start, 1.0);
  EXPECT_DOUBLE_EQ(notes[0].length, 0.75);
  EXPECT_EQ(notes[1].midi, 64);
  EXPECT_DOUBLE_EQ(notes[1].start, 2.0);
  EXPECT_DOUBLE_EQ(notes[1].length, 0.25);
  EXPECT_EQ(notes[2].midi, 67);
  EXPECT_DOUBLE_EQ(notes[2].start, 2.5);
  EXPECT_DOUBLE_EQ(notes[2].length, 0.5);
}

TEST(SynthSteps, DrumHitsCarryTheirAccentsAndTyposRestInPlace) {
  const auto hits = ParseSteps("X x o . Q x", 0.1, 0.0);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_DOUBLE_EQ(hits[0].velocity, 1.0);
  EXPECT_DOUBLE_EQ(hits[1].velocity, 0.7);
  EXPECT_DOUBLE_EQ(hits[2].velocity, 0.35);
  // "Q" is no token: it takes its step as a rest, so the hit after it stays on the beat.
  EXPECT_NEAR(hits[3].start, 0.5, 1e-12);
  EXPECT_EQ(Tile("X .", 5), "X . X . X ");
}

TEST(SynthChords, VoiceCloseToTheirCentreWithTheRightTones) {
  struct Case {
    const char* chord;
    int centre, voices;
    std::vector<int> notes;
  };
  const Case cases[] = {
      {"C", 64, 3, {60, 64, 67}},      {"Am", 64, 3, {60, 64, 69}},
      {"G", 64, 3, {59, 62, 67}},      {"F", 60, 4, {57, 60, 65, 77}},
      {"Em", 76, 4, {71, 76, 79, 88}}, {"G7", 64, 4, {59, 62, 65, 67}},
      {"Bb", 60, 3, {58, 62, 65}},     {"Zm", 60, 3, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Voicing(c.chord, c.centre, c.voices), c.notes) << c.chord;
  EXPECT_EQ(ChordRoot("F#m"), 6);
  EXPECT_EQ(ChordRoot("?"), -1);
}

TEST(SynthMaster, DrivenClipsStayBelowTheCeilingAndQuietOnesOnlyScale) {
  Clip loud = Clip::Mono(0.1);
  Rng rng(5);
  for (double& s : loud.samples) s = rng.bipolar() * 3.0;
  Master(loud, 0.9, 1.6);
  EXPECT_LT(loud.peak(), 0.9);
  EXPECT_GT(loud.peak(), 0.85);

  Clip tone = Clip::Mono(0.1);
  for (std::size_t i = 0; i < tone.samples.size(); ++i) tone.samples[i] = 0.1 * std::sin(0.05 * i);
  const double before = tone.samples[40] / tone.peak();
  Master(tone, 0.8);
  EXPECT_NEAR(tone.peak(), 0.8, 1e-12);
  EXPECT_NEAR(tone.samples[40] / 0.8, before, 1e-12) << "a drive of 1 must not reshape the wave";
}

TEST(SynthLoop, CrossfadeJoinsANoiseTakeWithoutAJump) {
  // A random walk: a naive cut of it jumps, the cross-faded loop steps like the rest of it.
  constexpr std::size_t kLoop = 20000, kFade = 2000;
  std::vector<double> take(kLoop + kFade);
  Rng rng(9);
  double y = 0.0;
  for (double& s : take) s = (y += 0.01 * rng.bipolar());
  const double naiveJump = std::abs(take[kLoop - 1] - take[0]);
  CrossfadeLoop(take, kLoop, kFade);
  ASSERT_EQ(take.size(), kLoop);
  const double seam = std::abs(take[kLoop - 1] - take[0]);
  EXPECT_LT(seam, 0.02);
  EXPECT_GT(naiveJump, 10 * seam);
}

TEST(SynthWav, SdlReadsBackWhatWasWritten) {
  Clip clip;
  clip.channels = 2;
  clip.samples = {0.0, -1.0, 1.0, 0.5, -0.25, 2.0};  // 2.0 saturates to full scale
  const auto bytes = EncodeWav16(clip);
  SDL_AudioSpec desc{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &desc,
                           &buffer, &length),
            nullptr)
      << SDL_GetError();
  EXPECT_EQ(desc.freq, kSampleRate);
  EXPECT_EQ(desc.channels, 2);
  EXPECT_EQ(desc.format, AUDIO_S16LSB);
  ASSERT_EQ(length, 12u);
  const Sint16 expected[] = {0, -32767, 32767, 16384, -8192, 32767};
  for (int i = 0; i < 6; ++i) {
    const auto v = static_cast<Sint16>(static_cast<Uint16>(buffer[2 * i] | (buffer[2 * i + 1] << 8)));
    EXPECT_EQ(v, expected[i]) << i;
  }
  SDL_FreeWAV(buffer);
}

}  // namespace
}  // namespace rb::synth
