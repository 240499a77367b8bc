// The clips in a real mixer: SDL2_mixer on the dummy audio driver loads every clip, plays the
// music loop and an effect at once, and lets a one-shot end while the loop keeps going.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/sounds_manifest.h"

namespace rb::sounds_test {
namespace {

struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

// Loudest sample the mixer has produced since the last reset; written on the audio thread.
std::atomic<int> gMixedPeak{0};

void WatchOutput(void*, Uint8* stream, int len) {
  const auto* s = reinterpret_cast<const Sint16*>(stream);
  int peak = 0;
  for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  if (peak > gMixedPeak.load()) gMixedPeak.store(peak);
}

// Polls until `done` holds or `seconds` of real time pass: the dummy driver plays in real time.
template <class F>
bool WaitFor(F&& done, double seconds) {
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0);
  while (!done()) {
    if (SDL_GetTicks64() > end) return false;
    SDL_Delay(5);
  }
  return true;
}

class SoundsMixer : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512), 0) << Mix_GetError();
    opened_ = true;
    Mix_AllocateChannels(4);
    for (const auto& c : LoadSoundManifest()) {
      Chunk chunk(Mix_LoadWAV(RepoPath(c.file).string().c_str()));
      ASSERT_NE(chunk, nullptr) << c.file << ": " << Mix_GetError();
      chunks_[c.field] = std::move(chunk);
    }
    ASSERT_EQ(chunks_.size(), ManifestFields().size());
  }
  void TearDown() override {
    if (opened_) {
      Mix_SetPostMix(nullptr, nullptr);
      Mix_HaltChannel(-1);
      chunks_.clear();
      Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  Mix_Chunk* chunk(const std::string& field) { return chunks_.at(field).get(); }

  bool opened_ = false;
  std::map<std::string, Chunk> chunks_;
};

TEST_F(SoundsMixer, EveryClipConvertsToTheDeviceFormatWithItsLength) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  const int frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  for (const auto& c : LoadSoundManifest()) {
    SCOPED_TRACE(c.field);
    const double seconds = static_cast<double>(chunk(c.field)->alen) / frameBytes / rate;
    EXPECT_GE(seconds, c.minSeconds * 0.99);
    EXPECT_LE(seconds, c.maxSeconds * 1.01);
  }
}

TEST_F(SoundsMixer, MusicLoopAndAnEffectPlayTogetherAndTheEffectEndsAlone) {
  gMixedPeak = 0;
  Mix_SetPostMix(WatchOutput, nullptr);
  ASSERT_EQ(Mix_PlayChannel(0, chunk("BGSound"), -1), 0) << Mix_GetError();
  ASSERT_EQ(Mix_PlayChannel(1, chunk("btnClickSound"), 0), 1) << Mix_GetError();
  EXPECT_EQ(Mix_Playing(0), 1);
  EXPECT_EQ(Mix_Playing(1), 1);
  EXPECT_EQ(Mix_Playing(-1), 2);

  EXPECT_TRUE(WaitFor([] { return gMixedPeak.load() > 1000; }, 3.0)) << "the mixer produced only silence";
  EXPECT_TRUE(WaitFor([] { return Mix_Playing(1) == 0; }, 3.0)) << "the click never finished";
  EXPECT_EQ(Mix_Playing(0), 1) << "the music loop stopped with the effect";
}

TEST_F(SoundsMixer, CrowdAndBuzzerPlayAlongsideTheEffectsChannel) {
  ASSERT_EQ(Mix_PlayChannel(0, chunk("BGSound"), -1), 0);
  ASSERT_EQ(Mix_PlayChannel(1, chunk("Fight_Begin_Sound"), 0), 1);
  ASSERT_EQ(Mix_PlayChannel(2, chunk("Croud_Idle_Sound"), -1), 2);
  ASSERT_EQ(Mix_PlayChannel(3, chunk("Buzzer_Sound"), 0), 3);
  EXPECT_EQ(Mix_Playing(-1), 4);
  // A new effect on the effects channel replaces the old one and leaves the rest playing.
  ASSERT_EQ(Mix_PlayChannel(1, chunk("Car_Hit_Sound"), 0), 1);
  EXPECT_EQ(Mix_GetChunk(1), chunk("Car_Hit_Sound"));
  EXPECT_EQ(Mix_Playing(-1), 4);
}

}  // namespace
}  // namespace rb::sounds_test
