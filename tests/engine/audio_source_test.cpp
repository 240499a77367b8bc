#include <SDL_mixer.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "support/PresentationFixture.h"

namespace rb::test {
namespace {

// A mono 16-bit WAV of a sine tone, written for the test.
std::string WriteTone(const std::string& name, float seconds, float hz = 440) {
  const int rate = 22050;
  const int samples = static_cast<int>(seconds * rate);
  std::vector<std::int16_t> pcm(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i)
    pcm[static_cast<size_t>(i)] = static_cast<std::int16_t>(8000 * std::sin(2 * kPi * hz * i / rate));
  // One file per process: CTest runs tests side by side.
  auto path = std::filesystem::temp_directory_path() /
              ("rambash_audio_" + std::to_string(::getpid()) + "_" + name + ".wav");
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
  return path.string();
}

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EnsureVideoDriver();
    AudioClip::ClearCache();
    Audio::SetMuted(muted());
    engine.AddSystem(std::make_unique<AudioSystem>());
    shortClip = WriteTone("short", 0.5f);
    otherClip = WriteTone("other", 1.0f, 660);
  }
  void TearDown() override {
    AudioClip::ClearCache();
    Audio::SetMuted(false);
    std::filesystem::remove(shortClip);
    std::filesystem::remove(otherClip);
  }
  virtual bool muted() const { return false; }
  AudioSource& MakeSource(Scene& s, const std::string& name) {
    return s.CreateObject(name).AddComponent<AudioSource>();
  }
  std::string shortClip, otherClip;
};

TEST_F(AudioTest, ASourcePlaysStopsAndRestartsWithANewClip) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "SoundAudioSource"); });
  ASSERT_TRUE(Audio::deviceOpen());
  src->clip = AudioClip::Load(shortClip);
  EXPECT_NEAR(src->clip->length, 0.5f, 1e-3);
  EXPECT_FALSE(src->isPlaying());
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  ASSERT_GE(src->channel(), 0);
  EXPECT_TRUE(Mix_Playing(src->channel()));
  Seconds(0.2);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->clip = AudioClip::Load(otherClip);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  ASSERT_GE(src->channel(), 0);
  EXPECT_EQ(Mix_GetChunk(src->channel()), src->clip->chunk());
  Seconds(0.7);
  EXPECT_TRUE(src->isPlaying());  // the new clip's length counts, not the old one's
  Seconds(0.4);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, TwoSourcesPlayAtOnceOnTheirOwnChannels) {
  AudioSource* music = nullptr;
  AudioSource* effects = nullptr;
  BuildScene([&](Scene& s) {
    music = &MakeSource(s, "BGAudioSource");
    effects = &MakeSource(s, "SoundAudioSource");
  });
  music->clip = AudioClip::Load(otherClip);
  music->loop = true;
  effects->clip = AudioClip::Load(shortClip);
  music->Play();
  effects->Play();
  ASSERT_GE(music->channel(), 0);
  ASSERT_GE(effects->channel(), 0);
  EXPECT_NE(music->channel(), effects->channel());
  EXPECT_TRUE(Mix_Playing(music->channel()));
  EXPECT_TRUE(Mix_Playing(effects->channel()));
  EXPECT_GE(Mix_Playing(-1), 2);
  Seconds(3);
  EXPECT_TRUE(music->isPlaying());  // looping
  EXPECT_FALSE(effects->isPlaying());
  // Restarting one does not touch the other.
  effects->Play();
  EXPECT_TRUE(music->isPlaying());
  auto sources = Audio::Sources();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0].object, "BGAudioSource");
  EXPECT_EQ(sources[0].clip, otherClip);
  EXPECT_TRUE(sources[0].playing);
  EXPECT_TRUE(sources[0].loop);
  EXPECT_TRUE(sources[1].playing);
}

TEST_F(AudioTest, HidingTheObjectStopsItsSource) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Crowd"); });
  src->clip = AudioClip::Load(otherClip);
  src->Play();
  int ch = src->channel();
  src->gameObject().SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FALSE(Mix_Playing(ch));
}

TEST_F(AudioTest, AMissingClipLogsOnceAndPlaysSilently) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  src->clip = AudioClip::Load("assets/sounds/no_such_sound.wav");
  AudioClip::Load("assets/sounds/no_such_sound.wav");
  EXPECT_TRUE(src->clip->missing);
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  int lines = 0;
  for (const auto& l : Log::History()) lines += l.text.find("no_such_sound.wav") != std::string::npos;
  EXPECT_EQ(lines, 1);
  src->clip = nullptr;
  src->Play();  // no clip: nothing, no crash
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, VolumeAndMuteReachTheMixer) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  src->clip = AudioClip::Load(otherClip);
  src->volume = 0.5f;
  src->Play();
  EXPECT_EQ(Mix_Volume(src->channel(), -1), MIX_MAX_VOLUME / 2);
  src->mute = true;
  Frames(1);
  EXPECT_EQ(Mix_Volume(src->channel(), -1), 0);
  EXPECT_TRUE(src->isPlaying());
}

class MutedAudioTest : public AudioTest {
 protected:
  bool muted() const override { return true; }
};

TEST_F(MutedAudioTest, MutedRunsUseTheDummyDriverAndKeepTheSameState) {
  AudioSource* src = nullptr;
  BuildScene([&](Scene& s) { src = &MakeSource(s, "Fx"); });
  EXPECT_EQ(Audio::driver(), "dummy");
  src->clip = AudioClip::Load(shortClip);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(Mix_Volume(src->channel(), -1), 0);
  Seconds(0.6);
  EXPECT_FALSE(src->isPlaying());
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

TEST(AudioDeviceTest, AFailingDeviceFallsBackToTheDummyDriverWithOneLine) {
  Log::ClearHistory();
  std::string before = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::SetMuted(false);
  {
    Engine engine;
    engine.AddSystem(std::make_unique<AudioSystem>());
    EXPECT_TRUE(Audio::deviceOpen());
    EXPECT_EQ(Audio::driver(), "dummy");
    int lines = 0;
    for (const auto& l : Log::History()) lines += l.text.find("No audio device") != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
  EXPECT_FALSE(Audio::deviceOpen());
  if (before.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", before.c_str(), 1);
}

}  // namespace
}  // namespace rb::test
