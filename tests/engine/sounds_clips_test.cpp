// The game's sound clips as files: the manifest names all of them, each loads with SDL, has
// its expected length, is audible and unclipped, one-shots end in silence, the loops join
// without a seam, and the synthesiser reproduces the committed files byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/sounds_manifest.h"
#include "tools/synth/Clips.h"
#include "tools/synth/Wav.h"

namespace rb::sounds_test {
namespace {

double Rms(const std::vector<float>& x, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// How the last sample of a loop runs into the first, against the clip's own movement. "Typical"
// is the 99th percentile inside the clip with a quarter of margin: a seam at the very crest of
// a tone has the clip's largest curvature and is still perfectly smooth.
struct Seam {
  double jump = 0;         // |x[0] - x[N-1]|
  double typicalStep = 0;  // of |x[i+1] - x[i]|
  double bend = 0;         // change of slope across the seam
  double typicalBend = 0;  // of |second difference|
  double levelRatio = 0;   // RMS of 50 ms around the seam over the whole clip's RMS

  bool smooth() const { return jump <= typicalStep && bend <= typicalBend; }
  bool keepsLevel() const { return levelRatio >= 0.25; }
};

Seam MeasureSeam(const std::vector<float>& x, int rate) {
  Seam s;
  const std::size_t n = x.size();
  if (n < 3) return s;
  std::vector<double> steps(n - 1), bends(n - 2);
  for (std::size_t i = 0; i + 1 < n; ++i) steps[i] = std::abs(static_cast<double>(x[i + 1]) - x[i]);
  for (std::size_t i = 0; i + 2 < n; ++i)
    bends[i] = std::abs(static_cast<double>(x[i + 2]) - 2.0 * x[i + 1] + x[i]);
  s.jump = std::abs(static_cast<double>(x[0]) - x[n - 1]);
  s.typicalStep = 1.25 * Percentile(steps, 0.99);
  s.bend = std::max(std::abs(static_cast<double>(x[0]) - 2.0 * x[n - 1] + x[n - 2]),
                    std::abs(static_cast<double>(x[1]) - 2.0 * x[0] + x[n - 1]));
  s.typicalBend = 1.25 * Percentile(bends, 0.99);
  const auto w = std::min(n / 2, static_cast<std::size_t>(rate / 40));  // 25 ms each side
  std::vector<float> around(x.end() - static_cast<std::ptrdiff_t>(w), x.end());
  around.insert(around.end(), x.begin(), x.begin() + static_cast<std::ptrdiff_t>(w));
  const double whole = Rms(x, 0, n);
  s.levelRatio = whole > 0 ? Rms(around, 0, around.size()) / whole : 0.0;
  return s;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(SoundsManifest, NamesOneClipPerSoundTypeAndTheMenuMusicAndOnlyTheLoopsLoop) {
  const nlohmann::json j = ReadManifestJson();
  ASSERT_TRUE(j.is_object()) << "assets/data/sounds.json is missing or not a JSON object";
  std::set<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.insert(k);
  const std::set<std::string> expected(ManifestFields().begin(), ManifestFields().end());
  EXPECT_EQ(keys, expected);

  const auto clips = LoadSoundManifest();
  ASSERT_EQ(clips.size(), ManifestFields().size());
  std::set<std::string> files;
  for (const auto& c : clips) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.file.rfind("assets/sounds/", 0), 0u) << c.file;
    EXPECT_EQ(std::filesystem::path(c.file).extension(), ".wav");
    EXPECT_TRUE(files.insert(c.file).second) << "two clips share " << c.file;
    EXPECT_EQ(c.loop, LoopsInTheGame(c.field));
    EXPECT_GT(c.minSeconds, 0.0);
    EXPECT_LT(c.minSeconds, c.maxSeconds);
  }
}

TEST(SoundsManifest, AgreesWithTheSynthesiserTable) {
  const auto clips = LoadSoundManifest();
  ASSERT_EQ(synth::AllClips().size(), clips.size());
  for (const auto& c : clips) {
    SCOPED_TRACE(c.field);
    const synth::ClipRecipe* recipe = synth::FindClip(c.field);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ("assets/sounds/" + std::string(recipe->fileName), c.file);
    EXPECT_EQ(recipe->loop, c.loop);
  }
}

// 44.1 kHz clips (about 12 MB): twice the 22,050 Hz set, for the top end of hats, crowds and crackle.
TEST(SoundsManifest, TheWholeFolderStaysSmall) {
  std::uintmax_t total = 0;
  for (const auto& e : std::filesystem::directory_iterator(RepoPath("assets/sounds")))
    if (e.is_regular_file()) total += e.file_size();
  EXPECT_LT(total, 14u * 1024u * 1024u);
}

class SoundClip : public ::testing::TestWithParam<ClipEntry> {
 protected:
  void SetUp() override {
    std::string error;
    pcm_ = LoadWavWithSdl(RepoPath(GetParam().file), error);
    ASSERT_TRUE(pcm_.has_value()) << GetParam().file << ": " << error;
  }
  std::optional<Pcm> pcm_;
};

TEST_P(SoundClip, LoadsAsMonoOrStereoAtTheMixersRate) {
  // The mixer's rate: a clip at another one would be resampled on the audio thread all the time.
  EXPECT_EQ(pcm_->rate, 44100);
  const bool music = GetParam().field == "BGSound" || GetParam().field == "MenuBGSound";
  EXPECT_TRUE(pcm_->channels == 1 || (pcm_->channels == 2 && music)) << pcm_->channels;
  EXPECT_GT(pcm_->frames(), 0u);
}

TEST_P(SoundClip, LastsWithinItsExpectedRange) {
  EXPECT_GE(pcm_->seconds(), GetParam().minSeconds);
  EXPECT_LE(pcm_->seconds(), GetParam().maxSeconds);
}

TEST_P(SoundClip, IsAudibleAndDoesNotClip) {
  double peak = 0.0;
  for (float s : pcm_->samples) peak = std::max(peak, static_cast<double>(std::abs(s)));
  const double rms = Rms(pcm_->samples, 0, pcm_->samples.size());
  EXPECT_GT(rms, 0.02) << "RMS " << rms;  // about -34 dBFS
  EXPECT_LT(peak, 0.98);
  EXPECT_GT(peak, 0.25) << "mastered far below full scale";
}

TEST_P(SoundClip, OneShotsEndInSilenceAndLoopsDoNot) {
  const std::vector<float> x = pcm_->channel(0);
  const auto tail = static_cast<std::size_t>(pcm_->rate / 100);  // the last 10 ms
  const double end = Rms(x, x.size() - tail, x.size());
  if (GetParam().loop)
    EXPECT_GT(end, 0.01) << "a loop that fades out leaves a gap at every turn";
  else
    EXPECT_LT(end, 0.01) << "a one-shot that stops loud ends in a click";
}

std::string FieldName(const ::testing::TestParamInfo<ClipEntry>& info) { return info.param.field; }

INSTANTIATE_TEST_SUITE_P(Manifest, SoundClip, ::testing::ValuesIn(LoadSoundManifest()), FieldName);

std::vector<ClipEntry> LoopClips() {
  auto clips = LoadSoundManifest();
  std::erase_if(clips, [](const ClipEntry& c) { return !c.loop; });
  return clips;
}

class SoundLoop : public SoundClip {};

TEST_P(SoundLoop, JoinsWithoutASeam) {
  for (int c = 0; c < pcm_->channels; ++c) {
    SCOPED_TRACE(c);
    const Seam s = MeasureSeam(pcm_->channel(c), pcm_->rate);
    EXPECT_TRUE(s.smooth()) << "jump " << s.jump << " vs typical step " << s.typicalStep << ", bend "
                            << s.bend << " vs typical " << s.typicalBend;
    EXPECT_TRUE(s.keepsLevel()) << "level at the seam " << s.levelRatio << " of the clip's";
  }
}

INSTANTIATE_TEST_SUITE_P(Manifest, SoundLoop, ::testing::ValuesIn(LoopClips()), FieldName);

// The seam measure itself: a tone with a whole number of periods loops cleanly, one cut off
// mid-period jumps, and a loop faded out and in keeps a smooth but silent seam.
std::vector<float> Tone(double periods, std::size_t frames, bool fadeEnds) {
  std::vector<float> x(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(frames);
    double g = 0.5;
    if (fadeEnds) g *= std::min({1.0, u * 10.0, (1.0 - u) * 10.0});
    x[i] = static_cast<float>(g * std::cos(2.0 * 3.14159265358979 * periods * u));
  }
  return x;
}

TEST(SoundsSeamMeasure, TellsAWholePeriodLoopFromACutOne) {
  struct Case {
    const char* name;
    double periods;
    bool fade;
    bool smooth;
    bool keepsLevel;
  };
  const Case cases[] = {
      {"whole periods", 440.0, false, true, true},
      {"cut mid-period", 440.37, false, false, true},
      {"faded ends", 440.0, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Seam s = MeasureSeam(Tone(c.periods, 22050, c.fade), 22050);
    EXPECT_EQ(s.smooth(), c.smooth) << "jump " << s.jump << " step " << s.typicalStep;
    EXPECT_EQ(s.keepsLevel(), c.keepsLevel) << s.levelRatio;
  }
}

// Clips that render in well under a second are rendered again here; the long loops and the
// cheer are checked by `rambash_synth --check` under the "synth" test label.
std::vector<std::string> QuickClips() {
  std::vector<std::string> out;
  for (const auto& c : synth::AllClips())
    if (c.field != "BGSound" && c.field != "MenuBGSound" && c.field != "Croud_Idle_Sound" &&
        c.field != "Croud_Happy_Sound")
      out.emplace_back(c.field);
  return out;
}

class SoundSynthesis : public ::testing::TestWithParam<std::string> {};

std::string ClipName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

TEST_P(SoundSynthesis, RendersTheSameBytesTwiceAndMatchesTheCommittedFile) {
  const synth::ClipRecipe* recipe = synth::FindClip(GetParam());
  ASSERT_NE(recipe, nullptr);
  const auto first = synth::EncodeWav16(recipe->render());
  const auto second = synth::EncodeWav16(recipe->render());
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first == ReadBytes(RepoPath("assets/sounds/" + std::string(recipe->fileName))))
      << recipe->fileName << " is stale: run rambash_synth (see assets/sounds/README.md)";
}

INSTANTIATE_TEST_SUITE_P(QuickClips, SoundSynthesis, ::testing::ValuesIn(QuickClips()), ClipName);

}  // namespace
}  // namespace rb::sounds_test
